// The standard pointers, beside the arrow, text and wait pointers of the platform, and the
// application's icon, which frames show and the standard dialogs put beside their message. Pointers
// are 32 by 32 pixels; '.' is transparent.
#include <string_view>

#include "app/standard_resources/resource_bytes.h"
#include "app/standard_resources/standard_resources.h"
#include "zem/zem_app.h"

namespace zem {
namespace {

using standard::Picture;
using standard::Rgb;

// This character is in no key string but the icon's, so in the two pointers it falls back to
// colour 0. That leaves a transparent pixel black in the picture and 1 in the mask, and the mask
// alone sets it apart from a black line.
constexpr char kClear = '.';

// Black lines with a white edge, so that they show on any ground.
constexpr Rgb kPointerColours[] = {{0, 0, 0}, {255, 255, 255}};
// The place of a key is its colour index: '#' is 0, black, and 'o' is 1, white. Keys and colours
// must therefore keep the same order.
constexpr std::string_view kPointerKeys = "#o";

// Two rows stand on each source line, read left to right and then down. The bitmap takes its width
// from the first row and indexes every other row by it, so all rows must be equally long. The
// lines cross at column 15 of row 15, a single black pixel that the hot spot names.
constexpr std::string_view kCrossRows[] = {
    "...............o................", "..............o#o...............",
    "..............o#o...............", "..............o#o...............",
    "..............o#o...............", "..............o#o...............",
    "..............o#o...............", "..............o#o...............",
    "..............o#o...............", "..............o#o...............",
    "..............o#o...............", "..............o#o...............",
    "..............o#o...............", "...............o................",
    ".oooooooooooo..o..ooooooooooooo.", "o############oo#oo#############o",
    ".oooooooooooo..o..ooooooooooooo.", "...............o................",
    "..............o#o...............", "..............o#o...............",
    "..............o#o...............", "..............o#o...............",
    "..............o#o...............", "..............o#o...............",
    "..............o#o...............", "..............o#o...............",
    "..............o#o...............", "..............o#o...............",
    "..............o#o...............", "..............o#o...............",
    "..............o#o...............", "...............o................",
};

// The keys change roles here: white arms five pixels wide inside a black outline. The figure spans
// rows and columns 4 to 26, so its middle is again column 15 of row 15 and it can share the hot
// spot of the cross.
constexpr std::string_view kPlusRows[] = {
    "................................", "................................",
    "................................", "................................",
    "............#######.............", "............#ooooo#.............",
    "............#ooooo#.............", "............#ooooo#.............",
    "............#ooooo#.............", "............#ooooo#.............",
    "............#ooooo#.............", "............#ooooo#.............",
    "....#########ooooo#########.....", "....#ooooooooooooooooooooo#.....",
    "....#ooooooooooooooooooooo#.....", "....#ooooooooooooooooooooo#.....",
    "....#ooooooooooooooooooooo#.....", "....#ooooooooooooooooooooo#.....",
    "....#########ooooo#########.....", "............#ooooo#.............",
    "............#ooooo#.............", "............#ooooo#.............",
    "............#ooooo#.............", "............#ooooo#.............",
    "............#ooooo#.............", "............#ooooo#.............",
    "............#######.............", "................................",
    "................................", "................................",
    "................................", "................................",
};

// A white Z on a blue tile.
constexpr Rgb kIconColours[] = {{0, 0, 0}, {24, 56, 120}, {52, 112, 208}, {255, 255, 255}};
// The indices run from 0 for '.' to 3 for 'w'. With '.' as the first key, the clear corners get
// colour 0, black, by a real match.
constexpr std::string_view kIconKeys = ".dbw";
constexpr std::string_view kIconRows[] = {
    "................................", ".......dddddddddddddddddd.......",
    "....dddddddddddddddddddddddd....", "...ddddbbbbbbbbbbbbbbbbbbdddd...",
    "..dddbbbbbbbbbbbbbbbbbbbbbbddd..", "..ddbbbbbbbbbbbbbbbbbbbbbbbbdd..",
    "..ddbbbbbbbbbbbbbbbbbbbbbbbbdd..", ".ddbbbbbbbbbbbbbbbbbbbbbbbbbbdd.",
    ".ddbbbbbbwwwwwwwwwwwwwwbbbbbbdd.", ".ddbbbbbbwwwwwwwwwwwwwwbbbbbbdd.",
    ".ddbbbbbbwwwwwwwwwwwwwwbbbbbbdd.", ".ddbbbbbbbbbbbbbbbbbwwwbbbbbbdd.",
    ".ddbbbbbbbbbbbbbbbwwwwbbbbbbbdd.", ".ddbbbbbbbbbbbbbbwwwwbbbbbbbbdd.",
    ".ddbbbbbbbbbbbbbwwwwbbbbbbbbbdd.", ".ddbbbbbbbbbbbbwwwbbbbbbbbbbbdd.",
    ".ddbbbbbbbbbbbwwwbbbbbbbbbbbbdd.", ".ddbbbbbbbbbwwwwbbbbbbbbbbbbbdd.",
    ".ddbbbbbbbbwwwwbbbbbbbbbbbbbbdd.", ".ddbbbbbbbwwwwbbbbbbbbbbbbbbbdd.",
    ".ddbbbbbbwwwbbbbbbbbbbbbbbbbbdd.", ".ddbbbbbbwwwwwwwwwwwwwwbbbbbbdd.",
    ".ddbbbbbbwwwwwwwwwwwwwwbbbbbbdd.", ".ddbbbbbbwwwwwwwwwwwwwwbbbbbbdd.",
    ".ddbbbbbbbbbbbbbbbbbbbbbbbbbbdd.", "..ddbbbbbbbbbbbbbbbbbbbbbbbbdd..",
    "..ddbbbbbbbbbbbbbbbbbbbbbbbbdd..", "..dddbbbbbbbbbbbbbbbbbbbbbbddd..",
    "...ddddbbbbbbbbbbbbbbbbbbdddd...", "....dddddddddddddddddddddddd....",
    ".......dddddddddddddddddd.......", "................................",
};

// A Picture holds only views, so the rows, keys and colours have to outlive it; as constants of
// the namespace they do.
constexpr Picture kCross{kCrossRows, kPointerKeys, kPointerColours};
constexpr Picture kPlus{kPlusRows, kPointerKeys, kPointerColours};
constexpr Picture kIcon{kIconRows, kIconKeys, kIconColours};

// Hot spots from the lower left corner: the centre pixel (column 15 of row 15 from the top).
constexpr uint32_t kCentreX = 15;
// Row 31 from the top has height 0, so row 15 has height 16. A plain 15 here would put the hot
// spot one row below the centre.
constexpr uint32_t kCentreY = 32 - 1 - 15;

// The picture comes in by reference because a type made of spans and string views cannot be a
// template argument by value. Bits must have room for the highest key index, since the bitmap
// masks off the rest: with 1 bit the icon's 'b' (2) would turn into 0.
template <const Picture& P, unsigned Bits, uint32_t HotX, uint32_t HotY>
struct PointerBuild {
  static constexpr void write(auto& out) { standard::pointer(out, P, Bits, kClear, HotX, HotY); }
};

// The size follows from the format: 8 bytes of hot spot, then picture and mask, each with a
// 64-byte header, 2 colours of 4 bytes and 32 rows of 4 bytes. That is 8 + 200 + 200 = 408.
constexpr auto kCrossBytes = standard::build_bytes<PointerBuild<kCross, 1, kCentreX, kCentreY>>();
constexpr auto kPlusBytes = standard::build_bytes<PointerBuild<kPlus, 1, kCentreX, kCentreY>>();
// Four colours do not fit in 1 bit. At 4 bits the colour table has 16 entries, of which 4 to 15
// are filled with black, and a row takes 16 bytes: 8 + 640 for the picture + 200 for the mask =
// 848.
constexpr auto kIconBytes = standard::build_bytes<PointerBuild<kIcon, 4, kCentreX, kCentreY>>();

constexpr PM_RESOURCE kTable[] = {
    {RT_POINTER, CURSOR_CROSS, kCrossBytes.data(), kCrossBytes.size()},
    {RT_POINTER, CURSOR_PLUS, kPlusBytes.data(), kPlusBytes.size()},
    {RT_POINTER, RID_APP_FRAME, kIconBytes.data(), kIconBytes.size()},
};

}  // namespace

// A const at namespace scope is local to its file by default; the extern declaration in the
// included header makes this one visible to standard_tables.
const std::span<const PM_RESOURCE> kStandardPointers{kTable};

}  // namespace zem
