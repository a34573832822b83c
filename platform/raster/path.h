// Paths: polygons and curves, filled or stroked wide. Cairo turns a path into a one-bit mask, without
// smoothing; the mask is then filled as spans with the paint, so paths mix like every other shape.
#pragma once

#include <span>
#include <vector>

#include "platform/raster/geometry.h"
#include "platform/raster/paint.h"

namespace pm::raster {

enum class FillRule { Alternate, Winding };
enum class LineEnd { Flat, Square, Round };
enum class LineJoin { Bevel, Round, Mitre };

// Figures of points in surface pixels; a pixel's centre is its integer coordinate. Cleared paths keep
// their memory, so a path held by its owner allocates nothing once it has grown.
class Path {
 public:
  void clear() { points_.clear(), figures_.clear(), failed_ = false; }
  bool empty() const { return points_.empty(); }
  // Memory ran short while the path was made: it is not drawn.
  bool failed() const { return failed_; }
  void move_to(double x, double y);
  void line_to(double x, double y);
  void close();
  void add_polygon(std::span<const Point> points);
  // The ellipse of a box between two angles (as draw_arc takes them), as a line from the current point
  // (or, at the start of a figure, a move) to the start of the arc, then the arc.
  void arc(const Rect& box, double start, double sweep);

  struct Figure {
    size_t first, count;
    bool closed;
  };
  struct Vertex {
    double x, y;
  };
  std::span<const Figure> figures() const { return figures_; }
  std::span<const Vertex> points() const { return points_; }

 private:
  std::vector<Vertex> points_;
  std::vector<Figure> figures_;
  bool failed_ = false;
};

// The inside of the path and its outline, as thin lines would draw them.
void fill_path(Surface& surface, const Path& path, FillRule rule, const Paint& paint);
// The path stroked with a pen of the width.
void stroke_path(Surface& surface, const Path& path, double width, LineEnd end, LineJoin join,
                 const Paint& paint);

}  // namespace pm::raster
