// System values and colours, the alarm, the atom table, mouse pointers and the switch list.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/text/code_page.h"
#include "platform/windows/window_system.h"
#include "pm/gpi.h"
#include "pm/resources.h"
#include "pm/shell.h"

namespace pm::win {

namespace {

// Metrics at 96 dpi; they grow with the display's resolution.
struct Metric {
  LONG index;
  LONG value;
};
// WinQuerySysValue searches this list and scales what it finds, so an index missing here reads as
// 0.
constexpr Metric kMetrics[] = {
    {SV_CXSIZEBORDER, 4}, {SV_CYSIZEBORDER, 4}, {SV_CXVSCROLL, 16}, {SV_CYHSCROLL, 16},  {SV_CXBORDER, 1},
    {SV_CYBORDER, 1},     {SV_CXDLGFRAME, 3},   {SV_CYDLGFRAME, 3}, {SV_CYTITLEBAR, 22}, {SV_CYMENU, 20},
    {SV_CXICON, 32},      {SV_CYICON, 32},      {SV_CXPOINTER, 32}, {SV_CYPOINTER, 32},
};

struct Colour {
  LONG index;
  LONG rgb;
};
// Written as 0xRRGGBB. A colour that is not listed comes back as 0, which is the same value as the
// black of SYSCLR_WINDOWTEXT.
constexpr Colour kColours[] = {
    {SYSCLR_APPWORKSPACE, 0xC0C0C0}, {SYSCLR_WINDOW, 0xFFFFFF},           {SYSCLR_WINDOWTEXT, 0x000000},
    {SYSCLR_BUTTONMIDDLE, 0xD8D8D8}, {SYSCLR_HILITEBACKGROUND, 0x3465A4}, {SYSCLR_HILITEFOREGROUND, 0xFFFFFF},
};

constexpr LONG kDoubleClickMs = 500;

// Atoms: numbers from 0xC001 up, names compared without regard to case.
std::mutex g_atoms_lock;
// Maps the lower-case form of a name to its atom. It is changed together with atom_names, under
// g_atoms_lock.
std::map<std::string, ATOM>& atoms_by_name() {
  static auto* atoms = new std::map<std::string, ATOM>;
  return *atoms;
}
// Holds each name as it was first spelled, at position atom - kFirstAtom. Entries are not removed
// or reordered, because that would change the meaning of atoms already given out.
std::vector<std::string>& atom_names() {
  static auto* names = new std::vector<std::string>;
  return *names;
}
constexpr ATOM kFirstAtom = 0xC001;
constexpr HATOMTBL kSystemAtomTable = 0x5A10;

std::string folded(PCSZ name) {
  std::string key(name);
  // The step through unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, and a plain char above 0x7F can be negative.
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// Pointers: the system ones are fixed handles that are never destroyed; loaded ones are table entries.
struct Pointer {
  PointerShape shape = PointerShape::kArrow;
  bool system = false;
  // The hot spot is kept as the resource gives it, with hot_y counted from the bottom row,
  // although argb starts at the top. show_pointer_on converts it.
  int hot_x = 0, hot_y = 0, width = 0, height = 0;
  // Each pixel is either 0 for transparent or 0xFFRRGGBB for opaque. The vector is empty for
  // system pointers and their copies, which have only a shape.
  std::vector<uint32_t> argb;  // rows top to bottom
};
// Lives as long as the process (see HandleTable).
HandleTable<Pointer, HandleKind::kPointer>& pointers() {
  static auto* table = new HandleTable<Pointer, HandleKind::kPointer>;
  return *table;
}

struct SystemPointer {
  LONG id;
  PointerShape shape;
};
constexpr SystemPointer kSystemPointers[] = {
    {SPTR_ARROW, PointerShape::kArrow},     {SPTR_TEXT, PointerShape::kText},
    {SPTR_WAIT, PointerShape::kWait},       {SPTR_SIZE, PointerShape::kSizeSE},
    {SPTR_MOVE, PointerShape::kMove},       {SPTR_SIZENWSE, PointerShape::kSizeSE},
    {SPTR_SIZENESW, PointerShape::kSizeNE}, {SPTR_SIZEWE, PointerShape::kSizeE},
    {SPTR_SIZENS, PointerShape::kSizeS}};
// Runs parallel to kSystemPointers, with 0 for a pointer nobody has asked for yet.
HPOINTER g_system_pointers[std::size(kSystemPointers)];
HPOINTER g_pointer = 0;
int g_pointer_hidden = 0;  // WinShowPointer(FALSE) less WinShowPointer(TRUE)

// Without copy, each id has one shared handle, made on first use. With copy, every call adds a new
// entry that has the same shape but can be destroyed. An unknown id gives 0.
HPOINTER system_pointer(LONG id, bool copy) {
  for (size_t i = 0; i < std::size(kSystemPointers); ++i) {
    if (kSystemPointers[i].id != id) continue;
    if (copy || !g_system_pointers[i]) {
      auto pointer = std::make_unique<Pointer>();
      pointer->shape = kSystemPointers[i].shape;
      pointer->system = !copy;
      const HPOINTER made = pointers().add(std::move(pointer));
      if (copy) return made;
      // If the table had no room this stores 0, which counts as not made yet, so the next call
      // tries again.
      g_system_pointers[i] = made;
    }
    return g_system_pointers[i];
  }
  return 0;
}

// Puts the number together from single bytes, lowest first, so the data needs no alignment: 10 00
// 00 00 in hex gives 16. The top byte is made unsigned before its shift because it could otherwise
// reach the sign bit of an int.
uint32_t read_u32(const uint8_t* at) {
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}
uint16_t read_u16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// One bitmap of a pointer resource at `at`: its pixels as 0x00RRGGBB (with indices, as colour-table
// indexes), rows top to bottom. Gives the bytes it took, 0 when it does not fit in `left` bytes or is
// not a form we read.
size_t read_bitmap(const uint8_t* at, size_t left, int& width, int& height, std::vector<uint32_t>& pixels,
                   bool indices = false) {
  // The fields read below end at byte 16, so anything shorter cannot be examined.
  if (left < 16) return 0;
  const uint32_t fix = read_u32(at), cx = read_u32(at + 4), cy = read_u32(at + 8);
  const uint16_t bits = read_u16(at + 14);
  // The limit of 256 on each side also keeps the size calculation below small, so it cannot
  // overflow and slip past the comparison with left.
  if ((fix != 16 && fix != 64) || cx == 0 || cy == 0 || cx > 256 || cy > 256) return 0;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return 0;
  // An indexed bitmap has 2 to the power of bits colours: 2, 16 or 256. One with 24 bits has no
  // colour table.
  const size_t colours = bits == 24 ? 0 : (size_t{1} << bits);
  const size_t table = bits == 24 ? fix : 64;
  const size_t row = static_cast<size_t>(PM_BITMAP_ROW_SIZE(cx, bits));
  // For example, 32 by 32 pixels at 1 bit with rows of 4 bytes take 64 + 2 * 4 + 4 * 32 = 200
  // bytes. WinLoadPointer uses this figure to find the bitmap that follows.
  const size_t total = table + colours * 4 + row * cy;
  if (total > left) return 0;
  // The results are written only after every check has passed, so a refused bitmap leaves the
  // caller's variables unchanged.
  width = static_cast<int>(cx);
  height = static_cast<int>(cy);
  pixels.assign(static_cast<size_t>(cx) * cy, 0);
  const uint8_t* palette = at + table;
  const uint8_t* rows = palette + colours * 4;
  for (uint32_t y = 0; y < cy; ++y) {
    const uint8_t* line = rows + row * size_t{cy - 1 - y};  // stored from the bottom row up
    for (uint32_t x = 0; x < cx; ++x) {
      uint32_t rgb;
      if (bits == 24) {
        const size_t at_x = size_t{x} * 3;
        // The bytes of a pixel are stored as blue, green, red.
        rgb = static_cast<uint32_t>(line[at_x + 2]) << 16 | line[at_x + 1] << 8 | line[at_x];
      } else {
        const size_t bit = static_cast<size_t>(x) * bits;
        // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 2 starts at bit
        // 8 and is shifted down by 4, and x = 3 starts at bit 12 and is shifted by 0, so both come
        // from byte 1. The mask keeps the index below the number of colours.
        const uint32_t index = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        const uint8_t* entry = palette + size_t{index} * 4;
        // Colour entries are 4 bytes apart, with blue, green and red first and the fourth byte
        // unused. A mask is read as bare indexes, since what counts there is the bit and not the
        // colour it maps to.
        rgb = indices ? index : static_cast<uint32_t>(entry[2]) << 16 | entry[1] << 8 | entry[0];
      }
      pixels[static_cast<size_t>(y) * cx + x] = rgb;
    }
  }
  return total;
}

struct SwitchEntry {
  SWCNTRL data;
};
// Lives as long as the process (see HandleTable).
HandleTable<SwitchEntry, HandleKind::kSwitchEntry>& switch_entries() {
  static auto* table = new HandleTable<SwitchEntry, HandleKind::kSwitchEntry>;
  return *table;
}

// Gives the entry's title and icon to the top-level window that holds entry.hwnd. It does nothing
// when there is no surface or when called off the display thread; the callers store the entry all
// the same.
void show_switch_entry(const SWCNTRL& entry) {
  Window* window = window_of(entry.hwnd);
  Window* top = window ? top_level_of(window) : nullptr;
  if (!top || !top->surface || !display() || !on_display_thread()) return;
  // The title is in code page 850 and the display takes UTF-8. Reading stops at 63 characters,
  // even if no terminator has come by then.
  display()->set_title(top->surface,
                       cp850_to_utf8(std::string_view(entry.szSwtitle, strnlen(entry.szSwtitle, 63))));
  // Only a pointer loaded with pixels can serve as an icon. With a system pointer or an unknown
  // handle the window's icon is left as it is.
  if (Pointer* icon = pointers().find(entry.hwndIcon); icon && !icon->argb.empty()) {
    display()->set_icon(top->surface, icon->width, icon->height, icon->argb.data());
  }
}

}  // namespace

std::string atom_name(ATOM atom) {
  std::lock_guard lock(g_atoms_lock);
  // The lower bound is tested first so that the subtraction cannot go below zero. Atom 0xC003 is
  // position 2, and an atom that was not given out yields an empty string. The name is copied
  // while the lock is held.
  if (atom < kFirstAtom || atom - kFirstAtom >= atom_names().size()) return {};
  return atom_names()[atom - kFirstAtom];
}

// The shape of a pointer handle for the display; the arrow for one the display cannot show. The
// system pointers need no look-up, as they are set on every move of the mouse.
PointerShape pointer_shape(HPOINTER handle) {
  for (size_t i = 0; i < std::size(kSystemPointers); ++i) {
    // Slots not yet filled hold 0, so without the test of handle a null handle would match the
    // first of them.
    if (handle && g_system_pointers[i] == handle) return kSystemPointers[i].shape;
  }
  Pointer* pointer = pointers().find(handle);
  return pointer ? pointer->shape : PointerShape::kArrow;
}

// The pixels are lent, not copied: argb points into the table entry and is good only until the
// pointer is destroyed. A pointer that has a shape but no image still returns true, with a size of
// 0 by 0.
bool pointer_image(HPOINTER handle, int& width, int& height, const uint32_t*& argb) {
  const Pointer* pointer = pointers().find(handle);
  if (!pointer) return false;
  width = pointer->argb.empty() ? 0 : pointer->width;
  height = pointer->argb.empty() ? 0 : pointer->height;
  argb = pointer->argb.data();
  return true;
}

// Only a change reaches the display: the libraries set the pointer on every move of the mouse.
void show_pointer_on(Window* top) {
  if (!top->surface || !display()) return;
  const Pointer* image = nullptr;
  PointerShape shape = PointerShape::kHidden;
  if (g_pointer_hidden == 0) {
    shape = pointer_shape(g_pointer);
    // Loaded pointers keep the default shape kArrow, so only that shape can hide an image and
    // needs the look-up in the table.
    if (const Pointer* loaded = shape == PointerShape::kArrow ? pointers().find(g_pointer) : nullptr;
        loaded && !loaded->argb.empty()) {
      image = loaded;
      shape = PointerShape::kImage;
    }
  }
  const HPOINTER image_handle = image ? g_pointer : 0;
  // Both values are compared because two different images share the shape kImage and differ only
  // in their handle.
  if (top->pointer_shape == shape && top->pointer_image == image_handle) return;
  top->pointer_shape = shape;
  top->pointer_image = image_handle;
  if (image) {
    // The hot spot is turned to count from the top: in an image 32 high, hot_y 31 becomes 0.
    display()->set_pointer_image(top->surface,
                                 PointerImage{image_handle, image->width, image->height, image->hot_x,
                                              image->height - 1 - image->hot_y, image->argb.data()});
  } else {
    display()->set_pointer(top->surface, shape);
  }
}

}  // namespace pm::win

using namespace pm;
using namespace pm::win;

extern "C" {

PM_API LONG WinQuerySysValue(HWND, LONG index) {
  // Before the display starts, sizes are answered for 96 dpi and the screen measures 0 by 0.
  const int dpi = display() ? display()->dpi() : 96;
  const pm::Size screen = display() ? display()->screen_size() : pm::Size{};
  switch (index) {
    case SV_CXSCREEN:
      return screen.width;
    case SV_CYSCREEN:
      return screen.height;
    case SV_CTIMERS:
      return timers_free();
    case SV_MOUSEPRESENT:
      return TRUE;
    case SV_DBLCLKTIME:
      return kDoubleClickMs;
    case SV_CSYSVALUES:
      return SV_CSYSVALUES;
    default:
      for (const Metric& metric : kMetrics) {
        // Adding 48, half of 96, rounds to the nearest pixel. A value of 3 at 120 dpi is 408 / 96,
        // which gives 4, where plain division of 360 would give 3.
        if (metric.index == index) return (metric.value * dpi + 48) / 96;
      }
      return 0;
  }
}

PM_API LONG WinQuerySysColor(HWND, LONG color, LONG options) {
  if (options != 0) return 0;
  for (const Colour& colour : kColours) {
    if (colour.index == color) return colour.rgb;
  }
  return 0;
}

// The style is checked for range but does not change the sound. Off the display thread the call
// fails without a beep.
PM_API BOOL WinAlarm(HWND, ULONG style) {
  if (style > WA_ERROR || !display() || !on_display_thread()) return FALSE;
  display()->beep();
  return TRUE;
}

PM_API HATOMTBL WinQuerySystemAtomTable(void) { return kSystemAtomTable; }

PM_API ATOM WinAddAtom(HATOMTBL table, PCSZ name) {
  if (table != kSystemAtomTable || !name || !*name) return 0;
  return guarded<ATOM>(0, [&]() -> ATOM {
    std::lock_guard lock(g_atoms_lock);
    const std::string key = folded(name);
    auto found = atoms_by_name().find(key);
    // A name that differs only in case gets the atom it already has, and the first spelling
    // remains the stored one.
    if (found != atoms_by_name().end()) return found->second;
    // With this limit the last atom handed out is 0xC001 + 0x3FFD = 0xFFFE, which still fits in 16
    // bits.
    if (atom_names().size() >= 0x3FFE) return 0;
    const ATOM atom = kFirstAtom + static_cast<ATOM>(atom_names().size());
    atom_names().push_back(name);
    atoms_by_name()[key] = atom;
    return atom;
  });
}

PM_API HPOINTER WinQuerySysPointer(HWND, LONG id, BOOL copy) {
  return guarded<HPOINTER>(0, [&] { return system_pointer(id, copy); });
}

// The resource is read as two 32-bit hot spot values, then the colour bitmap, then the mask
// directly behind it. All checks return from within the inner function, so the resource is freed
// on those paths too.
PM_API HPOINTER WinLoadPointer(HWND, HMODULE module, ULONG id) {
  PVOID data = nullptr;
  ULONG size = 0;
  if (DosQueryResourceSize(module, RT_POINTER, id, &size) != NO_ERROR) return 0;
  if (DosGetResource(module, RT_POINTER, id, &data) != NO_ERROR) return 0;
  const HPOINTER made = guarded<HPOINTER>(0, [&]() -> HPOINTER {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (size < 8) return 0;
    auto pointer = std::make_unique<Pointer>();
    pointer->hot_x = static_cast<int>(read_u32(bytes));
    pointer->hot_y = static_cast<int>(read_u32(bytes + 4));
    std::vector<uint32_t> colour, mask;
    int mask_width = 0, mask_height = 0;
    const size_t first = read_bitmap(bytes + 8, size - 8, pointer->width, pointer->height, colour);
    if (!first) return 0;
    const size_t second =
        read_bitmap(bytes + 8 + first, size - 8 - first, mask_width, mask_height, mask, true);
    // The two bitmaps are combined pixel by pixel under one index, so they must have the same
    // size.
    if (!second || mask_width != pointer->width || mask_height != pointer->height) return 0;
    pointer->argb.resize(colour.size());
    for (size_t i = 0; i < colour.size(); ++i) {
      // A mask bit of 1 is transparent.
      pointer->argb[i] = mask[i] ? 0 : 0xFF000000u | colour[i];
    }
    return pointers().add(std::move(pointer));
  });
  DosFreeResource(data);
  return made;
}

PM_API BOOL WinDestroyPointer(HPOINTER handle) {
  Pointer* pointer = pointers().find(handle);
  if (!pointer) return FALSE;
  // System pointers are shared by everyone who asked for them. Destroying one reports success and
  // leaves it in place.
  if (pointer->system) return TRUE;
  // The current pointer is let go before its entry is removed, so g_pointer does not keep a dead
  // handle.
  if (g_pointer == handle) g_pointer = 0;
  return pointers().remove(handle);
}

PM_API BOOL WinSetPointer(HWND, HPOINTER handle) {
  // A system pointer's own number (SPTR_) stands for it: no handle takes such a small value.
  if (handle >= SPTR_ARROW && handle <= SPTR_SIZENS)
    handle = system_pointer(static_cast<LONG>(handle), false);
  if (handle && !pointers().find(handle)) return FALSE;
  g_pointer = handle;
  // Away from the display thread the choice is only remembered, and it shows the next time
  // show_pointer_on runs for a window.
  if (!display() || !on_display_thread() || !desktop()) return TRUE;
  for (Window* top : desktop()->children) show_pointer_on(top);
  return TRUE;
}

// Checks the table again, so a handle that no longer leads to a pointer is reported as 0.
PM_API HPOINTER WinQueryPointer(HWND) { return pointers().find(g_pointer) ? g_pointer : 0; }

// The pointer has a level: each FALSE hides it once more, each TRUE takes one hiding back.
PM_API BOOL WinShowPointer(HWND, BOOL show) {
  if (show) {
    // The level stops at 0, so surplus TRUE calls are not saved up: after TRUE, TRUE, a single
    // FALSE hides the pointer. After two FALSE calls it takes two TRUE calls to bring it back.
    if (g_pointer_hidden > 0) --g_pointer_hidden;
  } else {
    ++g_pointer_hidden;
  }
  if (!display() || !on_display_thread() || !desktop()) return TRUE;
  for (Window* top : desktop()->children) show_pointer_on(top);
  return TRUE;
}

PM_API HSWITCH WinAddSwitchEntry(const SWCNTRL* entry) {
  if (!entry || !window_of(entry->hwnd)) return 0;
  return guarded<HSWITCH>(0, [&] {
    auto made = std::make_unique<SwitchEntry>();
    made->data = *entry;
    // The caller's title may fill the whole field, so the last byte is forced to be the
    // terminator.
    made->data.szSwtitle[sizeof made->data.szSwtitle - 1] = 0;
    show_switch_entry(made->data);
    return switch_entries().add(std::move(made));
  });
}

// Returns 0 for success, the reverse of WinAddSwitchEntry, where 0 means failure. The new window
// handle is not checked: if it leads nowhere the entry is still stored and nothing is shown.
PM_API ULONG WinChangeSwitchEntry(HSWITCH hswitch, const SWCNTRL* entry) {
  SwitchEntry* found = switch_entries().find(hswitch);
  if (!found) return PMERR_INVALID_HANDLE;
  if (!entry) return PMERR_INVALID_PARAMETER;
  found->data = *entry;
  found->data.szSwtitle[sizeof found->data.szSwtitle - 1] = 0;
  show_switch_entry(found->data);
  return 0;
}

PM_API ULONG WinQuerySwitchEntry(HSWITCH hswitch, SWCNTRL* entry) {
  SwitchEntry* found = switch_entries().find(hswitch);
  if (!found) return PMERR_INVALID_HANDLE;
  if (!entry) return PMERR_INVALID_PARAMETER;
  *entry = found->data;
  return 0;
}

PM_API ULONG WinRemoveSwitchEntry(HSWITCH hswitch) {
  // Only the entry goes. The window keeps the title and icon it was last given.
  return switch_entries().remove(hswitch) ? 0 : PMERR_INVALID_HANDLE;
}

}  // extern "C"
