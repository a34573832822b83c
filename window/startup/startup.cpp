// The start of an application: PM, the interface version, the library's fixed objects (the utility
// window, the screen, the task window or the pseudo task object), the message loop, the quit protocol
// and the end of the process.
#include "window/startup/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/report.h"
#include "core/resources/loaders.h"
#include "core/statics/statics.h"
#include "graphics/fonts/font_lists.h"
#include "graphics/fonts/fonts.h"
#include "graphics/palettes/palettes.h"
#include "graphics/presentation/presentation_space.h"
#include "pm/dev.h"
#include "pm/dialogs.h"
#include "pm/frame.h"
#include "pm/shell.h"
#include "window/attributes/attributes.h"
#include "window/command_line/command_line.h"
#include "window/creation/creation.h"
#include "window/dialogs/fatal_exit.h"
#include "window/help/help.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "window/startup/app_callbacks.h"
#include "zem/app.h"
#include "zem/dm.h"
#include "zem/fsys.h"
#include "zem/mem.h"
#include "zem/palet.h"
#include "zem/vobj.h"

namespace {

using zem::Report;
using zem::Unit;

// Brings a PM application up in a fixed order, pumps its messages and ends the process.
// zemk_app_dllmain fills g_start, makes the anchor block and the queue, checks the caller's
// version and hands over to pm_app_start, which builds the utility window, the screen record and
// the task object and then stays in main_loop. Control does not come back to the caller: the ways
// out here lead through pm_shutdown_exit. A WM_QUIT is redirected to the utility window and
// settled between pm_app_quit_query and the task object's handler. The steps share g_start and the
// library-wide attributes, so a step that reads an attribute must come after the one that sets it.
constexpr Unit kUnit{"pmain"};
constexpr Report kNoHorizontalRes = kUnit.fatal(0x347634, 170);
constexpr Report kNoVerticalRes = kUnit.fatal(0x347635, 174);
constexpr Report kNoUtilityDc = kUnit.fatal(0x347636, 242);
constexpr Report kNoAppName = kUnit.fatal(0x347637, 490);

constexpr API_VERSION kLibraryVersion = {{4, 3, 0}, {4, 3, 0}};
constexpr int16_t kDefaultAboutDialog = 9050;
constexpr int kSwitchTitleLen = 63;

// What the start-up keeps for the whole run. GUI thread.
struct StartState {
  APP_CALLBACKS callbacks;
  int32_t argc;
  char** argv;
  int32_t reserved;  // kept, never read
  HAB hab;
  HMQ queue;
  // A copy of the caller's structure whose address is published as ATTR_APP_CONFIG, so it has to
  // stay in static storage. The copy is shallow: texts it points to must outlive the start-up.
  APP_CONFIG config;
  HWND utility;
  HSWITCH utility_switch;
  // The answer to the current quit query: pm_app_quit_query clears it, zemk_app_allow_quit sets it
  // while the handler runs.
  BOOLEAN quit_allowed;
};

StartState g_start;

// Packs a version into one ordered number: 4.3.0 gives 403000. The order holds while minor stays
// below 100 and patch below 1000.
int32_t version_value(const API_VERSION_NUMBER& v) { return v.major * 100000 + v.minor * 1000 + v.patch; }

// The older side's current version must reach the newer side's minimum.
bool api_version_compatible(const API_VERSION& caller) {
  // With the library at 403000, a caller at 4.5.0 is the newer side and passes if its own minimum
  // is 4.3.0 or lower; a caller at 4.2.0 (402000) fails against the library's minimum of 403000.
  const int32_t c = version_value(caller.current);
  const int32_t l = version_value(kLibraryVersion.current);
  if (l > c) return c >= version_value(kLibraryVersion.minimum);
  return l >= version_value(caller.minimum);
}

// Reads an attribute of the library as a whole (null object). Pointers and handles travel through
// the same integer type, hence the casts at the callers.
intptr_t attr(int32_t id) { return zemk_vobj_get_attr(nullptr, id); }

WINDOW task_object() { return reinterpret_cast<WINDOW>(attr(ATTR_TASK_WIN)); }  // NOLINT

void pm_init_metrics() {
  pm_attr_init(nullptr, ATTR_SCREEN_WIDTH, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
  pm_attr_init(nullptr, ATTR_SCREEN_HEIGHT, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
  HPS ps = 0;
  HDC dc = 0;
  // No screen object exists yet: this is the screen's own space, which stays with it.
  if (pm_ps_acquire(nullptr, nullptr, &ps, &dc) && ps) {
    LONG value = 0;
    // Each resolution is stored only when its query succeeded; a failed one is reported and leaves
    // its attribute untouched.
    if (zem::check(DevQueryCaps(dc, CAPS_HORIZONTAL_FONT_RES, 1, &value), kNoHorizontalRes))
      pm_attr_init(nullptr, ATTR_SCREEN_HRES, value);
    if (zem::check(DevQueryCaps(dc, CAPS_VERTICAL_FONT_RES, 1, &value), kNoVerticalRes))
      pm_attr_init(nullptr, ATTR_SCREEN_VRES, value);
  }
  pm_attr_init(nullptr, ATTR_FRAME_X_INSET, WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER));
  // The vertical inset counts the title bar as well as the border: a 20 pel title bar and a 4 pel
  // border give 24, while the horizontal inset is the border alone.
  pm_attr_init(
      nullptr, ATTR_FRAME_Y_INSET,
      WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) + WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER));
}

template <class Record>
Record* new_record(WIN_KIND kind, WIN_TYPE type) {
  // Zeroed memory, so fields that a caller does not set start as null or 0. Null when memory runs
  // out, which callers have to test.
  auto* record = static_cast<Record*>(zemv_mem_zalloc(static_cast<int32_t>(sizeof(Record))));
  if (!record) return nullptr;
  record->kind = kind;
  record->type = type;
  record->state = WIN_STATE_ALIVE;
  return record;
}

void add_utility_switch_entry(HWND utility) {
  SWCNTRL entry{};
  entry.hwnd = utility;
  entry.hwndIcon = reinterpret_cast<uintptr_t>(WinSendMsg(utility, WM_QUERYICON, nullptr, nullptr));
  PID pid = 0;
  TID tid = 0;
  WinQueryWindowProcess(utility, &pid, &tid);
  entry.idProcess = pid;
  entry.uchVisibility = SWL_VISIBLE;
  entry.fbJump = SWL_JUMPABLE;
  const char* title = g_start.config.task_title ? g_start.config.task_title : "";
  // strncpy writes no NUL when the title has 63 characters or more, so the last byte is set by
  // hand: a title of 70 characters keeps its first 63.
  std::strncpy(entry.szSwtitle, title, kSwitchTitleLen);
  entry.szSwtitle[kSwitchTitleLen] = '\0';
  g_start.utility_switch = WinAddSwitchEntry(&entry);
}

HWND pm_utility_create() {
  const HWND utility = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, 0, 0, 0, 0, HWND_DESKTOP,
                                       HWND_TOP, 0, nullptr, nullptr);
  // WinSubclassWindow gives back the procedure it replaces, and that one is handed on for keeping.
  pm_frame_proc_store(WinSubclassWindow(utility, utility_window_proc));
  WinSetWindowPos(utility, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER);
  zem::check(WinOpenWindowDC(utility) != 0, kNoUtilityDc);
  auto* record = new_record<zem_window>(WK_UTILITY, W_NONE);
  if (record) {
    record->client = utility;
    pm_obj_register(record);
  }
  // The record may be null here: the window is kept even without one, so a reader of QWP_USER must
  // allow for null.
  WinSetWindowPtr(utility, QWP_USER, record);
  if (attr(ATTR_PM_NO_TASK_WIN)) add_utility_switch_entry(utility);
  return utility;
}

void deliver(WINDOW window, EVENT_TYPE type, EVENT_SIZE size = {}) {
  EVENT event{};
  event.type = type;
  event.data.size = size;
  zemk_win_dispatch_event(window, &event);
}

// Makes the screen record first because the task object takes it as its parent. Either allocation
// failing just returns; require_task_object then notices the missing task object and ends the
// process.
void pm_screen_task_create(EVENT_HANDLER task_handler) {
  const HWND desktop = WinQueryDesktopWindow(g_start.hab, 0);
  auto* screen = new_record<zem_window>(WK_SCREEN, W_SCREEN);
  if (!screen) return;
  screen->top = screen;
  screen->client = desktop;
  pm_obj_register(screen);
  pm_attr_init(nullptr, ATTR_SCREEN_WIN, reinterpret_cast<intptr_t>(screen));
  screen->palet = zemv_palet_default();
  if (screen->palet) zem::palet_change_ref(screen->palet, TRUE);

  if (attr(ATTR_PM_NO_TASK_WIN)) {
    auto* task = new_record<zem_window>(WK_NOTASK, W_TASK);
    if (!task) return;
    task->handler = task_handler;
    task->event_mask = EVENT_MASK_ALL;
    task->parent = screen;
    task->top = task;
    task->client = desktop;
    pm_obj_register(task);
    // Published before E_CREATE is delivered, so that the handler can already find the task object
    // through the attribute.
    pm_attr_init(nullptr, ATTR_TASK_WIN, reinterpret_cast<intptr_t>(task));
    // The handler may destroy the task object during E_CREATE. The reference is taken beforehand
    // so that E_SIZE goes out only if the object is still live.
    const ObjRef ref = pm_obj_ref(task);
    deliver(task, E_CREATE);
    // Height comes before width: a screen 1024 wide and 768 high is sent as {768, 1024}.
    EVENT_SIZE size{static_cast<int16_t>(attr(ATTR_SCREEN_HEIGHT)),
                    static_cast<int16_t>(attr(ATTR_SCREEN_WIDTH))};
    if (pm_obj_ref_is_live(ref)) deliver(task, E_SIZE, size);
    return;
  }
  const auto* rect = reinterpret_cast<const ZEM_RECT*>(attr(ATTR_PM_TASK_RECT));  // NOLINT
  zemk_win_create(W_TASK, rect, g_start.config.task_title, g_start.config.menu_bar, screen,
                  static_cast<uint32_t>(attr(ATTR_PM_TASK_FLAGS)),
                  static_cast<uint32_t>(attr(ATTR_PM_TASK_EVENT_MASK)), task_handler,
                  attr(ATTR_PM_TASK_DATA));
}

// A task window that cannot be made leaves an application that nobody can reach or end: it ends as a
// fatal error before the task object would.
void require_task_object() {
  if (zemk_vobj_is_valid(task_object())) return;
  zemv_dm_post_fatal_exit_va("%s", "The application's task window could not be created.");
  pm_shutdown_exit(1);
}

void show_installation_error() {
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Incompatible ZEM DLL", "Installation Error", 0, MB_OK);
}

[[noreturn]] void main_loop() {
  for (;;) {
    // The queue is emptied before waiting, so messages posted during start-up are handled at once;
    // WinWaitMsg then blocks until another arrives.
    zemk_app_process_pending_events();
    WinWaitMsg(g_start.hab, 0, 0);
  }
}

[[noreturn]] void pm_app_start(int32_t reserved, EVENT_HANDLER task_handler, const APP_CONFIG* config) {
  g_start.reserved = reserved;
  if (config) g_start.config = *config;
  pm_attr_init(nullptr, ATTR_APP_CONFIG, reinterpret_cast<intptr_t>(&g_start.config));
  if (!g_start.config.app_name) {
    zem::report(kNoAppName);
    pm_shutdown_exit(1);  // no class can be named: nothing of the application can exist
  }
  // The metrics come first because the pseudo task object's E_SIZE reads the screen size from
  // these attributes.
  pm_init_metrics();
  zemk_fsys_set_dir_startup();
  if (g_start.config.about_dialog == 0) g_start.config.about_dialog = kDefaultAboutDialog;
  pm_register_classes(g_start.config.app_name);
  g_start.utility = pm_utility_create();
  pm_attr_init_metrics();
  res_open("");
  pm_screen_task_create(task_handler);
  require_task_object();
  WinSetHook(g_start.hab, HMQ_CURRENT, HK_HELP, reinterpret_cast<PFN>(help_hook), 0);  // NOLINT
  main_loop();
}

}  // namespace

int16_t pm_process_messages(ULONG first, ULONG last, HWND filter) {
  // Tested again before each message, since dispatching the previous one may have begun a fatal
  // exit.
  while (!pm_fatal_exit_in_progress()) {
    QMSG message{};
    if (!WinPeekMsg(g_start.hab, &message, filter, first, last, PM_REMOVE)) return 0;
    const auto message_filter = reinterpret_cast<MSG_FILTER>(attr(ATTR_PM_MSG_FILTER));  // NOLINT
    // A zero from the application's filter drops the message: it has already been removed from the
    // queue and is not dispatched.
    if (message_filter && !message_filter(&message)) continue;
    // WM_QUIT comes without a window and would reach no window procedure; the utility window takes
    // it instead.
    if (message.msg == WM_QUIT) message.hwnd = g_start.utility;
    WinDispatchMsg(g_start.hab, &message);
  }
  return 1;
}

void pm_app_quit_query() {
  // Cleared for each query, so permission given outside a query or during an earlier one does not
  // count.
  g_start.quit_allowed = FALSE;
  WINDOW task = task_object();
  EVENT event{};
  event.type = E_QUIT;
  event.data.quit.query = TRUE;
  zemk_win_dispatch_event(task, &event);
  if (g_start.quit_allowed) {
    event = {};
    event.type = E_QUIT;
    event.data.quit.query = FALSE;
    // The handler may have destroyed the task object while answering the query, so it is checked
    // again before the second E_QUIT.
    if (zemk_vobj_is_valid(task)) zemk_win_dispatch_event(task, &event);
    pm_app_leave_loop();
  }
  WinCancelShutdown(g_start.queue, FALSE);
}

void pm_app_leave_loop() {
  zem::app_cmdline_free();
  zem::font_list_cache_free(nullptr);
  pm_shutdown_exit(0);
}

void pm_shutdown_exit(int32_t code) {
  // Ending the queue destroys what windows are left, the task window among them, whose destruction
  // would end the process again: the code of the first end holds.
  static int32_t ending_with = -1;
  if (ending_with >= 0) std::exit(ending_with);
  // Set before any teardown, because the steps below can lead back here. After
  // pm_shutdown_exit(1), a window's destruction may call pm_app_leave_loop with 0; the nested call
  // finds 1 and exits with 1. Codes must be 0 or more, as -1 means that no end is under way.
  ending_with = code;
  zem::static_cleanup_all();
  BYTE keys[256] = {};
  // Reads the current table first (FALSE), so that writing it back releases Shift, Ctrl and Alt
  // and leaves the other keys as they were.
  WinSetKeyboardStateTable(HWND_DESKTOP, keys, FALSE);
  keys[VK_SHIFT] = keys[VK_CTRL] = keys[VK_ALT] = 0;
  WinSetKeyboardStateTable(HWND_DESKTOP, keys, TRUE);
  // The queue must go before the anchor block it belongs to. Both are tested because the end may
  // come before they exist.
  if (g_start.queue) WinDestroyMsgQueue(g_start.queue);
  if (g_start.hab) WinTerminate(g_start.hab);
  std::exit(code);
}

// The callbacks are optional: without one, the two that give a text edit answer TX_NONE, and the
// font conversion leaves *field alone.
TX_HANDLE app_callback_create_tx_def(WIN_DEF* item, WINDOW window, intptr_t data) {
  return g_start.callbacks.create_tx_def ? g_start.callbacks.create_tx_def(item, window, data) : TX_NONE;
}

TX_HANDLE app_callback_get_tx(WINDOW window, int32_t cid) {
  return g_start.callbacks.get_tx ? g_start.callbacks.get_tx(window, cid) : TX_NONE;
}

void app_callback_convert_font(ZEM_FONT* font, ZEM_FONT** field) {
  if (g_start.callbacks.convert_font) g_start.callbacks.convert_font(font, field);
}

extern "C" {

ZEM_API void zemk_app_dllmain(int32_t argc, char** argv, const APP_CALLBACKS* callbacks,
                              const API_VERSION* version, int32_t reserved, EVENT_HANDLER task_handler,
                              const APP_CONFIG* config) {
  if (callbacks) g_start.callbacks = *callbacks;
  g_start.argc = argc;
  g_start.argv = argv;
  // The anchor block and the queue precede the version check because the message box that reports
  // a mismatch needs them.
  g_start.hab = WinInitialize(0);
  g_start.queue = WinCreateMsgQueue(g_start.hab, static_cast<LONG>(attr(ATTR_PM_QUEUE_SIZE)));
  pm_attr_init(nullptr, ATTR_PM_HAB, static_cast<intptr_t>(g_start.hab));
  pm_attr_init(nullptr, ATTR_PM_HMQ, static_cast<intptr_t>(g_start.queue));
  if (!version || !api_version_compatible(*version)) {
    show_installation_error();
    pm_app_leave_loop();
  }
  zem::app_cmdline_parse(argc, argv);
  // A size that was set earlier is kept; only 0 becomes 10, and that before the cache is
  // initialised.
  if (attr(ATTR_FONT_CACHE_SIZE) == 0) zemk_vobj_set_attr(nullptr, ATTR_FONT_CACHE_SIZE, 10);
  zem::font_cache_init();
  pm_app_start(reserved, task_handler, config);
}

ZEM_API int16_t zemk_app_process_pending_events(void) { return pm_process_messages(0, 0, 0); }

ZEM_API void zemk_app_allow_quit(void) { g_start.quit_allowed = TRUE; }

ZEM_API uintptr_t zempi_get_utility_hwnd(void) { return g_start.utility; }

}  // extern "C"

HSWITCH pm_utility_switch_handle() { return g_start.utility_switch; }
