// Presentation spaces: their making and ending, the page viewport, and the attributes of lines and
// areas. A presentation space belongs to the thread that made it, so its calls take no lock.
#include <algorithm>
#include <atomic>

#include "platform/gpi/objects.h"
#include "platform/gpi/pdf_canvas.h"
#include "platform/print/job_properties.h"
#include "platform/print/print_job.h"
#include "pm/win.h"

namespace pm::win {
// Makes id the calling thread's last error, as WinGetErrorInfo gives it.
void set_error(ERRORID id);
}  // namespace pm::win

namespace pm::gpi {

// The table is made on the first call, and C++ lets only one thread construct a local static even
// when several arrive together.
HandleTable<PresentationSpace, HandleKind::kPresentationSpace>& presentation_spaces() {
  // Lives as long as the process, so that what ends at exit (another thread's space, a static of
  // the libraries) never finds it gone; what it holds then stays reachable.
  static auto* table = new HandleTable<PresentationSpace, HandleKind::kPresentationSpace>;
  return *table;
}

// A failed lookup also sets the thread's last error, so callers need only return their own failure
// value. Code that calls presentation_spaces().find directly leaves the last error as it was.
PresentationSpace* find_ps(HPS hps) {
  PresentationSpace* ps = presentation_spaces().find(hps);
  if (!ps) win::set_error(PMERR_INVALID_HANDLE);
  return ps;
}

// Stamps are drawn from one counter for the whole process, so two spaces never hold the same one
// by chance and prepare can compare them for equality alone. Relaxed order is enough because only
// the number's uniqueness matters, not its order with other memory.
uint64_t next_clip_stamp() {
  static std::atomic<uint64_t> stamp{1};
  return stamp.fetch_add(1, std::memory_order_relaxed);
}

namespace {

// The clip region in device pixels: each page rectangle moved by the viewport and turned upside down.
void compute_device_clip(PresentationSpace& ps) {
  // The flag is cleared and a new stamp taken before the region is looked up, so even a clip that
  // turns out to have no region counts as computed and reaches the canvas on the next prepare.
  ps.device_clip_stale = false;
  ps.clip_stamp = next_clip_stamp();
  pixman_region32_clear(&ps.device_clip);
  const Region* region = regions().find(ps.clip);
  // Without a region the device clip stays empty. An empty region would hide everything, so
  // prepare tests ps.clip and passes null when no clip is set.
  if (!region) return;
  const int height = device_height(ps);
  int count = 0;
  const pixman_box32_t* boxes =
      pixman_region32_rectangles(const_cast<pixman_region32_t*>(&region->area), &count);
  for (int i = 0; i < count; ++i) {
    const pixman_box32_t& b = boxes[i];
    const int64_t x0 = int64_t{b.x1} + ps.origin.x + ps.base_x, x1 = int64_t{b.x2} + ps.origin.x + ps.base_x;
    // Turning over swaps the edges: the page's top, y2, gives the device's upper edge y0. With
    // height 480 and origin 0, page rows 10 to 30 become device rows 450 to 470.
    const int64_t y0 = int64_t{height} - (int64_t{b.y2} + ps.origin.y);
    const int64_t y1 = int64_t{height} - (int64_t{b.y1} + ps.origin.y);
    // The sums above are made in 64 bits and held to ±2^30 here, so an edge far outside the device
    // does not wrap round when it is narrowed to int.
    auto limit = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -(1 << 30), 1 << 30)); };
    pixman_region32_union_rect(&ps.device_clip, &ps.device_clip, limit(x0), limit(y0),
                               static_cast<unsigned>(limit(x1) - limit(x0)),
                               static_cast<unsigned>(limit(y1) - limit(y0)));
  }
}

}  // namespace

// Recomputes only when the clip has been marked stale. The pointer refers into ps, so it lasts no
// longer than the space and its contents change at the next recomputation.
const pixman_region32_t* device_clip(PresentationSpace& ps) {
  if (ps.device_clip_stale) compute_device_clip(ps);
  return &ps.device_clip;
}

// Drawing calls come through here first: it picks the canvas and brings its clip up to date. Null
// means that there is nothing to draw on, and the caller must then fail. The canvas is lent, not
// handed over.
Canvas* prepare(PresentationSpace& ps) {
  if (ps.target) return prepare_window(ps);
  if (!ps.canvas) return nullptr;
  if (ps.device_clip_stale) compute_device_clip(ps);
  // The clip is set again only if the canvas last took another stamp. The stale check must come
  // before this, since recomputing is what changes the space's stamp.
  if (ps.canvas->clip_stamp != ps.clip_stamp) {
    ps.canvas->set_clip(ps.clip ? &ps.device_clip : nullptr);
    ps.canvas->clip_stamp = ps.clip_stamp;
  }
  return ps.canvas;
}

// Both corners belong to the rectangle, in whichever order they come, hence the 1 added to right
// and bottom. Device points (10,20) and (14,20) give {10,20,15,21}, five pixels wide and one high.
Rect inclusive_rect(const PresentationSpace& ps, POINTL a, POINTL b) {
  const Point p = to_device(ps, a), q = to_device(ps, b);
  return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x) + 1, std::max(p.y, q.y) + 1};
}

// Here the higher edges stay outside, so no 1 is added, and y is turned over by subtracting from
// base_y. With base_y 480 and no offsets, page (10,10) to (30,20) gives {10,460,30,470}, which is
// 20 by 10 pixels.
Rect exclusive_rect(const PresentationSpace& ps, POINTL a, POINTL b) {
  const int64_t dx = int64_t{ps.origin.x} + ps.base_x, dy = int64_t{ps.origin.y};
  const int64_t x0 = std::min(a.x, b.x) + dx, x1 = std::max(a.x, b.x) + dx;
  const int64_t y0 = std::min(a.y, b.y) + dy, y1 = std::max(a.y, b.y) + dy;
  return {device_coordinate(x0), device_coordinate(ps.base_y - y1), device_coordinate(x1),
          device_coordinate(ps.base_y - y0)};
}

// A plain cast: the number goes through unchanged, so the enumerators of raster::Mix must keep the
// values of the FM_ and BM_ constants. The setters below let only checked values into the fields
// it is given.
raster::Mix mix_of(LONG mix) { return static_cast<raster::Mix>(mix); }

raster::Paint line_paint(const PresentationSpace& ps) {
  raster::Paint paint;
  paint.fore = rgb_of(ps, ps.colour, false);
  paint.back = rgb_of(ps, ps.back_colour, true);
  paint.mix = mix_of(ps.mix);
  paint.back_mix = mix_of(ps.back_mix);
  return paint;
}

// Starts from the line paint and adds a pattern. A pattern set other than the default takes
// precedence over the pattern symbol, and a solid symbol adds no pattern at all. The paint may
// point into ps, so it must not outlive the space or a change of its bitmap pattern.
raster::Paint area_paint(const PresentationSpace& ps) {
  raster::Paint paint = line_paint(ps);
  if (ps.pattern_set != LCID_DEFAULT) {
    paint.pattern = &ps.bitmap_pattern;
  } else if (ps.pattern_symbol != PATSYM_SOLID) {
    paint.pattern = &raster::pattern_of(static_cast<raster::PatternSymbol>(ps.pattern_symbol));
  }
  // Patterns repeat from the device's bottom-left corner.
  paint.origin = {ps.base_x, ps.base_y};
  return paint;
}

// Fills in what all spaces share; the caller still has to set the device, the page and the handle,
// and add the space to the table.
std::unique_ptr<PresentationSpace> new_presentation_space() {
  auto ps = std::make_unique<PresentationSpace>();
  std::vector<uint32_t> colours;
  default_colours(4, colours);
  std::copy(colours.begin(), colours.end(), ps->table.begin());
  ps->style = raster::LineStyle::of(raster::LineType::Solid);
  const int dpi = display_dpi();
  ps->dpi = dpi;
  // The default character box is 12/72 of an inch each way, so 96 dots per inch give 96 * 12 / 72
  // = 16 pixels.
  ps->char_box = {MAKEFIXED(dpi * 12 / 72, 0), MAKEFIXED(dpi * 12 / 72, 0)};
  return ps;
}

}  // namespace pm::gpi

using namespace pm::gpi;
namespace raster = pm::raster;

namespace {

constexpr ULONG kKnownOptions = PU_PELS | GPIT_MICRO | GPIA_ASSOC;

// FM_DEFAULT is 0 and would fail here, so GpiSetMix replaces it before the check.
bool valid_mix(LONG mix) { return mix >= 1 && mix <= 17 && mix != 3; }

// Sets one attribute to a value that passes valid.
template <class Valid>
BOOL set_attribute(PresentationSpace* ps, LONG value, Valid valid, LONG PresentationSpace::*field) {
  // The null test must stay in front: the colour checks passed in as valid dereference the same
  // ps.
  if (!ps || !valid(value)) return FALSE;
  ps->*field = value;
  return TRUE;
}

bool valid_back_mix(LONG mix) {
  return mix == BM_OR || mix == BM_OVERPAINT || mix == BM_XOR || mix == BM_LEAVEALONE;
}

}  // namespace

namespace {

// A printer's presentation space: it draws on the pages of the context's documents, at the printer's
// resolution.
HPS create_page_ps(HDC hdc, const SIZEL* size) {
  LONG dots[2] = {};
  // Asks for two capabilities in a row, starting at the width, so dots holds width and height.
  if (!pm::print::printer_query_caps(hdc, CAPS_WIDTH, 2, dots)) return 0;
  auto ps = new_presentation_space();
  PresentationSpace* raw = ps.get();
  raw->dc = hdc;
  raw->dpi = pm::print::kDotsPerInch;
  // The box made by new_presentation_space was sized for the display's resolution, so it is worked
  // out again for the printer's.
  raw->char_box = {MAKEFIXED(raw->dpi * 12 / 72, 0), MAKEFIXED(raw->dpi * 12 / 72, 0)};
  raw->page_canvas = std::make_unique<PdfCanvas>(hdc, dots[0], dots[1]);
  // canvas only points at what page_canvas owns; both go with the space.
  raw->canvas = raw->page_canvas.get();
  // Page y grows upwards from the bottom edge, so the base is the page height in dots.
  raw->base_y = dots[1];
  raw->page = size && size->cx > 0 && size->cy > 0 ? *size : SIZEL{dots[0], dots[1]};
  // The table takes ownership here. raw stays usable until the handle is removed.
  const HPS handle = presentation_spaces().add(std::move(ps));
  if (!handle) return 0;
  raw->handle = handle;
  if (!pm::print::printer_dc_bind_ps(hdc, handle)) {
    // If the printer context does not accept the space, removing the handle destroys it, so a
    // failed call leaves nothing behind.
    presentation_spaces().remove(handle);
    return 0;
  }
  return handle;
}

}  // namespace

// Printer contexts branch off before the lookup in device_contexts. Any other context takes one
// space at a time, and an option bit outside kKnownOptions makes the call fail for both kinds.
HPS GpiCreatePS(HAB, HDC hdc, const SIZEL* size, ULONG options) {
  if (size && (size->cx < 0 || size->cy < 0)) return 0;
  if (pm::print::is_printer_dc(hdc)) return options & ~kKnownOptions ? 0 : create_page_ps(hdc, size);
  DeviceContext* dc = device_contexts().find(hdc);
  if (!dc || dc->ps || (options & ~kKnownOptions)) return 0;
  if (size && (size->cx < 0 || size->cy < 0)) return 0;
  auto ps = new_presentation_space();
  PresentationSpace* raw = ps.get();
  raw->dc = hdc;
  // The given size counts only when both sides are positive; with 0 in either, as in {0, 100}, the
  // whole size is replaced by the display's.
  raw->page = size && size->cx > 0 && size->cy > 0 ? *size : display_size();
  const HPS handle = presentation_spaces().add(std::move(ps));
  if (!handle) return 0;
  raw->handle = handle;
  // The context is marked as taken only once the handle exists, so a failure before this leaves it
  // free for another try.
  dc->ps = handle;
  return handle;
}

// Undoes the links that other objects hold to the space: the selected bitmap, the device context
// and the printer's binding. The clip region goes with the space, so the caller must not use its
// handle afterwards.
BOOL GpiDestroyPS(HPS hps) {
  const PresentationSpace* live = find_ps(hps);
  if (!live || live->target) return FALSE;  // a window's space goes back to the window system
  // Taking the space out of the table makes the handle stale at once, while the object itself
  // lives until the function returns.
  std::unique_ptr<PresentationSpace> ps = presentation_spaces().take(hps);
  if (!ps) return FALSE;
  if (Bitmap* bitmap = bitmaps().find(ps->bitmap)) bitmap->selected_in = 0;
  if (DeviceContext* dc = device_contexts().find(ps->dc)) dc->ps = 0;
  if (pm::print::is_printer_dc(ps->dc)) pm::print::printer_dc_bind_ps(ps->dc, 0);
  if (Region* region = regions().find(ps->clip)) {
    region->clip_of = 0;
    regions().remove(ps->clip);
  }
  return TRUE;
}

HDC GpiQueryDevice(HPS hps) {
  const PresentationSpace* ps = find_ps(hps);
  return ps ? ps->dc : HDC_ERROR;
}

// The viewport is the page's size placed at the origin: origin (10,20) with a 640 by 480 page
// gives 10, 20, 650, 500.
BOOL GpiQueryPageViewport(HPS hps, RECTL* viewport) {
  const PresentationSpace* ps = find_ps(hps);
  if (!ps || !viewport) return FALSE;
  *viewport = {ps->origin.x, ps->origin.y, ps->origin.x + ps->page.cx, ps->origin.y + ps->page.cy};
  return TRUE;
}

BOOL GpiSetPageViewport(HPS hps, const RECTL* viewport) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || !viewport) return FALSE;
  // The viewport can move the page but not scale it, so its size must equal the page's exactly.
  // The differences are taken in 64 bits so that extreme edges cannot overflow.
  if (int64_t{viewport->xRight} - viewport->xLeft != ps->page.cx ||
      int64_t{viewport->yTop} - viewport->yBottom != ps->page.cy) {
    return FALSE;
  }
  // The device clip depends on the origin, so a real move has to mark it as changed; setting the
  // same place again spares that work.
  if (ps->origin.x != viewport->xLeft || ps->origin.y != viewport->yBottom) {
    ps->origin = {viewport->xLeft, viewport->yBottom};
    clip_changed(*ps);
  }
  return TRUE;
}

BOOL GpiSetColor(HPS hps, LONG color) {
  PresentationSpace* ps = find_ps(hps);
  auto valid = [ps](LONG c) { return colour_valid(*ps, c); };
  return set_attribute(ps, color, valid, &PresentationSpace::colour);
}

BOOL GpiSetBackColor(HPS hps, LONG color) {
  PresentationSpace* ps = find_ps(hps);
  auto valid = [ps](LONG c) { return colour_valid(*ps, c); };
  return set_attribute(ps, color, valid, &PresentationSpace::back_colour);
}

// The default is stored as the mix it stands for, so painting never meets FM_DEFAULT from this
// call.
BOOL GpiSetMix(HPS hps, LONG mix) {
  return set_attribute(find_ps(hps), mix == FM_DEFAULT ? FM_OVERPAINT : mix, valid_mix,
                       &PresentationSpace::mix);
}

// Here the default stands for leaving the background alone, unlike the foreground's overpaint.
BOOL GpiSetBackMix(HPS hps, LONG mix) {
  return set_attribute(find_ps(hps), mix == BM_DEFAULT ? BM_LEAVEALONE : mix, valid_back_mix,
                       &PresentationSpace::back_mix);
}

// Keeps the type twice: line_type answers queries and tells invisible lines apart, while style is
// what the canvas draws with. Replacing the style also drops the phase that earlier lines left in
// it.
BOOL GpiSetLineType(HPS hps, LONG type) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps) return FALSE;
  if (type == LINETYPE_DEFAULT) type = LINETYPE_SOLID;
  if (type < 1 || type > 9) return FALSE;
  ps->line_type = type;
  ps->style = raster::LineStyle::of(static_cast<raster::LineType>(type));
  return TRUE;
}

LONG GpiQueryLineType(HPS hps) {
  const PresentationSpace* ps = find_ps(hps);
  return ps ? ps->line_type : LINETYPE_DEFAULT;
}

// 0 is accepted and stored; GpiStrokePath then strokes with a width of 1.
BOOL GpiSetLineWidthGeom(HPS hps, LONG width) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || width < 0) return FALSE;
  ps->line_width = width;
  return TRUE;
}

// The symbol is stored even while a bitmap pattern set is chosen, but area_paint uses it only
// under the default set.
BOOL GpiSetPattern(HPS hps, LONG symbol) {
  auto valid = [](LONG s) { return (s >= 1 && s <= 19) || s == 64; };
  return set_attribute(find_ps(hps), symbol == PATSYM_DEFAULT ? PATSYM_SOLID : symbol, valid,
                       &PresentationSpace::pattern_symbol);
}

// Builds the pattern from the bitmap's pixels at the time of this call. pattern_set changes last,
// so a failed call leaves the earlier choice in force.
BOOL GpiSetPatternSet(HPS hps, LONG lcid) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps) return FALSE;
  if (lcid == LCID_DEFAULT) {
    ps->pattern_set = LCID_DEFAULT;
    return TRUE;
  }
  // The range check must come first, as lcid indexes ids.
  if (lcid < 1 || lcid > 254 || ps->ids[lcid].use != SetId::Use::Bitmap) return FALSE;
  Bitmap* bitmap = bitmaps().find(ps->ids[lcid].bitmap);
  if (!bitmap) return FALSE;
  raster::Surface& s = bitmap->surface;
  raster::Bits bits{s.width(), s.height(), 32, s.stride(), reinterpret_cast<uint8_t*>(s.row(0))};
  if (bitmap->bit_count == 1) {
    // A one-bit bitmap tells its set bits by index, not by how dark its colours are.
    std::vector<uint8_t> ones(static_cast<size_t>(raster::Bits::stride_for(s.width(), 1)) * s.height());
    // A bitmap with fewer than two colours of its own falls back to black for index 0 and white
    // for index 1.
    const uint32_t table[2] = {bitmap->colours.size() > 0 ? bitmap->colours[0] : 0u,
                               bitmap->colours.size() > 1 ? bitmap->colours[1] : 0xFFFFFFu};
    raster::Bits mono{s.width(), s.height(), 1, raster::Bits::stride_for(s.width(), 1), ones.data()};
    mono.colours = table, mono.colour_count = 2;
    raster::read_bits(s, s.bounds(), mono);
    ps->bitmap_pattern = raster::pattern_from_bits(mono);
  } else {
    ps->bitmap_pattern = raster::pattern_from_bits(bits);
  }
  ps->pattern_set = lcid;
  return TRUE;
}

// An id already in use is refused, so it has to go through GpiDeleteSetId before it can name
// something else. Only the handle is kept, and GpiSetPatternSet looks it up again.
BOOL GpiSetBitmapId(HPS hps, HBITMAP hbm, LONG lcid) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || !bitmaps().find(hbm) || lcid < 1 || lcid > 254 || ps->ids[lcid].use != SetId::Use::Free)
    return FALSE;
  ps->ids[lcid] = {SetId::Use::Bitmap, 0, 0, hbm};
  return TRUE;
}

BOOL GpiDeleteSetId(HPS hps, LONG lcid) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || lcid < 1 || lcid > 254 || ps->ids[lcid].use == SetId::Use::Free) return FALSE;
  // An id that is in use falls back to the default set. The strike must be marked stale too, or
  // text would go on with the deleted set's font.
  if (ps->char_set == lcid) {
    ps->char_set = LCID_DEFAULT;
    ps->strike_stale = true;
  }
  if (ps->pattern_set == lcid) ps->pattern_set = LCID_DEFAULT;
  ps->ids[lcid] = {};
  return TRUE;
}

BOOL GpiMove(HPS hps, const POINTL* point) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || !point) return FALSE;
  ps->position = *point;
  // The dashes of the next line start afresh after a move.
  ps->style.phase = 0;
  // Only the flag is cleared; begin_figure makes the move_to when a line follows, so several moves
  // in a row add no empty figures to the path.
  if (ps->path_state == PresentationSpace::PathState::Open) ps->figure_open = false;
  return TRUE;
}

BOOL GpiQueryCurrentPosition(HPS hps, POINTL* point) {
  const PresentationSpace* ps = find_ps(hps);
  if (!ps || !point) return FALSE;
  *point = ps->position;
  return TRUE;
}

// Parameters with lR or lS other than 0 are refused because ellipse_box works from lP and lQ
// alone, which gives only ellipses with upright axes.
BOOL GpiSetArcParams(HPS hps, const ARCPARAMS* params) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || !params || params->lR != 0 || params->lS != 0) return FALSE;
  ps->arc = *params;
  return TRUE;
}
