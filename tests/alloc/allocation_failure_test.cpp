// Each main path runs once with every allocation granted, then again and again with the first, the
// second, ... allocation failing, until a run needs no more than it was given. Every run must end in
// the path's own result or in its documented failure, with nothing left allocated.
//
// The allocator is installed before anything else of the libraries runs (the set can be installed only
// once in a process), so this is a program of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include "core/base/scope.h"
#include "graphics/printing/print_records.h"
#include "tests/platform/print_support.h"
#include "tests/support/streams.h"
#include "zem/font.h"
#include "zem/image.h"
#include "zem/mem.h"
#include "zem/print.h"
#include "zem/slist.h"

namespace {

// Grants allocations until the budget is spent; counts what is still held.
struct Budget {
  long left = -1;  // -1: no limit
  bool spent = false;
  std::unordered_set<void*>* live = nullptr;
};
Budget g_budget;

bool grant() {
  if (g_budget.left < 0) return true;
  if (g_budget.left == 0) {
    g_budget.spent = true;
    return false;
  }
  --g_budget.left;
  return true;
}

void* note(void* p) {
  if (p && g_budget.live) g_budget.live->insert(p);
  return p;
}

void forget(void* p) {
  if (p && g_budget.live) g_budget.live->erase(p);
}

void* counting_alloc(int32_t size) { return grant() ? note(std::malloc(size > 0 ? size : 1)) : nullptr; }
void* counting_zalloc(int32_t size) { return grant() ? note(std::calloc(1, size > 0 ? size : 1)) : nullptr; }
void counting_free(void* p) {
  forget(p);
  std::free(p);
}
void* counting_realloc(void* p, int32_t size) {
  if (!grant()) return nullptr;
  const bool held = p && g_budget.live && g_budget.live->count(p);
  forget(p);
  void* moved = std::realloc(p, size > 0 ? size : 1);
  if (moved && (held || !p)) note(moved);
  if (!moved && held) note(p);  // p stays as it was
  return moved;
}

[[maybe_unused]] const bool g_installed = [] {
  MEM_FUNCTIONS functions{counting_alloc, counting_free, counting_realloc, counting_zalloc};
  zemv_mem_set_functions(&functions);
  return true;
}();

// A path gives its result as text, or nullopt for its documented failure.
using Path = std::function<std::optional<std::string>()>;

std::optional<std::string> string_list() {
  SLIST* list = zemv_slist_create();
  if (!list) return std::nullopt;
  std::string out;
  bool whole = true;
  for (const char* word : {"pear", "apple", "fig", "apple", "quince"})
    whole = zemv_slist_add_sorted(list, word, 0, TRUE, FALSE) && whole;
  for (SLIST_ELT* e = zemv_slist_get_first(list); e; e = zemv_slist_get_next(list, e))
    out += std::string(zemv_slist_get(list, e, nullptr)) + " ";
  zemv_slist_destroy(list);
  return whole ? std::optional(out) : std::nullopt;
}

std::optional<std::string> image_round_trip() {
  ZEM_IMAGE* image = zemv_image_create(IMAGE_FMT_RGB32, 40, 30, 0);
  if (!image) return std::nullopt;
  const ZEM_RECT box{5, 5, 20, 25};
  zemv_image_fill_rect(image, 0x336699, &box);
  ZEM_IMAGE* indexed = zemv_image_create(IMAGE_FMT_INDEXED8, 40, 30, 0);
  std::optional<std::string> result;
  if (indexed) {
    const ZEM_RECT all{0, 0, 30, 40};
    zemv_image_transfer(indexed, image, &all, &all);
    test::BytesOut out;
    if (zemv_image_write_winbmp(indexed, out.get())) {
      test::BytesIn in(out.bytes());
      if (ZEM_IMAGE* back = zemv_image_read_bmp(in.get())) {
        result = std::to_string(zemv_image_get_pixel(back, 10, 10)) + "/" +
                 std::to_string(zemv_image_get_pixel(back, 0, 0));
        zemv_image_destroy(back);
      }
    }
  }
  zemv_image_destroy(indexed);
  zemv_image_destroy(image);
  return result;
}

std::optional<std::string> xpm_image() {
  test::BytesIn in(
      std::string("/* XPM */\nstatic char *x[] = {\n\"3 2 2 1\",\n\"a c #FF0000\",\n\"b c "
                  "blue\",\n\"aba\",\n\"bab\"\n};\n"));
  ZEM_IMAGE* image = zemv_image_read_xpm(in.get());
  if (!image) return std::nullopt;
  const std::string out = std::to_string(zemv_image_get_pixel(image, 1, 0));
  zemv_image_destroy(image);
  return out;
}

std::optional<std::string> font_text() {
  ZEM_FONT* font = zemv_font_create();
  if (!font) return std::nullopt;
  zemv_font_set_family(font, "helvetica");
  zemv_font_set_size(font, 14);
  zemv_font_set_style(font, FONT_STYLE_BOLD);
  char text[200];
  std::optional<std::string> result;
  if (zemv_font_serialize(font, text, sizeof text) > 0) {
    ZEM_FONT* back = zemv_font_create();
    if (back && zemv_font_deserialize(back, text) && zemv_font_get_family(back)) {
      result = std::string(zemv_font_get_family(back)) + " " + std::to_string(zemv_font_get_size(back));
    }
    zemv_font_destroy(back);
  }
  zemv_font_destroy(font);
  return result;
}

std::optional<std::string> print_record() {
  int32_t size = 0;
  PRINT_RECORD* record = zemk_print_create(&size);
  if (!record) return std::nullopt;
  const bool valid = zemk_print_is_valid(record);
  zemk_print_destroy(record);
  return valid ? std::optional<std::string>("valid") : std::nullopt;
}

struct Row {
  const char* name;
  Path path;
};

const Row kPaths[] = {
    {"string list", string_list}, {"image round trip", image_round_trip}, {"XPM image", xpm_image},
    {"font text", font_text},     {"print record", print_record},
};

TEST(AllocationFailure, EveryPathEndsInItsResultOrItsFailureWithoutALeak) {
  const zem::test::ScopedEnv queues{"ZEM_PRINT_QUEUES", "pdf"};
  const zem::test::ScopedEnv server{"CUPS_SERVER", zem::test::kNoCupsServer};
  zem::ErrorFrame frame;
  frame.push(zem::swallow_report);
  for (const Row& row : kPaths) {
    SCOPED_TRACE(row.name);
    g_budget = {};
    const std::optional<std::string> expected = row.path();
    ASSERT_TRUE(expected.has_value());
    long failures = 0;
    for (long allowed = 0;; ++allowed) {
      std::unordered_set<void*> live;
      g_budget = {allowed, false, &live};
      const std::optional<std::string> result = row.path();
      const bool spent = g_budget.spent;
      g_budget = {};
      if (result) {
        EXPECT_EQ(*result, *expected) << "with " << allowed << " allocations";
      }
      EXPECT_TRUE(live.empty()) << live.size() << " blocks left with " << allowed << " allocations";
      if (!spent) break;  // the path needed no more than it was given
      ++failures;
      ASSERT_LT(allowed, 100000) << "the path never ends";
    }
    EXPECT_GT(failures, 0) << "the path allocates nothing";
    testing::Test::RecordProperty(row.name, std::to_string(failures) + " failed allocations");
  }
}

}  // namespace
