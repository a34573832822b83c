// How the buttons, statics, entry fields and scroll bars look: each painter takes a rectangle and a
// state and draws in the theme. They allocate nothing, so a window of many controls paints in time
// that grows only with what is shown.
#pragma once

#include <string_view>

#include "pm/gpi.h"
#include "pm/win.h"

namespace pm::controls {

// One paint of a control, from WinBeginPaint to WinEndPaint, with the window's rectangle and text.
class ControlPaint {
 public:
  explicit ControlPaint(HWND hwnd);
  ~ControlPaint();
  ControlPaint(const ControlPaint&) = delete;
  ControlPaint& operator=(const ControlPaint&) = delete;
  explicit operator bool() const { return hps_ != 0; }
  HPS hps() const { return hps_; }
  const RECTL& rect() const { return rect_; }
  std::string_view text() const { return {text_, length_}; }

 private:
  HPS hps_;
  RECTL rect_ = {};
  char text_[1024];
  size_t length_ = 0;
};

// The colour behind a control: PP_BACKGROUNDCOLOR of it or a parent; else the face inside a frame
// (a dialog) and SYSCLR_WINDOW elsewhere.
LONG background_of(HWND control);
// The colour of a control's text: PP_FOREGROUNDCOLOR of it or a parent, else the theme's text.
LONG foreground_of(HWND control);

struct ButtonLook {
  RECTL rect = {};
  std::string_view text;  // with its "~" mnemonic
  LONG background = 0;
  bool pressed = false;
  bool checked = false;
  bool focused = false;
  bool disabled = false;
  bool is_default = false;  // push buttons: the one Enter presses
  bool border = true;       // push buttons: BS_NOBORDER clears it
};
void paint_push_button(HPS hps, const ButtonLook& look);
// A check box or, with round, a radio button: the box at the left, the text beside it.
void paint_check_button(HPS hps, const ButtonLook& look, bool round);

// The parts of a scroll bar, from its low end (left, or top) to its high end.
enum class ScrollPart { kNone, kLessArrow, kLessPage, kThumb, kMorePage, kMoreArrow };
struct ScrollLook {
  RECTL rect = {};
  bool vertical = false;
  RECTL less_arrow = {}, more_arrow = {}, thumb = {};  // thumb empty: none shown
  ScrollPart pressed = ScrollPart::kNone;
  bool focused = false;
  bool disabled = false;
};
void paint_scroll_bar(HPS hps, const ScrollLook& look);

struct TextLook {
  RECTL rect = {};
  std::string_view text;
  ULONG flags = 0;  // DT_ alignment, DT_WORDBREAK, DT_MNEMONIC, DT_HALFTONE
  LONG foreground = 0, background = 0;
  bool disabled = false;
};
void paint_static_text(HPS hps, const TextLook& look);
void paint_group_box(HPS hps, const TextLook& look);

struct FieldLook {
  RECTL rect = {};
  std::string_view text;  // as shown: already masked for ES_UNREADABLE
  int first = 0;          // the first character shown
  int selection_from = 0, selection_to = 0;
  LONG text_x = 0;  // where the first character shown starts
  bool margin = false;
  bool focused = false;
  bool disabled = false;
  bool read_only = false;
};
// The width of a field's text as drawn, "~" and all.
LONG field_text_width(HPS hps, std::string_view text);
// The text's room inside a field's border.
RECTL field_text_area(const RECTL& rect, bool margin);
void paint_entry_field(HPS hps, const FieldLook& look);

}  // namespace pm::controls
