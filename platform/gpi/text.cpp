// Fonts and text: the font list as FONTMETRICS, logical fonts of FATTRS, the character box, and text
// drawn and measured through the glyph cache. Realising a font that is already selected costs nothing:
// the strike is looked up again only after the font or the character box changed.
#include <strings.h>
#include <algorithm>
#include <cstring>

#include "platform/fonts/font_list.h"
#include "platform/gpi/objects.h"

namespace pm::gpi {

namespace {

// The face that stands in when none is named: the default sans-serif face.
int default_face() {
  // The families are tried in order of preference, once, at the first call; later calls return the
  // kept index.
  static const int face = [] {
    const fonts::FontList& list = fonts::FontList::instance();
    for (const char* family : {"Liberation Sans", "Helvetica", "Arial", "DejaVu Sans", "Nimbus Sans"}) {
      const int i = list.find_family(family);
      if (i >= 0) return i;
    }
    // With none of these families installed any face will do, so the first one serves. The answer
    // is -1 only for an empty font list, which callers must test before using it as an index.
    return list.faces().empty() ? -1 : 0;
  }();
  return face;
}

uint32_t style_of(USHORT selection) {
  uint32_t style = 0;
  if (selection & FATTR_SEL_BOLD) style |= fonts::style::kBold;
  if (selection & FATTR_SEL_ITALIC) style |= fonts::style::kItalic;
  if (selection & FATTR_SEL_UNDERSCORE) style |= fonts::style::kUnderline;
  if (selection & FATTR_SEL_STRIKEOUT) style |= fonts::style::kStrikeout;
  if (selection & FATTR_SEL_OUTLINE) style |= fonts::style::kOutline;
  return style;
}

void copy_name(char (&to)[32], const char (&from)[32]) {
  // All 32 bytes are copied and the last is then forced to NUL, so a name keeps at most 31
  // characters.
  std::memcpy(to, from, sizeof to);
  to[31] = 0;
}

// What the font list knows of a face, without opening it; sizes at the nominal 12 points.
void list_metrics(int index, int dpi, FONTMETRICS& m) {
  // The index is not checked here: it must be a valid position in the font list.
  const fonts::FaceInfo& f = fonts::FontList::instance().faces()[index];
  m = {};
  copy_name(m.szFamilyname, f.family);
  copy_name(m.szFacename, f.face);
  m.usCodePage = 850;
  // Multiplying before dividing keeps the precision: 96 dpi gives 96 * 12 / 72 = 16 pixels.
  m.lEmHeight = m.lEmInc = dpi * 12 / 72;
  m.usWeightClass = static_cast<USHORT>(f.weight_class);
  m.usWidthClass = static_cast<USHORT>(f.width_class);
  m.sXDeviceRes = m.sYDeviceRes = static_cast<SHORT>(dpi);
  // Point sizes are in tenths of a point: 120 is 12 points, and the range runs from 1 to 720
  // points.
  m.sNominalPointSize = 120;
  m.sMinimumPointSize = 10;
  m.sMaximumPointSize = 7200;
  m.fsType = f.fixed_pitch ? FM_TYPE_FIXED : 0;
  m.fsDefn = FM_DEFN_OUTLINE;
  m.fsSelection =
      static_cast<USHORT>((f.italic ? FM_SEL_ITALIC : 0) | (f.weight_class >= 7 ? FM_SEL_BOLD : 0));
  // One-based, so that 0 can mean no particular face; GpiCreateLogFont subtracts the 1 again.
  m.lMatch = index + 1;
}

}  // namespace

// Gives the strike for the selected font and character box, or null when there is no face at all.
// Whatever changes either of them must set strike_stale, or the old strike stays in use.
fonts::Strike* strike_of(PresentationSpace& ps) {
  if (!ps.strike_stale) return ps.strike;
  int face = default_face();
  uint32_t style = 0;
  // A set id that does not hold a font falls back to the default face in plain style.
  if (ps.char_set != LCID_DEFAULT && ps.ids[ps.char_set].use == SetId::Use::Font) {
    face = ps.ids[ps.char_set].face;
    style = ps.ids[ps.char_set].style;
  }
  // Cleared before the face is tested, so that a null answer is remembered too.
  ps.strike_stale = false;
  if (face < 0) return ps.strike = nullptr;
  // A character box of width 0 is as wide as it is high.
  const int em_height = std::max(1, ps.char_box.cy >> 10);
  // Sizes in the key are 64ths of a pixel: a 16.16 box height of 16.0 is 1048576, and shifted
  // right by 10 it is 1024, or 16 * 64. A width equal to the height is stored as 0, so both ways
  // of asking for a square em share one key.
  const int em_width =
      ps.char_box.cx == 0 || ps.char_box.cx == ps.char_box.cy ? 0 : std::max(1, ps.char_box.cx >> 10);
  const fonts::StrikeKey key{face, em_width, em_height, style};
  // Selecting the font again, as every paint does, finds the strike it already has.
  if (!ps.strike || !(ps.strike->key() == key)) ps.strike = fonts::find_strike(key);
  return ps.strike;
}

}  // namespace pm::gpi

using namespace pm::gpi;
namespace fonts = pm::fonts;

namespace {}  // namespace

// Answers how many matching fonts were left out. With 5 matches and *count 2 it fills two records
// and returns 3; with *count 0 it only counts, and metrics may be null.
LONG GpiQueryFonts(HPS hps, ULONG options, PCSZ face, LONG* count, LONG cbMetrics, FONTMETRICS* metrics) {
  const PresentationSpace* ps = find_ps(hps);
  if (!ps || !count || *count < 0 || cbMetrics < 0 || (*count && cbMetrics && !metrics) ||
      !(options & (QF_PUBLIC | QF_PRIVATE))) {
    return GPI_ALTERROR;
  }
  const int dpi = ps->dpi;
  const auto faces = fonts::FontList::instance().faces();
  // Records lie cbMetrics apart, but no more than a FONTMETRICS is written to each: a smaller
  // record gets the leading fields, and the tail of a larger one is left untouched.
  const size_t size = std::min<size_t>(static_cast<size_t>(cbMetrics), sizeof(FONTMETRICS));
  LONG copied = 0, matching = 0;
  for (size_t i = 0; i < faces.size(); ++i) {
    if (face && *face && strcasecmp(face, faces[i].face) != 0 && strcasecmp(face, faces[i].family) != 0)
      continue;
    ++matching;
    // The loop goes on after the array is full, because the remaining matches must still be
    // counted.
    if (copied >= *count) continue;
    FONTMETRICS m;
    list_metrics(static_cast<int>(i), dpi, m);
    if (size)
      std::memcpy(reinterpret_cast<char*>(metrics) + static_cast<size_t>(cbMetrics) * copied, &m, size);
    ++copied;
  }
  *count = copied;
  return matching - copied;
}

LONG GpiCreateLogFont(HPS hps, const CHAR*, LONG lcid, const FATTRS* attrs) {
  PresentationSpace* ps = find_ps(hps);
  // An id that already holds a font is redefined; one that holds a bitmap is refused.
  if (!ps || !attrs || lcid < 1 || lcid > 254 || ps->ids[lcid].use == SetId::Use::Bitmap) return GPI_ERROR;
  const fonts::FontList& list = fonts::FontList::instance();
  const auto faces = list.faces();
  // The extra zero byte ends a face name that fills its whole field.
  char name[33] = {};
  std::memcpy(name, attrs->szFacename, sizeof attrs->szFacename);
  int face = -1;
  // A valid match number wins over the name: lMatch 3 takes index 2. One out of range is ignored
  // and the name decides, as a face first and then as a family.
  if (attrs->lMatch > 0 && static_cast<size_t>(attrs->lMatch) <= faces.size()) {
    face = attrs->lMatch - 1;
  } else if (name[0]) {
    face = list.find_face(name);
    if (face < 0) face = list.find_family(name);
  }
  // Settled before the default face steps in, so the caller learns that its request was not met
  // although the font is created.
  const LONG answer = face >= 0 ? FONT_MATCH : FONT_DEFAULT;
  if (face < 0) face = default_face();
  if (face < 0) return GPI_ERROR;
  uint32_t style = style_of(attrs->fsSelection);
  // A family's own bold or italic face is better than one made up from its regular face.
  const fonts::FaceInfo& info = faces[face];
  const bool bold = style & fonts::style::kBold, italic = style & fonts::style::kItalic;
  if ((bold && info.weight_class < 7) || (italic && !info.italic)) {
    // Traits the face already has are kept in the search: asking for italic on a bold face looks
    // for bold italic.
    const int styled = list.find(info.family, bold || info.weight_class >= 7, italic || info.italic);
    if (styled >= 0) face = styled;
  }
  // What the chosen face has by design is taken out of the style, leaving only what must be made
  // up.
  if (faces[face].weight_class >= 7) style &= ~fonts::style::kBold;
  if (faces[face].italic) style &= ~fonts::style::kItalic;
  ps->ids[lcid] = {SetId::Use::Font, face, style, 0};
  // Redefining the selected id changes the font without a call of GpiSetCharSet, which would see
  // the same id and do nothing.
  if (ps->char_set == lcid) ps->strike_stale = true;
  return answer;
}

BOOL GpiSetCharSet(HPS hps, LONG lcid) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps) return FALSE;
  if (lcid != LCID_DEFAULT && (lcid < 1 || lcid > 254 || ps->ids[lcid].use != SetId::Use::Font)) return FALSE;
  if (ps->char_set != lcid) {
    ps->char_set = lcid;
    ps->strike_stale = true;
  }
  return TRUE;
}

LONG GpiQueryCharSet(HPS hps) {
  const PresentationSpace* ps = find_ps(hps);
  return ps ? ps->char_set : GPI_ALTERROR;
}

BOOL GpiSetCharMode(HPS hps, LONG mode) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || (mode != CM_DEFAULT && mode != CM_MODE1)) return FALSE;
  ps->char_mode = mode;
  return TRUE;
}

BOOL GpiSetCharBox(HPS hps, const SIZEF* box) {
  PresentationSpace* ps = find_ps(hps);
  // Glyphs of an em beyond kMaxEm pixels would take memory without measure.
  constexpr FIXED kMaxEm = MAKEFIXED(2048, 0);
  // A width of 0 is allowed and means as wide as high; the height must be positive.
  if (!ps || !box || box->cx < 0 || box->cy <= 0 || box->cx > kMaxEm || box->cy > kMaxEm) return FALSE;
  if (ps->char_box.cx != box->cx || ps->char_box.cy != box->cy) {
    ps->char_box = *box;
    ps->strike_stale = true;
  }
  return TRUE;
}

BOOL GpiQueryFontMetrics(HPS hps, LONG cbMetrics, FONTMETRICS* metrics) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || cbMetrics < 0 || (cbMetrics && !metrics)) return FALSE;
  const fonts::Strike* strike = strike_of(*ps);
  if (!strike) return FALSE;
  FONTMETRICS m;
  // This clears the whole structure, so it must come before the strike's real sizes replace the
  // nominal ones. Names, resolution and match number stay as the list gives them.
  list_metrics(strike->key().face, ps->dpi, m);
  const fonts::Metrics& s = strike->metrics();
  const uint32_t style = strike->key().style;
  m.lEmHeight = s.em_height;
  m.lXHeight = s.x_height;
  m.lMaxAscender = s.ascender;
  m.lMaxDescender = s.descender;
  m.lInternalLeading = s.internal_leading;
  m.lExternalLeading = s.external_leading;
  m.lAveCharWidth = s.average_width;
  m.lMaxCharInc = s.max_width;
  // The key's width is in 64ths of a pixel, so 640 gives 10; 0 stands for a square em, whose width
  // is its height.
  m.lEmInc = strike->key().em_width ? strike->key().em_width / 64 : s.em_height;
  m.lMaxBaselineExt = s.ascender + s.descender;
  m.lUnderscoreSize = s.underline_size;
  m.lUnderscorePosition = s.underline_position;
  m.lStrikeoutSize = s.strikeout_size;
  m.lStrikeoutPosition = s.strikeout_position;
  // Only a made-up bold is in the style; list_metrics has already marked a face that is bold by
  // itself.
  if (style & fonts::style::kBold) m.usWeightClass = 7, m.fsSelection |= FM_SEL_BOLD;
  if (style & fonts::style::kItalic) m.fsSelection |= FM_SEL_ITALIC;
  if (style & fonts::style::kUnderline) m.fsSelection |= FM_SEL_UNDERSCORE;
  if (style & fonts::style::kStrikeout) m.fsSelection |= FM_SEL_STRIKEOUT;
  if (style & fonts::style::kOutline) m.fsSelection |= FM_SEL_OUTLINE;
  std::memcpy(metrics, &m, std::min<size_t>(static_cast<size_t>(cbMetrics), sizeof m));
  return TRUE;
}

ULONG GpiQueryCp(HPS hps) { return find_ps(hps) ? 850 : 0; }

LONG GpiCharStringAt(HPS hps, const POINTL* point, LONG count, PCSZ text) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || !point || count < 0 || (count && !text)) return GPI_ERROR;
  const fonts::Strike* strike = strike_of(*ps);
  if (!strike) return GPI_ERROR;
  // The length comes from count, so the text needs no NUL; a null text is accepted with a count of
  // 0.
  const std::string_view run(text ? text : "", static_cast<size_t>(count));
  Canvas* canvas = prepare(*ps);
  if (!canvas) return GPI_ERROR;
  const Point start = to_device(*ps, *point);
  // The baseline lies below the row of the point: ink stands on the point's row and above.
  const Point origin{start.x, start.y + 1};
  const int width = strike->text_width(run);
  // The background goes first so that the glyphs land on top of it. With an ascender of 12, a
  // descender of 4 and the point on row 100, it covers rows 89 to 104.
  if (ps->back_mix != BM_LEAVEALONE) {
    const fonts::Metrics& m = strike->metrics();
    pm::raster::Paint back =
        pm::raster::Paint::solid(rgb_of(*ps, ps->back_colour, true), mix_of(ps->back_mix));
    canvas->fill_rect({origin.x, origin.y - m.ascender, origin.x + width, origin.y + m.descender}, back);
  }
  canvas->text(*strike, origin, run, rgb_of(*ps, ps->colour, false), mix_of(ps->mix));
  // The current position moves to the end of the run, on the same baseline.
  ps->position = {point->x + width, point->y};
  return GPI_OK;
}

BOOL GpiQueryTextBox(HPS hps, LONG count, PCSZ text, LONG npoints, POINTL* points) {
  PresentationSpace* ps = find_ps(hps);
  // The upper limit on npoints keeps the copy below within the five points of box.
  if (!ps || count < 0 || (count && !text) || npoints < 0 || npoints > TXTBOX_COUNT || (npoints && !points)) {
    return FALSE;
  }
  const fonts::Strike* strike = strike_of(*ps);
  if (!strike) return FALSE;
  const fonts::Metrics& m = strike->metrics();
  const LONG width = strike->text_width({text ? text : "", static_cast<size_t>(count)});
  // Offsets from the start of the baseline, y upward: a width of 50, ascender 12 and descender 4
  // give (0,12), (0,-4), (50,12), (50,-4) and (50,0), the last being where a following string
  // would start. A smaller npoints takes the first ones in this order.
  const POINTL box[TXTBOX_COUNT] = {
      {0, m.ascender}, {0, -m.descender}, {width, m.ascender}, {width, -m.descender}, {width, 0}};
  std::copy(box, box + npoints, points);
  return TRUE;
}
