// WinCreateStdWindow: a frame with the frame controls its flags ask for and a client inside; and the
// registration of the controls' classes.
#include <atomic>
#include <mutex>
#include <tuple>

#include "platform/controls/controls.h"
#include "platform/controls/drawing.h"
#include "platform/controls/theme.h"
#include "platform/windows/window_system.h"
#include "pm/resources.h"

namespace pm::controls {
namespace {

struct SystemItem {
  USHORT command;
  const char* text;
};
constexpr SystemItem kSystemMenu[] = {
    {SC_RESTORE, "~Restore\tAlt+F5"},   {SC_MOVE, "~Move\tAlt+F7"},          {SC_SIZE, "~Size\tAlt+F8"},
    {SC_MINIMIZE, "Mi~nimize\tAlt+F9"}, {SC_MAXIMIZE, "Ma~ximize\tAlt+F10"}, {0, nullptr},
    {SC_CLOSE, "~Close\tAlt+F4"},
};

MENUITEM item_of(USHORT style, USHORT id, uintptr_t handle = 0, HWND submenu = 0) {
  MENUITEM item = {};
  item.iPosition = MIT_END;
  item.afStyle = style;
  item.id = id;
  item.hItem = handle;
  item.hwndSubMenu = submenu;
  return item;
}

HWND make_system_menu(HWND frame) {
  const HWND popup =
      WinCreateWindow(HWND_OBJECT, WC_MENU, "", 0, 0, 0, 0, 0, frame, HWND_TOP, 0, nullptr, nullptr);
  if (!popup) return 0;
  for (const SystemItem& entry : kSystemMenu) {
    MENUITEM item = item_of(entry.text ? MIS_TEXT | MIS_SYSCOMMAND : MIS_SEPARATOR, entry.command);
    WinSendMsg(popup, MM_INSERTITEM, &item, const_cast<char*>(entry.text));
  }
  const HWND bar = WinCreateWindow(frame, WC_MENU, "", WS_VISIBLE | MS_ACTIONBAR, 0, 0, 0, 0, frame, HWND_TOP,
                                   FID_SYSMENU, nullptr, nullptr);
  if (!bar) {
    WinDestroyWindow(popup);
    return 0;
  }
  MENUITEM item =
      item_of(MIS_BITMAP | MIS_SUBMENU, SC_SYSMENU, static_cast<uintptr_t>(Glyph::kSysMenu), popup);
  WinSendMsg(bar, MM_INSERTITEM, &item, nullptr);
  return bar;
}

HWND make_buttons(HWND frame, ULONG flags) {
  const HWND bar = WinCreateWindow(frame, WC_MENU, "", WS_VISIBLE | MS_ACTIONBAR, 0, 0, 0, 0, frame, HWND_TOP,
                                   FID_MINMAX, nullptr, nullptr);
  if (!bar) return 0;
  const USHORT style = MIS_BITMAP | MIS_SYSCOMMAND;
  if (flags & FCF_MINBUTTON) {
    MENUITEM item = item_of(style, SC_MINIMIZE, static_cast<uintptr_t>(Glyph::kMinimize));
    WinSendMsg(bar, MM_INSERTITEM, &item, nullptr);
  }
  if (flags & FCF_MAXBUTTON) {
    MENUITEM item = item_of(style, SC_MAXIMIZE, static_cast<uintptr_t>(Glyph::kMaximize));
    WinSendMsg(bar, MM_INSERTITEM, &item, nullptr);
  }
  if (flags & FCF_SYSMENU) {
    MENUITEM item = item_of(style, SC_CLOSE, static_cast<uintptr_t>(Glyph::kClose));
    WinSendMsg(bar, MM_INSERTITEM, &item, nullptr);
  }
  return bar;
}

ULONG frame_style(ULONG style, ULONG flags) {
  struct Pair {
    ULONG fcf, fs;
  };
  constexpr Pair kStyles[] = {{FCF_SIZEBORDER, FS_SIZEBORDER},
                              {FCF_BORDER, FS_BORDER},
                              {FCF_DLGBORDER, FS_DLGBORDER},
                              {FCF_SHELLPOSITION, FS_SHELLPOSITION},
                              {FCF_TASKLIST, FS_TASKLIST},
                              {FCF_NOBYTEALIGN, FS_NOBYTEALIGN},
                              {FCF_NOMOVEWITHOWNER, FS_NOMOVEWITHOWNER},
                              {FCF_ICON, FS_ICON},
                              {FCF_ACCELTABLE, FS_ACCELTABLE}};
  for (const Pair& pair : kStyles) {
    if (flags & pair.fcf) style |= pair.fs;
  }
  return style & ~WS_VISIBLE;
}

// The client's handle reaches the caller before the client's WM_CREATE: a send hook catches it.
thread_local HWND t_client_frame = 0;
thread_local HWND* t_client_out = nullptr;

void catch_client(HAB, SMHSTRUCT* message, BOOL) {
  if (message->msg != WM_CREATE || !t_client_out || !t_client_frame) return;
  if (WinQueryWindow(message->hwnd, QW_PARENT) == t_client_frame &&
      WinQueryWindowUShort(message->hwnd, QWS_ID) == FID_CLIENT) {
    *t_client_out = message->hwnd;
    t_client_out = nullptr;
  }
}

void add_accelerators(HWND frame, HMODULE module, ULONG id) {
  PVOID bytes = nullptr;
  if (DosGetResource(module, RT_ACCELTABLE, id, &bytes) != 0) return;
  if (const HACCEL table = WinCreateAccelTable(0, static_cast<const ACCELTABLE*>(bytes))) {
    WinSetAccelTable(0, table, frame);
  }
  DosFreeResource(bytes);
}

// The first place of a frame the platform positions: cascaded from the top left of its parent.
void shell_position(HWND frame, HWND parent) {
  static std::atomic<int> cascade{0};
  RECTL area;
  WinQueryWindowRect(parent, &area);
  const LONG step = theme::title_height() + theme::size_border();
  const LONG cx = (area.xRight - area.xLeft) * 3 / 5, cy = (area.yTop - area.yBottom) * 3 / 5;
  const LONG offset = (cascade++ % 8) * step;
  WinSetWindowPos(frame, 0, area.xLeft + step + offset, area.yTop - cy - step - offset, cx, cy,
                  SWP_MOVE | SWP_SIZE);
}

}  // namespace

void register_controls() {
  static std::once_flag once;
  std::call_once(once, [] {
    win::register_builtin_class(PM_CLASS_INDEX(WC_FRAME), frame_proc, 0, kFrameWords);
    win::register_builtin_class(PM_CLASS_INDEX(WC_TITLEBAR), title_bar_proc, 0, 0);
    win::register_builtin_class(PM_CLASS_INDEX(WC_MENU), menu_proc, 0, kMenuWords);
    win::register_builtin_class(PM_CLASS_INDEX(WC_BUTTON), button_proc, CS_SIZEREDRAW, kButtonWords);
    win::register_builtin_class(PM_CLASS_INDEX(WC_STATIC), static_proc, CS_SIZEREDRAW, kStaticWords);
    win::register_builtin_class(PM_CLASS_INDEX(WC_ENTRYFIELD), entry_field_proc, CS_SIZEREDRAW, kEntryWords);
    win::register_builtin_class(PM_CLASS_INDEX(WC_SCROLLBAR), scroll_bar_proc, CS_SIZEREDRAW, kScrollWords);
    register_list_controls();
  });
}

namespace {
// Every process that links the controls has their classes before its first window.
const bool g_registered = (register_controls(), true);
}  // namespace

}  // namespace pm::controls

using namespace pm::controls;

extern "C" {

PM_API HWND WinCreateStdWindow(HWND parent, ULONG style, ULONG flCreateFlags, PCSZ clientClass, PCSZ title,
                               ULONG clientStyle, HMODULE module, ULONG resId, HWND* client) {
  return create_std_window(parent, 0, style, flCreateFlags, clientClass, title, clientStyle, module, resId,
                           client);
}

}  // extern "C"

namespace pm::controls {

HWND create_std_window(HWND parent, HWND owner, ULONG style, ULONG flCreateFlags, PCSZ clientClass,
                       PCSZ title, ULONG clientStyle, HMODULE module, ULONG resId, HWND* client) {
  register_controls();
  if (client) *client = 0;
  ULONG flags = flCreateFlags;
  const HWND frame = WinCreateWindow(parent, WC_FRAME, title, frame_style(style, flags), 0, 0, 0, 0, owner,
                                     HWND_TOP, 0, &flags, nullptr);
  if (!frame) return 0;
  bool ok = true;
  if (flags & FCF_SYSMENU) ok = ok && make_system_menu(frame);
  if (flags & FCF_TITLEBAR) {
    ok = ok && WinCreateWindow(frame, WC_TITLEBAR, title, WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP,
                               FID_TITLEBAR, nullptr, nullptr);
  }
  if (flags & FCF_MINMAX) ok = ok && make_buttons(frame, flags);
  for (const auto& [flag, id, kind] : {std::tuple{FCF_VERTSCROLL, FID_VERTSCROLL, SBS_VERT},
                                       std::tuple{FCF_HORZSCROLL, FID_HORZSCROLL, SBS_HORZ}}) {
    if (flags & flag) {
      ok = ok && WinCreateWindow(frame, WC_SCROLLBAR, "", WS_VISIBLE | kind, 0, 0, 0, 0, frame, HWND_TOP, id,
                                 nullptr, nullptr);
    }
  }
  if (!ok) {
    WinDestroyWindow(frame);
    return 0;
  }
  if (flags & FCF_MENU) WinLoadMenu(frame, module, resId);  // a missing resource leaves it out
  if (flags & FCF_ICON) {
    if (const HPOINTER icon = WinLoadPointer(HWND_DESKTOP, module, resId)) {
      WinSendMsg(frame, WM_SETICON, reinterpret_cast<MPARAM>(icon), nullptr);
    }
  }
  if (flags & FCF_ACCELTABLE) add_accelerators(frame, module, resId);
  if (flags & FCF_SHELLPOSITION) shell_position(frame, WinQueryWindow(frame, QW_PARENT));
  if (clientClass) {
    const HWND hook_frame = t_client_frame;
    HWND* hook_out = t_client_out;
    t_client_frame = frame;
    t_client_out = client;
    const PFN hook = reinterpret_cast<PFN>(catch_client);
    WinSetHook(0, HMQ_CURRENT, HK_SENDMSG, hook, 0);
    const HWND made = WinCreateWindow(frame, clientClass, nullptr, clientStyle | WS_VISIBLE, 0, 0, 0, 0,
                                      frame, HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
    WinReleaseHook(0, HMQ_CURRENT, HK_SENDMSG, hook, 0);
    t_client_frame = hook_frame;
    t_client_out = hook_out;
    if (!made) {
      WinDestroyWindow(frame);
      if (client) *client = 0;
      return 0;
    }
    if (client) *client = made;
  }
  WinSendMsg(frame, WM_UPDATEFRAME, reinterpret_cast<MPARAM>(static_cast<uintptr_t>(flags)), nullptr);
  if (style & WS_VISIBLE) {
    WinShowWindow(frame, TRUE);
    if (WinQueryWindow(frame, QW_PARENT) == WinQueryDesktopWindow(0, 0)) {
      WinSetActiveWindow(HWND_DESKTOP, frame);
    } else if (const HWND made = WinWindowFromID(frame, FID_CLIENT)) {
      WinSetFocus(HWND_DESKTOP, made);
    }
  }
  return frame;
}

}  // namespace pm::controls
