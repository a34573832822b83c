// What the tests of the view share: a window that must equal a full repaint of its edit after every
// operation, and the window's own drawing state, which every call must give back.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "edit_fixture.h"

namespace zem::test {

// The drawing state that the application set on a window.
struct WindowTools {
  DRAW_CTOOLS tools;
  ZEM_RECT clip;
  std::string family;
  int32_t size;

  static WindowTools of(WINDOW w) {
    WindowTools t{};
    zemk_dwin_get_draw_ctools(w, &t.tools);
    zemk_dwin_get_clip(w, &t.clip);
    const char* family = zemv_dwin_get_font_family(w);
    t.family = family ? family : "";
    t.size = zemv_dwin_get_font_size(w);
    return t;
  }
  bool operator==(const WindowTools& o) const {
    const DRAW_CTOOLS& a = tools;
    const DRAW_CTOOLS& b = o.tools;
    return a.pen.width == b.pen.width && a.pen.pattern == b.pen.pattern && a.pen.color == b.pen.color &&
           a.brush.pattern == b.brush.pattern && a.brush.color == b.brush.color && a.mode == b.mode &&
           a.fore_color == b.fore_color && a.back_color == b.back_color && a.opaque_text == b.opaque_text &&
           clip.top == o.clip.top && clip.left == o.clip.left && clip.bottom == o.clip.bottom &&
           clip.right == o.clip.right && family == o.family && size == o.size;
  }
};

// Hides the PM text cursor of a window for the life of the guard.
class CursorHidden {
 public:
  explicit CursorHidden(HWND hwnd) : hwnd_(hwnd) { WinShowCursor(hwnd_, FALSE); }
  ~CursorHidden() { WinShowCursor(hwnd_, TRUE); }
  CursorHidden(const CursorHidden&) = delete;
  CursorHidden& operator=(const CursorHidden&) = delete;

 private:
  HWND hwnd_;
};

class ViewTest : public EditTest {
 protected:
  // The first pixel where the window differs from a fresh full repaint of the edit, or "".
  std::string difference_from_full_repaint(TX_HANDLE h = -1, int win = 0) {
    if (h < 0) h = handle;
    TestWindow& w = test_window(win);
    w.paint_pending();
    ZEM_RECT frame{};
    zemv_tx_get_rect(h, &frame);
    // The text cursor blinks over the text: it is no part of what the edit drew.
    const CursorHidden hidden(w.w->client);
    const std::vector<uint32_t> shown = w.pixels(frame);
    {
      Locked e(h);
      txv_draw(e.e, FALSE);
    }
    const std::vector<uint32_t> full = w.pixels(frame);
    const int width = frame.right - frame.left;
    for (size_t i = 0; i < shown.size() && i < full.size(); ++i) {
      if (shown[i] == full[i]) continue;
      std::ostringstream out;
      out << "pixel (h " << frame.left + static_cast<int>(i) % width << ", v "
          << frame.top + static_cast<int>(i) / width << ") is " << std::hex << shown[i]
          << " but a full repaint gives " << full[i];
      return out.str();
    }
    return "";
  }

  // The width of text in the edit's font, for margins of so many characters.
  uint16_t width_of(const char* text, TX_HANDLE h = -1) {
    Locked e(h < 0 ? handle : h);
    return txm_text_width(e.e, text, -1, 0);
  }

  // A wrapping edit whose lines hold four of 'a' (or as many of the other letters as fit the same width).
  TX_HANDLE four_a_edit(uint16_t attrib = 0, int win = 0) {
    const TX_HANDLE h = make_edit(static_cast<uint16_t>(TX_ATTR_WORD_WRAP | attrib), 0, win);
    zemv_tx_set_margin(h, width_of("aaaa", h));
    return h;
  }
};

}  // namespace zem::test
