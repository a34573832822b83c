// The drawing tools as PM attributes: mixes, pens, brushes with their patterns, text colours, and the
// colour values of a presentation space.
#include "graphics/colors/colors.h"
#include "graphics/drawing/drawing_state.h"
#include "graphics/drawing/primitives.h"
#include "graphics/palettes/palettes.h"
#include "graphics/presentation/presentation_space.h"
#include "window/records/window_record.h"
#include "zem/mem.h"

namespace zem {
namespace {

constexpr Unit kUnit{"pdraw"};
constexpr Report kMixFailed = kUnit.error(0x72D868, 99);
constexpr Report kBackMixFailed = kUnit.error(0x72D869, 106);
constexpr Report kPenFailed = kUnit.error(0x72D86A, 169);
constexpr Report kPatternNotLoaded = kUnit.error(0x72D86B, 216);
constexpr Report kPatternNotFreed = kUnit.error(0x72D86C, 251);
constexpr Report kPatternSymbolFailed = kUnit.error(0x72D86D, 298);
constexpr Report kNoBrushPattern = kUnit.fatal(0x72D886, 316);
constexpr Report kBrushColorFailed = kUnit.error(0x72D86E, 324);
constexpr Report kTextColorsFailed = kUnit.error(0x72D86F, 362);

struct Mix {
  LONG fore;
  LONG back;
};

// Indexed by DRAW_MODE, so the rows must keep the order of the modes. Modes 1 to 5 leave the
// background alone; 0, 6 and 7 mix it as well.
constexpr Mix pm_mix_table[8] = {
    {FM_OVERPAINT, BM_OVERPAINT},
    {FM_AND, BM_LEAVEALONE},
    {FM_NOTXORSRC, BM_LEAVEALONE},
    {FM_MERGENOTSRC, BM_LEAVEALONE},
    {FM_NOTCOPYSRC, BM_LEAVEALONE},
    {FM_SUBTRACT, BM_LEAVEALONE},
    {FM_XOR, BM_XOR},
    {FM_OR, BM_OR},
};

constexpr LONG kNoSymbol = -1;
// Indexed by PAT_STYLE. Entries marked kNoSymbol have no PM symbol; set_brush_pattern handles the
// two bitmap patterns before it looks here.
constexpr LONG pm_brush_patsym[11] = {kNoSymbol,   PATSYM_NOSHADE, PATSYM_SOLID, PATSYM_HORIZ,
                                      PATSYM_VERT, PATSYM_DIAG1,   PATSYM_DIAG3, kNoSymbol,
                                      kNoSymbol,   kNoSymbol,      kNoSymbol};

constexpr int32_t RID_PAT_BITMAP1 = 9071;
constexpr int32_t RID_PAT_BITMAP2 = 9072;
constexpr LONG LCID_PAT_BITMAP1 = 254;
constexpr LONG LCID_PAT_BITMAP2 = 253;

// A mode outside the table overpaints, in line with dwin_mode_to_rop, which copies in that case.
const Mix& mix_of(DRAW_MODE mode) { return pm_mix_table[mode >= 0 && mode < 8 ? mode : MODE_OVERPAINT]; }

// The thin line type of a pen; 0 for a style that leaves the space's line type as it was.
LONG line_type_of(const CPEN& pen) {
  // The pattern goes before the style: an invisible pen with LINE_DOT stays invisible, and an
  // alternate one is not dotted.
  if (pen.pattern == PAT_INVISIBLE) return LINETYPE_INVISIBLE;
  if (pen.pattern == PAT_ALTERNATE) return LINETYPE_ALTERNATE;
  switch (pen.style) {
    case LINE_SOLID:
      return LINETYPE_SOLID;
    case LINE_DOT:
      return LINETYPE_DOT;
    case LINE_LONGDASH:
      return LINETYPE_LONGDASH;
    default:
      return LINETYPE_DEFAULT;
  }
}

// Sets the pattern of a brush; FALSE when it has neither a symbol nor a bitmap.
bool set_brush_pattern(HPS ps, PAT_STYLE pattern) {
  if (pattern == PAT_BITMAP1 || pattern == PAT_BITMAP2) {
    const bool first = pattern == PAT_BITMAP1;
    pm_gpi_load_pattern(ps, first ? LCID_PAT_BITMAP1 : LCID_PAT_BITMAP2,
                        first ? RID_PAT_BITMAP1 : RID_PAT_BITMAP2);
    // TRUE even when the bitmap could not be loaded, since pm_gpi_load_pattern has reported that
    // itself. A loaded bitmap stays in use until pm_gpi_free_pattern.
    return true;
  }
  const LONG symbol = pattern >= 0 && pattern <= 10 ? pm_brush_patsym[pattern] : kNoSymbol;
  if (symbol == kNoSymbol) {
    report(kNoBrushPattern);
    return false;
  }
  // A symbol is looked up in the current pattern set, which may still be that of a bitmap pattern,
  // so the default set is selected first.
  if (!GpiSetPatternSet(ps, LCID_DEFAULT) || !GpiSetPattern(ps, symbol))
    report_platform(kPatternSymbolFailed);
  return true;
}

}  // namespace

Drawing::Drawing(WINDOW object) : object_(object) {
  HPS ps = 0;
  held_ = pm_ps_acquire(object, nullptr, &ps, nullptr);
  // tools_ is still NULL here, which is what the bool operator tests.
  if (!held_) return;
  ps_ = ps;
  tools_ = pm_obj_get_ctools(object);
  palette_ = pm_ps_palette(object);
  height_ = pm_ps_height(object);
}

Drawing::~Drawing() {
  // Depends on held_ and not on tools_: a space may have been acquired for an object that has no
  // tools, and it must be given back too.
  if (held_) pm_ps_release(object_, FALSE);
}

ThreadDrawing::~ThreadDrawing() { zemv_mem_free(points); }

ThreadDrawing& thread_drawing() {
  // One instance for each thread, made at its first use; its destructor frees the points when the
  // thread ends.
  thread_local ThreadDrawing state;
  return state;
}

}  // namespace zem

using namespace zem;

void pm_gpi_set_mix(HPS ps, DRAW_MODE mode) {
  const Mix& mix = mix_of(mode);
  if (!GpiSetMix(ps, mix.fore)) report_platform(kMixFailed);
  if (!GpiSetBackMix(ps, mix.back)) report_platform(kBackMixFailed);
}

// Returns the width to draw with: 0 for an invisible pen, otherwise at least 1, so widths of 0 and
// 1 both give 1 and 5 stays 5.
int32_t pm_gpi_set_pen(HPS ps, const DRAW_CTOOLS* tools, ZEM_PALET* palette) {
  int32_t width = tools->pen.width > 1 ? tools->pen.width : 1;
  bool ok = GpiSetColor(ps, pm_color_value(palette, tools->pen.color));
  const LONG type = line_type_of(tools->pen);
  if (type == LINETYPE_INVISIBLE) width = 0;
  // The call stands before "&& ok" so that the line type is set even when the colour failed.
  // LINETYPE_DEFAULT means that the style has no type of its own, and the space keeps its current
  // one.
  if (type != LINETYPE_DEFAULT) ok = GpiSetLineType(ps, type) && ok;
  if (!ok) report_platform(kPenFailed);
  pm_gpi_set_mix(ps, tools->mode);
  return width;
}

BOOLEAN pm_gpi_set_brush(HPS ps, const DRAW_CTOOLS* tools, ZEM_PALET* palette) {
  set_brush_pattern(ps, tools->brush.pattern);
  const bool ok = GpiSetColor(ps, pm_color_value(palette, tools->brush.color)) &&
                  GpiSetBackColor(ps, pm_color_value(palette, tools->back_color));
  if (!ok) report_platform(kBrushColorFailed);
  pm_gpi_set_mix(ps, tools->mode);
  // FALSE tells the caller that the brush is invisible; failures above are reported but do not
  // change the result.
  return tools->brush.pattern != PAT_INVISIBLE;
}

void pm_gpi_set_text_tools(HPS ps, const DRAW_CTOOLS* tools, ZEM_PALET* palette) {
  const bool ok = GpiSetBackColor(ps, pm_color_value(palette, tools->back_color)) &&
                  GpiSetColor(ps, pm_color_value(palette, tools->fore_color));
  if (!ok) report_platform(kTextColorsFailed);
  pm_gpi_set_mix(ps, tools->mode);
  // Must come after pm_gpi_set_mix, which sets the back mix of the draw mode. In MODE_OVERPAINT
  // that would fill the background behind the characters.
  if (!GpiSetBackMix(ps, BM_LEAVEALONE)) report_platform(kBackMixFailed);
}

void pm_gpi_load_pattern(HPS ps, LONG local_id, int32_t resource_id) {
  const HBITMAP bitmap = GpiLoadBitmap(ps, 0, static_cast<ULONG>(resource_id), 0, 0);
  // The bitmap is tagged with local_id and that id is selected as the pattern set; a failure at
  // any step undoes the whole.
  if (!bitmap || !GpiSetBitmapId(ps, bitmap, local_id) || !GpiSetPatternSet(ps, local_id) ||
      !GpiSetPattern(ps, PATSYM_DEFAULT)) {
    report_platform(kPatternNotLoaded);
    if (bitmap) {
      // The order matters: PM refuses to delete a set id that is still selected, and a bitmap that
      // still carries one.
      GpiSetPatternSet(ps, LCID_DEFAULT);
      GpiDeleteSetId(ps, local_id);
      GpiDeleteBitmap(bitmap);
    }
    return;
  }
  // There is one record per thread, so a pattern must be freed before the next is loaded, or the
  // record of the first is overwritten and its bitmap is not given back.
  thread_drawing().pattern = PatternInUse{ps, local_id, bitmap};
}

void pm_gpi_free_pattern() {
  PatternInUse& in_use = thread_drawing().pattern;
  // With no bitmap pattern in use this does nothing, so it can be called after any shape, whatever
  // its brush.
  if (!in_use.bitmap) return;
  const bool ok = GpiSetPatternSet(in_use.ps, LCID_DEFAULT) && GpiDeleteSetId(in_use.ps, in_use.local_id) &&
                  GpiDeleteBitmap(in_use.bitmap);
  if (!ok) report_platform(kPatternNotFreed);
  // Cleared even after a failure, so the same handles are not given back a second time.
  in_use = PatternInUse{};
}

LONG pm_color_value(ZEM_PALET* palette, ZEM_COLOR color) {
  // A colour is an index into the palette while that palette is selected, and otherwise an RGB
  // value with the top byte removed: 0xFF123456 gives 0x123456. The two kinds are not
  // interchangeable, so callers must pass the palette that belongs to the space they draw in.
  if (palette && palette->kernel && palette->kernel->handle && !palette->kernel->not_selected)
    return color_nearest_index(color, palette->colors, palette->color_count);
  return static_cast<LONG>(color & 0xFFFFFF);
}
