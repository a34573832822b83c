// The print thread and print windows: a document opened on a print record, drawn page by page with the
// ordinary drawing calls, and ended by destroying its window. Every call here belongs to the print
// thread; the GUI thread only sees the status texts posted to its progress dialog.
#include <cstring>

#include "core/base/format.h"
#include "core/base/report.h"
#include "core/errors/errors.h"
#include "core/statics/statics.h"
#include "graphics/drawing/bitmap_drawing.h"
#include "graphics/presentation/presentation_space.h"
#include "graphics/printing/print_job.h"
#include "graphics/printing/print_windows.h"
#include "pm/dev.h"
#include "pm/sync.h"
#include "window/painting/painting.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "window/strings/resource_strings.h"
#include "window/strings/text_utilities.h"
#include "zem/app.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/mem.h"
#include "zem/pict.h"
#include "zem/print.h"
#include "zem/vobj.h"

using namespace zem;

namespace {

constexpr Unit kUnit{"ppthread"};
constexpr Report kCreateOnMainThread = kUnit.fatal(0x347832, 145);
constexpr Report kOpenPageOnMainThread = kUnit.fatal(0x347833, 280);
constexpr Report kNextBandOnMainThread = kUnit.fatal(0x347834, 321);
constexpr Report kClosePageOnMainThread = kUnit.fatal(0x347835, 358);

constexpr size_t kStatusSize = 100;
constexpr size_t kPageLineSize = 40;

// The three status buffers: the status line, the document title, and errors.
struct StatusBuffers {
  char status[kStatusSize];
  char title[kStatusSize];
  char error[kStatusSize];
};
StatusBuffers g_texts;  // under the critical section

// The pages of the document being printed; the print thread's alone.
thread_local int32_t t_pages = 0;
thread_local bool t_band_pending = false;

char* buffer_of(ULONG message) {
  if (message == WM_PRINT_STATUS) return g_texts.status;
  if (message == WM_PRINT_TITLE) return g_texts.title;
  return g_texts.error;
}

// Reports a printing call on the GUI thread, then lets it go on.
void check_thread(const Report& misuse) {
  if (pm_thread_id() == 1) report(misuse);
}

void post_text(ULONG message, int32_t id) {
  char text[kStatusSize];
  print_post_status(message, pm_res_get_text(id, text, sizeof text));
}

void post_page_line(int32_t id) {
  char format[kStatusSize];
  char line[kPageLineSize];
  pm_res_get_text(id, format, sizeof format);
  pm_sprintf(line, sizeof line, format, t_pages);
  print_post_status(WM_PRINT_STATUS, line);
}

// The printer's device context of a print window; while the window records a picture the printer's
// space is kept aside. 0 when the window holds no printer.
HDC printer_dc(WINDOW window) {
  if (!window) return 0;
  if (window->recording) return window->record_ps ? GpiQueryDevice(window->record_ps) : 0;
  return window->dc;
}

// An escape on the print window's own device context. A failure aborts the job and tells the user;
// a window without a device context (its printer was taken by another print window) answers FALSE.
BOOLEAN print_escape(WINDOW window, LONG code, LONG in_length, const void* in, LONG* out_length, void* out) {
  const HDC printer = printer_dc(window);
  if (!printer) return FALSE;
  const LONG answer = DevEscape(printer, code, in_length, in, out_length, out);
  pm_ps_release(window, FALSE);
  if (answer == DEV_OK || code == DEVESC_NEXTBAND || code == DEVESC_NEWFRAME) return TRUE;
  post_text(WM_PRINT_ERROR, STR_ESCAPE_FAILED);
  print_job().state = PRINT_JOB_ABORTED;
  return FALSE;
}

PrintWindowRecord* new_print_window(const PRINT_RECORD* record) {
  auto* window = static_cast<PrintWindowRecord*>(zemv_mem_zalloc(sizeof(PrintWindowRecord)));
  if (!window) return nullptr;
  window->kind = WK_PRINT;
  window->type = W_PRINT;
  zemv_app_get_default_ctools(&window->ctools);
  window->font = zemv_font_create();
  if (!window->font) {
    zemv_mem_free(window);
    return nullptr;
  }
  zemv_font_set_win(window->font, window);
  std::memcpy(&window->print_record, record, sizeof window->print_record);
  return window;
}

void free_print_window(PrintWindowRecord* window) {
  zemv_font_destroy(window->font);
  zemv_mem_free(window);
}

// After a printer that could not be opened: the user hears of it unless PM's error says otherwise.
void tell_cannot_print() {
  ERRINFO* info = WinGetErrorInfo(0);
  if (!info || (info->idError & 1)) post_text(WM_PRINT_ERROR, STR_CANNOT_PRINT);
  WinFreeErrorInfo(info);
}

// Pixmaps made for a print window go with it.
void destroy_pixmaps_of(WINDOW window) {
  ObjCursor cursor;
  pm_obj_iter_first(&cursor);
  while (WINDOW pixmap =
             pm_obj_iter_next(&cursor, pm_obj_filter_pixmap_child, reinterpret_cast<intptr_t>(window)))
    zemk_vobj_destroy(pixmap);
}

}  // namespace

PrintJob& print_job() {
  static PrintJob job;
  return job;
}

BOOLEAN print_post_status(ULONG message, const char* text) {
  char* buffer = buffer_of(message);
  DosEnterCritSec();
  std::strncpy(buffer, text ? text : "", kStatusSize - 1);
  buffer[kStatusSize - 1] = '\0';
  DosExitCritSec();
  return WinPostMsg(print_job().dialog, message, MPFROMP(buffer), MPVOID);
}

void print_read_status(MPARAM text, char* buffer, size_t size) {
  if (!size) return;
  DosEnterCritSec();
  std::strncpy(buffer, text ? static_cast<const char*>(text) : "", size - 1);
  DosExitCritSec();
  buffer[size - 1] = '\0';
}

BOOLEAN print_job_aborted() {
  PrintJob& job = print_job();
  if (job.state != PRINT_JOB_ABORTED && job.cancel) {
    print_escape(pm_print_current(), DEVESC_ABORTDOC, 0, nullptr, nullptr, nullptr);
    job.state = PRINT_JOB_ABORTED;
  }
  return job.state == PRINT_JOB_ABORTED ? TRUE : FALSE;
}

void print_thread_main(void (*function)(intptr_t), intptr_t argument) {
  const HAB hab = WinInitialize(0);
  const HMQ queue = WinCreateMsgQueue(hab, 0);
  WinCancelShutdown(queue, TRUE);
  errmsg_activate();
  post_text(WM_PRINT_STATUS, STR_STARTED_DOC);
  print_job().state = PRINT_JOB_ACTIVE;
  function(argument);
  print_job().state = PRINT_JOB_IDLE;
  WinPostMsg(print_job().dialog, WM_PRINT_DONE, MPVOID, MPVOID);
  static_thread_cleanup();
  WinDestroyMsgQueue(queue);
  WinTerminate(hab);
}

void pm_print_win_destroy(WINDOW window) {
  destroy_pixmaps_of(window);
  // A picture still being recorded is dropped: the printer's space comes back first.
  if (window->recording) zemk_pict_destroy(zemk_dwin_close_pict(window));
  if (!print_job_aborted()) {
    post_text(WM_PRINT_STATUS, STR_ENDING_DOC);
    USHORT job_id = 0;
    LONG length = sizeof job_id;
    print_escape(window, DEVESC_ENDDOC, 0, nullptr, &length, &job_id);
  }
  pm_ps_release(window, TRUE);
  zemv_font_destroy(static_cast<PrintWindowRecord*>(window)->font);
  pm_obj_unregister(window);
  zemv_mem_free(window);
}

BOOLEAN pm_print_get_page_metrics(const PRINT_RECORD* record, int32_t* width, int32_t* height,
                                  int32_t* vertical_res, int32_t* horizontal_res) {
  HPS ps = 0;
  HDC dc = 0;
  if (record) {
    if (!pm_ps_acquire(nullptr, record, &ps, &dc)) return FALSE;
  } else {
    dc = printer_dc(pm_print_current());
    if (!dc) return FALSE;
  }
  LONG caps[CAPS_COUNT] = {};
  const BOOL known = DevQueryCaps(dc, 0, CAPS_COUNT, caps);
  if (record) pm_ps_release(nullptr, FALSE);
  if (!known) return FALSE;
  *width = static_cast<int16_t>(caps[CAPS_WIDTH]);
  *height = static_cast<int16_t>(caps[CAPS_HEIGHT]);
  *vertical_res = static_cast<int16_t>(caps[CAPS_VERTICAL_FONT_RES]);
  *horizontal_res = static_cast<int16_t>(caps[CAPS_HORIZONTAL_FONT_RES]);
  return TRUE;
}

ZEM_RECT* pm_print_get_page_rect(WINDOW window, ZEM_RECT* out) {
  *out = static_cast<PrintWindowRecord*>(window)->page;
  return out;
}

PRINT_RECORD* pm_print_win_record(WINDOW window) {
  if (!pm_obj_has_kind(window, WK_PRINT)) return nullptr;
  return &static_cast<PrintWindowRecord*>(window)->print_record;
}

extern "C" {

ZEM_API WINDOW zemk_print_create_win(const PRINT_RECORD* record, const char* title) {
  check_thread(kCreateOnMainThread);
  if (print_job_aborted()) return nullptr;
  t_pages = 0;
  post_text(WM_PRINT_STATUS, STR_OPENING_PRINTER);
  PrintWindowRecord* window = record ? new_print_window(record) : nullptr;
  if (!window) {
    post_text(WM_PRINT_ERROR, STR_CANNOT_PRINT);
    return nullptr;
  }
  HPS ps = 0;
  HDC dc = 0;
  if (!pm_ps_acquire(window, &window->print_record, &ps, &dc)) {
    tell_cannot_print();
    free_print_window(window);
    print_job().state = PRINT_JOB_ABORTED;
    return nullptr;
  }
  if (!title) title = "";
  post_text(WM_PRINT_STATUS, STR_STARTING_DOC);
  if (*title) {
    print_post_status(WM_PRINT_TITLE, title);
  } else {
    post_text(WM_PRINT_TITLE, STR_UNTITLED);
  }
  if (!print_escape(window, DEVESC_STARTDOC, static_cast<LONG>(std::strlen(title)), title, nullptr,
                    nullptr)) {
    pm_ps_release(window, TRUE);
    free_print_window(window);
    return nullptr;
  }
  LONG size[2] = {};
  DevQueryCaps(dc, CAPS_WIDTH, 2, size);
  window->page = {0, 0, static_cast<int16_t>(size[1]), static_cast<int16_t>(size[0])};
  // Registered first: the clip is set on a live record.
  pm_obj_register(window);
  zemk_dwin_set_clip(window, nullptr);
  print_job().state = PRINT_JOB_ACTIVE;
  return window;
}

ZEM_API BOOLEAN zemk_print_open_page(int32_t) {
  check_thread(kOpenPageOnMainThread);
  if (print_job_aborted()) return FALSE;
  ++t_pages;
  post_page_line(STR_PRINTING_PAGE);
  if (t_pages > 1) print_escape(pm_print_current(), DEVESC_NEWFRAME, 0, nullptr, nullptr, nullptr);
  t_band_pending = true;
  return TRUE;
}

ZEM_API const ZEM_RECT* zemk_print_get_next_band(void) {
  check_thread(kNextBandOnMainThread);
  const WINDOW window = pm_print_current();
  if (print_job_aborted() || !t_band_pending || !window) return nullptr;
  pm_win_set_update_rect(window, &kNoClipRect);
  t_band_pending = false;
  return &kNoClipRect;
}

ZEM_API BOOLEAN zemk_print_close_page(int32_t) {
  check_thread(kClosePageOnMainThread);
  if (print_job_aborted()) return FALSE;
  post_page_line(STR_FINISHING_PAGE);
  return TRUE;
}

}  // extern "C"
