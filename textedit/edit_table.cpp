// The edit table and the globals: slots, locking, creation of records, and freeing without drawing.
#include "textedit/edit_table.h"

#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/base/scope.h"
#include "textedit/operations.h"
#include "textedit/paragraphs.h"
#include "zem/font.h"
#include "zem/rect.h"
#include "zem/static.h"
#include "zem/vobj.h"

namespace zem {
namespace {

// Keeps each edit as a slot of one global memory block, the slot's index being the edit's handle,
// and controls how long the memory behind a handle stays locked. Work on an edit goes from handle
// to slot to record: txc_lock pins the record and its paragraph array and txc_unlock lets them go
// when the slot's count reaches zero. The table has a lock of its own, which is not counted and is
// meant to be short. Freeing an edit that is still locked only marks it, and the last unlock then
// frees it.
constexpr Unit kUnit{"vtxc"};
constexpr Report kNoRecordMemory = kUnit.error(kNoGlobalMemory, 0);
constexpr Report kLockRange = kUnit.fatal(0x34FA02, 0);
constexpr Report kLockMagic = kUnit.fatal(0x34FA03, 0);
constexpr Report kNestedLockMagic = kUnit.fatal(0x34FA04, 0);
constexpr Report kUnlockMagic = kUnit.fatal(0x34FA05, 0);
constexpr Report kUnlockUnlocked = kUnit.fatal(0x34FA06, 0);
constexpr Report kTableLockedAtAdd = kUnit.fatal(0x34FA07, 0);
constexpr Report kNullWindowAtCreate = kUnit.fatal(0x34FA08, 0);
constexpr Report kRecordNotLocked = kUnit.fatal(0x34FA0B, 0);
constexpr Report kRelockFailed = kUnit.fatal(0x34FA29, 0);
constexpr Report kFreeRange = kUnit.fatal(0x34FA0E, 0);
constexpr Report kFreeLockFailed = kUnit.fatal(0x34FA0F, 0);
constexpr Report kFreeUnlockFailed = kUnit.fatal(0x34FA10, 0);
constexpr Report kNullWindowAtDestroy = kUnit.fatal(0x34FA12, 0);
constexpr Report kNullWindowAtPoint = kUnit.fatal(0x34FA16, 0);
constexpr Report kNullWindowAtActive = kUnit.fatal(0x34FA17, 0);

constexpr ZEM_COLOR kBlack = 0x07000000u;
constexpr ZEM_COLOR kWhite = 0x0BFFFFFFu;

TX_GLOBALS globals_storage;

// Zero is a valid handle, so the two fields that hold a handle need -1 to mean that there is none.
void globals_init(void* instance) {
  auto* g = static_cast<TX_GLOBALS*>(instance);
  std::memset(g, 0, sizeof *g);
  g->capture = -1;
  g->tools_edit = -1;
}

// The edits go first, because txc_destroy_all finds them through the table that is freed right
// after it.
void globals_cleanup(void* instance) {
  auto* g = static_cast<TX_GLOBALS*>(instance);
  txc_destroy_all();
  zemv_gmem_free(g->table);
  zemv_gmem_free(g->scratch);
  g->table = nullptr;
  g->table_ptr = nullptr;
  g->slot_count = 0;
  g->scratch = nullptr;
}

ZEM_STATIC globals_static = {nullptr, nullptr, globals_init, globals_cleanup, nullptr, &globals_storage,
                             0,       0};

// A handle in range can still name a free slot. While there is no table the count is 0, so this
// check also keeps slot_of from being indexed without one.
bool in_range(TX_HANDLE h) { return h >= 0 && h < tx_globals()->slot_count; }

// The slot of a handle in range, with the table locked; the caller unlocks it.
TX_SLOT* slot_of(TX_HANDLE h) {
  TX_SLOT* table = txc_table_lock();
  return table ? &table[h] : nullptr;
}

}  // namespace

TX_GLOBALS* tx_globals() { return static_cast<TX_GLOBALS*>(zemv_static_init(&globals_static)); }

// The lock is not counted: a second call returns the same pointer, and one unlock ends it for all
// holders. A slot pointer must therefore be fetched again after a call that may unlock the table.
// NULL while no table exists.
TX_SLOT* txc_table_lock() {
  TX_GLOBALS* g = tx_globals();
  if (!g->table_ptr && g->table) g->table_ptr = static_cast<TX_SLOT*>(zemv_gmem_lock(g->table));
  return g->table_ptr;
}

void txc_table_unlock() {
  TX_GLOBALS* g = tx_globals();
  // Unlocking twice does no harm, since the second call finds no pointer. txc_unlock relies on
  // this when it has to let the table go early.
  if (g->table_ptr) zemv_gmem_unlock(g->table);
  g->table_ptr = nullptr;
}

BOOLEAN txc_slot_in_use(TX_HANDLE h) {
  if (!in_range(h)) return FALSE;
  const BOOLEAN used = slot_of(h)->record ? TRUE : FALSE;
  txc_table_unlock();
  return used;
}

// The first lock pins the record and its paragraph array and stores the pointer in the slot; later
// ones raise the count and return that pointer. Two locks give a count of 2, and the memory stays
// pinned until the second unlock.
TX_EDIT* txc_lock(TX_HANDLE h) {
  if (!in_range(h)) return fail(kLockRange);
  TX_SLOT* slot = slot_of(h);
  const ScopeExit unlock_table([] { txc_table_unlock(); });
  if (slot->record_ptr) {
    ++slot->lock_count;
    if (slot->record_ptr->magic != TX_EDIT_MAGIC) report(kNestedLockMagic);
    return slot->record_ptr;
  }
  if (!slot->record) return nullptr;
  auto* edit = static_cast<TX_EDIT*>(zemv_gmem_lock(slot->record));
  if (!edit) return nullptr;
  // The slot is written only after the checks have passed, so a failed lock leaves no pointer and
  // no count behind for txc_unlock to find.
  if (edit->magic != TX_EDIT_MAGIC) {
    zemv_gmem_unlock(slot->record);
    return fail(kLockMagic);
  }
  // The array is pinned together with the record, so pars_ptr can be used for as long as the edit
  // is locked. If it cannot be pinned, the record's own lock is taken back.
  if (edit->pars && !edit->pars_ptr) {
    edit->pars_ptr = static_cast<TX_PAR*>(zemv_gmem_lock(edit->pars));
    if (!edit->pars_ptr) {
      zemv_gmem_unlock(slot->record);
      return nullptr;
    }
  }
  slot->record_ptr = edit;
  slot->lock_count = 1;
  return edit;
}

// A handle out of range or an edit that is not locked gives TRUE, as there is nothing to let go.
// FALSE means that the edit is still locked or that the count was already used up.
BOOLEAN txc_unlock(TX_HANDLE h) {
  if (!in_range(h)) return TRUE;
  TX_SLOT* slot = slot_of(h);
  const ScopeExit unlock_table([] { txc_table_unlock(); });
  TX_EDIT* edit = slot->record_ptr;
  if (!edit || !slot->record) return TRUE;
  if (edit->magic != TX_EDIT_MAGIC) report(kUnlockMagic);
  if (slot->lock_count <= 0) return fail(kUnlockUnlocked);
  if (--slot->lock_count > 0) return TRUE;
  if (edit->pars_ptr) {
    if (!zemv_gmem_unlock(edit->pars)) {
      // The count had reached 0; setting it back to 1 keeps it in step with the record, which is
      // still pinned, so the unlock can be tried again.
      slot->lock_count = 1;
      return FALSE;
    }
    edit->pars_ptr = nullptr;
  }
  // These values are copied out now because the record must not be read once it is unlocked.
  const bool doomed = (edit->state & kStateDoomed) != 0;
  const ZEM_RECT frame = edit->frame;
  const WINDOW win = edit->win;
  zemv_gmem_unlock(slot->record);
  slot->record_ptr = nullptr;
  if (doomed) {
    // The slot pointer is not used from here on, and txc_free_edit locks and unlocks the table for
    // itself. The guard's own unlock at the end then finds nothing to do.
    txc_table_unlock();
    if (zemk_vobj_is_valid(win)) {
      const ZEM_RECT grown = txc_rect_inflate(frame, 1);
      zemk_dwin_invalidate_rect(win, &grown);
    }
    txc_free_edit(h);
  }
  return TRUE;
}

// Growing the table may move it, so no one may hold it locked here. The lowest free slot is taken
// first, which means that the handle of a freed edit comes back for a new one.
TX_HANDLE txc_add_slot(WINDOW win, ZEM_GMEM record) {
  TX_GLOBALS* g = tx_globals();
  if (g->table_ptr) {
    report(kTableLockedAtAdd);
    return -1;
  }
  int32_t index = -1;
  if (!g->table) {
    g->table = zemv_gmem_alloc(static_cast<int32_t>(sizeof(TX_SLOT)));
    if (!g->table) return -1;
    g->slot_count = 1;
    index = 0;
  } else {
    TX_SLOT* table = txc_table_lock();
    for (int32_t i = 0; i < g->slot_count && index < 0; ++i) {
      if (!table[i].win) index = i;
    }
    txc_table_unlock();
    if (index < 0) {
      // Handles are 16-bit: the table holds at most 32767 slots.
      if (g->slot_count >= 0x7FFF) return -1;
      // The old block and count stay in force until the larger block is there, so a refusal leaves
      // the table as it was. With 4 slots, the block grows to 5 and the new handle is 4.
      ZEM_GMEM grown = zemv_gmem_realloc(g->table, byte_count(g->slot_count + 1, sizeof(TX_SLOT)));
      if (!grown) return -1;
      g->table = grown;
      index = g->slot_count++;
    }
  }
  TX_SLOT* slot = &txc_table_lock()[index];
  // A grown or reused slot starts with no lock, no active flag and an empty frame; txc_set_view
  // fills in the frame later.
  std::memset(slot, 0, sizeof *slot);
  slot->win = win;
  slot->record = record;
  txc_table_unlock();
  return static_cast<TX_HANDLE>(index);
}

TX_HANDLE txc_create_record(WINDOW win, uint16_t attrib, int32_t margin, uint16_t limit, int32_t cid,
                            intptr_t app_data) {
  if (!win) {
    report(kNullWindowAtCreate);
    return -1;
  }
  ZEM_GMEM record = zemv_gmem_alloc(static_cast<int32_t>(sizeof(TX_EDIT)));
  if (!record) {
    report(kNoRecordMemory, win);
    return -1;
  }
  auto* edit = static_cast<TX_EDIT*>(zemv_gmem_lock(record));
  if (!edit) {
    report(kRecordNotLocked);
    zemv_gmem_free(record);
    return -1;
  }
  std::memset(edit, 0, sizeof *edit);
  edit->magic = TX_EDIT_MAGIC;
  edit->text_color = kBlack;
  edit->border_color = kBlack;
  edit->back_color = kWhite;
  edit->win = win;
  edit->attrib = attrib;
  edit->limit = limit;
  edit->cid = cid;
  edit->app_data = app_data;
  edit->view.bottom = 1;
  edit->view.right = 1;
  edit->tab_stop = 8;
  edit->avg_width = 1;
  edit->margin = static_cast<uint16_t>(margin < 0 ? 0 : margin);
  // The record is complete before it enters the table. If no slot can be had, it still belongs to
  // this function, which frees it.
  const TX_HANDLE h = txc_add_slot(win, record);
  if (h < 0) {
    zemv_gmem_unlock(record);
    zemv_gmem_free(record);
    return -1;
  }
  edit->handle = h;
  // This direct lock is unknown to the slot, so it ends before txc_lock takes over the counting.
  zemv_gmem_unlock(record);
  if (!txc_lock(h)) {
    report(kRelockFailed);
    return -1;
  }
  txc_unlock(h);
  return h;
}

// Either frees the edit at once or, when it is locked, sets kStateDoomed and returns TRUE. In the
// second case the slot stays taken, and its record readable, until the last txc_unlock calls this
// function again.
BOOLEAN txc_free_edit(TX_HANDLE h) {
  if (!in_range(h)) return fail(kFreeRange);
  TX_GLOBALS* g = tx_globals();
  // A drag of this edit ends with it.
  if (g->capture == h) txc_end_capture();
  // The handle can be given to a new edit, which must not be taken for the one whose tools were
  // applied.
  if (g->tools_edit == h) g->tools_edit = -1;
  TX_SLOT* held = slot_of(h);
  TX_EDIT* running = held->record && held->lock_count > 0 ? held->record_ptr : nullptr;
  txc_table_unlock();
  if (running) {
    // An operation of the edit is under way (a handler it called destroyed the edit): the edit goes
    // when that operation lets it go.
    running->state |= kStateDoomed;
    return TRUE;
  }
  TX_EDIT* edit = txc_lock(h);
  if (!edit) return fail(kFreeLockFailed);
  // Without this, the txc_unlock below would see a doomed edit and call this function again.
  edit->state &= static_cast<uint16_t>(~kStateDoomed);
  txm_free_pars(edit, FALSE);
  if (edit->font) zemv_font_destroy(edit->font);
  edit->font = nullptr;
  TX_SLOT* slot = slot_of(h);
  ZEM_GMEM record = slot->record;
  // The record goes whatever its lock count: nothing may reach it through the slot again.
  slot->lock_count = 1;
  txc_table_unlock();
  if (!txc_unlock(h)) report(kFreeUnlockFailed);
  // txc_unlock has let the table go, so the earlier slot pointer no longer counts.
  slot = slot_of(h);
  edit->magic = 0;
  zemv_gmem_free(record);
  // Clearing win is what makes the slot free for txc_add_slot.
  std::memset(slot, 0, sizeof *slot);
  txc_table_unlock();
  return TRUE;
}

void txc_destroy_window_edits(WINDOW win) {
  if (!win) {
    report(kNullWindowAtDestroy);
    return;
  }
  // Freeing clears slots but never shrinks the table, so the count and the remaining handles hold
  // through the loop. Free slots have a NULL win and cannot match.
  const int32_t count = tx_globals()->slot_count;
  for (int32_t i = 0; i < count; ++i) {
    const bool mine = slot_of(static_cast<TX_HANDLE>(i))->win == win;
    txc_table_unlock();
    if (mine) txc_free_edit(static_cast<TX_HANDLE>(i));
  }
}

void txc_destroy_all() {
  const int32_t count = tx_globals()->slot_count;
  for (int32_t i = 0; i < count; ++i) {
    if (txc_slot_in_use(static_cast<TX_HANDLE>(i))) txc_free_edit(static_cast<TX_HANDLE>(i));
  }
}

// Works from the frame copies in the slots, so no record has to be locked. Where frames overlap,
// the lowest handle wins.
TX_HANDLE txc_find_at_point(WINDOW win, ZEM_POINT p) {
  if (!win) {
    report(kNullWindowAtPoint);
    return -1;
  }
  TX_GLOBALS* g = tx_globals();
  TX_SLOT* table = txc_table_lock();
  TX_HANDLE found = -1;
  for (int32_t i = 0; table && i < g->slot_count && found < 0; ++i) {
    if (table[i].win == win && zemv_rect_has_point(&table[i].frame, p)) found = static_cast<TX_HANDLE>(i);
  }
  txc_table_unlock();
  return found;
}

TX_HANDLE txc_find_active(WINDOW win) {
  if (!win) {
    report(kNullWindowAtActive);
    return -1;
  }
  TX_GLOBALS* g = tx_globals();
  TX_SLOT* table = txc_table_lock();
  TX_HANDLE found = -1;
  for (int32_t i = 0; table && i < g->slot_count && found < 0; ++i) {
    if (table[i].win == win && (table[i].slot_flags & 1)) found = static_cast<TX_HANDLE>(i);
  }
  txc_table_unlock();
  return found;
}

BOOLEAN txc_is_active(const TX_EDIT* e) {
  if (!e || !in_range(e->handle)) return FALSE;
  // The active flag lives in the slot, not in the record, so it is looked up through the edit's
  // handle.
  const BOOLEAN active = (slot_of(e->handle)->slot_flags & 1) ? TRUE : FALSE;
  txc_table_unlock();
  return active;
}

EditLock::EditLock(TX_HANDLE h, const Report& lock_failed, const Report* unlock_failed)
    : handle_(h), edit_(txc_lock(h)), unlock_failed_(unlock_failed) {
  // A free slot is reported here too, although txc_lock is quiet about it. The holder must be
  // tested before use.
  if (!edit_) report(lock_failed);
}

EditLock::~EditLock() {
  // An unlock is tried only if the lock was had, which keeps the count balanced. A NULL
  // unlock_failed keeps a failure quiet.
  if (edit_ && !txc_unlock(handle_) && unlock_failed_) report(*unlock_failed_);
}

}  // namespace zem
