// The message box: a dialog that fits its text (wrapped to a readable width), shows the icon of its
// style and the buttons of its style, and gives the id of the button chosen. On the memory display
// with nobody to answer it, it writes its text to stderr and gives way at once.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/controls/drawing.h"
#include "platform/controls/theme.h"
#include "platform/dialogs/dialogs.h"
#include "platform/display/memory/memory_display.h"

namespace pm::dialogs {
namespace {

namespace theme = controls::theme;

constexpr const char* kBodyClass = "PM message box text";
// Names the text child of the box; the buttons carry their MBID_ value as window id instead.
constexpr USHORT kBodyId = 0x7FF0;
// Byte offset in the window words of the body where its Body pointer lies. register_body()
// reserves eight more bytes from here, room for one 64-bit pointer.
constexpr LONG kBodyStateWord = 8;

struct Button {
  USHORT id;
  // A tilde stands before the letter that serves as the button's mnemonic.
  const char* text;
};

// The buttons of each style in the low four bits, left to right.
struct ButtonRow {
  ULONG style;
  std::vector<Button> buttons;
};
// buttons_of() searches this table by value, so the order of the rows is free except for the
// first: it is the fallback for a style that matches no row.
const ButtonRow kButtonRows[] = {
    {MB_OK, {{MBID_OK, "OK"}}},
    {MB_OKCANCEL, {{MBID_OK, "OK"}, {MBID_CANCEL, "Cancel"}}},
    {MB_RETRYCANCEL, {{MBID_RETRY, "~Retry"}, {MBID_CANCEL, "Cancel"}}},
    {MB_ABORTRETRYIGNORE, {{MBID_ABORT, "~Abort"}, {MBID_RETRY, "~Retry"}, {MBID_IGNORE, "~Ignore"}}},
    {MB_YESNO, {{MBID_YES, "~Yes"}, {MBID_NO, "~No"}}},
    {MB_YESNOCANCEL, {{MBID_YES, "~Yes"}, {MBID_NO, "~No"}, {MBID_CANCEL, "Cancel"}}},
    {MB_CANCEL, {{MBID_CANCEL, "Cancel"}}},
};

enum class Icon { kNone, kQuestion, kExclamation, kAsterisk, kHand };

// What the body window paints. It holds a pointer to this object and no copy, so the object must
// stay in place until the box is destroyed.
struct Body {
  std::string text;
  Icon icon = Icon::kNone;
  // In pixels. lay_out() and body_proc() both wrap with this value, so the lines painted are the
  // lines measured.
  LONG wrap_width = 0;
};

// The result holds at least one button, since an unknown style falls back to the first row. The
// callers rely on this when they compute buttons.size() - 1.
std::vector<Button> buttons_of(ULONG style) {
  std::vector<Button> buttons = kButtonRows[0].buttons;
  for (const ButtonRow& row : kButtonRows) {
    if (row.style == (style & 0xF)) buttons = row.buttons;
  }
  // Help goes behind the buttons of the row, so it stands rightmost and counts as the last index
  // when the default button is picked.
  if (style & MB_HELP) buttons.push_back({MBID_HELP, "~Help"});
  return buttons;
}

// Looks at bits 4 to 7 alone. A value outside the four cases gives no icon, and the text then
// starts at the left edge of the body.
Icon icon_of(ULONG style) {
  switch (style & 0xF0) {
    case MB_ICONQUESTION:
      return Icon::kQuestion;
    case MB_ICONEXCLAMATION:
      return Icon::kExclamation;
    case MB_ICONASTERISK:
      return Icon::kAsterisk;
    case MB_ICONHAND:
      return Icon::kHand;
    default:
      return Icon::kNone;
  }
}

// ---- The icon and the text ---------------------------------------------------------------------------

void paint_icon(HPS hps, const RECTL& box, Icon icon) {
  struct Look {
    Icon icon;
    LONG colour;
    char mark;
  };
  constexpr Look kLooks[] = {{Icon::kQuestion, 0x2F5D9B, '?'},
                             {Icon::kExclamation, 0xD89B00, '!'},
                             {Icon::kAsterisk, 0x2F5D9B, 'i'},
                             {Icon::kHand, 0xC62828, 'X'}};
  const Look* look = nullptr;
  for (const Look& each : kLooks) {
    if (each.icon == icon) look = &each;
  }
  // Icon::kNone has no entry in the table and paints nothing.
  if (!look) return;
  // The box is taken to be square: its width serves as the height too.
  const LONG size = box.xRight - box.xLeft;
  const LONG cx = box.xLeft + size / 2, cy = box.yBottom + size / 2, r = size / 2;
  // A disc, or for a warning a triangle, drawn row by row.
  for (LONG y = 0; y < size; ++y) {
    LONG half;
    if (icon == Icon::kExclamation) {
      // Rows count from the bottom, as PM's y axis points up, so the triangle is widest at its
      // base. With size 32, half is 16 in row 0 and 0 in row 31, which leaves a tip of one pixel.
      half = (size - y) / 2;
    } else {
      // Twice the distance from the middle of the row to the centre, so that half pixels stay
      // whole numbers. With size 32, row 0 gives -31; the loop below then stops at half = 3,
      // because 8 * 8 + 961 exceeds 4 * 16 * 16 = 1024.
      const LONG dy = 2 * y + 1 - size;
      half = 0;
      while ((2 * half + 2) * (2 * half + 2) + dy * dy <= 4 * r * r) ++half;
    }
    controls::fill(hps, {cx - half, box.yBottom + y, cx + half + 1, box.yBottom + y + 1}, look->colour);
  }
  // Two thirds of the icon as a 16.16 fixed-point number: size 32 gives 21, shifted into the upper
  // half.
  const FIXED em = (size * 2 / 3) << 16;
  const SIZEF cell = {em, em};
  GpiSetCharBox(hps, &cell);
  const char mark[2] = {look->mark, 0};
  const LONG width = controls::text_width(hps, mark);
  const controls::TextMetrics metrics = controls::text_metrics(hps);
  // On the disc the mark is centred by its ascender and descender, one pixel up. On the triangle
  // it sits near the base, where the shape is wide enough to hold it.
  const LONG baseline = icon == Icon::kExclamation ? box.yBottom + size / 8 + metrics.descender / 2
                                                   : cy - (metrics.ascender - metrics.descender) / 2 + 1;
  controls::draw_text(hps, cx - width / 2, baseline, mark, 0xFFFFFF);
  // body_proc() goes on to measure and draw the message in the same presentation space, so the
  // large character box must not stay in force.
  controls::use_theme_font(hps);
}

LONG icon_size() { return theme::sys(SV_CXICON); }
// The unit of spacing in the box: between icon and text, between buttons, and doubled as the
// margin. A menu row of 20 gives 12.
LONG gap() { return theme::menu_row() / 2 + 2; }

// Handles painting alone. The pointer to the Body is set after the window is created, so a paint
// without it fills the background and stops.
MRESULT body_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  const Body* body = static_cast<const Body*>(WinQueryWindowPtr(hwnd, kBodyStateWord));
  RECTL rect;
  const HPS hps = WinBeginPaint(hwnd, 0, &rect);
  if (!hps) return nullptr;
  controls::use_theme_font(hps);
  // Replaces the update rectangle from WinBeginPaint with the whole window, because the icon and
  // the text are placed from its edges.
  WinQueryWindowRect(hwnd, &rect);
  controls::fill(hps, rect, theme::kFace);
  if (body) {
    LONG left = rect.xLeft;
    if (body->icon != Icon::kNone) {
      paint_icon(hps, {left, rect.yTop - icon_size(), left + icon_size(), rect.yTop}, body->icon);
      left += icon_size() + gap();
    }
    const controls::TextMetrics metrics = controls::text_metrics(hps);
    const LONG line = metrics.ascender + metrics.descender;
    const std::vector<std::string_view> lines = controls::wrap_text(hps, body->text, body->wrap_width);
    // A short text stands level with the middle of the icon.
    const LONG height = static_cast<LONG>(lines.size()) * line;
    LONG top = rect.yTop;
    // Moves the text down by half of what is left over: an icon of 32 beside one line of 16 lowers
    // it by 8. Taller text starts at the top edge.
    if (body->icon != Icon::kNone && height < icon_size()) top -= (icon_size() - height) / 2;
    GpiSetColor(hps, theme::kFaceText);
    GpiSetBackMix(hps, BM_LEAVEALONE);
    LONG baseline = top - metrics.ascender;
    for (std::string_view text : lines) {
      const POINTL at = {left, baseline};
      // An empty line draws nothing but still takes its height, so blank lines in the message are
      // kept.
      if (!text.empty()) GpiCharStringAt(hps, &at, static_cast<LONG>(text.size()), text.data());
      baseline -= line;
    }
  }
  WinEndPaint(hps);
  return nullptr;
}

// ---- The box -----------------------------------------------------------------------------------------

struct Layout {
  SIZEL body = {};
  LONG button_width = 0, button_height = 0;
  SIZEL client = {};
};

// Measures with the theme font that body_proc() paints with. If no screen presentation space can
// be had, the text counts as one line of no width, and the buttons still get their room.
Layout lay_out(const Body& body, const std::vector<Button>& buttons) {
  Layout layout;
  const controls::TextMetrics metrics = controls::measure_metrics();
  const LONG line = metrics.ascender + metrics.descender;
  const HPS hps = WinGetScreenPS(HWND_DESKTOP);
  LONG text_width = 0, lines = 1;
  if (hps) {
    controls::use_theme_font(hps);
    const std::vector<std::string_view> wrapped = controls::wrap_text(hps, body.text, body.wrap_width);
    for (std::string_view each : wrapped) text_width = std::max(text_width, controls::text_width(hps, each));
    lines = static_cast<LONG>(wrapped.size());
    WinReleasePS(hps);
  }
  const bool icon = body.icon != Icon::kNone;
  layout.body.cx = text_width + (icon ? icon_size() + gap() : 0);
  layout.body.cy = std::max(lines * line, icon ? icon_size() : 0);
  for (const Button& button : buttons) {
    layout.button_width = std::max(layout.button_width, controls::measure_text(button.text));
  }
  // One width for the whole row: the widest label plus a menu row on either side, but at least
  // four menu rows. With a menu row of 20, a label of 30 gives 80 and one of 50 gives 90.
  layout.button_width = std::max<LONG>(layout.button_width + 2 * theme::menu_row(), theme::menu_row() * 4);
  layout.button_height = line + 2 * theme::popup_padding() + 6;
  // The last button has no gap behind it: two buttons of 80 with a gap of 12 make 2 * 92 - 12 =
  // 172. make_box() repeats this sum to centre the row.
  const LONG row = static_cast<LONG>(buttons.size()) * (layout.button_width + gap()) - gap();
  const LONG margin = 2 * gap();
  layout.client.cx = std::max(layout.body.cx, row) + 2 * margin;
  // From the top: margin, body, margin, buttons, gap. make_box() places the windows by the same
  // order, so the two must change together.
  layout.client.cy = margin + layout.body.cy + margin + layout.button_height + gap();
  return layout;
}

// Lives on the stack of WinMessageBox() while the dialog runs; box_proc() reaches it through
// QWL_USER.
struct BoxData {
  const std::vector<Button>* buttons;
  bool has_cancel;
  ULONG help_id;  // what WM_HELP carries when the Help button is pressed
};

// Esc and the close button choose Cancel; with one button they choose it; otherwise they do nothing.
MRESULT box_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    // mp2 is the BoxData that WinMessageBox() gave to start_dialog().
    WinSetWindowPtr(hwnd, QWL_USER, mp2);
    return nullptr;
  }
  if (msg == WM_COMMAND) {
    const auto* data = static_cast<const BoxData*>(WinQueryWindowPtr(hwnd, QWL_USER));
    USHORT id = USHORT1FROMMP(mp1);
    // A cancel that came from no push button, in a box without Cancel. In a lone OK box it becomes
    // OK; in a Yes and No box it is swallowed. A Help button counts as well, so OK with Help
    // ignores Esc.
    if (data && SHORT1FROMMP(mp2) != CMDSRC_PUSHBUTTON && id == DID_CANCEL && !data->has_cancel) {
      if (data->buttons->size() != 1) return nullptr;
      id = data->buttons->front().id;
    }
    // Help asks for help and leaves the box up.
    if (data && id == MBID_HELP) {
      WinSendMsg(hwnd, WM_HELP, MPFROMSHORT(data->help_id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
      return nullptr;
    }
    // Ends WinProcessDlg() in WinMessageBox(), which returns this id.
    WinDismissDlg(hwnd, id);
    return nullptr;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

bool register_body() {
  // The static makes the registration happen once, on the first call; later calls get that first
  // result, a failure included.
  static const bool registered = WinRegisterClass(0, kBodyClass, body_proc, 0, kBodyStateWord + 8);
  return registered;
}

// Builds the frame, the row of buttons and the body from lay_out()'s sizes. Gives 0 on failure,
// after destroying the frame and with it the children made so far. The address of body is stored
// in the window, so the caller must keep it alive.
HWND make_box(HWND owner, const char* caption, Body& body, const std::vector<Button>& buttons, ULONG style) {
  const Layout layout = lay_out(body, buttons);
  const HWND frame = controls::create_std_window(
      HWND_DESKTOP, owner, 0, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, nullptr, caption, 0, 0, 0, nullptr);
  if (!frame) return 0;
  RECTL rect = {0, 0, layout.client.cx, layout.client.cy};
  // Grows the client rectangle to that of the frame. Left and bottom become negative by the width
  // of the border, and negated they are the client's origin inside the frame: -4 gives 4.
  pm_frame_rect_for_client(frame, &rect);
  const LONG cx = rect.xRight - rect.xLeft, cy = rect.yTop - rect.yBottom;
  const LONG sx = theme::sys(SV_CXSCREEN), sy = theme::sys(SV_CYSCREEN);
  // Centred across; of the free height three fifths go below, as y counts from the bottom. A box
  // 168 high on a screen of 768 has 360 below it and 240 above.
  WinSetWindowPos(frame, HWND_TOP, (sx - cx) / 2, (sy - cy) * 3 / 5, cx, cy,
                  SWP_MOVE | SWP_SIZE | SWP_ZORDER);
  // Client coordinates inside the frame.
  const LONG x0 = -rect.xLeft, y0 = -rect.yBottom;
  const LONG margin = 2 * gap();
  // Bits 8 to 11 hold the index of the default button, from 0, held to the last one: index 2 in a
  // box of two buttons picks the second. WinMessageBox() repeats this for the focus, and the two
  // must agree.
  const size_t chosen = std::min<size_t>((style >> 8) & 0xF, buttons.size() - 1);
  const LONG row = static_cast<LONG>(buttons.size()) * (layout.button_width + gap()) - gap();
  LONG x = x0 + (layout.client.cx - row) / 2;
  for (size_t i = 0; i < buttons.size(); ++i) {
    // WS_GROUP on the first button alone makes the row one group for the arrow keys.
    const ULONG button_style =
        WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | (i == 0 ? WS_GROUP : 0) | (i == chosen ? BS_DEFAULT : 0);
    // HWND_BOTTOM puts a new button behind its siblings, so the tab order runs from left to right.
    if (!WinCreateWindow(frame, WC_BUTTON, buttons[i].text, button_style, x, y0 + gap(), layout.button_width,
                         layout.button_height, frame, HWND_BOTTOM, buttons[i].id, nullptr, nullptr)) {
      WinDestroyWindow(frame);
      return 0;
    }
    x += layout.button_width + gap();
  }
  // The body's window text is the message, for those who read a box rather than look at it.
  const HWND text = WinCreateWindow(frame, kBodyClass, body.text.c_str(), WS_VISIBLE, x0 + margin,
                                    y0 + layout.client.cy - margin - layout.body.cy, layout.body.cx,
                                    layout.body.cy, frame, HWND_BOTTOM, kBodyId, nullptr, nullptr);
  if (!text) {
    WinDestroyWindow(frame);
    return 0;
  }
  WinSetWindowPtr(text, kBodyStateWord, &body);
  return frame;
}

void write_unanswered(const char* caption, const char* text) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  std::fflush(stderr);
}

}  // namespace
}  // namespace pm::dialogs

using namespace pm;
using namespace pm::dialogs;
namespace theme = pm::controls::theme;

extern "C" {

// The first parameter, the parent, is not used. Gives the id of the chosen button, or MBID_ERROR
// after writing the text to stderr when the box cannot be shown.
PM_API ULONG WinMessageBox(HWND, HWND owner, PCSZ text, PCSZ caption, ULONG id, ULONG style) {
  if (!text) text = "";
  if (!caption) caption = "Error";
  const std::vector<Button> buttons = buttons_of(style);
  bool has_cancel = false, has_ok = false;
  for (const Button& button : buttons) {
    has_cancel |= button.id == MBID_CANCEL;
    has_ok |= button.id == MBID_OK;
  }
  // An unscripted memory display has nobody to press a button. The answer is OK if the box has
  // that button and otherwise Cancel, even for a Yes and No box.
  if (MemoryDisplay* memory = memory_display(); memory && !memory->scripted()) {
    write_unanswered(caption, text);
    return has_ok ? MBID_OK : MBID_CANCEL;
  }
  // A box that cannot be shown (no display, a thread without a queue) leaves its text on stderr, so
  // that the message is not lost.
  const auto cannot_show = [&] {
    write_unanswered(caption, text);
    return MBID_ERROR;
  };
  if (!register_body()) return cannot_show();
  // An owner that is no longer a window counts as none, so the message still appears.
  if (owner && !WinIsWindow(0, owner)) owner = 0;
  // The smaller of a third of the screen and 18 menu rows: a screen of 1024 and a row of 20 give
  // min(341, 360) = 341.
  Body body{text, icon_of(style), std::min<LONG>(theme::sys(SV_CXSCREEN) / 3, theme::menu_row() * 18)};
  // Line ends after the last line would only leave an empty band under the text.
  while (!body.text.empty() && (body.text.back() == '\n' || body.text.back() == '\r')) body.text.pop_back();
  const HWND box = make_box(owner == HWND_DESKTOP ? 0 : owner, caption, body, buttons, style);
  if (!box) return cannot_show();
  BoxData data{&buttons, has_cancel, id};
  const size_t chosen = std::min<size_t>((style >> 8) & 0xF, buttons.size() - 1);
  if (!start_dialog(box, box_proc, &data, WinWindowFromID(box, buttons[chosen].id), true))
    return cannot_show();
  // Runs until box_proc() dismisses the box. buttons, body and data are locals that the windows
  // point to, so the box has to be destroyed before this function returns.
  const ULONG result = WinProcessDlg(box);
  WinDestroyWindow(box);
  return result == DID_ERROR ? MBID_ERROR : result;
}

}  // extern "C"
