// What the font tests share: a log of the reports made inside a test, windows to bind fonts to,
// descriptors, and a clean cache and table for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "graphics/fonts/font_kernel.h"
#include "graphics/fonts/fonts.h"
#include "tests/support/reports.h"
#include "tests/window/window_support.h"
#include "zem/errmsg.h"
#include "zem/font.h"
#include "zem/mem.h"
#include "zem/vobj.h"

namespace zem::testing {

using ReportLog = test::Reports;
using Reported = test::SeenReport;

// A descriptor that names one font exactly, and one that leaves every field open.
inline std::string exact_desc(const std::string& face) {
  return "PM_01/" + face + "/" + face + "/0/850/0/0/5/5/96/96/120/0/1/0/0/0/850/0/0/0";
}
inline std::string wildcard_desc() {
  std::string d = "PM_01";
  for (int i = 0; i < 20; ++i) d += "/*";
  return d;
}

// A font that the test owns.
struct FontPtr {
  ZEM_FONT* font = zemv_font_create();
  FontPtr() = default;
  FontPtr(const FontPtr&) = delete;
  ~FontPtr() { zemv_font_destroy(font); }
  ZEM_FONT* operator->() const { return font; }
  operator ZEM_FONT*() const { return font; }
};

// The kind of record that a window of type is.
inline WIN_KIND kind_of(WIN_TYPE type) {
  switch (type) {
    case W_TASK:
      return WK_TASK;
    case W_DOC:
      return WK_DOC;
    case W_PRINT:
      return WK_PRINT;
    case W_PIXMAP:
      return WK_PIXMAP;
    case W_SCREEN:
      return WK_SCREEN;
    case WD_MODAL:
    case WD_MODELESS:
      return WK_DIALOG;
    default:
      return type >= WC_PUSHBUTTON ? WK_CONTROL : WK_CHILD;
  }
}

// A window record that the test owns, registered as its creator would.
struct Window {
  WINDOW w;
  explicit Window(WIN_TYPE type, WINDOW parent = nullptr)
      : w(test::make_record(kind_of(type), type, parent)) {
    if (w->kind != WK_PIXMAP) test::make_pm_window(w);
  }
  Window(const Window&) = delete;
  ~Window() {
    const HWND hwnd = w->client;
    test::free_record(w);
    WinDestroyWindow(hwnd);
  }
  operator WINDOW() const { return w; }
};

// Gives font a platform font, as the matching does.
inline void give_platform_font(ZEM_FONT* font, const char* face) {
  font_kernel_free_fattrs(font);
  FATTRS* a = allocate_zeroed<FATTRS>().release();
  a->usRecordLength = sizeof *a;
  std::strncpy(a->szFacename, face, sizeof a->szFacename - 1);
  font->kernel->fattrs = a;
}
inline const char* platform_face(const ZEM_FONT* font) {
  return font->kernel->fattrs ? font->kernel->fattrs->szFacename : nullptr;
}

// Every test starts with an empty cache of four slots, no font-map table and no font mapper.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Outside an application the library's texts are missing; that is reported as an error, which
    // would end the process as a fatal report while the thread's reporting is not active.
    zem::errmsg_activate();
    zemk_vobj_set_attr(nullptr, ATTR_FONT_MAPPER, 0);
    font_cache_free();
    zemk_vobj_set_attr(nullptr, ATTR_FONT_CACHE_SIZE, 4);
    font_cache_init();
    font_map_table_install(nullptr);
  }
  void TearDown() override {
    font_map_table_install(nullptr);
    font_cache_free();
  }

  // Installs a font-map table of these entries.
  struct Entry {
    const char* family;
    uint32_t style;
    int32_t size;
    std::string desc;
  };
  static void install_table(const std::vector<Entry>& entries) {
    ZEM_FONT** table = allocate_zeroed<ZEM_FONT*>(entries.size() + 1).release();
    for (size_t i = 0; i < entries.size(); ++i) {
      table[i] = zemv_font_create();
      zemv_font_set_family(table[i], entries[i].family);
      zemv_font_set_style(table[i], entries[i].style);
      zemv_font_set_size(table[i], entries[i].size);
      zemv_font_set_native_desc(table[i], entries[i].desc.c_str());
    }
    font_map_table_install(table);
  }
};

}  // namespace zem::testing
