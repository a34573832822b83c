// WM_PAINT becomes E_UPDATE with the area to draw; the record keeps the paint's presentation space and
// update rectangle for the drawing calls of its handler.
#include "window/painting/painting.h"

#include "graphics/presentation/presentation_space.h"
#include "pm/dev.h"
#include "pm/gpi.h"
#include "window/painting/caret.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "zem/vobj.h"

namespace {

// The rectangle that clips nothing, in toolkit coordinates.
constexpr ZEM_RECT kNoClip = {-25000, -25000, 25000, 25000};

// What a paint of the record holds; a nested paint of the same window keeps the outer one's aside.
struct PaintState {
  HPS ps;
  HDC dc;
  BOOLEAN in_paint;
  RECTL update;
};

// Clearing draw_ps matters most: pm_paint_begin would otherwise end the outer paint as a leftover.
// With no paint open, it returns an empty state that give_back ignores. update_rect need not be
// cleared, as WinBeginPaint fills it anew.
PaintState take_outer(WINDOW record) {
  const PaintState outer{record->draw_ps, record->dc, record->in_paint, record->update_rect};
  if (!record->in_paint) return {};
  record->draw_ps = 0;
  record->dc = 0;
  record->in_paint = FALSE;
  return outer;
}

// Must come after pm_paint_end and the reset of the update rectangle, since both would overwrite
// what is given back here.
void give_back(WINDOW record, const PaintState& outer) {
  if (!outer.in_paint) return;
  record->draw_ps = outer.ps;
  record->dc = outer.dc;
  record->in_paint = TRUE;
  record->update_rect = outer.update;
}

// PM counts y upward from the bottom edge, the toolkit downward from the top. In a window 100
// high, yTop 90 and yBottom 60 become top 10 and bottom 40.
ZEM_RECT update_in_toolkit(WINDOW record) {
  const int32_t h = pm_win_height(record);
  const RECTL& u = record->update_rect;
  ZEM_RECT r{};
  r.top = static_cast<int16_t>(h - u.yTop);
  r.left = static_cast<int16_t>(u.xLeft);
  r.bottom = static_cast<int16_t>(r.top + (u.yTop - u.yBottom));
  r.right = static_cast<int16_t>(r.left + (u.xRight - u.xLeft));
  return r;
}

}  // namespace

void pm_paint_begin(WINDOW record) {
  // A presentation space still held is closed the way it was obtained: WinEndPaint for a paint,
  // pm_ps_release for one taken outside painting.
  if (record->draw_ps) {
    if (record->in_paint)
      WinEndPaint(record->draw_ps);
    else
      pm_ps_release(record, TRUE);
    if (record->dc) DevCloseDC(record->dc);
    record->draw_ps = 0;
    record->dc = 0;
  }
  record->in_paint = TRUE;
  record->draw_ps = WinBeginPaint(record->client, 0, &record->update_rect);
  record->dc = GpiQueryDevice(record->draw_ps);
  // Does nothing unless this window owns the shown cursor. It has to precede the handler's
  // drawing, or the cursor would mix with the new pixels.
  pm_caret_hide_for_drawing(record);
  pm_ps_select_palette(record->draw_ps, record);
}

void pm_paint_end(WINDOW record) {
  WinEndPaint(record->draw_ps);
  DevCloseDC(record->dc);
  record->draw_ps = 0;
  record->dc = 0;
  record->in_paint = FALSE;
}

void pm_paint_update(WINDOW record) {
  const PaintState outer = take_outer(record);
  pm_paint_begin(record);
  // Copies, because the record may be gone after the dispatch while both handles still have to be
  // closed.
  const HPS ps = record->draw_ps;
  const HDC dc = record->dc;
  EVENT event{};
  event.type = E_UPDATE;
  event.data.update = update_in_toolkit(record);
  const ObjRef ref = pm_obj_ref(record);
  zemk_win_dispatch_event(record, &event);
  if (!pm_obj_ref_is_live(ref)) {
    // The handler destroyed the window; its paint ends here all the same.
    WinEndPaint(ps);
    DevCloseDC(dc);
    return;
  }
  pm_paint_end(record);
  pm_win_set_update_rect(record, &kNoClip);
  give_back(record, outer);
}

void pm_task_paint(WINDOW record) {
  pm_paint_begin(record);
  ULONG color = 0;
  ULONG found = 0;
  // A result of 0 means that no background color is set on the window, so the system color of the
  // application workspace is taken.
  if (!WinQueryPresParam(record->client, PP_BACKGROUNDCOLOR, 0, &found, sizeof color, &color, 0))
    color = static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_APPWORKSPACE, 0));
  WinFillRect(record->draw_ps, &record->update_rect, static_cast<LONG>(color));
  pm_paint_end(record);
  pm_win_set_update_rect(record, &kNoClip);
}

void pm_win_set_update_rect(WINDOW record, const ZEM_RECT* rect) {
  // The reverse of update_in_toolkit: with height 100, top 10 and bottom 40 give yTop 90 and
  // yBottom 60.
  const int32_t h = pm_win_height(record);
  record->update_rect.xLeft = rect->left;
  record->update_rect.yBottom = h - rect->bottom;
  record->update_rect.xRight = rect->right;
  record->update_rect.yTop = h - rect->top;
}

// Only overwrites the fields and closes no handle, so a presentation space or device context still
// held has to be released before.
void pm_paint_reset(WINDOW record) {
  record->draw_ps = 0;
  record->dc = 0;
  record->clip = kNoClip;
  record->recording = FALSE;
  record->bitmap = 0;
  record->pixmap_type = 0;
  record->in_paint = FALSE;
  pm_win_set_update_rect(record, &kNoClip);
}
