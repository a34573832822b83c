// Operations on any object of the library: titles, the document title, the keyboard focus, visibility,
// enabling, moving and sizing, the client and outer rectangles and the translation of points.
//
// Toolkit coordinates have their origin at the top left of an object's client area with y growing
// downward; PM's at the bottom left with y upward. An object's PM window here is its frame when it has
// one, else its own window; a combo made by the library is measured by the combo box in its wrapper.
#include "window/operations/operations.h"

#include <cstring>

#include "core/base/format.h"
#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/base/scope.h"
#include "pm/frame.h"
#include "pm/gpi.h"
#include "window/controls/control_classes.h"
#include "window/creation/creation.h"
#include "window/dialogs/modal.h"
#include "window/keyboard/keyboard.h"
#include "window/misc/error_hook.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "window/strings/resource_strings.h"
#include "window/translation/translation.h"
#include "zem/app.h"
#include "zem/scr.h"
#include "zem/vobj.h"
#include "zem/win.h"

namespace {

using zem::Report;
using zem::Unit;

constexpr Unit kUnit{"pwinops"};
constexpr Report kTitleWrongObject = kUnit.fatal(0x347918, 0);
constexpr Report kTitleNullBuffer = kUnit.fatal(0x347919, 0);
constexpr Report kTitleBadLength = kUnit.fatal(0x34791A, 0);
constexpr Report kMoveNullRect = kUnit.fatal(0x347921, 0);
constexpr Report kTranslateWrongObject = kUnit.fatal(0x347922, 0);

// The kinds whose title may be read. The mask holds all bits of kMaskSetTitle and also 0x0800;
// kMaskTranslate adds 0x0400 to these.
constexpr WIN_KIND kMaskTitle = 0x0B7F;
// Also used by zemk_vobj_get_outer_rect to tell which objects have an outer rectangle of their
// own.
constexpr WIN_KIND kMaskSetTitle = 0x037F;
constexpr WIN_KIND kMaskTranslate = 0x0F7F;

// The object's PM window: its frame when it has one, else its own window.
HWND pm_window(WINDOW object) {
  const HWND frame = pm_obj_get_frame_hwnd(object);
  return frame ? frame : object->client;
}

bool is_library_combo(WINDOW object) {
  // The kind is tested first because only a control's record may be cast to ControlRecord.
  return (object->kind & WK_CONTROL) && (object->type == WC_LISTBUTTON || object->type == WC_LISTEDIT) &&
         static_cast<ControlRecord*>(object)->origin == 2;
}

// The combo box inside the wrapper window of a library-made combo; 0 when there is none.
HWND combo_in_wrapper(HWND wrapper) {
  // PM reports the class of its built-in controls as "#" and a number, so the name to look for is
  // built in the same form.
  char name[8];
  zem::format(name, sizeof name, "#%u", static_cast<unsigned>(PM_CLASS_INDEX(WC_COMBOBOX)));
  HWND found = 0;
  const HENUM children = WinBeginEnumWindows(wrapper);
  while (const HWND child = WinGetNextWindow(children)) {
    char cls[8] = "";
    if (WinQueryClassName(child, sizeof cls, cls) > 0 && std::strcmp(cls, name) == 0) {
      found = child;
      // Leaves the loop instead of returning, so that the enumeration is closed on both paths.
      break;
    }
  }
  WinEndEnumWindows(children);
  return found;
}

// The window that the rectangles and the translation measure.
HWND measured_hwnd(WINDOW object) {
  if (is_library_combo(object)) {
    // If the wrapper holds no combo box, the object is measured by its own window like any other.
    if (const HWND combo = combo_in_wrapper(object->client)) return combo;
  }
  return pm_window(object);
}

LONG sys_value(LONG index) { return WinQuerySysValue(HWND_DESKTOP, index); }

bool has_frame_control(HWND frame, ULONG id) { return WinWindowFromID(frame, id) != 0; }

// Any one of the three controls is enough, since each stands in the title row and makes the frame
// give up that height.
bool has_title_area(HWND frame) {
  return has_frame_control(frame, FID_TITLEBAR) || has_frame_control(frame, FID_MINMAX) ||
         has_frame_control(frame, FID_SYSMENU);
}

int32_t client_height(WINDOW object) {
  // zemk_vobj_get_client_rect zeroes the rectangle even for an invalid object, so such an object
  // has height 0.
  ZEM_RECT rect{};
  zemk_vobj_get_client_rect(object, &rect);
  return rect.bottom - rect.top;
}

// The client height of the object's parent, which flips y: the screen's for top-level objects.
int32_t parent_height(WINDOW object) {
  if (object->parent && zemk_vobj_is_valid(object->parent)) return client_height(object->parent);
  return static_cast<int32_t>(zemk_vobj_get_attr(nullptr, ATTR_SCREEN_HEIGHT));
}

void invalidate_in_parent(HWND hwnd) {
  SWP swp{};
  if (!WinQueryWindowPos(hwnd, &swp)) return;
  // SWP gives the position within the parent, which is what the parent's invalid area needs: x 10,
  // y 20, cx 100, cy 30 become 10, 20, 110, 50.
  const RECTL area{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
  WinInvalidateRect(WinQueryWindow(hwnd, QW_PARENT), &area, TRUE);
}

const char* app_name() {
  const auto* config = reinterpret_cast<const APP_CONFIG*>(zemk_vobj_get_attr(nullptr, ATTR_APP_CONFIG));
  return config && config->app_name ? config->app_name : "";
}

// The title "name - title", "name - (title)" for an untitled one, or the name alone. The text may be
// of any length: it is composed in memory of its own size when the common buffer is too small.
class DocTitle {
 public:
  explicit DocTitle(const char* title) {
    const char* name = app_name();
    // A title equal to the application's name is shown alone, not as "name - name". text_ then
    // points at the caller's string, so the string must outlive this object.
    if (std::strcmp(title, name) == 0) {
      text_ = title;
      return;
    }
    char untitled[100];
    const char* pattern = "%s - %s";
    if (const char* u = zem::pm_res_get_text(STR_UNTITLED, untitled, sizeof untitled)) {
      // At most eight characters are compared, so a title that goes on after them, for example
      // with a number, still counts as untitled and gets the parentheses.
      if (std::strncmp(title, u, 8) == 0) pattern = "%s - (%s)";
    }
    // The 6 covers the longer pattern: three characters for " - ", two parentheses and the
    // terminator. "Edit" and "a.txt" give 4 + 5 + 6 = 15.
    const size_t length = std::strlen(name) + std::strlen(title) + 6;
    char* out = buffer_;
    if (length >= sizeof buffer_) {
      large_.reset(static_cast<char*>(zemv_mem_alloc(zem::byte_count(length + 1, 1))));
      // If the allocation fails, out stays on the common buffer and the format call gets that
      // buffer's size, so the title is cut instead of lost.
      if (large_) out = large_.get();
    }
    zem::format(out, out == buffer_ ? sizeof buffer_ : length + 1, pattern, name, title);
    text_ = out;
  }
  const char* text() const { return text_; }

 private:
  char buffer_[100] = {};
  zem::Owned<char> large_;
  // May point into buffer_, into large_ or at the caller's title, so it is valid only while this
  // object and that title exist.
  const char* text_ = "";
};

// The frame rectangle of a window that gives it the client rectangle; both in toolkit coordinates of
// the parent, whose client height is height.
ZEM_RECT frame_rect_for_client(const ZEM_RECT& client, HWND frame, int32_t height) {
  // Flips y for PM and back again. With height 400, a client of top 10, left 5, bottom 110, right
  // 205 becomes 5, 290, 205, 390. If the frame adds 4 on each side and 20 above, the result is top
  // -14, left 1, bottom 114, right 209.
  RECTL pm{client.left, height - client.bottom, client.right, height - client.top};
  pm_frame_rect_for_client(frame, &pm);
  return ZEM_RECT{static_cast<int16_t>(height - pm.yTop), static_cast<int16_t>(pm.xLeft),
                  static_cast<int16_t>(height - pm.yBottom), static_cast<int16_t>(pm.xRight)};
}

// The rectangle that a move gives the object's PM window, in the parent's toolkit coordinates.
bool move_target(WINDOW object, const ZEM_RECT* rect, int32_t height, ZEM_RECT* target) {
  // A control needs a rectangle and has no frame to add; for other objects a null rectangle is
  // allowed and means the whole area of the parent.
  if (object->kind == WK_CONTROL) {
    if (!rect) return zem::fail(kMoveNullRect, object);
    *target = *rect;
    pm_ctl_default_rect(target, object->type, U_PIXELS);
    // Library coordinates start inside the dialog's border, while PM counts from the corner of the
    // dialog window. Lowering top and bottom raises the PM position: with height 200, bottom 50
    // and a border of 3, y becomes 200 - 47 = 153 instead of 150.
    if (object->parent && zemk_vobj_is_valid(object->parent) && object->parent->kind == WK_DIALOG) {
      int32_t width = 0;
      int32_t border = 0;
      pm_dlg_border_size(object->parent, &width, &border);
      target->left = static_cast<int16_t>(target->left + width);
      target->right = static_cast<int16_t>(target->right + width);
      target->top = static_cast<int16_t>(target->top - border);
      target->bottom = static_cast<int16_t>(target->bottom - border);
    }
    return true;
  }
  if (rect) {
    *target = frame_rect_for_client(*rect, pm_window(object), height);
  } else {
    *target = ZEM_RECT{0, 0, static_cast<int16_t>(height), 0};
    // The parent's client rectangle replaces the whole target. Without a parent the screen height
    // is already in place and only the width is missing. The area is used for the outer window as
    // it is, with no frame added.
    if (object->parent && zemk_vobj_is_valid(object->parent)) {
      zemk_vobj_get_client_rect(object->parent, target);
    } else {
      target->right = static_cast<int16_t>(zemk_vobj_get_attr(nullptr, ATTR_SCREEN_WIDTH));
    }
  }
  return true;
}

// Where the origin of from's window lies in to's.
POINTL origin_in(HWND from, HWND to) {
  // The result is in PM's direction, y upward, so callers must turn it before using it with
  // toolkit points.
  POINTL origin{0, 0};
  WinMapWindowPoints(from, to, &origin, 1);
  return origin;
}

// The part of a dialog's window that its border takes, in the dialog's client size.
void dialog_client_size(WINDOW dialog, ZEM_RECT* rect) {
  RECTL pm{};
  WinQueryWindowRect(dialog->client, &pm);
  int32_t width = 0;
  int32_t height = 0;
  pm_frame_border_size(dialog->client, &width, &height);
  // The border counts on both sides and the title row once: a window of 300 by 200 with a border
  // of 4 and a title of 20 gives 292 by 172.
  LONG cy = pm.yTop - pm.yBottom - 2 * height;
  if (has_title_area(dialog->client)) cy -= sys_value(SV_CYTITLEBAR);
  rect->right = static_cast<int16_t>(pm.xRight - pm.xLeft - 2 * width);
  rect->bottom = static_cast<int16_t>(cy);
}

void bitmap_size(WINDOW pixmap, ZEM_RECT* rect) {
  SIZEL size{};
  GpiQueryBitmapDimension(pixmap->bitmap, &size);
  // PM keeps this dimension only when a program has set it, and otherwise answers zero; the size
  // in pixels is then taken from the bitmap's header.
  if (size.cx == 0 && size.cy == 0) {
    BITMAPINFOHEADER2 header{};
    header.cbFix = sizeof header;
    if (GpiQueryBitmapInfoHeader(pixmap->bitmap, &header))
      size = SIZEL{static_cast<LONG>(header.cx), static_cast<LONG>(header.cy)};
  }
  rect->right = static_cast<int16_t>(size.cx);
  rect->bottom = static_cast<int16_t>(size.cy);
}

void send_syscommand(WINDOW record, USHORT command) {
  if (!zemk_vobj_is_valid(record)) return;
  WinSendMsg(pm_window(record), WM_SYSCOMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_OTHER, 0));
}

}  // namespace

void pm_win_minimize(WINDOW record) { send_syscommand(record, SC_MINIMIZE); }
void pm_win_maximize(WINDOW record) { send_syscommand(record, SC_MAXIMIZE); }

void pm_frame_border_size(HWND frame, int32_t* width, int32_t* height) {
  // The styles are tested in a fixed order and the first match decides. The outputs are written
  // only on a match, so callers set them to zero beforehand.
  const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
  if (style & FS_DLGBORDER) {
    *width = sys_value(SV_CXDLGFRAME);
    *height = sys_value(SV_CYDLGFRAME);
  } else if (style & FS_BORDER) {
    *width = sys_value(SV_CXBORDER);
    *height = sys_value(SV_CYBORDER);
  } else if (style & FS_SIZEBORDER) {
    *width = sys_value(SV_CYSIZEBORDER);
    *height = sys_value(SV_CXSIZEBORDER);
  }
}

void pm_dlg_border_size(WINDOW record, int32_t* width, int32_t* height) {
  *width = 0;
  *height = 0;
  // For objects other than dialogs the border stays zero, which lets callers add or subtract it
  // without testing the kind.
  if (pm_obj_has_kind(record, WK_DIALOG)) pm_frame_border_size(record->client, width, height);
}

extern "C" {

// The answer is the buffer itself, or NULL when there is none. A length of zero or less leaves the
// buffer untouched; after that check it holds a terminated string, empty for a wrong object or a
// failed query.
ZEM_API char* zemk_vobj_get_title(WINDOW object, char* buffer, int32_t length) {
  if (!buffer) return zem::fail(kTitleNullBuffer, object);
  if (length <= 0) {
    zem::report(kTitleBadLength, object);
    return buffer;
  }
  buffer[0] = '\0';
  if (!pm_obj_has_kind(object, kMaskTitle)) {
    zem::report(kTitleWrongObject, object);
    return buffer;
  }
  // The length includes the terminator, so a longer title is cut to length - 1 characters.
  if (WinQueryWindowText(pm_window(object), length, buffer) <= 0) buffer[0] = '\0';
  return buffer;
}

ZEM_API void zemk_vobj_set_title(WINDOW object, const char* title) {
  if (!zemk_vobj_is_valid(object) || object->type == WC_LISTBUTTON) return;
  if (!title) title = "";
  // The text's notices may reach a handler that destroys the object.
  const ObjRef ref = pm_obj_ref(object);
  // Kind and type are read before the text is set, because the record may be gone afterwards.
  const WIN_KIND kind = object->kind;
  if (kind & kMaskSetTitle) {
    const QuietMark quiet(object);
    const HWND hwnd = pm_window(object);
    const bool group_box = object->type == WC_GROUPBOX;
    WinSetWindowText(hwnd, title);
    if (group_box) invalidate_in_parent(hwnd);
  }
  // The reference is tested before the record is used again; the kind comes from the saved copy.
  if ((kind & WK_MASK_TOPLEVEL) && pm_obj_ref_is_live(ref)) pm_win_set_switch_title(object, title);
}

ZEM_API void zemk_win_set_doc_title(WINDOW window, const char* title) {
  // The composed title lives until the end of the function, so its text stays valid throughout the
  // call below.
  const DocTitle composed(title ? title : "");
  zemk_vobj_set_title(window, composed.text());
}

ZEM_API WINDOW zemk_scr_get_focus_vobj(void) { return pm_obj_from_hwnd(WinQueryFocus(HWND_DESKTOP)); }

ZEM_API void zemk_scr_set_focus_vobj(WINDOW object) {
  if (!zemk_vobj_is_valid(object) || object->type == WC_GROUPBOX) return;
  const HWND hwnd = pm_obj_get_hwnd(object);
  // The focus stays where it is when the window or one above it is disabled.
  if (!pm_is_enabled_chain(hwnd)) return;
  // Edit and list-edit controls pass null to the mark, so their focus notices go through; for
  // other objects the change is made under a quiet mark.
  const bool notices = object->type == WC_EDIT || object->type == WC_LISTEDIT;
  const QuietMark quiet(notices ? nullptr : object);
  WinFocusChange(HWND_DESKTOP, hwnd, 0);
}

ZEM_API BOOLEAN zemk_vobj_set_visible(WINDOW object, BOOLEAN visible) {
  if (!zemk_vobj_is_valid(object)) return FALSE;
  // Only the low 16 bits count: 0x10000 hides the object, although it is not zero.
  const BOOL shown = WinShowWindow(pm_window(object), static_cast<BOOL>(visible & 0xFFFF));
  if (!shown) pm_error_hook();
  return shown ? TRUE : FALSE;
}

ZEM_API void zemk_vobj_set_enabled(WINDOW object, BOOLEAN enabled) {
  if (!zemk_vobj_is_valid(object)) return;
  if (!enabled) pm_focus_forget_doc(object);
  const HWND hwnd = pm_window(object);
  // Asked before the window is disabled, since disabling may itself move the focus and hide the
  // fact that it was inside.
  const bool focus_inside = pm_hwnd_is_ancestor(hwnd, WinQueryFocus(HWND_DESKTOP));
  if (object->kind == WK_DIALOG && object->type == WD_MODELESS) pm_win_set_focus_block(object, enabled);
  WinEnableWindow(hwnd, enabled ? TRUE : FALSE);
  if (enabled || !focus_inside) return;
  // The focus must not remain in a disabled window, so it goes to the nearest enabled window
  // above. If that has a record, the library's own call moves it, with its checks and quiet mark;
  // otherwise PM is asked directly.
  const HWND target = pm_enabled_ancestor(hwnd);
  if (!target) return;
  if (WINDOW record = pm_obj_from_hwnd(target)) {
    zemk_scr_set_focus_vobj(record);
  } else {
    WinFocusChange(HWND_DESKTOP, target, 0);
  }
}

ZEM_API BOOLEAN zemk_vobj_move(WINDOW object, const ZEM_RECT* rect) {
  if (!zemk_vobj_is_valid(object)) return FALSE;
  // The same height serves for the target and for the flip below; both must use one value or the
  // window lands at the wrong y.
  const int32_t height = parent_height(object);
  ZEM_RECT target{};
  if (!move_target(object, rect, height, &target)) return FALSE;
  const HWND hwnd = pm_window(object);
  const bool control = object->kind == WK_CONTROL;  // E_SIZE may reach a handler that destroys it
  // PM wants the lower left corner and a size: with height 400, top 50, left 10, bottom 150, right
  // 210 become x 10, y 250, 200 wide, 100 high. The window behind is ignored without SWP_ZORDER.
  const BOOL moved = WinSetWindowPos(hwnd, 0, target.left, height - target.bottom, target.right - target.left,
                                     target.bottom - target.top, SWP_MOVE | SWP_SIZE);
  // For a control the answer comes from the request to repaint it with its children, not from the
  // move.
  if (!control) return moved ? TRUE : FALSE;
  return WinInvalidateRect(hwnd, nullptr, TRUE) ? TRUE : FALSE;
}

ZEM_API ZEM_RECT* zemk_vobj_get_client_rect(WINDOW object, ZEM_RECT* rect) {
  *rect = ZEM_RECT{};
  // An invalid object yields an empty rectangle. Apart from a print window, which gives its stored
  // page, top and left stay 0, so right and bottom are the width and height.
  if (!zemk_vobj_is_valid(object)) return rect;
  switch (object->kind) {
    case WK_PRINT:
      *rect = static_cast<PrintWindowRecord*>(object)->page;
      break;
    case WK_DIALOG:
      dialog_client_size(object, rect);
      break;
    case WK_SCREEN:
    case WK_NOTASK:
      rect->right = static_cast<int16_t>(zemk_vobj_get_attr(nullptr, ATTR_SCREEN_WIDTH));
      rect->bottom = static_cast<int16_t>(zemk_vobj_get_attr(nullptr, ATTR_SCREEN_HEIGHT));
      break;
    case WK_PIXMAP:
      bitmap_size(object, rect);
      break;
    default: {
      RECTL pm{};
      // A library-made combo is measured by its inner combo box, because its own client window is
      // only the wrapper.
      if (WinQueryWindowRect(is_library_combo(object) ? measured_hwnd(object) : object->client, &pm)) {
        rect->right = static_cast<int16_t>(pm.xRight - pm.xLeft);
        rect->bottom = static_cast<int16_t>(pm.yTop - pm.yBottom);
      }
      break;
    }
  }
  return rect;
}

ZEM_API ZEM_RECT* zemk_vobj_get_outer_rect(WINDOW object, ZEM_RECT* rect) {
  if (!pm_obj_has_kind(object, kMaskSetTitle)) return zemk_vobj_get_client_rect(object, rect);
  const HWND hwnd = measured_hwnd(object);
  RECTL pm{};
  WinQueryWindowRect(hwnd, &pm);
  // The position is taken relative to the parent of the object's PM window, so for a combo box
  // inside its wrapper the offset within the wrapper is included.
  POINTL shift = origin_in(hwnd, WinQueryWindow(pm_window(object), QW_PARENT));
  // Takes out the dialog border that zemk_vobj_move adds, so a control's position reads back in
  // the same coordinates.
  if (object->parent && pm_obj_has_kind(object->parent, WK_DIALOG)) {
    int32_t width = 0;
    int32_t height = 0;
    pm_dlg_border_size(object->parent, &width, &height);
    shift.x -= width;
    shift.y -= height;
  }
  const int32_t h = parent_height(object);
  // Top is flipped with the parent's height, and bottom follows from the window's height. A window
  // 100 wide and 40 high at x 20, y 60 in a parent 300 high gives top 200, left 20, bottom 240,
  // right 120.
  rect->top = static_cast<int16_t>(h - (pm.yTop + shift.y));
  rect->left = static_cast<int16_t>(pm.xLeft + shift.x);
  rect->bottom = static_cast<int16_t>(rect->top + (pm.yTop - pm.yBottom));
  rect->right = static_cast<int16_t>(rect->left + (pm.xRight - pm.xLeft));
  return rect;
}

ZEM_API void zemk_vobj_translate_points(WINDOW from, WINDOW to, ZEM_POINT* points, int32_t count) {
  if (!pm_obj_has_kind(from, kMaskTranslate) || !pm_obj_has_kind(to, kMaskTranslate)) {
    // When both objects are wrong, the report names from.
    zem::report(kTranslateWrongObject, pm_obj_has_kind(from, kMaskTranslate) ? to : from);
    return;
  }
  // Points are in client coordinates, so they are measured from the client windows, not the frames.
  auto window_of = [](WINDOW object) {
    // Screen objects are measured from the desktop window instead of a client window of their own.
    if (object->kind & (WK_SCREEN | WK_NOTASK)) return WinQueryDesktopWindow(0, 0);
    return is_library_combo(object) ? measured_hwnd(object) : object->client;
  };
  POINTL d = origin_in(window_of(from), window_of(to));
  int32_t width = 0;
  int32_t height = 0;
  // A dialog's client area starts inside its border, so the border of from is added to the offset
  // and that of to is taken away.
  pm_dlg_border_size(from, &width, &height);
  d.x += width;
  d.y += height;
  pm_dlg_border_size(to, &width, &height);
  d.x -= width;
  d.y -= height;
  // A point v lies at height(from) - v in PM's direction; adding d.y and flipping with height(to)
  // gives v + dv. With heights 100 and 400 and d.y 250, dv is 50, and v 10 becomes 60.
  const int32_t dv = client_height(to) - client_height(from) - d.y;
  for (int32_t i = 0; i < count; ++i) {
    points[i].h = static_cast<int16_t>(points[i].h + d.x);
    points[i].v = static_cast<int16_t>(points[i].v + dv);
  }
}

ZEM_API WINDOW zemk_win_get_ctl(WINDOW window, int32_t id) {
  if (!zemk_vobj_is_valid(window) || !window->client) return nullptr;
  // Searches the direct children of the client window by id; the answer is NULL when no child has
  // the id.
  const HWND child = WinWindowFromID(window->client, static_cast<ULONG>(id));
  return child ? pm_obj_from_hwnd(child) : nullptr;
}

}  // extern "C"
