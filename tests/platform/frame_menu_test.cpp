// Frames and menus on the memory display: the layout and its inverse, the client's sizes, the system
// commands by mouse and by the system menu, moving and sizing, and choosing from menus.
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/controls/menu.h"
#include "platform/display/memory/memory_display.h"
#include "platform/gpi_support.h"
#include "platform/windows/window_system.h"
#include "platform/windows_support.h"
#include "pm/controls.h"
#include "pm/frame.h"
#include "pm/resources.h"
#include "pm/testing.h"

namespace {

using zem_test::WindowTest;

using zem_test::menu_template;

constexpr USHORT kSub = MIS_TEXT | MIS_SUBMENU;
constexpr USHORT kOpen = 101, kSave = 102, kDisabled = 103, kDeep = 104, kCopy = 201, kAbout = 301;

// Each entry gives style, attributes, id, text and children. The ~ marks the mnemonic and the tab
// sets off the name of the shortcut key. Tests lean on the order and the ids: Open is the first
// item of File, About the last of the bar, and the byte offset in the bad template below counts on
// ~File being first.
std::vector<uint8_t> sample_menu() {
  return menu_template({
      {kSub,
       0,
       10,
       "~File",
       {{MIS_TEXT, 0, kOpen, "~Open...\tCtrl+O", {}},
        {MIS_TEXT, MIA_CHECKED, kSave, "~Save\tCtrl+S", {}},
        {MIS_SEPARATOR, 0, 0, "", {}},
        {MIS_TEXT, MIA_DISABLED, kDisabled, "~Print", {}},
        {kSub, 0, 11, "~Recent", {{MIS_TEXT, 0, kDeep, "~Deep item", {}}}}}},
      {kSub, 0, 20, "~Edit", {{MIS_TEXT, 0, kCopy, "~Copy\tCtrl+C", {}}}},
      {kSub, 0, 40, "~View", {{MIS_TEXT, 0, 401, "~Zoom", {}}}},
      {kSub, 0, 50, "~Window", {{MIS_TEXT, 0, 501, "~Tile", {}}}},
      {MIS_TEXT | MIS_BUTTONSEPARATOR, 0, kAbout, "~About", {}},
  });
}

constexpr ULONG kStandard = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX;

// Makes frames on the memory display and finds their parts, menu items and commands for the tests.
// The window procedures handle queued input in pump, so a helper that ends with pump leaves its
// result ready to check, while one that does not, such as alt_letter, leaves that to its caller.
class FrameTest : public WindowTest {
 protected:
  // Each call overwrites client_ with the client of the new frame, so a test that makes several
  // must copy it between the calls. Style 0 makes a hidden frame.
  HWND frame(ULONG flags, HWND parent = HWND_DESKTOP, ULONG style = WS_VISIBLE) {
    HWND client = 0;
    const HWND made =
        WinCreateStdWindow(parent, style | FS_SIZEBORDER, flags, kClass, "Frame title", 0, 0, 0, &client);
    client_ = client;
    return made;
  }
  // A frame with the usual controls at (100, 100), 400 by 300, painted.
  HWND placed_frame() {
    const HWND made = frame(kStandard);
    WinSetWindowPos(made, 0, 100, 100, 400, 300, SWP_MOVE | SWP_SIZE);
    pump();
    return made;
  }
  HWND part(HWND frame, USHORT id) { return WinWindowFromID(frame, id); }
  // In the parent's coordinates, with y growing upwards. Right and top lie one past the last
  // pixel: a frame at (100, 100) of 400 by 300 gives 100, 100, 500, 400.
  RECTL rect_of(HWND hwnd) {
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    return {swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
  }
  // The centre of a menu item, in the menu's coordinates.
  POINTL item_centre(HWND menu, USHORT id) {
    // The rectangles come from the menu's own state, so the menu must have been laid out before.
    // The minimise and maximise buttons and the system menu are menus as well, and their items are
    // found here by their SC_ ids.
    pm::controls::MenuState* state = pm::controls::menu_state(menu);
    for (const auto& entry : state->items) {
      if (entry.id == id)
        return {(entry.rect.xLeft + entry.rect.xRight) / 2, (entry.rect.yBottom + entry.rect.yTop) / 2};
    }
    ADD_FAILURE() << "no item " << id;
    return {};
  }
  void click_item(HWND menu, USHORT id) {
    const POINTL at = item_centre(menu, id);
    pm_test_click(menu, at.x, at.y, 1, 1);
    pump();
  }
  HWND submenu(HWND menu, USHORT id) {
    MENUITEM item = {};
    // TRUE searches the submenus too, so id 11 is found through the bar although Recent lies
    // inside File.
    WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, TRUE), &item);
    return item.hwndSubMenu;
  }
  std::vector<USHORT> commands(ULONG msg = WM_COMMAND) {
    std::vector<USHORT> ids;
    // Only what client_ got counts, in the order of arrival and since seen was last cleared.
    for (const auto& each : seen_of(msg)) {
      if (each.hwnd == client_) ids.push_back(SHORT1FROMMP(each.mp1));
    }
    return ids;
  }
  void alt_letter(char letter) {
    pm::MemoryDisplay* memory = pm::memory_display();
    // Alt is held while the letter is typed. Alt pressed and released on its own would enter the
    // menu bar instead, as later tests do.
    memory->press_key(XKB_KEY_Alt_L);
    memory->key(static_cast<uint32_t>(letter));
    memory->release_key(XKB_KEY_Alt_L);
  }
  HWND client_ = 0;
};

TEST_F(FrameTest, LayoutIsTheInverseOfTheFrameRectangleForEveryCombination) {
  const std::vector<uint8_t> bar = sample_menu();
  constexpr ULONG kParts[] = {FCF_TITLEBAR, FCF_SYSMENU,    FCF_MINBUTTON, FCF_MAXBUTTON,
                              FCF_MENU,     FCF_VERTSCROLL, FCF_HORZSCROLL};
  constexpr ULONG kBorders[] = {0, FCF_BORDER, FCF_DLGBORDER, FCF_SIZEBORDER};
  constexpr LONG kWidths[] = {520, 140};  // the narrow one wraps the menu bar
  // Seven parts give 128 masks, times four borders 512 frames, each laid out at two widths: 1024
  // layouts.
  for (ULONG mask = 0; mask < (1u << std::size(kParts)); ++mask) {
    for (ULONG border : kBorders) {
      ULONG flags = border;
      for (size_t i = 0; i < std::size(kParts); ++i) {
        if (mask & (1u << i)) flags |= kParts[i];
      }
      HWND client = 0;
      // FCF_MENU is held back, as it would ask for a menu resource; the bar is added below
      // instead, and flags keeps the bit to decide that.
      const HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, flags & ~FCF_MENU, kClass, "T", 0, 0, 0, &client);
      ASSERT_NE(f, 0u);
      if (flags & FCF_MENU) {
        ASSERT_NE(WinCreateMenu(f, bar.data()), 0u);
      }
      for (LONG width : kWidths) {
        WinSetWindowPos(f, 0, 30, 40, width, 300, SWP_MOVE | SWP_SIZE);
        SCOPED_TRACE("flags " + std::to_string(flags) + " width " + std::to_string(width));
        const RECTL frame_rect = rect_of(f);
        // Starts as the frame's own rectangle, from (0, 0), and is turned in place into the
        // client's. It must match where the client window really stands.
        RECTL expected = {0, 0, width, 300};
        ASSERT_TRUE(pm_client_rect_for_frame(f, &expected));
        const RECTL client_rect = rect_of(client);
        EXPECT_EQ(client_rect.xLeft, expected.xLeft);
        EXPECT_EQ(client_rect.yBottom, expected.yBottom);
        EXPECT_EQ(client_rect.xRight, expected.xRight);
        EXPECT_EQ(client_rect.yTop, expected.yTop);
        // Back again, in the parent's coordinates.
        RECTL back = {client_rect.xLeft + 30, client_rect.yBottom + 40, client_rect.xRight + 30,
                      client_rect.yTop + 40};
        ASSERT_TRUE(pm_frame_rect_for_client(f, &back));
        EXPECT_EQ(back.xLeft, frame_rect.xLeft);
        EXPECT_EQ(back.yBottom, frame_rect.yBottom);
        EXPECT_EQ(back.xRight, frame_rect.xRight);
        EXPECT_EQ(back.yTop, frame_rect.yTop);
      }
      WinDestroyWindow(f);
    }
  }
  RECTL rect = {1, 2, 3, 4};
  // client_ is still 0 here, as the loop kept its clients in a local, so the desktop is asked. A
  // window that is no frame gives FALSE and leaves the rectangle as it was.
  EXPECT_FALSE(pm_frame_rect_for_client(client_ ? client_ : WinQueryDesktopWindow(hab_, 0), &rect));
  EXPECT_EQ(rect.xLeft, 1);
}

// Places and sizes beyond what 16 bits hold stop at their limit, and the frame's layout stays sound.
TEST_F(FrameTest, APlaceOrSizeBeyondSixteenBitsStopsAtItsLimit) {
  const HWND f = frame(kStandard, make(HWND_DESKTOP, 0, 0, 200, 200), 0);  // a child: no surface of its own
  ASSERT_NE(f, 0u);
  // y + cy would come to 3,900,000,000, more than a signed 32-bit number holds, so the limits have
  // to be applied before the edges are added up.
  WinSetWindowPos(f, 0, -2000000000, 2000000000, 2000000000, 1900000000, SWP_MOVE | SWP_SIZE);
  SWP place = {};
  WinQueryWindowPos(f, &place);
  EXPECT_EQ(place.x, -32767);
  EXPECT_EQ(place.y, 32767);
  EXPECT_EQ(place.cx, 32767);
  EXPECT_EQ(place.cy, 32767);
  WinQueryWindowPos(client_, &place);
  EXPECT_GT(place.cx, 32000);
  EXPECT_LE(place.cx, 32767);
}

TEST_F(FrameTest, ClientHearsItsSizeWhileHiddenAndWhenTheMenuComes) {
  const HWND f = frame(kStandard, HWND_DESKTOP, 0);
  ASSERT_NE(f, 0u);
  WinSetWindowPos(f, 0, 50, 50, 400, 300, SWP_MOVE | SWP_SIZE);
  SWP before;
  WinQueryWindowPos(client_, &before);
  seen.clear();
  const std::vector<uint8_t> bar = sample_menu();
  ASSERT_NE(WinCreateMenu(f, bar.data()), 0u);
  const auto sizes = seen_of(WM_SIZE);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().hwnd, client_);
  // mp1 holds the old size and mp2 the new one, the height in the second short. The client gives
  // up exactly the bar's height, worked out for the 400 - 8 pixels between the left and right
  // borders.
  EXPECT_EQ(SHORT2FROMMP(sizes.back().mp1), before.cy);
  EXPECT_EQ(SHORT2FROMMP(sizes.back().mp2),
            before.cy - pm::controls::menu_bar_height(part(f, FID_MENU), 400 - 8));
  // Visibility counts the parents too: the client of a hidden frame is not visible, and showing
  // the frame alone brings it out.
  EXPECT_FALSE(WinIsWindowVisible(client_));
  WinShowWindow(f, TRUE);
  EXPECT_TRUE(WinIsWindowVisible(client_));
  char name[8] = {};
  WinQueryClassName(f, sizeof name, name);
  EXPECT_STREQ(name, "#1");
  // Notices of the frame's controls go on to the client.
  seen.clear();
  // Sent, not posted, and checked without a pump: the frame must have passed both messages on, in
  // this order, when the calls return.
  WinSendMsg(f, WM_CONTROL, MPFROM2SHORT(FID_VERTSCROLL, 7), nullptr);
  WinSendMsg(f, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(0, SB_LINEDOWN));
  EXPECT_EQ(taken(client_), (std::vector<ULONG>{WM_CONTROL, WM_VSCROLL}));
}

TEST_F(FrameTest, BitmapAndOwnerDrawnItemsShowAndReadBackTheirStyleAndText) {
  const HWND f = placed_frame();
  const std::vector<uint8_t> bar = menu_template({{MIS_TEXT, 0, 1, "~Plain", {}}});
  const HWND menu = WinCreateMenu(f, bar.data());
  ASSERT_NE(menu, 0u);
  gpi_test::MemoryPs picture(16, 12);
  picture.fill(0xFF0000);
  // Takes the bitmap out of its presentation space; a bitmap can be selected into only one at a
  // time, and the menu needs it to draw.
  GpiSetBitmap(picture.ps(), 0);
  const struct {
    USHORT style, id;
    uintptr_t handle;
    const char* text;
  } items[] = {{MIS_TEXT | MIS_BITMAP, 2, picture.bitmap(), "Picture"},
               {MIS_TEXT | MIS_OWNERDRAW, 3, 0, "Own"},
               {MIS_TEXT | MIS_BITMAP, 4, 0, "No bitmap"}};
  for (const auto& item : items) {
    MENUITEM made = {MIT_END, item.style, 0, item.id, 0, item.handle};
    ASSERT_NE(SHORT1FROMMR(WinSendMsg(menu, MM_INSERTITEM, &made, const_cast<char*>(item.text))), MIT_ERROR);
  }
  pump();
  for (const auto& item : items) {
    SCOPED_TRACE(item.text);
    MENUITEM read = {};
    ASSERT_TRUE(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(item.id, FALSE), &read));
    EXPECT_EQ(read.afStyle, item.style);
    char text[32] = {};
    WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(item.id, sizeof text), text);
    EXPECT_STREQ(text, item.text);
  }
  // The bitmap shows in its item, centred in the bar's height.
  const POINTL at = item_centre(menu, 2);
  ULONG rgb = 0;
  EXPECT_TRUE(pm_test_read_pixel(menu, at.x, at.y, &rgb));
  EXPECT_EQ(rgb, 0xFF0000u);
  EXPECT_TRUE(pm_test_save_png(f, (testing::TempDir() + "frame_menu_bitmap.png").c_str()));
}

TEST_F(FrameTest, DocumentFramesMaximiseAndBecomeIconsInsideTheirParent) {
  const HWND task = frame(kStandard);
  WinSetWindowPos(task, 0, 100, 100, 600, 500, SWP_MOVE | SWP_SIZE);
  // Copied before the document frames are made, as each of them overwrites client_. The two
  // declarations run from left to right, so afterwards client_ belongs to the second.
  const HWND workspace = client_;
  const HWND first = frame(kStandard, workspace), second = frame(kStandard, workspace);
  const HWND second_client = client_;
  WinSetWindowPos(first, 0, 10, 10, 300, 200, SWP_MOVE | SWP_SIZE);
  WinSetWindowPos(second, 0, 50, 50, 300, 200, SWP_MOVE | SWP_SIZE);
  pump();
  RECTL area;
  WinQueryWindowRect(workspace, &area);
  WinPostMsg(second, WM_SYSCOMMAND, MPFROMSHORT(SC_MAXIMIZE), nullptr);
  pump();
  EXPECT_EQ(rect_of(second).xRight, area.xRight);
  EXPECT_EQ(rect_of(second).yTop, area.yTop);
  // The second goes from maximised straight to an icon, so its normal place has to be remembered
  // through both changes.
  for (HWND each : {first, second}) WinPostMsg(each, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), nullptr);
  pump();
  // Icons side by side along the bottom of the workspace, inside it.
  EXPECT_FALSE(WinIsWindowVisible(second_client));
  const RECTL a = rect_of(first), b = rect_of(second);
  EXPECT_LT(a.yBottom, 20);
  EXPECT_EQ(a.yBottom, b.yBottom);
  EXPECT_TRUE(a.xRight <= b.xLeft || b.xRight <= a.xLeft);
  EXPECT_LE(std::max(a.xRight, b.xRight), area.xRight);
  // Restored, the second comes back maximised no more, where it was.
  WinPostMsg(second, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), nullptr);
  pump();
  EXPECT_EQ(rect_of(second).xLeft, 50);
  EXPECT_EQ(rect_of(second).xRight, 350);
  EXPECT_TRUE(WinIsWindowVisible(second_client));
}

TEST_F(FrameTest, ButtonsMinimiseMaximiseRestoreAndClose) {
  const HWND f = placed_frame();
  const HWND buttons = part(f, FID_MINMAX);
  click_item(buttons, SC_MAXIMIZE);
  EXPECT_TRUE(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED);
  // The memory display is 1280 by 1024, and a maximised frame reaches its right and top edges.
  EXPECT_EQ(rect_of(f).xRight, 1280);
  EXPECT_EQ(rect_of(f).yTop, 1024);
  click_item(buttons, SC_RESTORE);
  EXPECT_FALSE(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED);
  EXPECT_EQ(rect_of(f).xLeft, 100);
  EXPECT_EQ(rect_of(f).xRight, 500);
  click_item(buttons, SC_MINIMIZE);
  EXPECT_TRUE(WinQueryWindowULong(f, QWL_STYLE) & WS_MINIMIZED);
  EXPECT_FALSE(WinIsWindowVisible(client_));
  pm_test_click(f, 10, 10, 1, 2);  // a double click on the icon restores
  pump();
  EXPECT_FALSE(WinQueryWindowULong(f, QWL_STYLE) & WS_MINIMIZED);
  EXPECT_TRUE(WinIsWindowVisible(client_));
  EXPECT_EQ(rect_of(f).yTop, 400);
  seen.clear();
  click_item(buttons, SC_CLOSE);
  EXPECT_EQ(seen_of(WM_CLOSE).size(), 1u);
  EXPECT_EQ(seen_of(WM_CLOSE)[0].hwnd, client_);
}

TEST_F(FrameTest, DesktopCloseAsksTheClientAndTheClientLeavesSystemCommandsToTheFrame) {
  const HWND f = placed_frame();
  seen.clear();
  ASSERT_TRUE(pm_test_close(f));
  pump();
  ASSERT_EQ(seen_of(WM_CLOSE).size(), 1u);
  EXPECT_EQ(seen_of(WM_CLOSE)[0].hwnd, client_);
  // Sent to the client, which does not act on it but lets it go up to the frame; the maximised
  // frame proves that it got there.
  WinSendMsg(client_, WM_SYSCOMMAND, MPFROMSHORT(SC_MAXIMIZE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  pump();
  EXPECT_TRUE(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED);
}

std::vector<std::pair<HWND, BOOL>> g_frame_focus;  // the focus window and whether the frame gains it
// The frame's own procedure, to which focus_recorder passes everything on, so that the frame
// behaves as before while it is watched.
PFNWP g_frame_proc = nullptr;

MRESULT focus_recorder(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_FOCUSCHANGE) g_frame_focus.emplace_back(HWNDFROMMP(mp1), SHORT1FROMMP(mp2));
  return g_frame_proc(hwnd, msg, mp1, mp2);
}

TEST_F(FrameTest, FocusChangeOfTheClientReachesItsFrame) {
  const HWND f = placed_frame();
  const HWND other = make(HWND_DESKTOP, 600, 600, 50, 50);
  // The focus starts outside the frame; otherwise giving it to the client would be no change to
  // report.
  WinSetFocus(HWND_DESKTOP, other);
  pump();
  g_frame_proc = WinSubclassWindow(f, focus_recorder);
  g_frame_focus.clear();
  WinSetFocus(HWND_DESKTOP, client_);
  pump();
  WinSetFocus(HWND_DESKTOP, other);
  pump();
  WinSubclassWindow(f, g_frame_proc);
  // mp1 names the other party each time: the window that loses the focus when the frame gains it,
  // and the one that gains it when the frame loses it.
  EXPECT_EQ(g_frame_focus, (std::vector<std::pair<HWND, BOOL>>{{other, TRUE}, {other, FALSE}}));
}

TEST_F(FrameTest, SystemMenuCarriesOutItsCommandsByMouseAndKeyboard) {
  const HWND f = placed_frame();
  const HWND sysmenu = part(f, FID_SYSMENU);
  click_item(sysmenu, SC_SYSMENU);
  const HWND popup = submenu(sysmenu, SC_SYSMENU);
  ASSERT_TRUE(WinIsWindowVisible(popup));
  // A restored frame cannot be restored: that item gives nothing.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(popup, MM_QUERYITEMATTR, MPFROM2SHORT(SC_RESTORE, FALSE),
                                    MPFROMSHORT(MIA_DISABLED))),
            MIA_DISABLED);
  // Clicking the disabled item must leave the menu open, while the enabled Maximise below closes
  // it and acts.
  click_item(popup, SC_RESTORE);
  EXPECT_TRUE(WinIsWindowVisible(popup));
  click_item(popup, SC_MAXIMIZE);
  EXPECT_FALSE(WinIsWindowVisible(popup));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(popup, MM_QUERYITEMATTR, MPFROM2SHORT(SC_MAXIMIZE, FALSE),
                                    MPFROMSHORT(MIA_DISABLED))),
            MIA_DISABLED);
  EXPECT_TRUE(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED);
  // Alt+Space opens it from the keyboard; the mnemonic chooses.
  pm_test_key(VK_SPACE, KC_ALT);
  pump();
  ASSERT_TRUE(WinIsWindowVisible(popup));
  pm_test_type("r");
  pump();
  EXPECT_FALSE(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED);
  EXPECT_EQ(rect_of(f).xRight, 500);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);  // the focus came back
  pm_test_key(VK_F9, KC_ALT);
  pump();
  EXPECT_TRUE(WinQueryWindowULong(f, QWL_STYLE) & WS_MINIMIZED);
}

TEST_F(FrameTest, TitleBarMovesAndBorderSizesWithTheMatchingPointer) {
  const HWND f = placed_frame();
  const HWND title = part(f, FID_TITLEBAR);
  // From (40, 10) to (140, -40) is 100 right and 50 down, which takes the frame from (100, 100) to
  // (200, 50).
  drag(title, 40, 10, 140, -40);
  EXPECT_EQ(rect_of(f).xLeft, 200);
  EXPECT_EQ(rect_of(f).yBottom, 50);
  EXPECT_EQ(rect_of(f).xRight - rect_of(f).xLeft, 400);

  pm::win::Window* top = pm::win::window_of(f);
  struct Case {
    LONG x, y, dx, dy;
    LONG pointer;  // the system pointer shown there
    pm::PointerShape shape;
    LONG left, bottom, right, top;  // the frame's edges moved by
  };
  // Points are in the coordinates of a frame of 400 by 300, so x 399 lies on the right border and
  // y 1 on the bottom one; points near two borders are corners. Dragging (398, 2) by 15, -15 moves
  // the right edge from 600 to 615 and the bottom from 50 to 35, and leaves the other two.
  // Opposite sides and opposite corners share a pointer.
  const Case cases[] = {
      {399, 150, 30, 0, SPTR_SIZEWE, pm::PointerShape::kSizeE, 0, 0, 30, 0},
      {1, 150, -20, 0, SPTR_SIZEWE, pm::PointerShape::kSizeE, -20, 0, 0, 0},
      {200, 1, 0, -25, SPTR_SIZENS, pm::PointerShape::kSizeS, 0, -25, 0, 0},
      {200, 298, 0, 10, SPTR_SIZENS, pm::PointerShape::kSizeS, 0, 0, 0, 10},
      {398, 2, 15, -15, SPTR_SIZENWSE, pm::PointerShape::kSizeSE, 0, -15, 15, 0},
      {2, 298, -5, 5, SPTR_SIZENWSE, pm::PointerShape::kSizeSE, -5, 0, 0, 5},
      {2, 2, -5, -5, SPTR_SIZENESW, pm::PointerShape::kSizeNE, -5, -5, 0, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from the same place, so the expected edges are 200, 50, 600 and 350 plus
    // the case's own shifts.
    WinSetWindowPos(f, 0, 200, 50, 400, 300, SWP_MOVE | SWP_SIZE);
    pump();
    POINTL at = {c.x, c.y};
    WinMapWindowPoints(f, HWND_DESKTOP, &at, 1);
    // The display counts rows from the top, the window system from the bottom: for (399, 150) the
    // screen point is (599, 200), and its row is 1023 - 200 = 823.
    pm::memory_display()->move_pointer(at.x, 1023 - at.y);
    pump();
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), WinQuerySysPointer(HWND_DESKTOP, c.pointer, FALSE))
        << c.x << "," << c.y;
    EXPECT_EQ(top->pointer_shape, c.shape) << c.x << "," << c.y;
    drag(f, c.x, c.y, c.x + c.dx, c.y + c.dy);
    const RECTL r = rect_of(f);
    EXPECT_EQ(r.xLeft, 200 + c.left) << c.x << "," << c.y;
    EXPECT_EQ(r.yBottom, 50 + c.bottom) << c.x << "," << c.y;
    EXPECT_EQ(r.xRight, 600 + c.right) << c.x << "," << c.y;
    EXPECT_EQ(r.yTop, 350 + c.top) << c.x << "," << c.y;
  }
  // From the keyboard: Alt+F7, then the arrows move it, Enter keeps it there.
  WinSetWindowPos(f, 0, 200, 50, 400, 300, SWP_MOVE | SWP_SIZE);
  WinSetFocus(HWND_DESKTOP, client_);
  pm_test_key(VK_F7, KC_ALT);
  pump();
  // One arrow is a step of 8 pixels: two to the right take the left edge from 200 to 216, one up
  // takes the bottom from 50 to 58.
  pm_test_key(VK_RIGHT, 0);
  pm_test_key(VK_RIGHT, 0);
  pm_test_key(VK_UP, 0);
  pm_test_key(VK_NEWLINE, 0);
  pump();
  EXPECT_EQ(rect_of(f).xLeft, 216);
  EXPECT_EQ(rect_of(f).yBottom, 58);
  pm_test_key(VK_RIGHT, 0);
  pump();
  EXPECT_EQ(rect_of(f).xLeft, 216) << "the move ended";
  // Inside, the pointer is the arrow again.
  POINTL inside = {200, 150};
  WinMapWindowPoints(client_, HWND_DESKTOP, &inside, 1);
  pm::memory_display()->move_pointer(inside.x, 1023 - inside.y);
  pump();
  EXPECT_EQ(top->pointer_shape, pm::PointerShape::kArrow);
}

// The client may destroy its frame when it is sized: the move or size that the frame was tracking ends
// with it, by the mouse and by the keyboard's Esc alike.
TEST_F(FrameTest, AFrameDestroyedByItsClientWhileItIsSizedEndsTheSizeCleanly) {
  // sizes_before_destroy counts the client's WM_SIZE messages up to the one that destroys the
  // frame. The drag does it on the first; with the keyboard the arrow gives the first and Esc,
  // which puts the old size back, the second, so the frame goes while the size is being undone.
  struct Case {
    const char* how;
    int sizes_before_destroy;
    std::function<void(HWND frame)> size;
  };
  const Case cases[] = {
      {"border dragged", 1, [this](HWND f) { drag(f, 399, 150, 440, 150); }},
      {"Alt+F8, an arrow, then Esc", 2,
       [this](HWND) {
         pm_test_key(VK_F8, KC_ALT);
         pump();
         pm_test_key(VK_RIGHT, 0);
         pm_test_key(VK_ESC, 0);
         pump();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const HWND f = placed_frame();
    WinSetFocus(HWND_DESKTOP, client_);
    pump();
    static int sizes_left;
    static HWND doomed;
    // Set only now, after the frame has been placed, so the sizes of its making are not counted.
    sizes_left = c.sizes_before_destroy;
    doomed = f;
    custom = [client = client_](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
      // The exchange empties doomed before the frame is destroyed, so a WM_SIZE sent on the way
      // down cannot destroy it twice. The hook returns false and so leaves the message to the
      // usual handling.
      if (hwnd == client && msg == WM_SIZE && doomed && --sizes_left == 0)
        WinDestroyWindow(std::exchange(doomed, 0));
      return false;
    };
    c.size(f);
    custom = nullptr;
    EXPECT_FALSE(WinIsWindow(0, f)) << "the client destroyed its frame";
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u) << "the size ended";
  }
}

// A menu in menu mode that loses the focus asks whether the window gaining it belongs to its chain:
// the control that gains it is no menu, and its own window words are not read as a menu's.
TEST_F(FrameTest, AMenuThatLosesTheFocusToAControlLeavesMenuModeAndTakesTheControlForNoMenu) {
  const HWND f = placed_frame();
  const std::vector<uint8_t> bar = sample_menu();
  const HWND menu = WinCreateMenu(f, bar.data());
  ASSERT_NE(menu, 0u);
  pump();
  for (PCSZ cls : {WC_COMBOBOX, WC_ENTRYFIELD, WC_LISTBOX, WC_BUTTON}) {
    const HWND control = WinCreateWindow(client_, cls, "", WS_VISIBLE, 10, 10, 120, 80, client_, HWND_TOP, 7,
                                         nullptr, nullptr);
    ASSERT_NE(control, 0u);
    EXPECT_EQ(pm::controls::menu_state(control), nullptr);
    WinSetFocus(HWND_DESKTOP, client_);
    pump();
    // Alt pressed and released by itself puts the bar in menu mode; the focus change below has to
    // end it.
    pm::memory_display()->key(XKB_KEY_Alt_L);
    pump();
    ASSERT_TRUE(pm::controls::menu_in_mode(menu));
    WinSetFocus(HWND_DESKTOP, control);
    pump();
    EXPECT_FALSE(pm::controls::menu_in_mode(menu));
    WinDestroyWindow(control);
  }
}

TEST_F(FrameTest, MenuItemsGiveCommandsToTheClientByMouseAndKeyboard) {
  const HWND f = frame(kStandard);
  WinSetWindowPos(f, 0, 100, 100, 500, 300, SWP_MOVE | SWP_SIZE);
  const std::vector<uint8_t> bar = sample_menu();
  const HWND menu = WinCreateMenu(f, bar.data());
  ASSERT_NE(menu, 0u);
  pump();
  // Mouse: open File, choose Open.
  click_item(menu, 10);
  const HWND file = submenu(menu, 10);
  ASSERT_TRUE(WinIsWindowVisible(file));
  click_item(file, kOpen);
  EXPECT_FALSE(WinIsWindowVisible(file));
  // A disabled item gives nothing and leaves the menu open.
  click_item(menu, 10);
  click_item(file, kDisabled);
  EXPECT_TRUE(WinIsWindowVisible(file));
  pm_test_key(VK_ESC, 0);
  pm_test_key(VK_ESC, 0);
  pump();
  EXPECT_FALSE(WinIsWindowVisible(file));
  // Keyboard: F10, right to Edit, down opens it, Enter chooses Copy.
  pm_test_key(VK_F10, 0);
  pm_test_key(VK_RIGHT, 0);
  pm_test_key(VK_DOWN, 0);
  pm_test_key(VK_NEWLINE, 0);
  pump();
  // Alt+mnemonic: Alt+F, then R opens Recent, D chooses its item.
  alt_letter('f');
  pump();
  EXPECT_TRUE(WinIsWindowVisible(file));
  pm_test_type("rd");
  pump();
  // A bar item without a submenu is a command of its own.
  click_item(menu, kAbout);
  // One command for each choice, in order: Open by mouse, Copy by F10, Deep item by mnemonics,
  // About from the bar. The click on the disabled item adds none.
  EXPECT_EQ(commands(), (std::vector<USHORT>{kOpen, kCopy, kDeep, kAbout}));
  for (const auto& each : seen_of(WM_COMMAND)) EXPECT_EQ(SHORT1FROMMP(each.mp2), CMDSRC_MENU);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);
  // F1 on an item asks the help hook about that item of the menu.
  static std::vector<SHORT> helped;
  helped.clear();
  // Without captures the lambda turns into a plain function pointer, which the hook needs; that is
  // why helped is static. The unary plus makes the conversion, and the release names the same
  // function.
  const auto hook = [](HAB, SHORT mode, SHORT, SHORT subtopic, RECTL*) -> BOOL {
    helped = {mode, subtopic};
    return TRUE;
  };
  WinSetHook(hab_, HMQ_CURRENT, HK_HELP, reinterpret_cast<PFN>(+hook), 0);
  // Opening File by key puts the selection on its first item, so F1 asks about Open.
  alt_letter('f');
  pm_test_key(VK_F1, 0);
  pm_test_key(VK_ESC, 0);
  pm_test_key(VK_ESC, 0);
  pump();
  WinReleaseHook(hab_, HMQ_CURRENT, HK_HELP, reinterpret_cast<PFN>(+hook), 0);
  EXPECT_EQ(helped, (std::vector<SHORT>{HLPM_MENU, kOpen}));
  EXPECT_FALSE(WinIsWindowVisible(file));
  // Alt alone opens the bar, Esc leaves it.
  pm::memory_display()->key(XKB_KEY_Alt_L);
  pump();
  EXPECT_TRUE(pm::controls::menu_in_mode(menu));
  pm_test_key(VK_ESC, 0);
  pump();
  EXPECT_FALSE(pm::controls::menu_in_mode(menu));
  // About is set apart at the right end of the bar.
  RECTL bar_rect;
  WinQueryWindowRect(menu, &bar_rect);
  EXPECT_EQ(pm::controls::menu_state(menu)->items.back().rect.xRight, bar_rect.xRight);
  // Attributes by message.
  EXPECT_EQ(
      SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(kSave, TRUE), MPFROMSHORT(MIA_CHECKED))),
      MIA_CHECKED);
  char text[32] = {};
  // The length counts the ~ and the tab but not the closing zero: 8 characters for ~Open..., 1 for
  // the tab and 6 for Ctrl+O.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(kOpen, sizeof text), text)), 15);
  EXPECT_STREQ(text, "~Open...\tCtrl+O");
}

TEST_F(FrameTest, SubmenusStayOnTheScreen) {
  const HWND f = frame(kStandard);
  // The frame ends at the screen's right edge, 1130 + 150 = 1280, leaving Recent no room to open
  // on the right of File.
  WinSetWindowPos(f, 0, 1280 - 150, 10, 150, 200, SWP_MOVE | SWP_SIZE);
  const std::vector<uint8_t> bar = sample_menu();
  const HWND menu = WinCreateMenu(f, bar.data());
  pump();
  alt_letter('f');
  pump();
  pm_test_type("r");
  pump();
  const HWND file = submenu(menu, 10), recent = submenu(menu, 11);
  ASSERT_TRUE(WinIsWindowVisible(recent));
  for (HWND popup : {file, recent}) {
    const RECTL r = rect_of(popup);
    EXPECT_GE(r.xLeft, 0);
    EXPECT_GE(r.yBottom, 0);
    EXPECT_LE(r.xRight, 1280);
    EXPECT_LE(r.yTop, 1024);
  }
  // Cascaded to the left of its parent, as there is no room on the right.
  EXPECT_LE(rect_of(recent).xRight, rect_of(file).xLeft + 1);
}

TEST_F(FrameTest, BadTemplatesMakeNoMenu) {
  const HWND f = frame(kStandard);
  std::vector<uint8_t> bytes = sample_menu();
  // The File submenu's template, after the header (12 bytes) and the item "~File" (12), claims more
  // than the whole template holds.
  std::vector<uint8_t> nested = bytes;
  // The offset is 12 + 12 = 24, and ~File with its closing zero takes 6 of the item's 12 bytes, so
  // another text there would move it. 0xFFFF claims 65535 bytes.
  nested[24] = nested[25] = 0xFF;
  EXPECT_EQ(WinCreateMenu(f, nested.data()), 0u);
  bytes[8] = 7;  // an unknown form
  EXPECT_EQ(WinCreateMenu(f, bytes.data()), 0u);
  EXPECT_EQ(part(f, FID_MENU), 0u);
  // Twenty bytes are enough for a menu with one item, as the count below confirms.
  const uint8_t smallest[] = {0x14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0x20, 0, 0, 0};
  const HWND menu = WinCreateMenu(f, smallest);
  ASSERT_NE(menu, 0u);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, nullptr, nullptr)), 1);
}

TEST_F(FrameTest, ScreenshotsOfAFrameWithAnOpenSubmenu) {
  // Made first, so the frame made after it is the active one; the two title bars are then read at
  // the same point to tell the active colour from the inactive.
  const HWND back = frame(kStandard | FCF_MENU);
  WinSetWindowPos(back, 0, 40, 380, 520, 360, SWP_MOVE | SWP_SIZE);
  WinSetWindowText(back, "Inactive frame");
  const HWND f = frame(kStandard);
  WinSetWindowPos(f, 0, 200, 300, 520, 360, SWP_MOVE | SWP_SIZE);
  const std::vector<uint8_t> bar = sample_menu();
  WinCreateMenu(f, bar.data());
  WinCreateMenu(back, bar.data());
  pump();
  alt_letter('f');
  pump();
  pm_test_type("r");
  pump();
  EXPECT_TRUE(pm_test_save_png(HWND_DESKTOP, (testing::TempDir() + "frame_menu.png").c_str()));
  ULONG rgb = 0;
  POINTL title = {100, 5};
  ASSERT_TRUE(pm_test_read_pixel(part(f, FID_TITLEBAR), title.x, title.y, &rgb));
  EXPECT_EQ(rgb, 0x2F5D9Bu);
  ASSERT_TRUE(pm_test_read_pixel(part(back, FID_TITLEBAR), 100, 5, &rgb));
  EXPECT_EQ(rgb, 0xDCDFE4u);
  // The system menu open over the frame, the other frame an icon.
  pm_test_key(VK_ESC, 0);
  pm_test_key(VK_ESC, 0);
  pump();
  WinPostMsg(back, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), nullptr);
  pump();
  pm_test_key(VK_SPACE, KC_ALT);
  pump();
  EXPECT_TRUE(WinIsWindowVisible(submenu(part(f, FID_SYSMENU), SC_SYSMENU)));
  EXPECT_TRUE(pm_test_save_png(HWND_DESKTOP, (testing::TempDir() + "frame_sysmenu.png").c_str()));
}

TEST_F(FrameTest, MenuAndAcceleratorsComeFromTheResourcesTheFlagsName) {
  // The table holds pointers into these arrays, so they have to last as long as it is installed.
  static const std::vector<uint8_t> bar = sample_menu();
  static const USHORT accel[] = {1, 0, AF_VIRTUALKEY, VK_F5, kCopy};  // F5 gives Copy
  static const PM_RESOURCE table[] = {{RT_MENU, 7, bar.data(), static_cast<ULONG>(bar.size())},
                                      {RT_ACCELTABLE, 7, accel, sizeof accel}};
  ASSERT_TRUE(pm_resources_install(table, 2));
  HWND client = 0;
  const HWND f = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, kStandard | FCF_MENU | FCF_ACCELTABLE, kClass,
                                    "R", 0, 0, 7, &client);
  ASSERT_NE(f, 0u);
  const HWND menu = part(f, FID_MENU);
  ASSERT_NE(menu, 0u);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, nullptr, nullptr)), 5);
  // Set by hand, as this frame was not made by the fixture's helper; commands would otherwise look
  // for a client of 0 and find nothing.
  client_ = client;
  EXPECT_NE(WinQueryAccelTable(hab_, f), 0u);
  WinSetWindowPos(f, 0, 100, 100, 400, 300, SWP_MOVE | SWP_SIZE);
  pump();
  seen.clear();
  pm_test_key(VK_F5, 0);
  pump();
  EXPECT_EQ(commands(), std::vector<USHORT>{kCopy});
  // Without such resources the frame has no menu, and is made all the same.
  const HWND bare = WinCreateStdWindow(HWND_DESKTOP, 0, kStandard | FCF_MENU, kClass, "R", 0, 0, 8, nullptr);
  ASSERT_NE(bare, 0u);
  EXPECT_EQ(part(bare, FID_MENU), 0u);
  EXPECT_EQ(WinLoadMenu(HWND_OBJECT, 0, 8), 0u);
  // Loaded under HWND_OBJECT, the menu belongs to no frame that would destroy it, so the test
  // does.
  const HWND read_only = WinLoadMenu(HWND_OBJECT, 0, 7);
  EXPECT_NE(read_only, 0u);
  WinDestroyWindow(read_only);
  // Removed by the same address, or the menu and keys of id 7 would stay installed for later
  // tests.
  pm_resources_remove(table);
}

}  // namespace
