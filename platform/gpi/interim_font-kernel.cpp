// Stand-ins for the graphics calls that the font and palette code makes, until the platform's
// presentation spaces arrive. Presentation spaces are entries of one table that keep their logical
// fonts, character box, palette and colour mode; fonts come from the real font list and their metrics
// from the real glyph cache; every device has 96 dots per inch and no bitmap fonts.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/fonts/font_list.h"
#include "platform/fonts/glyph_cache.h"
#include "pm/dev.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace {

// Keeps the state of presentation spaces and palettes in maps keyed by handle, and answers queries
// from it without drawing anything. An exported call takes the one mutex, looks up its handle, and
// then reads or changes the entry. The font calls turn logical attributes into an index in the
// shared font list, fill a FONTMETRICS from that face and, for the selected font, add measurements
// from the glyph cache. The helpers that touch the maps take no lock: their callers must hold it,
// and must not take it twice.
struct PsState {  // TODO: interim
  HDC dc = 0;
  std::map<LONG, FATTRS> fonts;
  // Either LCID_DEFAULT or a key of fonts; GpiSetCharSet and GpiDeleteSetId keep it so.
  LONG charset = LCID_DEFAULT;
  // Fixed point with 16 fraction bits: 16 << 16 is a box of 16 pixels.
  SIZEF box{16 << 16, 16 << 16};
  HPAL palette = 0;
};

// Guards the two maps and the handle counter below.
std::mutex lock;                              // TODO: interim
std::map<HPS, PsState> spaces;                // TODO: interim
std::map<HPAL, std::vector<ULONG>> palettes;  // TODO: interim
// Spaces, palettes and the device contexts made here draw on the one counter, so no two of them
// share a number, and none is 0.
uintptr_t next_handle = 0x1000;               // TODO: interim
constexpr LONG kDefaultTable[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                    0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                    0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};  // TODO: interim

// The pointer leads into the map and holds only until the space is erased, so it must not be used
// after the lock is released.
PsState* find(HPS ps) {  // TODO: interim
  auto it = spaces.find(ps);
  return it == spaces.end() ? nullptr : &it->second;
}

// Device contexts have no table of their own: one is known just as long as some space refers to
// it.
bool known_dc(HDC dc) {  // TODO: interim
  for (const auto& [ps, state] : spaces) {
    if (state.dc == dc) return true;
  }
  return false;
}

HPS new_ps(HDC dc) {  // TODO: interim
  const HPS ps = next_handle++;
  // A space without a device context gets one made up: the very first call with 0 gives space
  // 0x1000 and context 0x1001.
  spaces[ps].dc = dc ? dc : next_handle++;
  return ps;
}

void fill_names(const pm::fonts::FaceInfo& f, FONTMETRICS* m) {  // TODO: interim
  // Copies the full size of the destination, so the source must have at least that many bytes.
  std::memcpy(m->szFamilyname, f.family, sizeof m->szFamilyname);
  std::memcpy(m->szFacename, f.face, sizeof m->szFacename);
}

// The list entry of face i: an outline font of nominal size 12 points on a 96-dot device.
void fill_entry(int i, FONTMETRICS* m) {  // TODO: interim
  const pm::fonts::FaceInfo& f = pm::fonts::FontList::instance().faces()[i];
  *m = FONTMETRICS{};
  fill_names(f, m);
  m->usCodePage = 850;
  m->usWeightClass = static_cast<USHORT>(f.weight_class);
  m->usWidthClass = static_cast<USHORT>(f.width_class);
  m->sXDeviceRes = 96;
  m->sYDeviceRes = 96;
  // Sizes are in tenths of a point: 120 is 12 points, and the range runs from 1 to 720 points.
  m->sNominalPointSize = 120;
  m->sMinimumPointSize = 10;
  m->sMaximumPointSize = 7200;
  m->fsType = f.fixed_pitch ? FM_TYPE_FIXED : 0;
  m->fsDefn = FM_DEFN_OUTLINE;
  m->fsSelection =
      static_cast<USHORT>((f.italic ? FM_SEL_ITALIC : 0) | (f.weight_class >= 7 ? FM_SEL_BOLD : 0));
  // Counted from 1, so that 0 can mean that no face was chosen; face_of takes the 1 off again.
  m->lMatch = i + 1;
}

// A match number within the list wins over the name, which is looked up only when the number is 0
// or out of range. Without attributes the first face is used. A negative result means that there
// is no face.
int face_of(const FATTRS* a) {  // TODO: interim
  const auto& list = pm::fonts::FontList::instance();
  if (!a) return list.faces().empty() ? -1 : 0;
  if (a->lMatch > 0 && a->lMatch <= static_cast<LONG>(list.faces().size())) return a->lMatch - 1;
  // The name may fill its array without a terminating zero, so its length is bounded by the array.
  return list.find_face(std::string_view(a->szFacename, strnlen(a->szFacename, sizeof a->szFacename)));
}

}  // namespace

extern "C" {

// TODO: interim
PM_API HPS GpiCreatePS(HAB, HDC hdc, const SIZEL*, ULONG) {
  const std::lock_guard<std::mutex> g(lock);
  return new_ps(hdc);
}

// TODO: interim
PM_API BOOL GpiDestroyPS(HPS hps) {
  const std::lock_guard<std::mutex> g(lock);
  // The space's logical fonts go with it, but a palette it had selected stays in its own map.
  return spaces.erase(hps) != 0;
}

// TODO: interim
PM_API HPS WinGetPS(HWND hwnd) {
  if (!hwnd) return 0;
  const std::lock_guard<std::mutex> g(lock);
  return new_ps(0);
}

// TODO: interim
PM_API HPS WinGetScreenPS(HWND) {
  const std::lock_guard<std::mutex> g(lock);
  return new_ps(0);
}

// TODO: interim
PM_API BOOL WinReleasePS(HPS hps) {
  const std::lock_guard<std::mutex> g(lock);
  return spaces.erase(hps) != 0;
}

// TODO: interim
PM_API HDC GpiQueryDevice(HPS hps) {
  const std::lock_guard<std::mutex> g(lock);
  const PsState* s = find(hps);
  return s ? s->dc : HDC_ERROR;
}

// TODO: interim: a display of 1024 by 768 pixels at 96 dots per inch that draws no bitmap fonts.
PM_API BOOL DevQueryCaps(HDC hdc, LONG start, LONG count, LONG* values) {
  const std::lock_guard<std::mutex> g(lock);
  if (!known_dc(hdc) || start < 0 || count < 0 || start + count > CAPS_COUNT) return FALSE;
  for (LONG i = 0; i < count; ++i) {
    switch (start + i) {
      case CAPS_WIDTH:
        values[i] = 1024;
        break;
      case CAPS_HEIGHT:
        values[i] = 768;
        break;
      case CAPS_HORIZONTAL_RESOLUTION:
      case CAPS_VERTICAL_RESOLUTION:
        // 96 dots per inch in pixels per metre: 96 / 0.0254, rounded.
        values[i] = 3780;
        break;
      case CAPS_COLORS:
        values[i] = 16777216;
        break;
      case CAPS_RASTER_CAPS:
        values[i] = CAPS_RASTER_BITBLT | CAPS_RASTER_BITBLT_SCALING;
        break;
      case CAPS_HORIZONTAL_FONT_RES:
      case CAPS_VERTICAL_FONT_RES:
        values[i] = 96;
        break;
      default:
        values[i] = 0;
    }
  }
  return TRUE;
}

// TODO: interim
PM_API LONG GpiQueryFonts(HPS hps, ULONG, PCSZ face, LONG* count, LONG cbMetrics, FONTMETRICS* metrics) {
  {
    // Only the check of the handle needs the lock; the font list is walked without it.
    const std::lock_guard<std::mutex> g(lock);
    if (!find(hps) || !count || *count < 0) return GPI_ALTERROR;
  }
  const auto faces = pm::fonts::FontList::instance().faces();
  LONG total = 0, copied = 0;
  for (size_t i = 0; i < faces.size(); ++i) {
    // A null name matches every face; otherwise upper and lower case count as equal.
    if (face && strcasecmp(face, faces[i].face) != 0) continue;
    ++total;
    // Counting goes on when the caller's room is used up. With 5 matches and room for 2, count
    // becomes 2 and the result is 3; with room for 0 the result is the number of matches.
    if (copied < *count && metrics) {
      FONTMETRICS m;
      fill_entry(static_cast<int>(i), &m);
      // Entries lie cbMetrics apart, the caller's idea of the structure's size. A smaller size
      // cuts each entry short; a larger one leaves its tail untouched.
      std::memcpy(reinterpret_cast<BYTE*>(metrics) + copied * cbMetrics, &m,
                  std::min<size_t>(sizeof m, static_cast<size_t>(cbMetrics)));
      ++copied;
    }
  }
  *count = copied;
  return total - copied;
}

// TODO: interim
PM_API LONG GpiCreateLogFont(HPS hps, const CHAR*, LONG lcid, const FATTRS* attrs) {
  const std::lock_guard<std::mutex> g(lock);
  PsState* s = find(hps);
  if (!s || !attrs || lcid < 1 || lcid > 254) return GPI_ERROR;
  // Stored before the face is looked for, so the id can be selected even when the answer is
  // FONT_DEFAULT. An id already in use gets the new attributes.
  s->fonts[lcid] = *attrs;
  return face_of(attrs) >= 0 ? FONT_MATCH : FONT_DEFAULT;
}

// TODO: interim
PM_API BOOL GpiSetCharSet(HPS hps, LONG lcid) {
  const std::lock_guard<std::mutex> g(lock);
  PsState* s = find(hps);
  if (!s || (lcid != LCID_DEFAULT && !s->fonts.count(lcid))) return FALSE;
  s->charset = lcid;
  return TRUE;
}

// TODO: interim
PM_API LONG GpiQueryCharSet(HPS hps) {
  const std::lock_guard<std::mutex> g(lock);
  const PsState* s = find(hps);
  return s ? s->charset : GPI_ALTERROR;
}

// TODO: interim
PM_API BOOL GpiDeleteSetId(HPS hps, LONG lcid) {
  const std::lock_guard<std::mutex> g(lock);
  PsState* s = find(hps);
  if (!s || !s->fonts.count(lcid)) return FALSE;
  // Falls back to the default first, so that charset never names a font that is gone.
  if (s->charset == lcid) s->charset = LCID_DEFAULT;
  s->fonts.erase(lcid);
  return TRUE;
}

// TODO: interim
PM_API BOOL GpiSetCharMode(HPS hps, LONG) {
  const std::lock_guard<std::mutex> g(lock);
  // The mode is not kept; the result only tells whether the space exists.
  return find(hps) != nullptr;
}

// TODO: interim
PM_API BOOL GpiSetCharBox(HPS hps, const SIZEF* box) {
  const std::lock_guard<std::mutex> g(lock);
  PsState* s = find(hps);
  if (!s || !box) return FALSE;
  s->box = *box;
  return TRUE;
}

// TODO: interim: the selected face's metrics at the character box, from the glyph cache.
PM_API BOOL GpiQueryFontMetrics(HPS hps, LONG cbMetrics, FONTMETRICS* metrics) {
  FATTRS attrs{};
  SIZEF box{};
  bool has_attrs = false;
  {
    const std::lock_guard<std::mutex> g(lock);
    const PsState* s = find(hps);
    if (!s || !metrics) return FALSE;
    // Both assignments belong to the if, joined by the comma. When the charset has no entry,
    // has_attrs stays false and face_of picks the first face. The attributes and the box are
    // copied because another thread may destroy the space once the lock is released.
    if (auto it = s->fonts.find(s->charset); it != s->fonts.end()) attrs = it->second, has_attrs = true;
    box = s->box;
  }
  const int face = face_of(has_attrs ? &attrs : nullptr);
  if (face < 0) return FALSE;
  FONTMETRICS m;
  fill_entry(face, &m);
  // The shift drops any fraction of a pixel. A box height of 16 << 16 gives em 16, passed on to
  // the glyph cache as 1024.
  const int em = box.cy >> 16;
  pm::fonts::Strike* strike = pm::fonts::find_strike({face, (box.cx >> 16) * 64, em * 64, 0});
  // Without a strike the measurements stay 0 from fill_entry, and the call still succeeds.
  if (strike) {
    const pm::fonts::Metrics& f = strike->metrics();
    m.lEmHeight = f.em_height;
    m.lXHeight = f.x_height;
    m.lMaxAscender = f.ascender;
    m.lMaxDescender = f.descender;
    m.lInternalLeading = f.internal_leading;
    m.lExternalLeading = f.external_leading;
    m.lAveCharWidth = f.average_width;
    m.lMaxCharInc = f.max_width;
    m.lMaxBaselineExt = f.ascender + f.descender;
  }
  // Pixels to tenths of a point at 96 dots per inch: 16 * 720 / 96 = 120, the nominal size that
  // the font list gives.
  m.sNominalPointSize = static_cast<SHORT>(em * 720 / 96);
  std::memcpy(metrics, &m, std::min<size_t>(sizeof m, static_cast<size_t>(cbMetrics)));
  return TRUE;
}

// TODO: interim
PM_API HPAL GpiCreatePalette(HAB, ULONG options, ULONG format, ULONG count, const ULONG* table) {
  if (options != 0 || format != LCOLF_CONSECRGB || (count && !table)) return 0;
  const std::lock_guard<std::mutex> g(lock);
  const HPAL pal = next_handle++;
  palettes[pal].assign(table, table + count);
  return pal;
}

// TODO: interim
PM_API BOOL GpiDeletePalette(HPAL hpal) {
  const std::lock_guard<std::mutex> g(lock);
  if (!palettes.erase(hpal)) return FALSE;
  // Clearing the handle in every space keeps a selected palette always present in the map, which
  // GpiQueryLogColorTable relies on.
  for (auto& [ps, s] : spaces) {
    if (s.palette == hpal) s.palette = 0;
  }
  return TRUE;
}

// TODO: interim
PM_API HPAL GpiSelectPalette(HPS hps, HPAL hpal) {
  const std::lock_guard<std::mutex> g(lock);
  PsState* s = find(hps);
  if (!s || (hpal && !palettes.count(hpal))) return PAL_ERROR;
  const HPAL before = s->palette;
  s->palette = hpal;
  return before;
}

// TODO: interim
PM_API BOOL GpiSetPaletteEntries(HPAL hpal, ULONG format, ULONG start, ULONG count, const ULONG* table) {
  const std::lock_guard<std::mutex> g(lock);
  auto it = palettes.find(hpal);
  if (it == palettes.end() || format != LCOLF_CONSECRGB || (count && !table)) return FALSE;
  // Grows but never shrinks; entries between the old end and start become 0.
  if (it->second.size() < start + count) it->second.resize(start + count);
  std::copy(table, table + count, it->second.begin() + start);
  return TRUE;
}

// TODO: interim: the default table, or the selected palette's entries.
PM_API LONG GpiQueryLogColorTable(HPS hps, ULONG, LONG start, LONG count, LONG* table) {
  const std::lock_guard<std::mutex> g(lock);
  const PsState* s = find(hps);
  if (!s || start < 0 || count < 0) return QLCT_ERROR;
  std::vector<LONG> entries(kDefaultTable, kDefaultTable + 16);
  // The index operator would add an empty palette for an unknown handle; that can't happen while
  // selection checks the handle and deletion clears it.
  if (s->palette) entries.assign(palettes[s->palette].begin(), palettes[s->palette].end());
  LONG n = 0;
  // Stops at the end of the entries: 10 asked for from index 12 of the default table give 4, and a
  // start past the end gives 0.
  for (; n < count && start + n < static_cast<LONG>(entries.size()); ++n) table[n] = entries[start + n];
  return n;
}

// TODO: interim
PM_API LONG GpiQueryRealColors(HPS hps, ULONG, LONG start, LONG count, LONG* table) {
  {
    const std::lock_guard<std::mutex> g(lock);
    if (!find(hps) || start < 0 || count < 0) return GPI_ALTERROR;
  }
  LONG n = 0;
  for (; n < count && start + n < 256; ++n) {
    const LONG i = start + n;
    // The index holds three bits of red, three of green and two of blue, each stretched to 0 to
    // 255; 255 gives 0xFFFFFF.
    table[n] = ((i >> 5) * 255 / 7) << 16 | (((i >> 2) & 7) * 255 / 7) << 8 | (i & 3) * 85;
  }
  return n;
}

// TODO: interim
PM_API BOOL GpiCreateLogColorTable(HPS hps, ULONG, LONG, LONG, LONG, const LONG*) {
  const std::lock_guard<std::mutex> g(lock);
  PsState* s = find(hps);
  if (!s) return FALSE;
  // With no palette selected, GpiQueryLogColorTable answers from the default table again; the
  // colours passed in are not stored.
  s->palette = 0;
  return TRUE;
}

}  // extern "C"
