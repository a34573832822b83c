// Input, focus, accelerators, painting and the clipboard of the window system on the memory display.
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <xkbcommon/xkbcommon-keysyms.h>
#include <algorithm>
#include <cstdlib>

#include <cstring>
#include <string>

#include "platform/display/memory/memory_display.h"
#include "platform/windows_support.h"
#include "pm/clipboard.h"
#include "pm/controls.h"
#include "pm/frame.h"
#include "pm/gpi.h"
#include "pm/resources.h"
#include "pm/shell.h"
#include "pm/shmem.h"
#include "pm/testing.h"
#include "support/pointer_resource.h"

namespace zem_test {
namespace {

using Input = WindowTest;
using Painting = WindowTest;

// Drives the window system on the memory display: the tests make windows through the WindowTest
// fixture, feed in pointer, key, clipboard and signal input, and check messages, pixels and
// surface state. Posted input and paints take effect when pump() empties the queue, while sent
// messages arrive within the call that causes them. The fixture records messages in seen, and a
// test can set custom to act on a message or, by returning true, to answer it itself. Window
// coordinates start at the bottom left, but the display's pointer calls and PNG rows count from
// the top. Colours are 0xRRGGBB.
constexpr LONG kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

// A failed read is reported but does not stop the test.
ULONG pixel(HWND hwnd, LONG x, LONG y) {
  ULONG rgb = 0;
  EXPECT_TRUE(pm_test_read_pixel(hwnd, x, y, &rgb));
  return rgb;
}

// Stores the colour itself in the window's pointer slot, not the address of one. It invalidates
// nothing, so a window already painted shows the new colour only after a later paint.
void paint_in(HWND hwnd, LONG colour) { WinSetWindowPtr(hwnd, QWP_USER, reinterpret_cast<PVOID>(colour)); }

TEST_F(Painting, WindowsFilledWithFillRectShowOnceTheQueueIsEmpty) {
  const HWND top = make(HWND_DESKTOP, 100, 100, 200, 150);
  paint_in(top, kRed);
  const HWND child = make(top, 20, 30, 50, 40);
  paint_in(child, kBlue);
  const HWND above = make(top, 60, 50, 50, 40);  // overlaps child
  paint_in(above, kGreen);
  EXPECT_NE(pixel(top, 5, 5), static_cast<ULONG>(kRed)) << "nothing is painted before the queue runs";
  pump();
  EXPECT_EQ(pixel(top, 5, 5), static_cast<ULONG>(kRed));
  EXPECT_EQ(pixel(top, 25, 35), static_cast<ULONG>(kBlue));
  // The point lies in both children: child covers x 20 to 69 and y 30 to 69, above covers x 60 to
  // 109 and y 50 to 89. The one made later is on top.
  EXPECT_EQ(pixel(top, 65, 55), static_cast<ULONG>(kGreen));

  // Repainting the lower child leaves the sibling above it alone.
  WinInvalidateRect(child, nullptr, FALSE);
  paint_in(child, 0x00FFFF);
  pump();
  EXPECT_EQ(pixel(top, 65, 55), static_cast<ULONG>(kGreen));
  EXPECT_EQ(pixel(top, 25, 35), 0x00FFFFu);

  // Exclusive right and top edges.
  HPS hps = WinGetPS(top);
  RECTL rect = {0, 0, 10, 10};
  EXPECT_TRUE(WinFillRect(hps, &rect, kBlue));
  // Blue 0x0000FF inverts to 0xFFFF00. The rectangle covers 0 to 9 both ways, so pixel 9 changes
  // and pixel 10 stays red.
  EXPECT_TRUE(WinInvertRect(hps, &rect));
  EXPECT_TRUE(WinReleasePS(hps));
  // The first release ended the handle, so a second one must fail.
  EXPECT_FALSE(WinReleasePS(hps));
  EXPECT_EQ(pixel(top, 9, 9), static_cast<ULONG>(kRed)) << "drawn, but presented only when the queue empties";
  pump();
  EXPECT_EQ(pixel(top, 9, 9), 0xFFFF00u);
  EXPECT_EQ(pixel(top, 10, 10), static_cast<ULONG>(kRed));
  EXPECT_EQ(pixel(top, 0, 0), 0xFFFF00u);
  EXPECT_TRUE(pm_test_save_png(HWND_DESKTOP, (testing::TempDir() + "windows_memory.png").c_str()));
}

// The pixels of a PNG file, row by row, 0xRRGGBB; empty when it cannot be read.
std::vector<uint32_t> png_pixels(const std::string& path, int& width, int& height) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  std::vector<uint32_t> out;
  width = height = 0;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = 0; y < height; ++y) {
      // Rows are found by the stride, because cairo may make a row longer than width times four
      // bytes.
      const auto* row = reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(image));
      // The mask drops the top byte, which holds alpha or nothing of use, so that pixels compare
      // equal to plain colours.
      for (int x = 0; x < width; ++x) out.push_back(row[x] & 0xFFFFFF);
    }
  }
  // Needed on the failure path too: cairo returns an error surface there, not null.
  cairo_surface_destroy(image);
  return out;
}

TEST_F(Painting, AScreenshotOfAWindowIsWhatTheScreenShowsOfIt) {
  const HWND top = make(HWND_DESKTOP, 100, 100, 200, 150);
  paint_in(top, kRed);
  const HWND child = make(top, 20, 30, 50, 40);
  paint_in(child, kBlue);
  const HWND over = make(HWND_DESKTOP, 250, 200, 100, 100);  // over the top right corner of top
  paint_in(over, kGreen);
  pump();
  int width = 0, height = 0;
  const std::string path = testing::TempDir() + "window_area.png";
  ASSERT_TRUE(pm_test_save_png(top, path.c_str()));
  std::vector<uint32_t> shot = png_pixels(path, width, height);
  ASSERT_EQ(width, 200);
  ASSERT_EQ(height, 150);
  // Row 0 of the image is the top, so the window's y = 0 is row 149 of 150.
  EXPECT_EQ(shot[static_cast<size_t>(149 * width + 5)], static_cast<uint32_t>(kRed)) << "bottom left";
  // Row 5 is y = 144, so this is (295, 244) on the desktop, inside over, which starts at (250,
  // 200).
  EXPECT_EQ(shot[static_cast<size_t>(5 * width + 195)], static_cast<uint32_t>(kGreen))
      << "under the window above";
  // y = 35 in the window is row 149 - 35 = 114, and x = 25 lies within the child.
  EXPECT_EQ(shot[static_cast<size_t>((149 - 35) * width + 25)], static_cast<uint32_t>(kBlue)) << "the child";

  ASSERT_TRUE(pm_test_save_png(child, path.c_str()));
  shot = png_pixels(path, width, height);
  EXPECT_EQ(width, 50);
  EXPECT_EQ(height, 40);
  EXPECT_EQ(std::count(shot.begin(), shot.end(), static_cast<uint32_t>(kBlue)), 50 * 40);

  // SWP_MOVE alone ignores the zero size. At x = -150 a width of 200 leaves 50 columns on the
  // screen, and at y = -100 a height of 150 leaves 50 rows.
  WinSetWindowPos(top, 0, -150, -100, 0, 0, SWP_MOVE);
  pump();
  ASSERT_TRUE(pm_test_save_png(top, path.c_str()));
  png_pixels(path, width, height);
  EXPECT_EQ(width, 50) << "cut to the screen";
  EXPECT_EQ(height, 50);
}

TEST_F(Painting, ScreenSpaceDrawsOnTheDesktopUnderTheWindows) {
  const HWND top = make(HWND_DESKTOP, 100, 100, 50, 50);
  paint_in(top, kRed);
  pump();
  const HPS hps = WinGetScreenPS(HWND_DESKTOP);
  ASSERT_NE(hps, 0u);
  RECTL rect = {90, 90, 120, 120};  // part under the window
  EXPECT_TRUE(WinFillRect(hps, &rect, kGreen));
  EXPECT_TRUE(WinReleasePS(hps));
  // No pump() is needed here: drawing in the screen space can be read as soon as the space is
  // released.
  EXPECT_EQ(pixel(HWND_DESKTOP, 90, 90), static_cast<ULONG>(kGreen));
  EXPECT_EQ(pixel(HWND_DESKTOP, 119, 99), static_cast<ULONG>(kGreen));
  EXPECT_EQ(pixel(HWND_DESKTOP, 120, 99), pm::MemoryDisplay::kDesktopColour) << "exclusive edge";
  EXPECT_EQ(pixel(HWND_DESKTOP, 110, 110), static_cast<ULONG>(kRed));
  WinDestroyWindow(top);
  // The fill under the window was kept, though it could not be seen, and shows again without a
  // repaint.
  EXPECT_EQ(pixel(HWND_DESKTOP, 110, 110), static_cast<ULONG>(kGreen)) << "what the window covered";
  const HPS again = WinGetScreenPS(HWND_DESKTOP);  // the desktop as the other tests expect it
  WinFillRect(again, &rect, static_cast<LONG>(pm::MemoryDisplay::kDesktopColour));
  WinReleasePS(again);
}

TEST_F(Painting, ScrollWindowMovesPixelsAndInvalidAreasAlong) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 100, 100);
  paint_in(top, 0xFFFFFF);
  pump();
  HPS hps = WinGetPS(top);
  RECTL mark = {10, 10, 12, 12};
  WinFillRect(hps, &mark, kRed);
  WinReleasePS(hps);
  RECTL invalid = {40, 40, 50, 50};
  WinInvalidateRect(top, &invalid, FALSE);

  RECTL uncovered;
  // Moving by (5, 7) uncovers a strip 5 wide at the left and one 7 high at the bottom. Together
  // they form an L, hence RGN_COMPLEX, and their bounding rectangle is the whole window.
  EXPECT_EQ(WinScrollWindow(top, 5, 7, nullptr, nullptr, 0, &uncovered, 0), RGN_COMPLEX);
  EXPECT_EQ(uncovered.xLeft, 0);
  EXPECT_EQ(uncovered.yBottom, 0);
  EXPECT_EQ(uncovered.xRight, 100);
  EXPECT_EQ(uncovered.yTop, 100);
  HRGN region = GpiCreateRegion(0, 0, nullptr);
  // The flags were 0, so the uncovered strips are not invalidated. What remains is the one invalid
  // rectangle, moved along with the pixels.
  EXPECT_EQ(WinQueryUpdateRegion(top, region), RGN_RECT);
  GpiDestroyRegion(0, region);
  RECTL painted = {};
  // Returning true keeps the fixture from filling the window, which would wipe out the red mark.
  // The begin and end pair still validates the area, so the paint is not asked for again.
  custom = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
    if (msg != WM_PAINT) return false;
    WinEndPaint(WinBeginPaint(hwnd, 0, &painted));
    return true;
  };
  pump();
  // The invalid rectangle 40 to 50 moved by (5, 7) becomes 45 to 55 across and 47 to 57 up.
  EXPECT_EQ(painted.xLeft, 45);
  EXPECT_EQ(painted.yBottom, 47);
  EXPECT_EQ(painted.xRight, 55);
  EXPECT_EQ(painted.yTop, 57);
  // The mark moved from 10 to 12 to x 15 to 17 and y 17 to 19, so (16, 18) is inside it; its old
  // corner now shows what was at (5, 3).
  EXPECT_EQ(pixel(top, 16, 18), static_cast<ULONG>(kRed));
  EXPECT_EQ(pixel(top, 10, 10), 0xFFFFFFu);
}

TEST_F(Painting, DisabledUpdateKeepsChangesUntilEnabledAndTheCursorInverts) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 100, 100);
  paint_in(top, 0xFFFFFF);
  pump();
  WinEnableWindowUpdate(top, FALSE);
  paint_in(top, kBlue);
  // The invalid area is kept while updates are off: no WM_PAINT comes now, but enabling brings the
  // blue without another invalidation.
  WinInvalidateRect(top, nullptr, FALSE);
  seen.clear();
  pump();
  EXPECT_TRUE(seen_of(WM_PAINT).empty());
  WinEnableWindowUpdate(top, TRUE);
  pump();
  EXPECT_EQ(pixel(top, 50, 50), static_cast<ULONG>(kBlue));

  // Covers x 10 and 11 and y 10 to 21, so the pixel checked at (10, 15) is in it and blue shows as
  // 0xFFFF00.
  ASSERT_TRUE(WinCreateCursor(top, 10, 10, 2, 12, CURSOR_SOLID, nullptr));
  ASSERT_TRUE(WinShowCursor(top, TRUE));
  pump();
  EXPECT_EQ(pixel(top, 10, 15), 0xFFFF00u);
  WinInvalidateRect(top, nullptr, FALSE);
  pump();
  // Inverting is its own undoing, so after a repaint the cursor must have been inverted exactly
  // once over the new pixels.
  EXPECT_EQ(pixel(top, 10, 15), 0xFFFF00u) << "a paint under the cursor keeps it shown";
  WinShowCursor(top, FALSE);
  pump();
  EXPECT_EQ(pixel(top, 10, 15), static_cast<ULONG>(kBlue));
  EXPECT_TRUE(WinDestroyCursor(top));
  EXPECT_FALSE(WinShowCursor(top, TRUE));

  // A frame cursor inverts its outline only, and its clip cuts it.
  const RECTL clip = {0, 0, 100, 16};
  // The frame spans x 20 to 25 and y 10 to 19. (20, 17) is on its left edge, but the clip ends
  // below y = 16 and so cuts it off.
  ASSERT_TRUE(WinCreateCursor(top, 20, 10, 6, 10, CURSOR_FRAME, &clip));
  WinShowCursor(top, TRUE);
  pump();
  EXPECT_EQ(pixel(top, 20, 10), 0xFFFF00u);
  EXPECT_EQ(pixel(top, 22, 12), static_cast<ULONG>(kBlue)) << "inside the frame";
  EXPECT_EQ(pixel(top, 20, 17), static_cast<ULONG>(kBlue)) << "above the clip";
  WinDestroyCursor(top);
  pump();
  // Destroying a shown cursor must also take its inversion off the screen.
  EXPECT_EQ(pixel(top, 20, 10), static_cast<ULONG>(kBlue));
}

TEST_F(Input, ClicksBecomeButtonMessagesAndDoubleClicksWithinTheTime) {
  const HWND top = make(HWND_DESKTOP, 100, 100, 200, 200);
  const HWND child = make(top, 50, 50, 40, 40);
  pump();
  seen.clear();
  pm_test_click(top, 60, 70, 1, 2);
  pump();
  // Each click brings a move first. The second press comes as WM_BUTTON1DBLCLK in place of
  // WM_BUTTON1DOWN, not in addition to it.
  EXPECT_EQ(taken(child), (std::vector<ULONG>{WM_MOUSEMOVE, WM_BUTTON1DOWN, WM_BUTTON1UP, WM_MOUSEMOVE,
                                              WM_BUTTON1DBLCLK, WM_BUTTON1UP}));
  // Moves the test clock, not real time, past the double-click time.
  pm_test_advance_clock(600);
  pm_test_click(top, 60, 70, 1, 1);
  pump();
  std::vector<Seen> downs = seen_of(WM_BUTTON1DOWN);
  // One press is right only because taken() above has dropped the earlier records; the double
  // click began with a WM_BUTTON1DOWN too.
  ASSERT_EQ(downs.size(), 1u) << "too late for a double click";
  // The click at (60, 70) in top, less the child's origin (50, 50), is (10, 20).
  EXPECT_EQ(SHORT1FROMMP(downs[0].mp1), 10) << "in the child's coordinates";
  EXPECT_EQ(SHORT2FROMMP(downs[0].mp1), 20);

  // A disabled window hears nothing; a captured one hears everything.
  WinEnableWindow(child, FALSE);
  seen.clear();
  pm_test_click(top, 60, 70, 3, 1);
  pump();
  EXPECT_TRUE(taken(child).empty());
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, top));
  pm_test_click(top, 5, 5, 1, 1);
  pm_test_click(top, 150, 150, 1, 1);
  pump();
  EXPECT_EQ(seen_of(WM_BUTTON1DOWN).size(), 2u);
  // The capture has to go, or top would keep getting the pointer's messages in the steps below.
  WinSetCapture(HWND_DESKTOP, 0);

  // The wheel scrolls the window under the pointer.
  WinEnableWindow(child, TRUE);
  // This click puts the pointer over the child, which is what directs the wheel to it.
  pm_test_click(top, 60, 70, 1, 1);
  pump();
  seen.clear();
  pm::memory_display()->scroll(1);
  pump();
  std::vector<Seen> scrolls = seen_of(WM_VSCROLL);
  ASSERT_FALSE(scrolls.empty());
  EXPECT_EQ(scrolls[0].hwnd, child);
  EXPECT_EQ(SHORT2FROMMP(scrolls[0].mp2), SB_LINEDOWN);
}

TEST_F(Input, MovesAndReleaseQueuedBehindAPressBelongToThePressedWindow) {
  const HWND left = make(HWND_DESKTOP, 0, 500, 100, 100);
  const HWND right = make(HWND_DESKTOP, 100, 500, 100, 100);
  pump();
  // The capture is taken and given up inside the handlers, as a program would do it. Returning
  // false lets the fixture treat the messages as usual.
  custom = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
    if (hwnd == left && msg == WM_BUTTON1DOWN) WinSetCapture(HWND_DESKTOP, left);
    if (hwnd == left && msg == WM_BUTTON1UP) WinSetCapture(HWND_DESKTOP, 0);
    return false;
  };
  seen.clear();
  // All of the drag arrives before the program takes a message.
  pm::MemoryDisplay& memory = *pm::memory_display();
  // The display counts y from the top of a screen 1024 high, so the desktop's 550 is 1023 - 550 =
  // 473. The drag runs from the middle of left to the middle of right.
  memory.drag(50, 1023 - 550, 150, 1023 - 550);
  pump();
  custom = nullptr;
  EXPECT_TRUE(seen_of(WM_MOUSEMOVE).size() > 0);
  // When the moves were queued the pointer was already over right, so the target must be chosen as
  // a message is taken, after left has set its capture.
  for (const Seen& each : seen) EXPECT_NE(each.hwnd, right) << each.msg;
  const std::vector<ULONG> got = taken(left);
  EXPECT_NE(std::find(got.begin(), got.end(), WM_MOUSEMOVE), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), WM_BUTTON1UP), got.end());
  // Afterwards the pointer's window gets the moves again.
  memory.move_pointer(160, 1023 - 560);
  pump();
  EXPECT_EQ(taken(right), std::vector<ULONG>{WM_MOUSEMOVE});
}

TEST_F(Input, FocusAndActivationMoveInTheirOrder) {
  const HWND first = make(HWND_DESKTOP, 0, 0, 100, 100);
  const HWND inner = make(first, 10, 10, 20, 20);
  const HWND second = make(HWND_DESKTOP, 200, 0, 100, 100);
  pump();
  seen.clear();
  // No pump() follows: the focus messages are sent inside WinSetFocus, so seen holds them when it
  // returns.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inner));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), inner);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), first);
  std::vector<std::pair<HWND, ULONG>> order;
  for (const Seen& each : seen) {
    if (each.msg == WM_SETFOCUS || each.msg == WM_ACTIVATE || each.msg == WM_FOCUSCHANGE) {
      order.push_back({each.hwnd, each.msg});
    }
  }
  // Both windows hear of the change first; the frame is then active before the inner window learns
  // that it has the focus.
  const std::vector<std::pair<HWND, ULONG>> gained = {
      {inner, WM_FOCUSCHANGE}, {first, WM_FOCUSCHANGE}, {first, WM_ACTIVATE}, {inner, WM_SETFOCUS}};
  EXPECT_EQ(order, gained);
  seen.clear();

  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, second));
  std::vector<Seen> focus = seen_of(WM_SETFOCUS);
  // The window losing the focus hears first, with FALSE, and then the one gaining it, with TRUE.
  ASSERT_EQ(focus.size(), 2u);
  EXPECT_EQ(focus[0].hwnd, inner);
  EXPECT_EQ(SHORT1FROMMP(focus[0].mp2), FALSE);
  EXPECT_EQ(focus[1].hwnd, second);
  EXPECT_EQ(SHORT1FROMMP(focus[1].mp2), TRUE);
  std::vector<Seen> activate = seen_of(WM_ACTIVATE);
  ASSERT_EQ(activate.size(), 2u);
  EXPECT_EQ(activate[0].hwnd, first);
  EXPECT_EQ(activate[1].hwnd, second);
  // The second parameter names the other window of the change, here the one that was active
  // before.
  EXPECT_EQ(HWNDFROMMP(activate[1].mp2), first);

  // Activating a frame gives the focus back to the window inside that had it.
  ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, first));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), inner);
  WinSetFocus(HWND_DESKTOP, second);
  WinEnableWindow(first, FALSE);
  EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, inner)) << "a disabled ancestor refuses the focus";
  WinEnableWindow(first, TRUE);
  WinSetFocus(HWND_DESKTOP, inner);
  WinDestroyWindow(inner);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), first) << "the focus goes to the parent of a destroyed window";
}

TEST_F(Input, KeysTypedAheadOfAFocusChangeReachTheWindowThatGotTheFocus) {
  const HWND first = make(HWND_DESKTOP, 0, 0, 100, 100);
  const HWND second = make(HWND_DESKTOP, 200, 0, 100, 100);
  pump();
  WinSetFocus(HWND_DESKTOP, first);
  // The focus moves while the press of 'a' is handled, when 'b' is already queued. The key must
  // therefore find its window when it is taken, not when it was typed.
  custom = [second](HWND, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT*) {
    if (msg == WM_CHAR && !(SHORT1FROMMP(mp1) & KC_KEYUP) && USHORT1FROMMP(mp2) == 'a') {
      WinSetFocus(HWND_DESKTOP, second);
    }
    return false;
  };
  seen.clear();
  pm_test_type("ab");
  pump();
  custom = nullptr;
  std::vector<std::pair<HWND, USHORT>> presses;
  for (const Seen& each : seen_of(WM_CHAR)) {
    // Releases are left out, since the one of 'a' comes after the focus has moved.
    if (!(SHORT1FROMMP(each.mp1) & KC_KEYUP)) presses.push_back({each.hwnd, USHORT1FROMMP(each.mp2)});
  }
  EXPECT_EQ(presses, (std::vector<std::pair<HWND, USHORT>>{{first, 'a'}, {second, 'b'}}));
}

TEST_F(Input, KeysCarryTheirFlagsCharactersAndVirtualKeys) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 100, 100);
  pump();
  WinSetFocus(HWND_DESKTOP, top);
  pump();
  pm::MemoryDisplay& memory = *pm::memory_display();
  struct Case {
    const char* name;
    std::function<void()> press;
    ULONG flags;  // of the key's press, beyond the scan code and repeat count
    USHORT character;
    USHORT vk;
  };
  const Case cases[] = {
      {"letter", [] { pm_test_type("a"); }, KC_CHAR, 'a', 0},
      {"accent", [] { pm_test_type("\xC3\xA9"); }, KC_CHAR, 0x82, 0},
      {"outside the code page", [] { pm_test_type("\xE2\x82\xAC"); }, KC_CHAR, '?', 0},
      {"Enter", [] { pm_test_type("\n"); }, KC_CHAR | KC_VIRTUALKEY, 13, VK_NEWLINE},
      {"Tab", [] { pm_test_key(VK_TAB, 0); }, KC_CHAR | KC_VIRTUALKEY, 9, VK_TAB},
      {"Backspace", [] { pm_test_key(VK_BACKSPACE, 0); }, KC_CHAR | KC_VIRTUALKEY, 8, VK_BACKSPACE},
      {"Esc", [] { pm_test_key(VK_ESC, 0); }, KC_CHAR | KC_VIRTUALKEY, 27, VK_ESC},
      {"cursor key", [] { pm_test_key(VK_LEFT, 0); }, KC_CHAR | KC_VIRTUALKEY, 0xE0, VK_LEFT},
      {"Delete", [] { pm_test_key(VK_DELETE, 0); }, KC_CHAR | KC_VIRTUALKEY, 0xE0, VK_DELETE},
      {"function key", [] { pm_test_key(VK_F5, 0); }, KC_VIRTUALKEY, 0, VK_F5},
      {"Ctrl+letter",
       [&] {
         // Ctrl is held around the letter. The letter keeps its character 'c', but KC_CHAR is
         // missing because it types nothing.
         memory.press_key(XKB_KEY_Control_L);
         memory.key('c');
         memory.release_key(XKB_KEY_Control_L);
       },
       KC_CTRL, 'c', 0},
      {"Shift+cursor key", [] { pm_test_key(VK_RIGHT, KC_SHIFT); }, KC_CHAR | KC_VIRTUALKEY | KC_SHIFT, 0xE0,
       VK_RIGHT},
  };
  for (const Case& each : cases) {
    seen.clear();
    each.press();
    pump();
    std::vector<Seen> keys = seen_of(WM_CHAR);
    // The press of the key itself, not of a modifier pressed around it.
    const Seen* press = nullptr;
    for (const Seen& key : keys) {
      const USHORT vk = USHORT2FROMMP(key.mp2);
      // Takes the first press that is neither Shift nor Ctrl, because the cases with modifiers
      // produce WM_CHAR messages for those keys as well.
      if (!(USHORT1FROMMP(key.mp1) & KC_KEYUP) && vk != VK_SHIFT && vk != VK_CTRL && !press) press = &key;
    }
    ASSERT_NE(press, nullptr) << each.name;
    // The scan code and previous-down flags are masked out, so the table need not list them.
    EXPECT_EQ(USHORT1FROMMP(press->mp1) & ~(KC_SCANCODE | KC_PREVDOWN), each.flags) << each.name;
    EXPECT_EQ(USHORT1FROMMP(press->mp2), each.character) << each.name;
    EXPECT_EQ(USHORT2FROMMP(press->mp2), each.vk) << each.name;
    // The repeat count sits in bits 16 to 23 of the first parameter.
    EXPECT_EQ((ULONGFROMMP(press->mp1) >> 16) & 0xFF, 1u) << each.name << ": the repeat count";
    bool released = false;
    for (const Seen& key : keys) released |= (USHORT1FROMMP(key.mp1) & KC_KEYUP) != 0;
    EXPECT_TRUE(released) << each.name;
  }

  // The key state follows the messages taken; a modifier alone is a lone key when released.
  memory.press_key(XKB_KEY_Shift_L);
  pump();
  // A key that is down has the top bit of its state set, which makes the SHORT negative.
  EXPECT_LT(WinGetKeyState(HWND_DESKTOP, VK_SHIFT), 0);
  seen.clear();
  memory.release_key(XKB_KEY_Shift_L);
  pump();
  ASSERT_EQ(seen_of(WM_CHAR).size(), 1u);
  EXPECT_TRUE(USHORT1FROMMP(seen_of(WM_CHAR)[0].mp1) & KC_LONEKEY);
  EXPECT_GE(WinGetKeyState(HWND_DESKTOP, VK_SHIFT), 0);
  BYTE table[256];
  // FALSE reads the whole table and TRUE writes it back. Reading first means that the write
  // changes the Ctrl entry alone.
  ASSERT_TRUE(WinSetKeyboardStateTable(HWND_DESKTOP, table, FALSE));
  table[VK_CTRL] = 0x80;
  ASSERT_TRUE(WinSetKeyboardStateTable(HWND_DESKTOP, table, TRUE));
  EXPECT_LT(WinGetKeyState(HWND_DESKTOP, VK_CTRL), 0);
  // Ctrl is put back up so that it does not count as held afterwards.
  table[VK_CTRL] = 0;
  WinSetKeyboardStateTable(HWND_DESKTOP, table, TRUE);
}

TEST_F(Input, AcceleratorsTurnKeysIntoCommandsOfTheWindowOrTheQueue) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 100, 100);
  const HWND inner = make(top, 10, 10, 20, 20);
  pump();
  WinSetFocus(HWND_DESKTOP, inner);
  // Laid out like an ACCELTABLE with room for two entries, which is why it can be passed by a
  // cast.
  const struct {
    USHORT cAccel, codepage;
    ACCEL entries[2];
  } data = {2, 0, {{AF_CHAR | AF_CONTROL, 's', 100}, {AF_VIRTUALKEY, VK_F5, 101}}};
  const HACCEL table = WinCreateAccelTable(hab_, reinterpret_cast<const ACCELTABLE*>(&data));
  ASSERT_NE(table, 0u);
  ASSERT_TRUE(WinSetAccelTable(hab_, table, top));
  // With no buffer the call returns the number of bytes that a copy would need.
  EXPECT_EQ(WinCopyAccelTable(table, nullptr, 0), PM_ACCELTABLE_SIZE(2));
  pump();
  seen.clear();

  // Static, because the hook is a plain function pointer and its lambda cannot capture a local;
  // cleared in case the test runs more than once.
  static std::vector<SHORT> helped;
  helped.clear();
  const auto help = [](HAB, SHORT mode, SHORT, SHORT, RECTL*) -> BOOL {
    helped.push_back(mode);
    return TRUE;
  };
  // The unary plus turns the lambda into a function pointer. It yields the same pointer again for
  // WinReleaseHook, which has to name the hook it removes.
  ASSERT_TRUE(WinSetHook(hab_, HMQ_CURRENT, HK_HELP, reinterpret_cast<PFN>(+help), 0));

  pm::MemoryDisplay& memory = *pm::memory_display();
  memory.press_key(XKB_KEY_Control_L);
  // A capital S must match the entry for 's', so case does not matter here.
  memory.key('S');
  memory.release_key(XKB_KEY_Control_L);
  pm_test_key(VK_F5, 0);
  pm_test_key(VK_F4, KC_ALT);
  pm_test_key(VK_F1, 0);
  pump();
  std::vector<Seen> commands = seen_of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 2u);
  // The keys went to inner, which has the focus, but the command goes to the window that owns the
  // table.
  EXPECT_EQ(commands[0].hwnd, top);
  EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 100);
  EXPECT_EQ(SHORT1FROMMP(commands[0].mp2), CMDSRC_ACCELERATOR);
  EXPECT_EQ(SHORT1FROMMP(commands[1].mp1), 101);
  std::vector<Seen> system = seen_of(WM_SYSCOMMAND);
  ASSERT_EQ(system.size(), 1u) << "Alt+F4 from the queue's table";
  EXPECT_EQ(system[0].hwnd, top);
  EXPECT_EQ(USHORT1FROMMP(system[0].mp1), SC_CLOSE);
  EXPECT_EQ(seen_of(WM_HELP).size(), 1u) << "F1";
  EXPECT_EQ(helped, std::vector<SHORT>{HLPM_WINDOW}) << "the top-level window's default asks the help hook";
  EXPECT_TRUE(WinReleaseHook(hab_, HMQ_CURRENT, HK_HELP, reinterpret_cast<PFN>(+help), 0));
  EXPECT_TRUE(WinDestroyAccelTable(table));
  // Destroying the table also takes it off the window, while the queue's own table stays.
  EXPECT_EQ(WinQueryAccelTable(hab_, top), 0u);
  EXPECT_NE(WinQueryAccelTable(hab_, 0), 0u);
}

// A program of its own: its first SIGTERM is a request to quit, its second ends it.
void quit_then_end() {
  const HAB hab = WinInitialize(0);
  WinCreateMsgQueue(hab, 0);
  raise(SIGTERM);
  QMSG message;
  // Exit code 2 tells a missing WM_QUIT apart from the death by signal that the test expects.
  if (!WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE) || message.msg != WM_QUIT) std::exit(2);
  // Has to end the process here; if it did not, the exit with 0 below would fail the test.
  raise(SIGTERM);
  std::exit(0);
}

// Uses _exit, which may be called in a signal handler; exit may not.
void on_own_term(int) { _exit(3); }

// A program that handles SIGTERM itself keeps its handler.
void own_handler() {
  // Installed before the window system starts. Had that replaced the handler, the program would
  // end with 0 and not with 3.
  signal(SIGTERM, on_own_term);
  const HAB hab = WinInitialize(0);
  WinCreateMsgQueue(hab, 0);
  raise(SIGTERM);
  std::exit(0);
}

TEST(InputDeathTest, SecondSigtermEndsTheProgramAndAnOwnHandlerIsLeftAlone) {
  // This style runs the test program anew for the child instead of going on from a fork of this
  // process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a process whose display has not started
  EXPECT_EXIT(quit_then_end(), testing::KilledBySignal(SIGTERM), "");
  EXPECT_EXIT(own_handler(), testing::ExitedWithCode(3), "");
}

TEST_F(Input, CloseRequestSigtermAndAlarmReachTheProgram) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 100, 100);
  pump();
  seen.clear();
  ASSERT_TRUE(pm_test_close(top));
  QMSG message;
  // The message is taken but not dispatched, so top is not closed by it.
  ASSERT_TRUE(WinPeekMsg(hab_, &message, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.msg, static_cast<ULONG>(WM_CLOSE));
  EXPECT_EQ(message.hwnd, top);
  raise(SIGTERM);
  ASSERT_TRUE(WinPeekMsg(hab_, &message, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.msg, static_cast<ULONG>(WM_QUIT));
  // Compared with the count before, since earlier alarms may already be in it.
  const ULONG alarms = pm_test_alarm_count();
  EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_ERROR));
  EXPECT_EQ(pm_test_alarm_count(), alarms + 1);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1280);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER), 4);
}

TEST_F(Input, ClipboardTextTravelsToAndFromTheHost) {
  pm::MemoryDisplay& memory = *pm::memory_display();
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 16, PAG_READ | PAG_WRITE | PAG_COMMIT | OBJ_GIVEABLE),
            NO_ERROR);
  // 0x82 is an accented e in the code page. The host gets it as UTF-8, with the carriage return
  // removed.
  std::strcpy(static_cast<char*>(block), "a\r\n\x82");
  ASSERT_TRUE(WinOpenClipbrd(hab_));
  ASSERT_TRUE(WinEmptyClipbrd(hab_));
  // The clipboard owns the block from here on, so the test does not free it.
  ASSERT_TRUE(WinSetClipbrdData(hab_, reinterpret_cast<uintptr_t>(block), CF_TEXT, CFI_POINTER));
  ASSERT_TRUE(WinCloseClipbrd(hab_));
  std::string host;
  ASSERT_TRUE(memory.clipboard_read(pm::Selection::kClipboard, pm::kTextFormat, host));
  EXPECT_EQ(host, "a\n\xC3\xA9");
  ULONG info = 0;
  EXPECT_TRUE(WinQueryClipbrdFmtInfo(hab_, CF_TEXT, &info));
  EXPECT_EQ(info, CFI_POINTER);

  const ATOM own = WinAddAtom(WinQuerySystemAtomTable(), "ZEM_Own");
  EXPECT_GT(own, 0xC000u);
  // Atom names ignore case, so both spellings give the same atom.
  EXPECT_EQ(WinAddAtom(WinQuerySystemAtomTable(), "zem_own"), own);
  // Plays another program that takes the clipboard, with text and with data under a name that
  // equals the atom's.
  memory.take_selection(pm::Selection::kClipboard,
                        {{"UTF8_STRING", "x\ny \xE2\x82\xAC"}, {"ZEM_Own", "raw"}});
  pump();
  ASSERT_TRUE(WinOpenClipbrd(hab_));
  const auto* text = reinterpret_cast<const char*>(WinQueryClipbrdData(hab_, CF_TEXT));
  ASSERT_NE(text, nullptr);
  // The reverse conversion: a lone newline gains a carriage return, and the euro sign, not in the
  // code page, becomes '?'.
  EXPECT_STREQ(text, "x\r\ny ?");
  const auto* raw = reinterpret_cast<const char*>(WinQueryClipbrdData(hab_, own));
  ASSERT_NE(raw, nullptr);
  EXPECT_STREQ(raw, "raw");
  EXPECT_EQ(WinQueryClipbrdData(hab_, CF_BITMAP), 0u);
  EXPECT_TRUE(WinCloseClipbrd(hab_));
  EXPECT_FALSE(WinCloseClipbrd(hab_));
  EXPECT_EQ(WinQueryClipbrdData(hab_, CF_TEXT), 0u) << "needs the clipboard open";
}

TEST_F(Input, PointerShapesReachTheSurfaceUnderThePointer) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 100, 100);
  pm::MemoryDisplay& memory = *pm::memory_display();
  // The last entry of the stacking is the topmost surface, here that of the window just made.
  const pm::SurfaceId surface = memory.stacking().back();
  const HPOINTER wait = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
  ASSERT_NE(wait, 0u);
  EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE), wait);
  ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, wait));
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), wait);
  EXPECT_EQ(memory.state(surface)->pointer, pm::PointerShape::kWait);
  EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, SPTR_TEXT)) << "a system pointer by its number";
  EXPECT_EQ(memory.state(surface)->pointer, pm::PointerShape::kText);
  EXPECT_TRUE(WinDestroyPointer(wait)) << "harmless for a system pointer";
  EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE), wait);
  // TRUE asks for a copy that belongs to the caller. Destroying it is real, so setting it
  // afterwards fails, unlike with the shared system pointer.
  const HPOINTER copy = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, TRUE);
  EXPECT_NE(copy, wait);
  EXPECT_TRUE(WinDestroyPointer(copy));
  EXPECT_FALSE(WinSetPointer(HWND_DESKTOP, copy));
  EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0, 4711), 0u);
  WinDestroyWindow(top);
}

using zem::test::pointer_resource;

TEST_F(Input, LoadedPointersBecomeTheMousePointerAndTheTaskBarIconAndShortResourcesAreRefused) {
  const std::vector<uint8_t> whole = pointer_resource(), cut = pointer_resource(3);
  const PM_RESOURCE table[] = {{RT_POINTER, 40, whole.data(), static_cast<ULONG>(whole.size())},
                               {RT_POINTER, 41, cut.data(), static_cast<ULONG>(cut.size())}};
  ASSERT_TRUE(pm_resources_install(table, 2));
  const HPOINTER icon = WinLoadPointer(HWND_DESKTOP, 0, 40);
  EXPECT_NE(icon, 0u);
  EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0, 41), 0u) << "a resource that ends early";
  const HWND top = make(HWND_DESKTOP, 0, 0, 100, 100);
  SWCNTRL entry = {};
  entry.hwnd = top;
  entry.hwndIcon = icon;
  const HSWITCH hswitch = WinAddSwitchEntry(&entry);
  pm::MemoryDisplay& memory = *pm::memory_display();
  const pm::SurfaceId surface = memory.stacking().back();
  // The width comes from the resource, by way of the icon in the switch entry.
  EXPECT_EQ(memory.state(surface)->icon_width, 2);
  ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, icon));
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), icon);
  EXPECT_EQ(memory.state(surface)->pointer, pm::PointerShape::kImage);
  EXPECT_EQ(memory.state(surface)->pointer_image, icon);
  // Hidden twice, it shows again after the second showing.
  EXPECT_TRUE(WinShowPointer(HWND_DESKTOP, FALSE));
  // Hiding is counted: two hides need two shows before the pointer can be seen again.
  EXPECT_TRUE(WinShowPointer(HWND_DESKTOP, FALSE));
  EXPECT_EQ(memory.state(surface)->pointer, pm::PointerShape::kHidden);
  EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, SPTR_TEXT));
  EXPECT_EQ(memory.state(surface)->pointer, pm::PointerShape::kHidden) << "a new pointer stays hidden";
  const HWND later = make(HWND_DESKTOP, 200, 0, 50, 50);
  EXPECT_EQ(memory.state(memory.stacking().back())->pointer, pm::PointerShape::kHidden)
      << "so over a new window";
  WinDestroyWindow(later);
  EXPECT_TRUE(WinShowPointer(HWND_DESKTOP, TRUE));
  EXPECT_EQ(memory.state(surface)->pointer, pm::PointerShape::kHidden);
  EXPECT_TRUE(WinShowPointer(HWND_DESKTOP, TRUE));
  // The shape set while hidden was remembered and appears once the count is back to zero.
  EXPECT_EQ(memory.state(surface)->pointer, pm::PointerShape::kText);
  WinSetPointer(HWND_DESKTOP, icon);
  EXPECT_TRUE(WinDestroyPointer(icon));
  // Destroying the pointer in use must leave none set, not a dead handle; the arrow is set next
  // for what follows.
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), 0u);
  WinSetPointer(HWND_DESKTOP, SPTR_ARROW);
  WinRemoveSwitchEntry(hswitch);
  EXPECT_FALSE(WinDestroyPointer(icon));
  // Named by the same address that was installed, and done after the last use of the icon.
  pm_resources_remove(table);
}

TEST_F(Input, TitlesAndSwitchEntriesReachTheSurface) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 100, 100);
  ASSERT_TRUE(WinSetWindowText(top, "Caf\x82"));
  pm::MemoryDisplay& memory = *pm::memory_display();
  const auto stacking = memory.stacking();
  ASSERT_FALSE(stacking.empty());
  // The title 0x82 in the code page reaches the surface as UTF-8.
  EXPECT_EQ(memory.state(stacking.back())->title, "Caf\xC3\xA9");
  SWCNTRL entry = {};
  entry.hwnd = top;
  std::strcpy(entry.szSwtitle, "Task");
  const HSWITCH hswitch = WinAddSwitchEntry(&entry);
  ASSERT_NE(hswitch, 0u);
  // The entry's title takes the place of the window's text on the surface.
  EXPECT_EQ(memory.state(stacking.back())->title, "Task");
  SWCNTRL read = {};
  // The query and removal of switch entries return 0 for success, unlike the calls here that
  // return TRUE.
  EXPECT_EQ(WinQuerySwitchEntry(hswitch, &read), 0u);
  EXPECT_STREQ(read.szSwtitle, "Task");
  EXPECT_EQ(WinRemoveSwitchEntry(hswitch), 0u);
  EXPECT_NE(WinRemoveSwitchEntry(hswitch), 0u);
}

}  // namespace
}  // namespace zem_test
