// The inputs of the benchmark's workloads, the same for the toolkit and for the references that measure
// the same work without it: the random numbers, the sizes and what is made from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// x = x * 1664525 + 1013904223 in 32 bits from 1, afresh for each workload; r(n) is (x >> 16) % n.
struct Random {
  uint32_t x = 1;
  int operator()(int n) {
    x = x * 1664525 + 1013904223;
    return static_cast<int>((x >> 16) % static_cast<uint32_t>(n));
  }
  // A colour is three r(256): 0xRRGGBB.
  uint32_t colour() {
    const int r = (*this)(256), g = (*this)(256), b = (*this)(256);
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
  }
  // A character is r(32): 0 to 25 give a to z, the rest a blank.
  char character() {
    const int k = (*this)(32);
    return k < 26 ? static_cast<char>('a' + k) : ' ';
  }
  std::string text(int length) {
    std::string s(static_cast<size_t>(length), ' ');
    for (char& c : s) c = character();
    return s;
  }
};

// How much work each workload does. The quick mode, which only keeps the benchmark working, does a
// tenth of it (at least one of each).
struct Sizes {
  int rectangles = 20000;
  int lines = 100000;
  int ovals = 10000;
  int strings = 20000;
  int frames = 200;
  int control_rounds = 10;
  int buttons = 500;
  int list_items = 30000;
  int paragraphs = 10000;
  int keys = 2000;
  int typed_paragraph = 5000;
  int decodes = 10;

  static Sizes of(bool quick) {
    Sizes s;
    if (!quick) return s;
    for (int* n : {&s.rectangles, &s.lines, &s.ovals, &s.strings, &s.frames, &s.control_rounds, &s.list_items,
                   &s.paragraphs, &s.keys, &s.typed_paragraph, &s.decodes})
      *n = *n / 10 > 0 ? *n / 10 : 1;
    return s;
  }
};

constexpr int kWidth = 800, kHeight = 600;

// The bitmap file that `bmp` decodes: 2000 × 2000 pixels of 24 bits.
constexpr int kBmpSide = 2000;

struct Box {
  int x, y;
  uint32_t colour;
};

// fill: rectangles of 100 × 100 at r(700), r(500), each in a new colour.
inline std::vector<Box> fill_boxes(const Sizes& sizes) {
  std::vector<Box> boxes;
  Random r;
  for (int i = 0; i < sizes.rectangles; ++i) {
    const int x = r(700), y = r(500);
    boxes.push_back({x, y, r.colour()});
  }
  return boxes;
}

struct Segment {
  int x1, y1, x2, y2;
};

// line: from r(800), r(600) to another such point.
inline std::vector<Segment> line_segments(const Sizes& sizes) {
  std::vector<Segment> segments;
  Random r;
  for (int i = 0; i < sizes.lines; ++i) {
    const int x1 = r(800), y1 = r(600), x2 = r(800), y2 = r(600);
    segments.push_back({x1, y1, x2, y2});
  }
  return segments;
}

struct Corner {
  int x, y;
};

// oval: ellipses of 100 × 60 at r(700), r(540).
inline std::vector<Corner> oval_corners(const Sizes& sizes) {
  std::vector<Corner> corners;
  Random r;
  for (int i = 0; i < sizes.ovals; ++i) {
    const int x = r(700), y = r(540);
    corners.push_back({x, y});
  }
  return corners;
}

struct PlacedText {
  std::string text;
  int x, y;
};

// text: strings of 60 characters at r(350), 15 + r(580).
inline std::vector<PlacedText> placed_texts(const Sizes& sizes) {
  std::vector<PlacedText> texts;
  Random r;
  for (int i = 0; i < sizes.strings; ++i) {
    std::string s = r.text(60);
    const int x = r(350), y = 15 + r(580);
    texts.push_back({std::move(s), x, y});
  }
  return texts;
}

// list, load and type: count texts of length characters.
inline std::vector<std::string> texts(int count, int length) {
  std::vector<std::string> out;
  Random r;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(r.text(length));
  return out;
}

}  // namespace bench
