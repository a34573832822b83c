// The controls on an X server at twice the usual resolution, where borders and lines grow apart: every
// pixel of a control is painted by it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows_support.h"
#include "platform/x_server.h"
#include "pm/controls.h"
#include "pm/win.h"

namespace {

using zem_test::run_for;
using zem_test::XServer;

struct Control {
  PCSZ cls;
  ULONG style;
  const char* text;
};

TEST(ControlsX11, AtTwiceTheResolutionEveryControlPaintsAllItsPixels) {
  zem_test::in_fresh_process([] {
    XServer server(false);
    ASSERT_TRUE(server.ok()) << "Xvfb cannot start";
    // An Xft.dpi of 192 is twice the usual 96. It has to be on the root window before
    // WinInitialize runs below, and the later assertion that SV_CXBORDER is 2 stops the test if
    // the setting had no effect.
    ASSERT_EQ(server.run({"xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                          "Xft.dpi:\t192\n"}),
              0);
    unsetenv("ZEM_DISPLAY");
    const HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    ASSERT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER), 2) << "the resolution was not taken";
    ASSERT_TRUE(WinRegisterClass(hab, "White", zem_test::white_window_proc, 0, 0));
    WinStartTimer(hab, 0, 0, 20);
    // The window starts at 304 and is 720 high, so its top edge lies at 1024, counted upwards from
    // the bottom.
    const HWND top = WinCreateWindow(HWND_DESKTOP, "White", "", 0, 0, 1024 - 720, 800, 720, 0, HWND_TOP, 0,
                                     nullptr, nullptr);
    const Control controls[] = {
        {WC_BUTTON, BS_PUSHBUTTON | BS_DEFAULT, "Push"},
        {WC_BUTTON, BS_CHECKBOX, "Check"},
        {WC_BUTTON, BS_RADIOBUTTON, "Radio"},
        {WC_ENTRYFIELD, ES_MARGIN, "Entry"},
        {WC_LISTBOX, 0, ""},
        {WC_COMBOBOX, CBS_DROPDOWN, "Combo"},
        {WC_COMBOBOX, CBS_DROPDOWNLIST, ""},
        {WC_SCROLLBAR, SBS_VERT, ""},
        {WC_STATIC, SS_GROUPBOX, "Group"},
        {WC_MLE, MLS_BORDER | MLS_VSCROLL, "Multi-line"},
    };
    std::vector<HWND> made;
    LONG y = 720 - 20;
    for (const Control& c : controls) {
      const LONG height = c.cls == WC_LISTBOX || c.cls == WC_MLE || c.cls == WC_SCROLLBAR ? 120 : 50;
      // Even indexes go in the column at x 20, odd ones at 420, and each full pair moves y down by
      // 130, ten more than the tallest control. The list box, index 4, gets x 20 and y 440 - 120 =
      // 320.
      made.push_back(WinCreateWindow(top, c.cls, c.text, WS_VISIBLE | c.style, (made.size() % 2) * 400 + 20,
                                     y - height, 360, height, top, HWND_TOP, 0, nullptr, nullptr));
      ASSERT_NE(made.back(), 0u);
      if (made.size() % 2 == 0) y -= 130;
    }
    // Index 4 is the list box in the table above, so reordering the table means changing this too.
    WinSendMsg(made[4], LM_INSERTITEM, MPFROMLONG(LIT_END), const_cast<char*>("An item"));
    WinShowWindow(top, TRUE);
    run_for(hab, 5000, [&] { return server.pixel(5, 5) == 0xFFFFFF; });
    run_for(hab, 300);
    for (size_t i = 0; i < made.size(); ++i) {
      SWP swp{};
      WinQueryWindowPos(made[i], &swp);
      // Window places count from the bottom and the picture from the top: the push button at y
      // 650, 50 high, is read from row 720 - 650 - 50 = 20.
      const std::vector<uint32_t> pixels = server.pixels(swp.x, 720 - swp.y - swp.cy, swp.cx, swp.cy);
      ASSERT_EQ(pixels.size(), static_cast<size_t>(swp.cx * swp.cy));
      size_t unpainted = 0;
      // A pixel of 0 counts whether it was left alone or drawn black, so a control that draws pure
      // black fails too.
      for (uint32_t p : pixels) unpainted += p == 0;
      EXPECT_EQ(unpainted, 0u) << "control " << i << " leaves pixels black";
    }
    WinDestroyWindow(top);
    WinTerminate(hab);
  });
}

}  // namespace
