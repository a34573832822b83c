// What the drawing calls share: the guard that holds an object's presentation space for one call, and
// the working data of the calling thread.
#pragma once

#include "core/base/report.h"
#include "pm/gpi.h"
#include "window/misc/error_hook.h"
#include "zem/base.h"
#include "zem/dwin.h"
#include "zem/palet.h"

namespace zem {

// Reports a failed platform call and runs the hook that follows every such report.
inline void report_platform(const Report& r, Object object = {}) {
  report(r, object);
  pm_error_hook();
}

// The presentation space of an object for one drawing call, with the object's tools and the palette
// of that space (NULL when the space takes 0xRRGGBB colours). It is given back with really FALSE, so
// that it stays with the object for the next call.
class Drawing {
 public:
  explicit Drawing(WINDOW object);
  ~Drawing();
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  // FALSE when no presentation space could be had for the object or it has no tools.
  explicit operator bool() const { return tools_ != nullptr; }
  WINDOW object() const { return object_; }
  HPS ps() const { return ps_; }
  ZEM_PALET* palette() const { return palette_; }
  DRAW_CTOOLS* tools() const { return tools_; }
  int32_t height() const { return height_; }
  POINTL to_pm(ZEM_POINT point) const { return {point.h, height_ - point.v - 1}; }
  POINTL to_pm(int32_t h, int32_t v) const { return {h, height_ - v - 1}; }
  // The rectangle in PM's terms with exclusive right and top edges.
  RECTL to_pm(const ZEM_RECT& r) const { return {r.left, height_ - r.bottom, r.right, height_ - r.top}; }

 private:
  WINDOW object_;
  bool held_ = false;
  HPS ps_ = 0;
  ZEM_PALET* palette_ = nullptr;
  DRAW_CTOOLS* tools_ = nullptr;
  int32_t height_ = 0;
};

// The start of the last arc, read by the arc that follows it.
struct ArcState {
  POINTL centre;
  FIXED start;
  FIXED sweep;
};

// A bitmap pattern loaded for a brush, given back at the end of the shape.
struct PatternInUse {
  HPS ps;
  LONG local_id;
  HBITMAP bitmap;
};

// The working data of the drawing calls of one thread: the GUI thread may repaint while the print
// thread draws, so none of it is shared.
struct ThreadDrawing {
  POINTL* points = nullptr;  // grows to the largest count converted; freed with the thread
  int32_t capacity = 0;
  ArcState arc{};
  PatternInUse pattern{};
  ThreadDrawing() = default;
  ThreadDrawing(const ThreadDrawing&) = delete;
  ThreadDrawing& operator=(const ThreadDrawing&) = delete;
  ~ThreadDrawing();
};

ThreadDrawing& thread_drawing();

}  // namespace zem
