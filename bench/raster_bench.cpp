// How fast the drawing engine fills, draws lines, ovals, text and images into an 800 × 600 surface,
// against pixman_fill of the same rectangles. Prints: workload, seconds, fill reference, ratio.
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/fonts/font_list.h"
#include "platform/fonts/glyph_cache.h"
#include "platform/raster/blit.h"
#include "platform/raster/line.h"
#include "platform/raster/shape.h"
#include "platform/raster/text.h"

namespace {

using namespace pm::raster;

using bench::measure;
using bench::Random;
using bench::Rectangle;

}  // namespace

int main() {
  Surface surface;
  if (!surface.allocate(800, 600)) return 1;
  const std::vector<Rectangle> rects = bench::fill_rectangles();
  Random r;
  const double reference = measure([&] {
    for (const Rectangle& q : rects) {
      // The surface gives its stride in bytes and pixman_fill wants 32-bit words, so 3200 would be
      // passed as 800. The reference writes to the same surface as the rows below.
      pixman_fill(surface.row(0), surface.stride() / 4, 32, q.x, q.y, 100, 100, q.colour);
    }
  });
  std::printf("workload\tseconds\treference\tratio\n");
  auto row = [&](const char* name, double seconds) {
    std::printf("%s\t%.4f\t%.4f\t%.2f\n", name, seconds, reference, seconds / reference);
  };
  row("fill", measure([&] {
        for (const Rectangle& q : rects)
          fill_rect(surface, {q.x, q.y, q.x + 100, q.y + 100}, Paint::solid(q.colour));
      }));

  std::vector<Point> ends;
  ends.reserve(200000);
  r = Random{};
  // Two neighbouring points make one line, so 200000 points give 100000 lines. The braces evaluate
  // from left to right, which draws x before y.
  for (int i = 0; i < 200000; ++i) ends.push_back({r(800), r(600)});
  row("line", measure([&] {
        LineStyle style;
        for (size_t i = 0; i < ends.size(); i += 2) {
          draw_line(surface, ends[i], ends[i + 1], Paint::solid(0x000000), style);
        }
      }));

  std::vector<Rectangle> ovals;
  r = Random{};
  for (int i = 0; i < 10000; ++i) {
    const int x = r(700), y = r(540);
    ovals.push_back({x, y, r.colour()});
  }
  row("oval", measure([&] {
        const Paint outline = Paint::solid(0x000000);
        for (const Rectangle& q : ovals) {
          // The paints are handed over by address, so both must live until draw_ellipse returns.
          // One call does the fill and the outline together.
          const Paint fill = Paint::solid(q.colour);
          draw_ellipse(surface, {q.x, q.y, q.x + 100, q.y + 60}, {&fill, &outline});
        }
      }));

  const auto& list = pm::fonts::FontList::instance();
  // Multiplying before dividing keeps the fraction: 61440 / 72 = 853, where 13 × 64 would give
  // 832.
  const pm::fonts::Strike* strike =
      pm::fonts::find_strike({list.find_family("Liberation Sans"), 0, 10 * 96 * 64 / 72, 0});
  // Without a strike for the family the text row is left out and the other rows still run.
  if (strike) {
    struct Line {
      int x, y;
      std::string text;
    };
    std::vector<Line> lines;
    r = Random{};
    for (int i = 0; i < 20000; ++i) {
      // The text is filled in afterwards, one character per draw, so the position takes the first
      // two numbers of each line. y lies between 15 and 594.
      Line l{r(350), 15 + r(580), {}};
      for (int c = 0; c < 60; ++c) {
        const int k = r(32);
        l.text += k < 26 ? static_cast<char>('a' + k) : ' ';
      }
      lines.push_back(std::move(l));
    }
    row("text", measure([&] {
          for (const Line& l : lines) draw_text(surface, *strike, {l.x, l.y}, l.text, 0x000000);
        }));
  }

  Surface image;
  if (image.allocate(800, 600)) {
    row("image", measure([&] {
          for (int i = 0; i < 200; ++i) {
            // Changes one pixel on the diagonal before each copy; i stays below 200, well inside
            // both dimensions.
            image.row(i)[i] = static_cast<uint32_t>(i);
            blit(surface, surface.bounds(), image, image.bounds());
          }
        }));
    // Repeats the image row with a bare memory copy, which shows how much of that row's time blit
    // itself adds.
    row("memcpy", measure([&] {
          for (int i = 0; i < 200; ++i) {
            image.row(i)[i] = static_cast<uint32_t>(i);
            // One copy takes all rows, padding included. This needs both surfaces to have the same
            // stride and adjoining rows; they are allocated with the same size. The cast makes the
            // product a size_t.
            std::memcpy(surface.row(0), image.row(0), static_cast<size_t>(image.stride()) * image.height());
          }
        }));
  }
  return 0;
}
