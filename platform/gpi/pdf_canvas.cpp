/*
 * Puts lines, shapes, text and images on a printer's page through cairo, in coordinates of device
 * dots. A typical operation opens a short-lived context with begin(), which brings the dot scale
 * and the stored clip, sets its source from the paint and then fills or strokes a path. Mixes and
 * raster operations are first reduced by ink() to one plain colour or to nothing, so the page is
 * not read back. Images are first built as pixels whose high byte marks what is drawn, then scaled
 * onto the page by draw_pixels(). The clip and the caller's line style are the state that lasts
 * between operations.
 */
#include "platform/gpi/pdf_canvas.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fonts/font_list.h"
#include "platform/kernel/text/code_page.h"
#include "platform/print/job_properties.h"
#include "platform/print/print_job.h"
#include "platform/raster/blit.h"

namespace pm::gpi {
namespace {

using raster::Rop;

// Cairo measures a PDF page in points of 1/72 inch. With this scale in force, the rest of the code
// can give coordinates and line widths in dots.
constexpr double kPointsPerDot = 72.0 / print::kDotsPerInch;
// The lean of synthesised italics, as the glyph cache makes them: a fifth of the height.
constexpr double kItalicLean = 0x3400 / 65536.0;

// --- Raster operations on a page -----------------------------------------------------------------------

bool reads_destination(Rop rop) { return ((rop >> 1) & 0x55) != (rop & 0x55); }
// Bit 4P + 2S + D of a raster operation holds its result for those inputs. Shifting by 2 lays the
// entries for S = 1 over those for S = 0, and a difference means that the source matters. For 0xCC
// the two sides are 0x33 and 0, so it reads the source.
bool reads_source(Rop rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }
// The same test for P, whose two halves are the high and low four bits: 0xF0 gives 0x0F against 0.
bool reads_pattern(Rop rop) { return ((rop >> 4) & 0x0F) != (rop & 0x0F); }

// The operation applied to every bit of P and S, the destination taken as 0.
uint32_t apply(Rop rop, uint32_t p, uint32_t s) {
  // Adds up the truth table's entries that are 1, taking the even ones since D is 0. For 0xCC,
  // entries 2 and 6 are set; they contribute S where P is clear and S where P is set, which
  // together make S.
  uint32_t out = 0;
  for (int pb = 0; pb < 2; ++pb) {
    for (int sb = 0; sb < 2; ++sb) {
      if ((rop >> (4 * pb + 2 * sb)) & 1) out |= (pb ? p : ~p) & (sb ? s : ~s);
    }
  }
  // The complements of p and s also set the top byte, which is no part of the colour.
  return out & 0xFFFFFF;
}

// The colour that an operation puts on the page, or none when it draws nothing (see the header).
std::optional<uint32_t> ink(Rop rop, uint32_t p, uint32_t s) {
  // This operation yields the destination unchanged, so there is nothing to put on the page.
  constexpr Rop kLeaveAlone = 0xAA;
  if (!reads_destination(rop)) return apply(rop, p, s);
  if (rop == kLeaveAlone) return std::nullopt;
  // An operation that mixes in the destination is reduced to its own operand, the source before
  // the pattern. So 0x66, S xor D, puts down s, and 0x5A, P xor D, puts down p.
  if (reads_source(rop)) return s & 0xFFFFFF;
  if (reads_pattern(rop)) return p & 0xFFFFFF;
  return (p ? p : s) & 0xFFFFFF;  // the destination alone: the colour that was given
}

// The colour takes the place of the source and the pattern is 0, so an operation on the
// destination alone falls through to the colour itself.
std::optional<uint32_t> ink(raster::Mix mix, uint32_t colour) { return ink(raster::rop_of(mix), 0, colour); }

// --- Sources ---------------------------------------------------------------------------------------------

void set_rgb(cairo_t* cr, uint32_t colour) {
  cairo_set_source_rgb(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                       (colour & 0xFF) / 255.0);
}

// In cairo's ARGB32 the colour is premultiplied by alpha. Full alpha leaves it as it is, and a
// pixel of 0 is wholly transparent.
uint32_t opaque(uint32_t colour) { return 0xFF000000 | colour; }

// Makes the source a colour, or an 8 × 8 pattern whose set bits take fore and whose clear bits take back
// (none: left as they are) repeating from origin. False when nothing would be drawn.
bool set_source(cairo_t* cr, std::optional<uint32_t> fore, std::optional<uint32_t> back,
                const raster::Pattern* pattern, raster::Point origin) {
  // Without a pattern the background has no pixels to colour, so back is ignored and fore alone
  // decides.
  if (!pattern) {
    if (!fore) return false;
    set_rgb(cr, *fore);
    return true;
  }
  // One colour is enough to go on, as the bits of the missing one become transparent pixels.
  if (!fore && !back) return false;
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards;
  // otherwise it may work from stale contents.
  cairo_surface_flush(tile);
  unsigned char* data = cairo_image_surface_get_data(tile);
  const int stride = cairo_image_surface_get_stride(tile);
  for (int y = 0; y < 8; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < 8; ++x) {
      const std::optional<uint32_t>& c = pattern->bit(x, y) ? fore : back;
      row[x] = c ? opaque(*c) : 0;
    }
  }
  cairo_surface_mark_dirty(tile);
  cairo_pattern_t* source = cairo_pattern_create_for_surface(tile);
  // The pattern holds its own reference to the tile, as the context later does to the pattern, so
  // both can be released here.
  cairo_surface_destroy(tile);
  cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
  // Smoothing would blur the hard edges between the tile's bits when the page is scaled.
  cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
  cairo_matrix_t place;
  // A pattern's matrix leads from the page to the tile, hence the minus signs: with origin (3, 5),
  // dot (3, 5) takes the tile's pixel (0, 0).
  cairo_matrix_init_translate(&place, -origin.x, -origin.y);
  cairo_pattern_set_matrix(source, &place);
  cairo_set_source(cr, source);
  cairo_pattern_destroy(source);
  return true;
}

bool set_paint(cairo_t* cr, const raster::Paint& paint) {
  // The two colours go through their own mixes, so a background mix that leaves alone makes the
  // clear bits transparent while the set bits are still drawn.
  return set_source(cr, ink(paint.mix, paint.fore), ink(paint.back_mix, paint.back), paint.pattern,
                    paint.origin);
}

// --- Lines ------------------------------------------------------------------------------------------------

// A thin line one dot wide, dashed by its style as the raster engine steps through it, one dot a step.
// False when the style draws nothing.
bool set_thin_line(cairo_t* cr, const raster::LineStyle* style) {
  cairo_set_line_width(cr, 1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  if (!style || style->solid()) {
    // Square caps reach half a dot past the end points. A line between the centres 2.5 and 5.5
    // thus covers 2 to 6, both end dots included.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    return true;
  }
  if (!style->bits) return false;
  double runs[33];
  int count = 0;
  // Cairo's dash list starts with a drawn run. A style that starts with a gap therefore gets a
  // first run of 0: the bits 0, 1, 1, 0, lowest first, become 0, 1, 2, 1.
  bool on = true;
  double run = 0;
  for (int step = 0; step < style->length; ++step) {
    const bool bit = (style->bits >> step) & 1;
    if (bit != on) {
      runs[count++] = run;
      run = 0;
      on = bit;
    }
    ++run;
  }
  runs[count++] = run;
  // Cairo carries on alternating through a list of odd length, so drawn runs and gaps would change
  // places in the second cycle. The bits 1, 0, 1 give 1, 1, 1 and then the closing 0.
  if (count % 2) runs[count++] = 0;  // the cycle ends in a drawn run: an empty gap closes it
  // Square caps would lengthen a dash by half a dot at both ends and so close a gap of one dot.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // The phase starts the dashes where the previous line left the style.
  cairo_set_dash(cr, runs, count, style->phase);
  return true;
}

// Dot v covers v to v + 1, so a line one dot wide must run along v + 0.5 to fill exactly that dot.
double centre(int v) { return v + 0.5; }

// The longer axis decides the number of steps: (0, 0) to (7, 3) takes 7. The subtraction is done
// in 64 bits so that far-apart coordinates cannot overflow it.
int64_t steps_between(Point a, Point b) {
  return std::max(std::abs(int64_t{b.x} - a.x), std::abs(int64_t{b.y} - a.y));
}

// --- Shapes -----------------------------------------------------------------------------------------------

// Adds the part of the ellipse around (cx, cy) with radii rx, ry between two cairo angles.
void ellipse_arc(cairo_t* cr, double cx, double cy, double rx, double ry, double from, double to,
                 bool negative = false) {
  // Points are transformed as they enter the path, so the restore keeps the ellipse but drops its
  // scale. A later stroke then has an even width instead of a stretched pen.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // A scale of 0 cannot be inverted and would put the context into an error state in which nothing
  // more is drawn. The tiny minimum lets a flat ellipse collapse to a line instead.
  cairo_scale(cr, std::max(rx, 1e-3), std::max(ry, 1e-3));
  if (negative) {
    cairo_arc_negative(cr, 0, 0, 1, from, to);
  } else {
    cairo_arc(cr, 0, 0, 1, from, to);
  }
  cairo_restore(cr);
}

// A box from (x0, y0) to (x1, y1) whose corners are quarters of an ellipse with radii rx, ry.
void box_path(cairo_t* cr, double x0, double y0, double x1, double y1, double rx, double ry) {
  // Radii beyond half a side would make opposite corners overlap, so they stop where the quarters
  // meet.
  rx = std::min(rx, (x1 - x0) / 2);
  ry = std::min(ry, (y1 - y0) / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    return;
  }
  constexpr double kQuarter = std::numbers::pi / 2;
  // An arc is joined by a line to the current point if there is one. Starting a new sub-path
  // avoids that for the first corner, while the other corners rely on it for the straight sides.
  // The order runs clockwise from the top right, as y grows downward.
  cairo_new_sub_path(cr);
  ellipse_arc(cr, x1 - rx, y0 + ry, rx, ry, -kQuarter, 0);
  ellipse_arc(cr, x1 - rx, y1 - ry, rx, ry, 0, kQuarter);
  ellipse_arc(cr, x0 + rx, y1 - ry, rx, ry, kQuarter, 2 * kQuarter);
  ellipse_arc(cr, x0 + rx, y0 + ry, rx, ry, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cr);
}

void ellipse_path(cairo_t* cr, double x0, double y0, double x1, double y1) {
  // Drops the current point, from which cairo would otherwise draw a line to the start of the
  // ellipse.
  cairo_new_sub_path(cr);
  ellipse_arc(cr, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
}

// A figure is a slice of one shared list of points. Open figures get no closing edge when stroked,
// though a fill closes them implicitly.
void path_of(cairo_t* cr, const raster::Path& path) {
  const auto points = path.points();
  for (const raster::Path::Figure& figure : path.figures()) {
    // An empty figure has no first point to read.
    if (!figure.count) continue;
    cairo_move_to(cr, points[figure.first].x, points[figure.first].y);
    for (size_t i = 1; i < figure.count; ++i)
      cairo_line_to(cr, points[figure.first + i].x, points[figure.first + i].y);
    if (figure.closed) cairo_close_path(cr);
  }
}

// Fills the area and outlines it, inset by half a dot so that the outline lies on the box's own edge
// dots, as on a raster. make adds the path of a box given its corners.
template <typename MakePath>
void shape(cairo_t* cr, const Rect& r, const raster::ShapePaint& paint, MakePath make) {
  // Filling comes first because it covers the whole box and would paint over an outline already
  // there. Both calls of make start with an empty path, as cairo_fill clears it. For a box from 10
  // to 20 the outline runs from 10.5 to 19.5 and covers dots 10 and 19.
  if (r.empty()) return;
  if (paint.fill && set_paint(cr, *paint.fill)) {
    make(r.x0, r.y0, r.x1, r.y1);
    cairo_fill(cr);
  }
  if (paint.outline && set_paint(cr, *paint.outline) && set_thin_line(cr, paint.style)) {
    make(r.x0 + 0.5, r.y0 + 0.5, r.x1 - 0.5, r.y1 - 0.5);
    cairo_stroke(cr);
  }
}

// --- Fonts ------------------------------------------------------------------------------------------------

// The cairo face of a face of the font list, with bold synthesised or not; kept for the life of the
// process and shared by every thread that prints.
cairo_font_face_t* cairo_face(int face, bool bold) {
  // Neither object is deleted, so no destructor can take them from a thread that is still printing
  // at exit.
  static std::mutex* const lock = new std::mutex;
  static auto* const faces = new std::map<std::pair<int, bool>, cairo_font_face_t*>;
  const std::lock_guard guard(*lock);
  // A miss inserts a null entry that the reference then fills. When the face cannot be made, the
  // entry stays null and the next call tries again.
  cairo_font_face_t*& made = (*faces)[{face, bold}];
  if (made) return made;
  const auto list = fonts::FontList::instance().faces();
  if (face < 0 || static_cast<size_t>(face) >= list.size()) return nullptr;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(list[face].file.c_str()));
  // One font file can hold several faces, so the file name alone does not identify one.
  FcPatternAddInteger(pattern, FC_INDEX, list[face].index);
  made = cairo_ft_font_face_create_for_pattern(pattern);
  FcPatternDestroy(pattern);
  if (bold) cairo_ft_font_face_set_synthesize(made, CAIRO_FT_SYNTHESIZE_BOLD);
  return made;
}

// Sets the strike's face, size and lean; false when the face cannot be had.
bool set_font(cairo_t* cr, const fonts::Strike& strike) {
  // Bold comes from the face and italics from the matrix below. Sizes are in 64ths of a dot, so
  // 768 is 12 dots, and a width of 0 means the same as the height.
  const fonts::StrikeKey& key = strike.key();
  cairo_font_face_t* face = cairo_face(key.face, key.style & fonts::style::kBold);
  if (!face || cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) return false;
  cairo_set_font_face(cr, face);
  const double height = key.em_height / 64.0;
  const double width = key.em_width ? key.em_width / 64.0 : height;
  cairo_matrix_t size;
  // Glyph tops have negative y in cairo, so the negative shear moves them to the right: at a
  // height of 100 dots the top shifts by about 20.3.
  cairo_matrix_init(&size, width, 0, (key.style & fonts::style::kItalic) ? -kItalicLean * height : 0, height,
                    0, 0);
  cairo_set_font_matrix(cr, &size);
  cairo_font_options_t* options = cairo_font_options_create();
  // Hinting would bend the outlines to a pixel grid. Without it they keep their shape at whatever
  // resolution the page is shown or printed.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  // Errors stick to a context, so this one check covers the calls above it.
  return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

// A run of glyphs at the strike's own advances, each glyph one cluster of its character's UTF-8, so
// that the document's text reads back as it was drawn.
struct GlyphRun {
  std::string utf8;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  int advance = 0;
};

GlyphRun glyph_run(cairo_t* cr, const fonts::Strike& strike, Point origin, std::string_view cp850) {
  GlyphRun run;
  // The loop below takes one UTF-8 character per code page byte, so the conversion must keep them
  // one to one.
  run.utf8 = cp850_to_utf8(cp850);
  run.glyphs.reserve(cp850.size());
  run.clusters.reserve(cp850.size());
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  // The FreeType face is borrowed and must be unlocked after the loop. If the lock fails, the run
  // is still built with glyph 0, the missing glyph, and the positions stay right.
  FT_Face face = cairo_ft_scaled_font_lock_face(font);
  size_t at = 0;
  for (char c : cp850) {
    const size_t start = at;
    const int32_t code = utf8_next_code(run.utf8, at);
    const unsigned long index = face && code > 0 ? FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) : 0;
    run.glyphs.push_back({index, static_cast<double>(origin.x + run.advance), static_cast<double>(origin.y)});
    // The cluster ties the character's bytes to its single glyph. Byte 0x82, é, becomes two UTF-8
    // bytes and the cluster {2, 1}.
    run.clusters.push_back({static_cast<int>(at - start), 1});
    // Without the cast, bytes above 127 would become negative where char is signed.
    run.advance += strike.advance(static_cast<uint8_t>(c));
  }
  if (face) cairo_ft_scaled_font_unlock_face(font);
  return run;
}

}  // namespace

// Keeps just the printer's handle; begin() looks up the page surface anew for each operation. The
// clip region must be initialised here before set_clip() can copy into it.
PdfCanvas::PdfCanvas(HDC printer, int width, int height) : printer_(printer), width_(width), height_(height) {
  pixman_region32_init(&clip_);
}

PdfCanvas::~PdfCanvas() { pixman_region32_fini(&clip_); }

// Gives a new context that the caller must destroy, or null when the printer has no page surface.
cairo_t* PdfCanvas::begin() const {
  cairo_surface_t* page = print::printer_dc_surface(printer_);
  if (!page) return nullptr;
  cairo_t* cr = cairo_create(page);
  // The scale must come before the clip, whose boxes are in dots too.
  cairo_scale(cr, kPointsPerDot, kPointsPerDot);
  if (clipped_) {
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(&clip_), &count);
    for (int i = 0; i < count; ++i) {
      cairo_rectangle(cr, boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1);
    }
    // With an empty region no rectangle was added, and clipping to an empty path shuts out all
    // drawing.
    cairo_clip(cr);
  }
  return cr;
}

namespace {

// The drawing context of one operation.
struct Marks {
  explicit Marks(cairo_t* context) : cr(context) {}
  ~Marks() {
    // Null is a valid state here, since begin() returns it when there is no page.
    if (cr) cairo_destroy(cr);
  }
  // A copy would destroy the same context twice.
  Marks(const Marks&) = delete;
  Marks& operator=(const Marks&) = delete;
  explicit operator bool() const { return cr != nullptr; }
  cairo_t* cr;
};

}  // namespace

void PdfCanvas::set_clip(const pixman_region32_t* region) {
  // Null lifts the clip, whereas an empty region blocks all drawing. The region is copied, so
  // later changes to the caller's own take effect only with another call.
  clipped_ = region != nullptr;
  if (region) pixman_region32_copy(&clip_, const_cast<pixman_region32_t*>(region));
}

void PdfCanvas::fill_rect(const Rect& r, const raster::Paint& paint) {
  const Marks page{begin()};
  if (!page || r.empty() || !set_paint(page.cr, paint)) return;
  cairo_rectangle(page.cr, r.x0, r.y0, static_cast<double>(r.width()), static_cast<double>(r.height()));
  cairo_fill(page.cr);
}

void PdfCanvas::line(Point a, Point b, bool last, const raster::Paint& paint, raster::LineStyle& style) {
  const Marks page{begin()};
  if (page && set_paint(page.cr, paint) && set_thin_line(page.cr, &style)) {
    cairo_move_to(page.cr, centre(a.x), centre(a.y));
    cairo_line_to(page.cr, centre(b.x), centre(b.y));
    cairo_stroke(page.cr);
  }
  // The style moves on even if nothing was drawn, so the next line continues the dashes at the
  // right step. It must follow set_thin_line(), which reads the old phase. From (0, 0) to (7, 0)
  // it advances 7 steps, or 8 with the last dot.
  style.advance(steps_between(a, b) + (last ? 1 : 0));
}

void PdfCanvas::polyline(std::span<const Point> points, const raster::Paint& paint,
                         raster::LineStyle& style) {
  if (points.empty()) return;
  const Marks page{begin()};
  if (page && set_paint(page.cr, paint) && set_thin_line(page.cr, &style)) {
    // One path for all the points lets corners be joined and the dashes run on through them.
    cairo_move_to(page.cr, centre(points[0].x), centre(points[0].y));
    for (const Point& p : points.subspan(1)) cairo_line_to(page.cr, centre(p.x), centre(p.y));
    cairo_stroke(page.cr);
  }
  // The 1 stands for the first dot. The points (0, 0), (4, 0) and (4, 3) give 1 + 4 + 3 = 8 steps.
  int64_t steps = 1;
  for (size_t i = 1; i < points.size(); ++i) steps += steps_between(points[i - 1], points[i]);
  style.advance(steps);
}

void PdfCanvas::box(const Rect& r, int corner_width, int corner_height, const raster::ShapePaint& paint) {
  const Marks page{begin()};
  if (!page) return;
  shape(page.cr, r, paint, [&](double x0, double y0, double x1, double y1) {
    // The corner sizes are full widths and heights of the corner ellipse, so half of each is its
    // radius.
    box_path(page.cr, x0, y0, x1, y1, corner_width / 2.0, corner_height / 2.0);
  });
}

void PdfCanvas::ellipse(const Rect& r, const raster::ShapePaint& paint) {
  const Marks page{begin()};
  if (!page) return;
  shape(page.cr, r, paint,
        [&](double x0, double y0, double x1, double y1) { ellipse_path(page.cr, x0, y0, x1, y1); });
}

void PdfCanvas::arc(const Rect& r, double start, double sweep, const raster::Paint& paint,
                    raster::LineStyle* style) {
  const Marks page{begin()};
  if (!page || r.empty() || !set_paint(page.cr, paint) || !set_thin_line(page.cr, style)) return;
  // The page's y grows downward, so the counter-clockwise angle t is cairo's -t.
  const double radians = std::numbers::pi / 180;
  // Inset by half a dot as in shape(), so that the arc meets the outline of an ellipse with the
  // same box.
  const double x0 = r.x0 + 0.5, y0 = r.y0 + 0.5, x1 = r.x1 - 0.5, y1 = r.y1 - 0.5;
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
  // A full turn or more is the whole ellipse, wherever it starts.
  if (std::abs(sweep) >= 360) {
    ellipse_path(page.cr, x0, y0, x1, y1);
  } else {
    // A positive sweep runs toward smaller cairo angles and so needs the negative arc. Start 0 and
    // sweep 90 go from 0 to -90 degrees, from the right-hand side up to the top.
    ellipse_arc(page.cr, cx, cy, rx, ry, -start * radians, -(start + sweep) * radians, sweep > 0);
  }
  cairo_stroke(page.cr);
}

void PdfCanvas::fill_path(const raster::Path& path, raster::FillRule rule, const raster::Paint& paint) {
  const Marks page{begin()};
  if (!page || path.empty() || !set_paint(page.cr, paint)) return;
  path_of(page.cr, path);
  cairo_set_fill_rule(
      page.cr, rule == raster::FillRule::Alternate ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_fill(page.cr);
}

void PdfCanvas::stroke_path(const raster::Path& path, double width, const raster::Paint& paint) {
  const Marks page{begin()};
  if (!page || path.empty() || !set_paint(page.cr, paint)) return;
  path_of(page.cr, path);
  // Thinner strokes are raised to one dot, so a width of 0.3 is drawn as 1.
  cairo_set_line_width(page.cr, std::max(width, 1.0));
  cairo_set_line_join(page.cr, CAIRO_LINE_JOIN_BEVEL);
  cairo_stroke(page.cr);
}

int PdfCanvas::text(const fonts::Strike& strike, Point origin, std::string_view cp850, uint32_t colour,
                    raster::Mix mix) {
  // The width is returned even when nothing can be drawn, so it is worked out before the checks.
  const int width = strike.text_width(cp850);
  const std::optional<uint32_t> colour_on_page = ink(mix, colour & 0xFFFFFF);
  const Marks page{begin()};
  if (!page || cp850.empty() || !colour_on_page || !set_font(page.cr, strike)) return width;
  set_rgb(page.cr, *colour_on_page);
  const GlyphRun run = glyph_run(page.cr, strike, origin, cp850);
  const uint32_t style = strike.key().style;
  if (style & fonts::style::kOutline) {
    // Outlined glyphs become plain paths, so unlike the other branch this one stores no readable
    // text in the document.
    cairo_glyph_path(page.cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
    cairo_set_line_width(page.cr, 1);
    cairo_stroke(page.cr);
  } else {
    cairo_show_text_glyphs(page.cr, run.utf8.data(), static_cast<int>(run.utf8.size()), run.glyphs.data(),
                           static_cast<int>(run.glyphs.size()), run.clusters.data(),
                           static_cast<int>(run.clusters.size()), cairo_text_cluster_flags_t{});
  }
  const fonts::Metrics& m = strike.metrics();
  if (style & fonts::style::kUnderline) {
    // With y growing downward, the underline is added below the baseline and the strikeout is
    // subtracted to lie above it. One fill at the end paints both, and an empty path draws
    // nothing.
    cairo_rectangle(page.cr, origin.x, origin.y + m.underline_position, width, m.underline_size);
  }
  if (style & fonts::style::kStrikeout) {
    cairo_rectangle(page.cr, origin.x, origin.y - m.strikeout_position, width, m.strikeout_size);
  }
  cairo_fill(page.cr);
  return width;
}

void PdfCanvas::image(const Rect& to, const raster::Bits& bits, const Rect& from, const raster::Blit& how) {
  // The part of from that the source really has. The buffer still gets the full size of from, so
  // the scale onto the page stays right. With from -2 to 8 and a source 6 wide, it has 10 columns,
  // of which 2 to 7 hold pixels.
  const Rect inside{std::max(from.x0, 0), std::max(from.y0, 0), std::min(from.x1, bits.width),
                    std::min(from.y1, bits.height)};
  raster::Surface pixels;
  if (inside.empty() || !pixels.allocate(static_cast<int>(from.width()), static_cast<int>(from.height())))
    return;
  // Source pixels outside the source leave the page alone: they stay transparent.
  raster::blit(pixels, {inside.x0 - from.x0, inside.y0 - from.y0, inside.x1 - from.x0, inside.y1 - from.y0},
               bits, inside);
  for (int y = 0; y < pixels.height(); ++y) {
    uint32_t* row = pixels.row(y);
    const bool row_inside = y + from.y0 >= inside.y0 && y + from.y0 < inside.y1;
    for (int x = 0; x < pixels.width(); ++x) {
      const bool in = row_inside && x + from.x0 >= inside.x0 && x + from.x0 < inside.x1;
      // The high byte is set for every pixel because draw_pixels() reads it as the mask of what to
      // draw.
      row[x] = in ? opaque(row[x]) : 0;
    }
  }
  draw_pixels(to, pixels, how);
}

void PdfCanvas::copy(const Rect& to, const raster::Surface& source, const Rect& from,
                     const raster::Blit& how) {
  const Rect inside{std::max(from.x0, 0), std::max(from.y0, 0), std::min(from.x1, source.width()),
                    std::min(from.y1, source.height())};
  raster::Surface pixels;
  if (inside.empty() || !pixels.allocate(static_cast<int>(from.width()), static_cast<int>(from.height())))
    return;
  for (int y = 0; y < pixels.height(); ++y) {
    uint32_t* row = pixels.row(y);
    for (int x = 0; x < pixels.width(); ++x) {
      const int sx = x + from.x0, sy = y + from.y0;
      // The test comes first so that pixel() is not asked for a place outside the source.
      row[x] = inside.contains(sx, sy) ? opaque(source.pixel(sx, sy)) : 0;
    }
  }
  draw_pixels(to, pixels, how);
}

// Puts the pixels (opaque, or transparent where there is no source) through the raster operation and
// scales them into to.
void PdfCanvas::draw_pixels(const Rect& to, const raster::Surface& pixels, const raster::Blit& how) {
  // An operation that reads neither source nor pattern gives one colour at most, so blit() can
  // fill the rectangle without an image.
  if (to.empty() || (!reads_source(how.rop) && !reads_pattern(how.rop))) {
    if (!to.empty()) blit(to, how);  // leave alone draws nothing there
    return;
  }
  // The pattern enters as one colour, its foreground; without a pattern it counts as black.
  const uint32_t p = how.pattern ? how.pattern->fore & 0xFFFFFF : 0;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width(), pixels.height());
  // Cairo reports failure through the surface's status rather than a null pointer, and even a
  // failed surface is released with destroy.
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return;
  }
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < pixels.height(); ++y) {
    const uint32_t* in = pixels.row(y);
    auto* out = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < pixels.width(); ++x) {
      // The operation is worked out per pixel before scaling. With 0x33, not S, a white source
      // pixel turns black.
      const std::optional<uint32_t> c = ink(how.rop, p, in[x] & 0xFFFFFF);
      out[x] = (in[x] >> 24) && c ? opaque(*c) : 0;
    }
  }
  cairo_surface_mark_dirty(image);

  const Marks page{begin()};
  if (page) {
    cairo_pattern_t* source = cairo_pattern_create_for_surface(image);
    cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
    // Image pixels per page dot, since the matrix leads from the page to the image: 100 pixels
    // across 400 dots give 0.25.
    const double sx = pixels.width() / static_cast<double>(to.width());
    const double sy = pixels.height() / static_cast<double>(to.height());
    cairo_matrix_t place;
    // A flipped axis runs backward from the image's far edge. With 100 pixels placed on dots 50 to
    // 450, dot 50 maps to -12.5 + 100 + 12.5 = 100 and dot 450 to 0.
    cairo_matrix_init(&place, how.flip_x ? -sx : sx, 0, 0, how.flip_y ? -sy : sy,
                      how.flip_x ? pixels.width() + to.x0 * sx : -to.x0 * sx,
                      how.flip_y ? pixels.height() + to.y0 * sy : -to.y0 * sy);
    cairo_pattern_set_matrix(source, &place);
    cairo_set_source(page.cr, source);
    cairo_pattern_destroy(source);
    cairo_rectangle(page.cr, to.x0, to.y0, static_cast<double>(to.width()), static_cast<double>(to.height()));
    cairo_fill(page.cr);
  }
  cairo_surface_destroy(image);
}

void PdfCanvas::blit(const Rect& to, const raster::Blit& how) {
  // A named object, because p may refer to it until the end of the function.
  const raster::Paint black = raster::Paint::solid(0);
  const raster::Paint& p = how.pattern ? *how.pattern : black;
  const Marks page{begin()};
  if (!page || to.empty()) return;
  const raster::Pattern* bits = p.pattern;
  // The source counts as 0 here. The pattern's clear bits take the background through the same
  // operation, so 0xF0 reproduces both of its colours.
  if (!set_source(page.cr, ink(how.rop, p.fore, 0), bits ? ink(how.rop, p.back, 0) : std::nullopt, bits,
                  p.origin)) {
    return;
  }
  cairo_rectangle(page.cr, to.x0, to.y0, static_cast<double>(to.width()), static_cast<double>(to.height()));
  cairo_fill(page.cr);
}

}  // namespace pm::gpi
