// The platform palette of each palette object, kept equal to the object's colours.
#include "core/base/memory.h"
#include "core/base/report.h"
#include "graphics/palettes/palettes.h"
#include "graphics/presentation/presentation_space.h"
#include "graphics/printing/print_windows.h"
#include "pm/win.h"
#include "window/attributes/attributes.h"
#include "window/misc/error_hook.h"
#include "zem/app.h"
#include "zem/vobj.h"

namespace zem {
namespace {

// Makes, updates and deletes the Gpi palette behind a palette object. Creation first fills the
// object's colour array from the source its type selects, then builds the platform palette from
// that array and attaches the kernel data, which the later calls need. Before entries change or
// the handle is deleted, the calling thread's current presentation space is given up if its record
// uses this palette.
constexpr Unit kUnit{"kpalet"};
constexpr Report kUnknownType = kUnit.error(0x72DA5C, 103);
constexpr Report kCreateFailed = kUnit.error(0x72DA5D, 112);
constexpr Report kDeleteFailed = kUnit.error(0x72DA5E, 150);
constexpr Report kNoPlatformPalette = kUnit.error(0x72DA5F, 208);
constexpr Report kSetEntriesFailed = kUnit.error(0x72DA60, 217);
constexpr Report kNoSystemPs = kUnit.error(0x72DA61, 252);

// Reports a failed platform call and runs the hook that follows every such report.
void report_platform(const Report& r, Object object = {}) {
  report(r, object);
  pm_error_hook();
}

const ULONG* as_entries(const ZEM_COLOR* colors) {
  static_assert(sizeof(ZEM_COLOR) == sizeof(ULONG));
  return reinterpret_cast<const ULONG*>(colors);
}

}  // namespace

BOOLEAN palet_kernel_create(ZEM_PALET* palette) {
  Owned<PALET_KERNEL_DATA> kernel = allocate_zeroed<PALET_KERNEL_DATA>();
  if (!kernel) return FALSE;
  // Set before the colour queries, because a query that gets no presentation space puts the size
  // back to 0.
  palette->size = PALET_CAPACITY;
  switch (palette->type) {
    case PALET_SYSTEM_NOSELECT:
      kernel->not_selected = TRUE;
      [[fallthrough]];
    case PALET_SYSTEM:
      palet_query_system_colors(palette);
      break;
    case PALET_REAL_COLORS:
      palet_query_real_colors(palette);
      break;
    case PALET_STD16:
      palet_copy_std_colors(palette->colors, 16);
      palette->color_count = 16;
      break;
    case PALET_STD256:
      palet_copy_std_colors(palette->colors, 256);
      palette->color_count = 256;
      break;
    default:
      return fail(kUnknownType, palette);
  }
  // PALET_SYSTEM passes the full capacity, as its query zeroes the entries past the count; other
  // types pass just their colours, such as 16 for PALET_STD16.
  const ULONG entries =
      palette->type == PALET_SYSTEM ? PALET_CAPACITY : static_cast<ULONG>(palette->color_count);
  const HAB anchor = pm_anchor_block();
  kernel->handle = GpiCreatePalette(anchor, 0, LCOLF_CONSECRGB, entries, as_entries(palette->colors));
  if (!kernel->handle) {
    report_platform(kCreateFailed, palette);
    return FALSE;
  }
  // Ownership moves to the palette here; on the failure returns above, Owned frees the data and
  // palette->kernel stays unchanged.
  palette->kernel = kernel.release();
  return TRUE;
}

void palet_kernel_destroy(ZEM_PALET* palette) {
  PALET_KERNEL_DATA* kernel = palette->kernel;
  if (!kernel) return;
  if (kernel->handle) {
    // Gpi refuses to delete a palette that is still selected into a presentation space, so the
    // space goes first.
    pm_ps_release_for_palette(kernel);
    if (!GpiDeletePalette(kernel->handle)) report_platform(kDeleteFailed, palette);
  }
  zemv_mem_free(kernel);
  palette->kernel = nullptr;
}

// Sends entries first to first + count - 1 from the object's array, which must already hold the
// new colours: first 16 and count 4 send colors[16] to colors[19].
void palet_kernel_add_colors(ZEM_PALET* palette, int32_t first, int32_t count) {
  PALET_KERNEL_DATA* kernel = palette->kernel;
  if (!kernel || !kernel->handle) return report(kNoPlatformPalette, palette);
  pm_ps_release_for_palette(kernel);
  if (!GpiSetPaletteEntries(kernel->handle, LCOLF_CONSECRGB, static_cast<ULONG>(first),
                            static_cast<ULONG>(count), as_entries(palette->colors + first))) {
    report_platform(kSetEntriesFailed, palette);
  }
}

// With its space given up, the window gets the palette selected again when a later acquire makes a
// new space.
BOOLEAN palet_kernel_map_win(ZEM_PALET*, WINDOW window) { return pm_ps_release(window, TRUE); }

void palet_query_system_colors(ZEM_PALET* palette) {
  const HPS ps = WinGetPS(static_cast<HWND>(zempi_get_utility_hwnd()));
  if (!ps) {
    palette->size = 0;
    palette->color_count = 0;
    return report_platform(kNoSystemPs, palette);
  }
  // Handle 0 selects the default palette, so the query below does not read another palette's
  // colours.
  const HPAL previous = GpiSelectPalette(ps, 0);
  LONG table[PALET_CAPACITY] = {};
  const LONG count = GpiQueryLogColorTable(ps, 0, 0, PALET_CAPACITY, table);
  // An error, or a space in RGB mode without an indexed table, gives no colours.
  palette->color_count = static_cast<int16_t>(count > 0 ? count : 0);
  for (int32_t i = 0; i < PALET_CAPACITY; ++i)
    palette->colors[i] = i < palette->color_count ? static_cast<ZEM_COLOR>(table[i]) & 0xFFFFFFu : 0;
  if (previous != static_cast<HPAL>(PAL_ERROR)) GpiSelectPalette(ps, previous);
  WinReleasePS(ps);
}

void palet_query_real_colors(ZEM_PALET* palette) {
  WINDOW screen = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_SCREEN_WIN));
  HPS ps;
  // For the screen object the acquire returns TRUE even with a space of 0, hence the second test.
  if (!pm_ps_acquire(screen, nullptr, &ps, nullptr) || !ps) {
    palette->size = 0;
    palette->color_count = 0;
    return;
  }
  LONG table[PALET_CAPACITY] = {};
  const LONG count = GpiQueryRealColors(ps, 0, 0, PALET_CAPACITY, table);
  palette->color_count = static_cast<int16_t>(count > 0 ? count : 0);
  for (int32_t i = 0; i < palette->color_count; ++i)
    palette->colors[i] = static_cast<ZEM_COLOR>(table[i]) & 0xFFFFFFu;
  // FALSE keeps the thread's screen space open for the next user.
  pm_ps_release(screen, FALSE);
}

}  // namespace zem
