// The ask dialog: a message and up to three buttons, built on the application's dialog resource, and
// the growing of a standard dialog for a long message.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "pm/controls.h"
#include "pm/frame.h"
#include "pm/gpi.h"
#include "window/dialogs/box_text.h"
#include "window/dialogs/standard_dialogs.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "window/strings/resource_strings.h"
#include "zem/dlg.h"
#include "zem/dm.h"

namespace {

using zem::BoxText;
using zem::Report;
using zem::Unit;

constexpr Unit kUnit{"pstd_dlg"};
constexpr Report kAskNotMade = kUnit.fatal(0x3476C0, 390);
constexpr Report kAskNoButton = kUnit.fatal(0x3476C2, 429);

// The frame controls that the dialog lays out again once it has grown: title bar, system menu and the
// two size buttons.
constexpr ULONG kFrameControls = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_MAXBUTTON;

struct ASK_STATE {
  int32_t result;
  const char* message;
  const char* button1;
  const char* button2;
  const char* button3;
};

ASK_STATE* ask_state(WINDOW dialog) { return reinterpret_cast<ASK_STATE*>(zemk_vobj_get_data(dialog)); }

// Moves control from onto the place of control to.
void move_to_place_of(WINDOW dialog, int32_t from, int32_t to) {
  WINDOW mover = zemk_win_get_ctl(dialog, from);
  WINDOW place = zemk_win_get_ctl(dialog, to);
  if (!mover || !place) return;
  ZEM_RECT rect{};
  zemk_vobj_move(mover, zemk_vobj_get_outer_rect(place, &rect));
}

void hide_control(WINDOW control) {
  if (!control) return;
  zemk_vobj_set_visible(control, FALSE);
  zemk_vobj_set_enabled(control, FALSE);
}

// The wanted buttons stand side by side from the first: the hidden help button takes the place of
// those not wanted.
void place_buttons(WINDOW dialog, const ASK_STATE& state) {
  if (!state.button2) {
    move_to_place_of(dialog, DM_ASK_HELP, DM_ASK_BUTTON3);
    move_to_place_of(dialog, DM_ASK_BUTTON3, DM_ASK_BUTTON2);
  }
  if (!state.button3) move_to_place_of(dialog, DM_ASK_HELP, DM_ASK_BUTTON3);
}

// The width that a push button needs to show its title whole: the text, drawn without its mnemonic
// mark, and as much room on either side as a character cell's width twice.
LONG button_width_for(HWND button) {
  char title[1024] = "";
  const LONG length = WinQueryWindowText(button, sizeof title, title);
  std::string_view shown(title, static_cast<size_t>(length));
  char plain[sizeof title];
  size_t n = 0;
  for (char c : shown) {
    if (c != '~') plain[n++] = c;
  }
  const HPS hps = WinGetPS(button);
  if (!hps) return 0;
  POINTL box[TXTBOX_COUNT] = {};
  const bool measured = GpiQueryTextBox(hps, static_cast<LONG>(n), plain, TXTBOX_COUNT, box) != FALSE;
  FONTMETRICS metrics{};
  GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
  WinReleasePS(hps);
  return measured ? box[TXTBOX_CONCAT].x + 4 * metrics.lAveCharWidth : 0;
}

bool has_visible_style(HWND hwnd) { return (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_VISIBLE) != 0; }

// Widens the buttons whose titles do not fit, moving those after them along, and the dialog with them
// when the row would pass its right margin.
void fit_button_row(WINDOW dialog) {
  const HWND hwnd = dialog->client;
  LONG shift = 0, row_end = 0, margin = -1;
  for (const ULONG id : {DM_ASK_BUTTON1, DM_ASK_BUTTON2, DM_ASK_BUTTON3}) {
    const HWND button = WinWindowFromID(hwnd, id);
    if (!button || !has_visible_style(button)) continue;
    SWP swp{};
    WinQueryWindowPos(button, &swp);
    if (margin < 0) margin = swp.x;
    const LONG width = std::max(swp.cx, button_width_for(button));
    WinSetWindowPos(button, 0, swp.x + shift, swp.y, width, swp.cy, SWP_MOVE | SWP_SIZE);
    shift += width - swp.cx;
    row_end = swp.x + shift + width;
  }
  if (shift == 0) return;
  SWP frame{};
  WinQueryWindowPos(hwnd, &frame);
  if (row_end + margin > frame.cx) WinSetWindowPos(hwnd, 0, 0, 0, row_end + margin, frame.cy, SWP_SIZE);
}

void start_ask(WINDOW dialog, const ASK_STATE& state) {
  hide_control(zemk_win_get_ctl(dialog, DM_ASK_HELP));
  WinAlarm(HWND_DESKTOP, WA_NOTE);
  place_buttons(dialog, state);
  zemk_vobj_set_title(dialog, zem::app_name());
  pm_dlg_fit_text(dialog, state.message);
  pm_ask_set_button(dialog, DM_ASK_BUTTON1, state.button1);
  pm_ask_set_button(dialog, DM_ASK_BUTTON2, state.button2);
  pm_ask_set_button(dialog, DM_ASK_BUTTON3, state.button3);
  fit_button_row(dialog);
  pm_obj_center_on_screen(dialog);
  if (WINDOW message = zemk_win_get_ctl(dialog, DM_ASK_MESSAGE)) zemk_vobj_set_title(message, state.message);
}

// A text that is the standard one for its button keeps its look: it has no mnemonic.
bool is_standard_text(int32_t id, const char* text) {
  char standard[104];
  if (id == DM_ASK_BUTTON1)
    return std::strcmp(text, zem::pm_res_get_text(STR_OK, standard, sizeof standard)) == 0;
  if (id == DM_ASK_BUTTON3) {
    return std::strcmp(text, zem::pm_res_get_text(STR_CANCEL, standard, sizeof standard)) == 0;
  }
  return false;
}

bool names_its_mnemonic(const char* text) { return text[0] == '&' || text[0] == '~'; }

LONG height_of(HWND hwnd) {
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  return swp.cy;
}

// The lines of message as the hidden measuring edit wraps it.
LONG measured_lines(HWND measure, const char* message) {
  const auto bytes = static_cast<ULONG>(std::strlen(message));
  WinSendMsg(measure, MLM_SETIMPORTEXPORT, MPFROMP(message), MPFROMLONG(bytes + 1));
  IPT at = 0;
  ULONG count = bytes;
  WinSendMsg(measure, MLM_IMPORT, MPFROMP(&at), MPFROMP(&count));
  return LONGFROMMR(WinSendMsg(measure, MLM_QUERYLINECOUNT, MPVOID, MPVOID));
}

}  // namespace

void pm_ask_set_button(WINDOW dialog, int32_t id, const char* text) {
  WINDOW button = zemk_win_get_ctl(dialog, id);
  if (!button) return;
  if (!text) {
    hide_control(button);
    return;
  }
  if (names_its_mnemonic(text) || is_standard_text(id, text)) {
    zemk_vobj_set_title(button, text);
    return;
  }
  // A title of any length: the text is shown whole.
  const size_t length = std::strlen(text);
  zem::Owned<char> title(static_cast<char*>(zemv_mem_alloc(zem::byte_count(length + 2, 1))));
  if (!title) {
    zemk_vobj_set_title(button, text);
    return;
  }
  title[0] = '~';
  std::memcpy(title.get() + 1, text, length + 1);
  zemk_vobj_set_title(button, title.get());
}

void pm_dlg_fit_text(WINDOW dialog, const char* message) {
  if (!zemk_vobj_is_valid(dialog) || !message) return;
  const HWND hwnd = dialog->client;
  const HWND measure = WinWindowFromID(hwnd, DM_ASK_MEASURE);
  const HWND text = WinWindowFromID(hwnd, DM_ASK_MESSAGE);
  if (!measure || !text) return;
  const LONG lines = measured_lines(measure, message);
  if (lines <= 2) return;
  // The message control holds two lines; each further line adds half of it.
  const LONG grow = (lines - 2) * height_of(text) / 2;
  SWP frame{};
  WinQueryWindowPos(hwnd, &frame);
  // A window grows upward from its lower edge, and its children keep their place above that edge: the
  // buttons stay at the bottom, and what hangs from the top moves up with it.
  WinSetWindowPos(hwnd, 0, 0, 0, frame.cx, frame.cy + grow, SWP_SIZE);
  WinSendMsg(hwnd, WM_UPDATEFRAME, MPFROMLONG(kFrameControls), MPVOID);
  SWP box{};
  WinQueryWindowPos(text, &box);
  WinSetWindowPos(text, 0, 0, 0, box.cx, box.cy + grow, SWP_SIZE);
  if (const HWND anchor = WinWindowFromID(hwnd, DM_ASK_ANCHOR)) {
    SWP at{};
    WinQueryWindowPos(anchor, &at);
    WinSetWindowPos(anchor, 0, at.x, at.y + grow, 0, 0, SWP_MOVE);
  }
}

int32_t ask_dialog_handler(WINDOW dialog, EVENT* event) {
  ASK_STATE* state = ask_state(dialog);
  if (!state) return TRUE;
  switch (event->type) {
    case E_CREATE:
      start_ask(dialog, *state);
      break;
    case E_CLOSE:
      state->result = DM_ASK_BUTTON3;
      zemk_vobj_destroy(dialog);
      break;
    case E_CONTROL:
      if (event->data.control.id == DM_ASK_HELP) break;
      state->result = event->data.control.id;
      zemk_vobj_destroy(dialog);
      break;
    default:
      break;
  }
  return TRUE;
}

int32_t pm_ask_run(const char* button1, const char* button2, const char* button3, int32_t dialog_id,
                   const char* format, va_list args) {
  const BoxText text(format, args);
  ASK_STATE state{-1, text.get(), button1, button2, button3};
  if (!zemk_dlg_create_res(WD_MODAL, dialog_id, EVENT_MASK_ALL, ask_dialog_handler,
                           reinterpret_cast<intptr_t>(&state))) {
    zem::report(kAskNotMade);
  }
  return state.result;
}

int32_t pm_ask_dialog(const char* button1, const char* button2, const char* button3, const char* format,
                      va_list args) {
  switch (pm_ask_run(button1, button2, button3, RID_ASK_DLG, format, args)) {
    case DM_ASK_BUTTON1:
      return 0;
    case DM_ASK_BUTTON2:
      return 1;
    case DM_ASK_BUTTON3:
      return 2;
    default:
      zem::report(kAskNoButton);
      return 0;
  }
}

extern "C" {

ZEM_API int32_t zemv_dm_post_ask(const char* button1, const char* button2, const char* button3,
                                 const char* format, va_list args) {
  int32_t result = 0;
  zem::show_on_gui_thread(
      HELP_ID_ASK, [&](const char* f, va_list a) { result = pm_ask_dialog(button1, button2, button3, f, a); },
      format, args);
  return result;
}

ZEM_API int32_t zemv_dm_post_ask_va(const char* button1, const char* button2, const char* button3,
                                    const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int32_t result = zemv_dm_post_ask(button1, button2, button3, format, args);
  va_end(args);
  return result;
}

}  // extern "C"
