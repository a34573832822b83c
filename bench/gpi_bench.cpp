// How fast presentation spaces fill, draw lines, ovals, text and images into an 800 × 600 memory bitmap,
// against pixman_fill of the same rectangles: what the graphics layer adds to the drawing engine.
// Prints: workload, seconds, fill reference, ratio.
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "pm/dev.h"
#include "pm/gpi.h"

namespace {

// The state advances on each draw and only bits 16 to 31 are used, because the low bits of such a
// sequence repeat after few steps. From 1 the first state is 1015568748, whose upper half is
// 15496, so r(700) gives 96. n must be above 0, and results never exceed 65535.
struct Random {
  uint32_t x = 1;
  int operator()(int n) {
    x = x * 1664525 + 1013904223;
    return static_cast<int>((x >> 16) % static_cast<uint32_t>(n));
  }
  LONG colour() {
    const int r = (*this)(256), g = (*this)(256), b = (*this)(256);
    return r << 16 | g << 8 | b;
  }
};

// Takes the median of five runs, so one disturbed run does not move the result. The work must
// therefore bear being repeated on whatever the run before left behind.
double measure(const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[2];
}

struct Rectangle {
  LONG x, y, colour;
};

}  // namespace

int main() {
  const DEVOPENSTRUC data{nullptr, "Display"};
  const HDC dc = DevOpenDC(0, OD_MEMORY, "*", 4, &data, 0);
  const SIZEL page{0, 0};
  const HPS ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h, h.cx = 800, h.cy = 600, h.cPlanes = 1, h.cBitCount = 24;
  const HBITMAP hbm = GpiCreateBitmap(ps, &h, 0, nullptr, nullptr);
  if (GpiSetBitmap(ps, hbm) == HBM_ERROR) return 1;
  // With LCOLF_RGB a colour is the value 0xRRGGBB itself and no table index, which is what lets
  // GpiSetColor take q.colour directly.
  GpiCreateLogColorTable(ps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);

  std::vector<uint32_t> reference_pixels(800 * 600);
  std::vector<Rectangle> rects;
  Random r;
  for (int i = 0; i < 20000; ++i) {
    // Drawn as separate variables to fix the order: x, y, then the colour. The limits keep a 100 ×
    // 100 box inside the bitmap, at most to 799 and 599.
    const LONG x = r(700), y = r(500);
    rects.push_back({x, y, r.colour()});
  }
  const double reference = measure([&] {
    for (const Rectangle& q : rects) {
      pixman_fill(reference_pixels.data(), 800, 32, q.x, q.y, 100, 100, static_cast<uint32_t>(q.colour));
    }
  });
  std::printf("workload\tseconds\treference\tratio\n");
  auto row = [&](const char* name, double seconds) {
    std::printf("%s\t%.4f\t%.4f\t%.2f\n", name, seconds, reference, seconds / reference);
  };
  row("fill", measure([&] {
        for (const Rectangle& q : rects) {
          GpiSetColor(ps, q.colour);
          // The target is a corner position, not a size: x = 96 gives 195, the last of the 100
          // columns that pixman_fill covers.
          const POINTL from{q.x, q.y}, to{q.x + 99, q.y + 99};
          GpiMove(ps, &from);
          GpiBox(ps, DRO_FILL, &to, 0, 0);
        }
      }));

  std::vector<POINTL> ends;
  r = Random{};
  for (int i = 0; i < 200000; ++i) ends.push_back({r(800), r(600)});
  GpiSetColor(ps, 0);
  row("line", measure([&] {
        for (size_t i = 0; i < ends.size(); i += 2) {
          GpiMove(ps, &ends[i]);
          GpiLine(ps, &ends[i + 1]);
        }
      }));

  std::vector<Rectangle> ovals;
  r = Random{};
  for (int i = 0; i < 10000; ++i) {
    const LONG x = r(700), y = r(540);
    ovals.push_back({x, y, r.colour()});
  }
  // The half-axes are 50 and 30, so with the multiplier 1 below each arc is 100 × 60, and its
  // centre is the stored corner plus (50, 30).
  const ARCPARAMS arc{50, 30, 0, 0};
  GpiSetArcParams(ps, &arc);
  row("oval", measure([&] {
        for (const Rectangle& q : ovals) {
          GpiSetColor(ps, q.colour);
          const POINTL centre{q.x + 50, q.y + 30};
          GpiMove(ps, &centre);
          GpiFullArc(ps, DRO_FILL, MAKEFIXED(1, 0));
          GpiSetColor(ps, 0);
          // GpiFullArc leaves the current position at the centre, so the outline needs no second
          // GpiMove.
          GpiFullArc(ps, DRO_OUTLINE, MAKEFIXED(1, 0));
        }
      }));

  FATTRS attrs{};
  attrs.usRecordLength = sizeof attrs;
  std::strcpy(attrs.szFacename, "Liberation Sans");
  attrs.fsFontUse = FATTR_FONTUSE_OUTLINE;
  GpiCreateLogFont(ps, nullptr, 1, &attrs);
  GpiSetCharSet(ps, 1);
  // Integer division makes this 960 / 72 = 13, without the fraction. The box sets the size because
  // the font is an outline font.
  const SIZEF box{MAKEFIXED(10 * 96 / 72, 0), MAKEFIXED(10 * 96 / 72, 0)};
  GpiSetCharBox(ps, &box);
  struct Line {
    POINTL at;
    std::string text;
  };
  std::vector<Line> lines;
  r = Random{};
  for (int i = 0; i < 20000; ++i) {
    Line l{{r(350), 15 + r(580)}, {}};
    for (int c = 0; c < 60; ++c) {
      const int k = r(32);
      l.text += k < 26 ? static_cast<char>('a' + k) : ' ';
    }
    lines.push_back(std::move(l));
  }
  row("text", measure([&] {
        for (const Line& l : lines) GpiCharStringAt(ps, &l.at, 60, l.text.c_str());
      }));

  std::vector<uint32_t> image(800 * 600);
  std::vector<BYTE> info_bytes(sizeof(BITMAPINFO2));
  auto* info = reinterpret_cast<BITMAPINFO2*>(info_bytes.data());
  std::memcpy(info, &h, sizeof h);
  info->cBitCount = 32;
  // The target corners are inclusive and the source corners exclusive, so 799 × 599 and 800 × 600
  // name the same extent and nothing is scaled.
  const POINTL points[4] = {{0, 0}, {799, 599}, {0, 0}, {800, 600}};
  row("image", measure([&] {
        for (int i = 0; i < 200; ++i) {
          image[i * 800 + i] = static_cast<uint32_t>(i);
          GpiDrawBits(ps, image.data(), info, 4, points, ROP_SRCCOPY, BBO_IGNORE);
        }
      }));
  // A bitmap cannot be deleted while it is selected, so it is taken out of the space first; the
  // space then goes before its device context.
  GpiSetBitmap(ps, 0);
  GpiDeleteBitmap(hbm);
  GpiDestroyPS(ps);
  DevCloseDC(dc);
  return 0;
}
