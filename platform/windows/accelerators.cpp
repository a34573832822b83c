// Accelerator tables: made from resource data, set on a window or a queue, and the lookup of a key.
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/windows/window_system.h"
#include "pm/frame.h"

namespace pm::win {
namespace {

// The code page is kept only to be handed back by WinCopyAccelTable; the lookup does not consult
// it.
struct AccelTable {
  USHORT codepage = 0;
  std::vector<ACCEL> entries;
};
// Lives as long as the process (see HandleTable).
HandleTable<AccelTable, HandleKind::kAccelTable>& accel_tables() {
  static auto* table = new HandleTable<AccelTable, HandleKind::kAccelTable>;
  return *table;
}

// The help command of F1 in the queue's table.
constexpr USHORT kHelpCommand = 0;

constexpr USHORT kAltKey = AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND;
// F10 appears twice: the lookup wants Alt to match exactly, so Alt+F10 gives SC_MAXIMIZE and F10
// alone SC_APPMENU.
constexpr ACCEL kSystemKeys[] = {
    {kAltKey, VK_F4, SC_CLOSE},
    {kAltKey, VK_F5, SC_RESTORE},
    {kAltKey, VK_F7, SC_MOVE},
    {kAltKey, VK_F8, SC_SIZE},
    {kAltKey, VK_F9, SC_MINIMIZE},
    {kAltKey, VK_F10, SC_MAXIMIZE},
    {kAltKey, VK_SPACE, SC_SYSMENU},
    {AF_VIRTUALKEY | AF_SYSCOMMAND, VK_F10, SC_APPMENU},
    {AF_VIRTUALKEY | AF_HELP, VK_F1, kHelpCommand},
};

HACCEL make_table(const ACCEL* entries, size_t count, USHORT codepage) {
  auto table = std::make_unique<AccelTable>();
  table->codepage = codepage;
  table->entries.assign(entries, entries + count);
  return accel_tables().add(std::move(table));
}

}  // namespace

HACCEL make_system_accel_table() { return make_table(kSystemKeys, std::size(kSystemKeys), 0); }

void drop_accel_table(HACCEL haccel) { accel_tables().remove(haccel); }

// The first entry that matches wins, so the order of a table matters; found is left untouched when
// none does.
bool accel_lookup(HACCEL handle, const QMSG& key, ACCEL& found) {
  AccelTable* table = accel_tables().find(handle);
  if (!table) return false;
  const ULONG flags = USHORT1FROMMP(key.mp1);
  const USHORT character = USHORT1FROMMP(key.mp2);
  const USHORT vk = USHORT2FROMMP(key.mp2);
  // The scan code is the top byte of the low 32 bits of mp1: 0x1E010002 gives 0x1E.
  const USHORT scan = static_cast<USHORT>((reinterpret_cast<uintptr_t>(key.mp1) >> 24) & 0xFF);
  for (const ACCEL& entry : table->entries) {
    // Virtual-key and scan-code entries want Shift to match exactly. Character entries insist on
    // it only if they ask for it, since Shift already shows in the character. An entry 'c' with
    // AF_CONTROL thus matches Ctrl with 'C', but a plain 'c' does not match 'C'. Only codes below
    // 128 are folded, so accented letters must be equal.
    const bool ctrl = entry.fs & AF_CONTROL, alt = entry.fs & AF_ALT, shift = entry.fs & AF_SHIFT;
    // Ctrl and Alt must agree both ways: an entry without AF_CONTROL does not fire while Ctrl is
    // held.
    if (ctrl != static_cast<bool>(flags & KC_CTRL) || alt != static_cast<bool>(flags & KC_ALT)) continue;
    bool hit;
    if (entry.fs & AF_VIRTUALKEY) {
      hit = (flags & KC_VIRTUALKEY) && vk == entry.key && shift == static_cast<bool>(flags & KC_SHIFT);
    } else if (entry.fs & AF_SCANCODE) {
      hit = (flags & KC_SCANCODE) && scan == entry.key && shift == static_cast<bool>(flags & KC_SHIFT);
    } else {
      // A character: letters match in either case when a modifier makes them a command.
      hit = character != 0 && (!shift || (flags & KC_SHIFT)) &&
            (character == entry.key || ((ctrl || alt) && entry.key < 128 && character < 128 &&
                                        std::tolower(character) == std::tolower(entry.key)));
    }
    if (hit) {
      found = entry;
      return true;
    }
  }
  return false;
}

}  // namespace pm::win

using namespace pm;
using namespace pm::win;

extern "C" {

PM_API HACCEL WinCreateAccelTable(HAB, const ACCELTABLE* table) {
  if (!table) return 0;
  return guarded<HACCEL>(0, [&] { return make_table(table->aaccel, table->cAccel, table->codepage); });
}

// Clears the handle from the windows under the desktop and the object window and from the caller's
// queue before the table goes, so that none of these still names it. The walk is a std::function
// because it calls itself for the children.
PM_API BOOL WinDestroyAccelTable(HACCEL haccel) {
  if (!accel_tables().find(haccel)) return FALSE;
  std::function<void(Window*)> take_off = [&](Window* window) {
    if (window->accel == haccel) window->accel = 0;
    for (Window* child : window->children) take_off(child);
  };
  if (desktop()) take_off(desktop());
  if (object_window()) take_off(object_window());
  if (Queue* queue = current_queue(); queue && queue->accel == haccel) queue->accel = 0;
  return accel_tables().remove(haccel);
}

PM_API ULONG WinCopyAccelTable(HACCEL haccel, ACCELTABLE* buffer, ULONG cb) {
  AccelTable* table = accel_tables().find(haccel);
  if (!table) return 0;
  const size_t needed = PM_ACCELTABLE_SIZE(table->entries.size());
  if (!buffer) return static_cast<ULONG>(needed);
  // Without this check the subtraction for room would wrap round to a huge count.
  if (cb < offsetof(ACCELTABLE, aaccel)) return 0;
  // The full count is reported even when fewer entries fit: with room for 2 of 5, cAccel is 5 and
  // the result covers the header and 2 entries.
  buffer->cAccel = static_cast<USHORT>(table->entries.size());
  buffer->codepage = table->codepage;
  const size_t room = (cb - offsetof(ACCELTABLE, aaccel)) / sizeof(ACCEL);
  const size_t count = std::min(room, table->entries.size());
  std::memcpy(buffer->aaccel, table->entries.data(), count * sizeof(ACCEL));
  return static_cast<ULONG>(offsetof(ACCELTABLE, aaccel) + count * sizeof(ACCEL));
}

// A null window asks for the table of the caller's queue, which is 0 when the thread has no queue.
PM_API HACCEL WinQueryAccelTable(HAB, HWND hwnd) {
  if (!hwnd) return current_queue() ? current_queue()->accel : 0;
  Window* window = window_of(hwnd);
  return window ? window->accel : 0;
}

PM_API BOOL WinSetAccelTable(HAB, HACCEL haccel, HWND hwnd) {
  // Zero passes, and takes the table off the window or queue; another handle must belong to a
  // table that still exists.
  if (haccel && !accel_tables().find(haccel)) return FALSE;
  if (!hwnd) {
    Queue* queue = current_queue();
    if (!queue) return FALSE;
    queue->accel = haccel;
    return TRUE;
  }
  Window* window = window_of(hwnd);
  if (!window) return FALSE;
  window->accel = haccel;
  return TRUE;
}

}  // extern "C"
