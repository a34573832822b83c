// Colours of a presentation space: its logical colour table, RGB mode, and palettes.
#include <algorithm>

#include "platform/gpi/objects.h"
#include "pm/win.h"

namespace pm::gpi {

namespace {

// System colours (SYSCLR_) lie below the three special colours, down to this one.
constexpr LONG kLowestSystemColour = -60;

// Entries are 0xRRGGBB, so index 1 is dark blue. They serve both as the default colours of 4-bit
// bitmaps and as the start of each logical colour table that is reset.
constexpr uint32_t kDefaultTable[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                        0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                        0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// The colours of the device's 256-colour answer: three bits of red, three of green, two of blue.
uint32_t real_colour(int i) {
  // Each 3-bit field is stretched so that 7 reaches 255, and the 2-bit blue so that 3 does. For i
  // = 0x49 the fields are 2, 2 and 1, giving 72, 72 and 85, or 0x484855.
  const uint32_t r = static_cast<uint32_t>((i >> 5) * 255 / 7),
                 g = static_cast<uint32_t>(((i >> 2) & 7) * 255 / 7);
  const uint32_t b = static_cast<uint32_t>((i & 3) * 85);
  return (r << 16) | (g << 8) | b;
}

}  // namespace

HandleTable<Palette, HandleKind::kPalette>& palettes() {
  // Lives as long as the process, so that what ends at exit (another thread's space, a static of
  // the libraries) never finds it gone; what it holds then stays reachable.
  static auto* table = new HandleTable<Palette, HandleKind::kPalette>;
  return *table;
}

// Any depth other than 1, 4 or 8 leaves the list empty.
void default_colours(int bit_count, std::vector<uint32_t>& colours) {
  colours.clear();
  if (bit_count == 1) {
    colours = {0x000000, 0xFFFFFF};
  } else if (bit_count == 4) {
    colours.assign(std::begin(kDefaultTable), std::end(kDefaultTable));
  } else if (bit_count == 8) {
    for (int i = 0; i < 256; ++i) colours.push_back(real_colour(i));
  }
}

// Special and system colours are settled before the mode is looked at, so they mean the same in
// every mode and no negative value is ever used as an index. Only CLR_DEFAULT depends on back:
// white for a background, black otherwise.
uint32_t rgb_of(const PresentationSpace& ps, LONG colour, bool back) {
  if (colour == CLR_DEFAULT) return back ? 0xFFFFFF : 0x000000;
  if (colour == CLR_WHITE) return 0xFFFFFF;
  if (colour == CLR_BLACK) return 0x000000;
  if (colour < 0)
    return colour >= kLowestSystemColour
               ? static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, colour, 0)) & 0xFFFFFF
               : 0;
  switch (ps.colour_mode) {
    case ColourMode::Rgb:
      return static_cast<uint32_t>(colour) & 0xFFFFFF;
    case ColourMode::Palette: {
      const Palette* palette = palettes().find(ps.palette);
      // An index past the palette's end, or a palette that is no longer found, gives black.
      return palette && static_cast<size_t>(colour) < palette->colours.size() ? palette->colours[colour] : 0;
    }
    case ColourMode::Indexed:
      // Past the table a value is taken as 0xRRGGBB, as the window system's callers expect.
      return colour < ps.table_size ? ps.table[colour] : static_cast<uint32_t>(colour) & 0xFFFFFF;
  }
  return 0;
}

// CLR_DEFAULT has to pass here, as it is what callers fall back to. In palette mode every
// non-negative value passes, because rgb_of gives black for those outside the palette.
bool colour_valid(const PresentationSpace& ps, LONG colour) {
  if (colour >= kLowestSystemColour && colour < 0) return true;
  if (colour < 0) return false;
  switch (ps.colour_mode) {
    case ColourMode::Rgb:
      return colour <= 0xFFFFFF;
    case ColourMode::Palette:
      return true;
    case ColourMode::Indexed:
      return colour <= 0xFFFFFF;
  }
  return false;
}

}  // namespace pm::gpi

using namespace pm::gpi;

// All arguments are checked before the first change, so a refused call leaves the space's table,
// mode and colours as they were.
BOOL GpiCreateLogColorTable(HPS hps, ULONG options, LONG format, LONG start, LONG count, const LONG* table) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || (options & ~LCOL_RESET) || count < 0 || (count && !table)) return FALSE;
  if (format != LCOLF_DEFAULT && format != LCOLF_INDRGB && format != LCOLF_CONSECRGB && format != LCOLF_RGB)
    return FALSE;
  // Written as a subtraction so that start + count can't overflow; the last index written is at
  // most 255.
  if (format == LCOLF_CONSECRGB && (start < 0 || count > 256 - start)) return FALSE;
  if (format == LCOLF_INDRGB) {
    // Here count is the number of LONGs, not of colours: they come in pairs of index and colour.
    if (count % 2) return FALSE;
    for (LONG i = 0; i < count; i += 2) {
      if (table[i] < 0 || table[i] > 255) return FALSE;
    }
  }
  // Without a reset, new entries are merged into the table in force. Coming from RGB or palette
  // mode always starts again from the 16 defaults.
  if ((options & LCOL_RESET) || format == LCOLF_DEFAULT || ps->colour_mode != ColourMode::Indexed) {
    std::vector<uint32_t> colours;
    default_colours(4, colours);
    ps->table.fill(0);
    std::copy(colours.begin(), colours.end(), ps->table.begin());
    ps->table_size = 16;
  }
  ps->palette = 0;
  ps->colour_mode = format == LCOLF_RGB ? ColourMode::Rgb : ColourMode::Indexed;
  if (format == LCOLF_CONSECRGB) {
    for (LONG i = 0; i < count; ++i) ps->table[start + i] = static_cast<uint32_t>(table[i]) & 0xFFFFFF;
    // The size only grows. Four colours from index 20 on a fresh table make it 24, and entries 16
    // to 19 are then black from the fill with 0.
    ps->table_size = std::max<int>(ps->table_size, start + count);
  } else if (format == LCOLF_INDRGB) {
    for (LONG i = 0; i < count; i += 2) {
      ps->table[table[i]] = static_cast<uint32_t>(table[i + 1]) & 0xFFFFFF;
      ps->table_size = std::max<int>(ps->table_size, table[i] + 1);
    }
  }
  // Colours set before keep their values only where they still name one.
  if (!colour_valid(*ps, ps->colour)) ps->colour = CLR_DEFAULT;
  if (!colour_valid(*ps, ps->back_colour)) ps->back_colour = CLR_DEFAULT;
  return TRUE;
}

LONG GpiQueryLogColorTable(HPS hps, ULONG, LONG start, LONG count, LONG* table) {
  const PresentationSpace* ps = find_ps(hps);
  if (!ps || start < 0 || count < 0 || (count && !table)) return QLCT_ERROR;
  if (ps->colour_mode == ColourMode::Rgb) return QLCT_RGB;
  if (ps->colour_mode == ColourMode::Palette) {
    const Palette* palette = palettes().find(ps->palette);
    const LONG size = palette ? static_cast<LONG>(palette->colours.size()) : 0;
    // A start past the end makes the difference negative, which becomes 0. With no palette found
    // the size is 0, so the loop never touches the null pointer.
    const LONG n = std::clamp<LONG>(size - start, 0, count);
    for (LONG i = 0; i < n; ++i) table[i] = static_cast<LONG>(palette->colours[start + i]);
    return n;
  }
  const LONG n = std::clamp<LONG>(ps->table_size - start, 0, count);
  for (LONG i = 0; i < n; ++i) table[i] = static_cast<LONG>(ps->table[start + i]);
  return n;
}

// The space only has to exist; the colours are the same for each one, whatever its mode or table.
LONG GpiQueryRealColors(HPS hps, ULONG, LONG start, LONG count, LONG* table) {
  if (!find_ps(hps) || start < 0 || count < 0 || (count && !table)) return 0;
  const LONG n = std::clamp<LONG>(256 - start, 0, count);
  for (LONG i = 0; i < n; ++i) table[i] = static_cast<LONG>(real_colour(start + i));
  return n;
}

HPAL GpiCreatePalette(HAB, ULONG options, ULONG format, ULONG count, const ULONG* table) {
  if (options != 0 || format != LCOLF_CONSECRGB || count > 65536 || (count && !table)) return 0;
  auto palette = std::make_unique<Palette>();
  palette->colours.resize(count);
  for (ULONG i = 0; i < count; ++i) palette->colours[i] = table[i] & 0xFFFFFF;
  return palettes().add(std::move(palette));
}

BOOL GpiDeletePalette(HPAL hpal) {
  if (!palettes().find(hpal)) return FALSE;
  // Spaces let go of the palette before it is removed, so none is left in palette mode with a dead
  // handle. The callback runs under the lock of the table of spaces and must not add or remove a
  // space.
  presentation_spaces().for_each([hpal](PresentationSpace& ps) {
    if (ps.palette != hpal) return;
    ps.palette = 0;
    // The mode has to change before the colours are tested, since validity depends on it:
    // 0x1000000 passes in palette mode but not in indexed mode.
    ps.colour_mode = ColourMode::Indexed;
    if (!colour_valid(ps, ps.colour)) ps.colour = CLR_DEFAULT;
    if (!colour_valid(ps, ps.back_colour)) ps.back_colour = CLR_DEFAULT;
  });
  return palettes().remove(hpal);
}

HPAL GpiSelectPalette(HPS hps, HPAL hpal) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || (hpal && !palettes().find(hpal))) return static_cast<HPAL>(PAL_ERROR);
  const HPAL previous = ps->palette;
  ps->palette = hpal;
  if (hpal) {
    // The colours need no test on this path, since palette mode accepts whatever the other modes
    // do.
    ps->colour_mode = ColourMode::Palette;
  } else if (ps->colour_mode == ColourMode::Palette) {
    ps->colour_mode = ColourMode::Indexed;
    if (!colour_valid(*ps, ps->colour)) ps->colour = CLR_DEFAULT;
    if (!colour_valid(*ps, ps->back_colour)) ps->back_colour = CLR_DEFAULT;
  }
  return previous;
}

BOOL GpiSetPaletteEntries(HPAL hpal, ULONG format, ULONG start, ULONG count, const ULONG* table) {
  Palette* palette = palettes().find(hpal);
  // With start tested first, the unsigned 65536 - start can't wrap.
  if (!palette || format != LCOLF_CONSECRGB || start > 65536 || count > 65536 - start || (count && !table)) {
    return FALSE;
  }
  // The palette never shrinks here, and a gap is filled with black: writing 4 entries at 20 to a
  // palette of 16 gives 24, with 16 to 19 black. Spaces that use the palette see the change at
  // their next lookup, as rgb_of reads it afresh.
  if (palette->colours.size() < start + count) palette->colours.resize(start + count);
  for (ULONG i = 0; i < count; ++i) palette->colours[start + i] = table[i] & 0xFFFFFF;
  return TRUE;
}
