// The standard brush patterns: 8 by 8 pixels, 1 bit deep. A 1 bit is the pattern's ink, a 0 bit its
// ground; PAT_BITMAP1 is a fine halftone, PAT_BITMAP2 a brick wall.
#include <string_view>

#include "app/standard_resources/resource_bytes.h"
#include "app/standard_resources/standard_resources.h"
#include "zem/app.h"

namespace zem {
namespace {

using standard::Picture;
using standard::Rgb;

constexpr Rgb kInkOnGround[] = {{255, 255, 255}, {0, 0, 0}};

constexpr std::string_view kHalftoneRows[] = {
    "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#",
};
constexpr std::string_view kBrickRows[] = {
    "########", "#.......", "#.......", "#.......", "########", "....#...", "....#...", "....#...",
};

constexpr Picture kHalftone{kHalftoneRows, ".#", kInkOnGround};
constexpr Picture kBrick{kBrickRows, ".#", kInkOnGround};

template <const Picture& P>
struct PatternBuild {
  static constexpr void write(auto& out) { standard::picture_bitmap(out, P, 1); }
};

constexpr auto kHalftoneBytes = standard::build_bytes<PatternBuild<kHalftone>>();
constexpr auto kBrickBytes = standard::build_bytes<PatternBuild<kBrick>>();

constexpr PM_RESOURCE kTable[] = {
    {RT_BITMAP, RID_BRUSH_BITMAP1, kHalftoneBytes.data(), kHalftoneBytes.size()},
    {RT_BITMAP, RID_BRUSH_BITMAP2, kBrickBytes.data(), kBrickBytes.size()},
};

}  // namespace

const std::span<const PM_RESOURCE> kStandardBitmaps{kTable};

}  // namespace zem
