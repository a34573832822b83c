// Rectangle and point operations, and the repair of the rectangles of a definition array.
#include <algorithm>
#include <utility>

#include "core/base/report.h"
#include "zem/rect.h"
#include "zem/res.h"

using namespace zem;

namespace {

// Works on rectangles held as 16-bit edges in the order top, left, bottom, right, where right and
// bottom lie just outside the area. The small functions calculate in int and narrow the result
// through wrap. The definition pass walks the items up to W_NONE, repairs each rectangle that
// suits rejects, and keeps the original beside a pointer to its place, so that zemv_rect_restore
// can undo the repairs from those two arrays.
constexpr Unit kUnit{"vrect"};
constexpr Report kNoRoomToSave = kUnit.error(kBadRectFormat, 272);
constexpr Report kRepaired = kUnit.warning(kBadRectFormat, 279);

// A result outside 16 bits wraps modulo 65536: edges -20000 and 20000 give a width of -25536, and
// adding that to the left edge lands on 20000 again.
int16_t wrap(int value) { return static_cast<int16_t>(value); }

// Whether an item's rectangle suits its kind: some controls may be flat in one direction.
bool suits(WIN_TYPE type, const ZEM_RECT& r) {
  switch (type) {
    case WC_PUSHBUTTON:
    case WC_EDIT:
    case WC_TEXT:
    case WC_HSCROLL:
      return r.left < r.right && r.top <= r.bottom;
    case WC_VSCROLL:
      return r.left <= r.right && r.top < r.bottom;
    default:
      return r.left < r.right && r.top < r.bottom;
  }
}

}  // namespace

void zemv_rect_set(ZEM_RECT* r, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  *r = {top, left, bottom, right};
}

int16_t zemv_rect_get_height(const ZEM_RECT* r) { return wrap(r->bottom - r->top); }

int16_t zemv_rect_get_width(const ZEM_RECT* r) { return wrap(r->right - r->left); }

ZEM_POINT* zemv_rect_get_pos(const ZEM_RECT* r, ZEM_POINT* p) {
  *p = {r->top, r->left};
  return p;
}

BOOLEAN zemv_rect_set_pos(ZEM_RECT* r, ZEM_POINT p) {
  // Both extents are read first, since the assignment overwrites the edges they come from.
  const int16_t height = zemv_rect_get_height(r), width = zemv_rect_get_width(r);
  *r = {p.v, p.h, wrap(p.v + height), wrap(p.h + width)};
  return TRUE;
}

BOOLEAN zemv_rect_set_height(ZEM_RECT* r, int16_t height) {
  r->bottom = wrap(r->top + height);
  return TRUE;
}

BOOLEAN zemv_rect_set_width(ZEM_RECT* r, int16_t width) {
  r->right = wrap(r->left + width);
  return TRUE;
}

BOOLEAN zemv_rect_set_empty(ZEM_RECT* r) {
  r->bottom = r->top;
  r->right = r->left;
  return TRUE;
}

BOOLEAN zemv_rect_is_empty(const ZEM_RECT* r) { return r->right == r->left || r->bottom == r->top; }

BOOLEAN zemv_rect_has_point(const ZEM_RECT* r, ZEM_POINT p) {
  return r->left <= p.h && p.h < r->right && r->top <= p.v && p.v < r->bottom;
}

void zemv_rect_offset(ZEM_RECT* r, int16_t dh, int16_t dv) {
  r->left = wrap(r->left + dh);
  r->right = wrap(r->right + dh);
  r->top = wrap(r->top + dv);
  r->bottom = wrap(r->bottom + dv);
}

// The result is complete before dst is written, so dst may be a or b. Without overlap dst still
// receives edges, possibly inverted; the return value tells the cases apart.
BOOLEAN zemv_rect_intersect(ZEM_RECT* dst, const ZEM_RECT* a, const ZEM_RECT* b) {
  const ZEM_RECT r = {std::max(a->top, b->top), std::max(a->left, b->left), std::min(a->bottom, b->bottom),
                      std::min(a->right, b->right)};
  if (dst) *dst = r;
  return r.right > r.left && r.bottom > r.top;
}

void zemv_rect_repair(ZEM_RECT* r) {
  if (r->left > r->right) std::swap(r->left, r->right);
  if (r->top > r->bottom) std::swap(r->top, r->bottom);
  // After the swaps only equal edges are left to widen: 5 and 5 become 5 and 6.
  if (r->right == r->left) r->right = wrap(r->left + 1);
  if (r->bottom == r->top) r->bottom = wrap(r->top + 1);
}

ZEM_RECT* zemv_rect_repair_ptr(const ZEM_RECT* src, ZEM_RECT* dst) {
  *dst = *src;
  zemv_rect_repair(dst);
  return dst;
}

BOOLEAN zemv_rect_repair_windef(WIN_DEF* defs, ZEM_RECT* saved, ZEM_RECT** where, int32_t max) {
  const bool has_where = where && max >= 1;
  const bool can_save = has_where && saved;
  int32_t kept = 0;
  bool repaired = false;
  for (WIN_DEF* item = defs; item && item->wtype != W_NONE; ++item) {
    if (suits(static_cast<WIN_TYPE>(item->wtype), item->rect)) continue;
    // One slot of where stays free for the closing null, so a max of 3 saves two originals; later
    // ones are repaired but cannot be restored.
    if (can_save && kept < max - 1) {
      saved[kept] = item->rect;
      where[kept] = &item->rect;
      ++kept;
    } else {
      report(kNoRoomToSave);
    }
    zemv_rect_repair(&item->rect);
    report(kRepaired);
    repaired = true;
  }
  if (has_where) where[kept] = nullptr;
  return repaired;
}

void zemv_rect_restore(const ZEM_RECT* saved, ZEM_RECT** where) {
  // The pointers lead into the definition array, which must still stand at the same address.
  for (int32_t k = 0; where && where[k]; ++k) *where[k] = saved[k];
}
