// Palettes: lists of up to 256 colours, their references by windows and pixmaps, and the default
// palette.
#include <algorithm>
#include <cstdlib>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/statics/statics.h"
#include "graphics/palettes/palettes.h"
#include "graphics/presentation/presentation_space.h"
#include "graphics/printing/print_windows.h"
#include "window/misc/error_hook.h"
#include "window/records/window_record.h"
#include "zem/image.h"
#include "zem/vobj.h"

namespace zem {
namespace {

constexpr Unit kUnit{"vpalet"};
constexpr uint32_t kAllocateFailed = 0x510000;
constexpr uint32_t kCreateFailed = 0x520000;
constexpr Report kNoRecord = kUnit.error(kAllocateFailed, 308);
constexpr Report kNoKernelPart = kUnit.error(kAllocateFailed, 322);
constexpr Report kNoDefault = kUnit.error(kCreateFailed, 393);

constexpr ZEM_COLOR kStd16[16] = {0xFFFFFF, 0x000000, 0xBBBBBB, 0x777777, 0x333333, 0xFBF205,
                                  0xFF6402, 0xDC0806, 0xF10884, 0x4600A4, 0x0000D3, 0x02AAEA,
                                  0x1FB614, 0x006411, 0x552C05, 0x907039};

// The repeated green and blue levels are part of the table.
constexpr ZEM_COLOR kStd256[256] = {
    0xFFFFFF, 0x000000, 0xBBBBBB, 0x777777, 0x555555, 0xFFFFCC, 0xFFFF99, 0xFFFF66, 0x000011, 0xEEEEEE,
    0xDDDDDD, 0xAAAAAA, 0xFFFF33, 0xFFFF00, 0xFFCCFF, 0xFFCCCC, 0xFFCC99, 0xFFCC66, 0xFFCC33, 0xFFCC00,
    0x000077, 0x000055, 0x000044, 0x000022, 0xFF99FF, 0xFF99CC, 0xFF9999, 0xFF9966, 0xFF9933, 0xFF9900,
    0xFF66FF, 0xFF66CC, 0x0000DD, 0x0000BB, 0x0000AA, 0x000088, 0xFF6699, 0xFF6666, 0xFF6633, 0xFF6600,
    0xFF33FF, 0xFF33CC, 0xFF3399, 0xFF3366, 0x004400, 0x002200, 0x001100, 0x0000EE, 0xFF3333, 0xFF3300,
    0xFF00FF, 0xFF00CC, 0xFF0099, 0xFF0066, 0xFF0033, 0xFF0000, 0x004400, 0x002200, 0x001100, 0x0000EE,
    0xCCFFFF, 0xCCFFCC, 0xCCFF99, 0xCCFF66, 0xCCFF33, 0xCCFF00, 0xCCCCFF, 0xCCCCCC, 0x00AA00, 0x008800,
    0x007700, 0x005500, 0xCCCC99, 0xCCCC66, 0xCCCC33, 0xCCCC00, 0xCC99FF, 0xCC99CC, 0xCC9999, 0xCC9966,
    0x00AA00, 0x008800, 0x007700, 0x005500, 0xCC9933, 0xCC9900, 0xCC66FF, 0xCC66CC, 0xCC6699, 0xCC6666,
    0xCC6633, 0xCC6600, 0x00AA00, 0x008800, 0x007700, 0x005500, 0xCC33FF, 0xCC33CC, 0xCC3399, 0xCC3366,
    0xCC3333, 0xCC3300, 0xCC00FF, 0xCC00CC, 0x110000, 0x00EE00, 0x00DD00, 0x00BB00, 0xCC0099, 0xCC0066,
    0xCC0033, 0xCC0000, 0x99FFFF, 0x99FFCC, 0x99FF99, 0x99FF66, 0x770000, 0x550000, 0x440000, 0x220000,
    0x99FF33, 0x99FF00, 0x99CCFF, 0x99CCCC, 0x99CC99, 0x99CC66, 0x99CC33, 0x99CC00, 0xDD0000, 0xBB0000,
    0xAA0000, 0x880000, 0x9999FF, 0x9999CC, 0x999999, 0x999966, 0x999933, 0x999900, 0x9966FF, 0x9966CC,
    0x000099, 0x000066, 0x000033, 0xEE0000, 0x996699, 0x996666, 0x996633, 0x996600, 0x9933FF, 0x9933CC,
    0x993399, 0x993366, 0x003333, 0x003300, 0x0000FF, 0x0000CC, 0x993333, 0x993300, 0x9900FF, 0x9900CC,
    0x990099, 0x990066, 0x990033, 0x990000, 0x0033FF, 0x0033CC, 0x003399, 0x003366, 0x66FFFF, 0x66FFCC,
    0x66FF99, 0x66FF66, 0x66FF33, 0x66FF00, 0x66CCFF, 0x66CCCC, 0x006699, 0x006666, 0x006633, 0x006600,
    0x66CC99, 0x66CC66, 0x66CC33, 0x66CC00, 0x6699FF, 0x6699CC, 0x669999, 0x669966, 0x009933, 0x009900,
    0x0066FF, 0x0066CC, 0x669933, 0x669900, 0x6666FF, 0x6666CC, 0x666699, 0x666666, 0x666633, 0x666600,
    0x0099FF, 0x0099CC, 0x009999, 0x009966, 0x6633FF, 0x6633CC, 0x663399, 0x663366, 0x663333, 0x663300,
    0x6600FF, 0x6600CC, 0x00CC99, 0x00CC66, 0x00CC33, 0x00CC00, 0x660099, 0x660066, 0x660033, 0x660000,
    0x33FFFF, 0x33FFCC, 0x33FF99, 0x33FF66, 0x00CC99, 0x00CC66, 0x00CC33, 0x00CC00, 0x33FF33, 0x33FF00,
    0x33CCFF, 0x33CCCC, 0x33CC99, 0x33CC66, 0x33CC33, 0x33CC00, 0x00CC99, 0x00CC66, 0x00CC33, 0x00CC00,
    0x3399FF, 0x3399CC, 0x339999, 0x339966, 0x00FF33, 0x00FF00, 0x00CCFF, 0x00CCCC, 0x339933, 0x339900,
    0x3366FF, 0x3366CC, 0x336699, 0x336666, 0x336633, 0x336600};

constexpr int32_t kImageIndexed = 1;
constexpr int32_t kImageTrueColor = 2;
constexpr int32_t kImageBitmap = 3;

// Holds the one pointer kept in static storage. It stays null until zemv_palet_default first
// succeeds, and becomes null again after cleanup.
struct DefaultPalette {
  ZEM_PALET* palette;
};

// The default palette outlives every window; its platform palette goes only when the process ends.
void palet_static_cleanup(void* instance) {
  auto* holder = static_cast<DefaultPalette*>(instance);
  if (!holder->palette) return;
  // zemv_palet_destroy returns early for a permanent palette and only marks one that still has
  // references. Both fields are therefore reset first, or the default palette would stay
  // allocated.
  holder->palette->permanent = FALSE;
  holder->palette->references = 0;
  zemv_palet_destroy(holder->palette);
  // With the pointer cleared, a second cleanup does nothing, and a later zemv_palet_default builds
  // a new palette instead of returning the freed one.
  holder->palette = nullptr;
}

void palet_static_init(void* instance) { static_cast<DefaultPalette*>(instance)->palette = nullptr; }

DefaultPalette default_storage;
ZEM_STATIC default_static = {nullptr, nullptr,          palet_static_init,      palet_static_cleanup,
                             nullptr, &default_storage, sizeof default_storage, 0};

// The distance is the largest difference in any one of the three 8-bit channels, not their sum, so
// it runs from 0 to 255. For 0x102030 and 0x142031 the channels differ by 1, 0 and 4, which gives
// 4. Bits above the low 24 are ignored.
int32_t channel_distance(ZEM_COLOR a, ZEM_COLOR b) {
  int32_t d = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    d = std::max(
        d, std::abs(static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF)));
  return d;
}

}  // namespace

void palet_default_cleanup() { palet_static_cleanup(static_instance(&default_static)); }

// The count picks the table as well as the length: up to 16 colours come from the small table,
// more from the large one. The two disagree from index 4 on, so asking for 16 gives 0x333333 there
// and asking for 17 gives 0x555555. A negative count copies nothing, and a count above 256 stops
// at 256, leaving the rest of the destination untouched.
void palet_copy_std_colors(ZEM_COLOR* destination, int32_t n) {
  if (n <= 16) {
    std::copy(kStd16, kStd16 + std::max(n, 0), destination);
  } else {
    std::copy(kStd256, kStd256 + std::min(n, 256), destination);
  }
}

// Returns the index of the closest entry, or -1 for an empty palette, in which case the distance
// is not written.
int32_t palet_find_nearest(const ZEM_PALET* palette, ZEM_COLOR colour, int32_t* distance) {
  if (palette->color_count <= 0) return -1;
  int32_t best = 32767, index = -1;
  for (int32_t i = 0; i < palette->color_count; ++i) {
    const int32_t d = channel_distance(palette->colors[i], colour);
    // The strict comparison keeps the lowest index when entries are equally close. The starting
    // value of 32767 is above any possible distance, so the first entry is always taken.
    if (d < best) best = d, index = i;
    if (d == 0) break;
  }
  *distance = best;
  return index;
}

// Dropping a reference may free the palette, so a caller must not use it afterwards unless it
// holds another reference. Reaching zero frees it only if zemv_palet_destroy was called earlier;
// otherwise it stays alive with no references.
void palet_change_ref(ZEM_PALET* palette, BOOLEAN add) {
  if (add) {
    ++palette->references;
    return;
  }
  --palette->references;
  if (palette->references <= 0 && palette->destroy_requested) zemv_palet_destroy(palette);
}

}  // namespace zem

using namespace zem;

ZEM_PALET* zemv_palet_create(PALET_TYPE type, int32_t) {
  Owned<ZEM_PALET> palette = allocate_zeroed<ZEM_PALET>();
  if (!palette) return fail(kNoRecord);
  palette->magic = PALET_MAGIC;
  palette->type = type;
  palette->tolerance = PALET_DEFAULT_TOLERANCE;
  // The type is set before this call, so the platform part can see it. Nothing in this function
  // sets the size, which is the limit zemv_palet_add_colors checks.
  if (!palet_kernel_create(palette.get())) return fail(kNoKernelPart);
  return palette.release();
}

// While references remain, this only records the request. The palette keeps its magic and stays
// valid until palet_change_ref drops the last reference and calls here again. For a permanent
// palette not even the request is recorded.
void zemv_palet_destroy(ZEM_PALET* palette) {
  if (palette->permanent) return;
  palette->destroy_requested = TRUE;
  if (palette->references > 0) return;
  palet_kernel_destroy(palette);
  palette->magic = 0;
  zemv_mem_free(palette);
}

ZEM_PALET* zemv_palet_default(void) {
  auto* holder = static_cast<DefaultPalette*>(static_instance(&default_static));
  if (holder->palette) return holder->palette;
  // An attribute that was never set reads 0: the default type then applies.
  const intptr_t type = zemk_vobj_get_attr(nullptr, ATTR_DEFAULT_PALET_TYPE);
  ZEM_PALET* palette = zemv_palet_create(type ? static_cast<PALET_TYPE>(type) : PALET_SYSTEM_NOSELECT, 0);
  // On failure the holder stays null, so the next call tries again.
  if (!palette) return fail(kNoDefault);
  palette->permanent = TRUE;
  holder->palette = palette;
  return palette;
}

BOOLEAN zemv_palet_is_valid(const ZEM_PALET* palette) {
  return palette && palette->magic == PALET_MAGIC ? TRUE : FALSE;
}

PALET_TYPE zemv_palet_get_type(const ZEM_PALET* palette) { return palette->type; }

int16_t zemv_palet_get_size(const ZEM_PALET* palette) { return palette->size; }

int16_t zemv_palet_get_ncolors(const ZEM_PALET* palette) { return palette->color_count; }

// Affects later additions only; colours already stored are not compared again. With 0, only exact
// matches count as present; with 255, any colour matches once the palette has an entry.
int16_t zemv_palet_set_tolerance(ZEM_PALET* palette, int16_t tolerance) {
  return palette->tolerance = tolerance;
}

int16_t zemv_palet_get_tolerance(const ZEM_PALET* palette) { return palette->tolerance; }

// Returns how many colours were really stored, which can be fewer than given. Each stored colour
// takes part in the next search: with an empty palette and a tolerance of 4, the colours 0x000000,
// 0x000003 and 0x000005 store the first, skip the second at distance 3 and store the third at
// distance 5, giving 2.
int16_t zemv_palet_add_colors(ZEM_PALET* palette, const ZEM_COLOR* colors, int16_t count) {
  const int32_t first = palette->color_count;
  int16_t added = 0;
  for (int16_t i = 0; i < count; ++i) {
    int32_t distance = 0;
    // The index must be tested first. An empty palette leaves the distance at 0, which would
    // otherwise look like an exact match and keep the first colour out.
    if (palet_find_nearest(palette, colors[i], &distance) >= 0 && distance <= palette->tolerance) continue;
    if (palette->color_count >= palette->size) break;
    palette->colors[palette->color_count++] = colors[i] & 0xFFFFFFu;
    ++added;
  }
  // New entries are always appended, so the first index and the count describe them all as one
  // unbroken range.
  if (added > 0) palet_kernel_add_colors(palette, first, added);
  return added;
}

int16_t zemv_palet_add_colors_from_image(ZEM_PALET* palette, ZEM_IMAGE* image) {
  ZEM_COLOR colors[256];
  int32_t n = 0;
  switch (image->format) {
    case kImageIndexed:
      // An image without a colour table adds nothing, and the clamp keeps the copy within the
      // local array.
      n = image->clut ? std::clamp(image->ncolors, 0, 256) : 0;
      for (int32_t i = 0; i < n; ++i) colors[i] = image->clut[i] & 0xFFFFFFu;
      break;
    case kImageTrueColor:
      // The pixels are not examined; the large standard table stands for them, and its repeated
      // entries are dropped by the tolerance check when the colours are added.
      n = 256;
      palet_copy_std_colors(colors, n);
      break;
    case kImageBitmap:
      n = 2;
      colors[0] = 0x000000;
      colors[1] = 0xFFFFFF;
      break;
    default:
      return 0;
  }
  return zemv_palet_add_colors(palette, colors, static_cast<int16_t>(n));
}

// The destination needs room for the smaller of max and the stored count. A negative max copies
// nothing and returns 0.
int16_t zemv_palet_get_colors(const ZEM_PALET* palette, ZEM_COLOR* colors, int16_t max) {
  const int16_t n = std::max<int16_t>(0, std::min(max, palette->color_count));
  std::copy(palette->colors, palette->colors + n, colors);
  return n;
}

BOOLEAN zemv_palet_map_win(ZEM_PALET* palette, WINDOW window) {
  // The new reference comes first: the old palette may be this one, and dropping its last reference
  // first would free it under us.
  palet_change_ref(palette, TRUE);
  // Mapping the same palette again takes a count of 1 to 2 and back to 1. The old palette may be
  // freed here, so it is not used after this line.
  if (ZEM_PALET* old = vobj_get_palet(window)) palet_change_ref(old, FALSE);
  return palet_kernel_map_win(palette, window);
}
