// Page setup: the user chooses a print record's queue from the spooler's queues and changes its job
// properties in the driver's dialog. The record is changed in place while the dialog runs; Cancel puts
// back the bytes it had.
#include <cstring>

#include "core/base/memory.h"
#include "graphics/printing/print_dialogs.h"
#include "graphics/printing/print_records.h"
#include "pm/dev.h"
#include "pm/spl.h"
#include "window/events/delivery.h"
#include "window/procedures/window_procedures.h"
#include "zem/dlg.h"
#include "zem/dm.h"
#include "zem/list.h"
#include "zem/mem.h"
#include "zem/print.h"
#include "zem/vobj.h"
#include "zem/win.h"
#include "zem/zem_app.h"

using namespace zem;

namespace {

// The controls of the page-setup dialog.
constexpr int16_t kOk = 1;
constexpr int16_t kCancel = 2;
constexpr int16_t kJobProperties = 3;
constexpr int16_t kQueueList = 4;

// What the dialog works on, its application data.
struct PageSetup {
  PRINT_RECORD* record;
  PRQINFO3* queues;  // every queue at level 3, or NULL
  int32_t selected;  // the queue chosen in the list, -1 for none
  ULONG count;       // the queues in the array
};

void mark_cancelled(PRINT_RECORD* record) {
  const int16_t none = 0;
  std::memcpy(&record->name_length, &none, sizeof none);  // a record may lie at any address
}

int16_t name_length(const PRINT_RECORD* record) {
  int16_t n = 0;
  std::memcpy(&n, &record->name_length, sizeof n);
  return n;
}

// A queue's comment as one line: its line breaks become spaces.
void one_line(char* text) {
  for (char* at = text; at && *at; ++at) {
    if (*at == '\r' || *at == '\n') *at = ' ';
  }
}

// Lists the spooler's queues, selects the record's own, and centres the dialog.
void fill_queue_list(WINDOW dialog, PageSetup& setup) {
  setup.queues = nullptr;
  setup.count = 0;
  WINDOW list = zemk_win_get_ctl(dialog, kQueueList);
  zemk_list_clear(list);
  ULONG returned = 0, total = 0, needed = 0;
  if (SplEnumQueue(nullptr, 3, nullptr, 0, &returned, &total, &needed) == ERROR_MORE_DATA) {
    auto* queues = static_cast<PRQINFO3*>(zemv_mem_alloc(static_cast<int32_t>(needed)));
    if (!queues) {
      zemk_vobj_destroy(dialog);
      return;
    }
    SplEnumQueue(nullptr, 3, queues, needed, &returned, &total, &needed);
    setup.queues = queues;
    setup.count = returned;
    OpenedRecord opened;
    const char* own = print_record_open(setup.record, &opened) ? opened.queue : nullptr;
    for (ULONG i = 0; i < returned; ++i) {
      one_line(queues[i].pszComment);
      zemk_list_add(list, static_cast<int32_t>(i), queues[i].pszComment ? queues[i].pszComment : "");
      if (own && queues[i].pszName && std::strcmp(queues[i].pszName, own) == 0) {
        setup.selected = static_cast<int32_t>(i);
      }
    }
    if (setup.selected != -1) zemk_list_set_sel(list, setup.selected, TRUE);
  }
  pm_obj_center_on_screen(dialog);
}

// The user chose another queue: the record takes it with its default job properties.
void choose_queue(PageSetup& setup, const EVENT_CONTROL& control) {
  const int32_t index = zemk_list_get_sel_index(control.ctlwin);
  if (index != -1 && index != setup.selected && static_cast<ULONG>(index) < setup.count) {
    print_record_fill(setup.record, setup.queues[index].pszName);
    setup.selected = index;
  }
  if (control.detail.list.dbl_click) print_post_device_modes(setup.record, DPDM_POSTJOBPROP);
}

void on_control(WINDOW dialog, PageSetup& setup, const EVENT_CONTROL& control) {
  switch (control.id) {
    case kOk:
      zemk_vobj_destroy(dialog);
      return;
    case kCancel:
      mark_cancelled(setup.record);
      zemk_vobj_destroy(dialog);
      return;
    case kJobProperties:
      print_post_device_modes(setup.record, DPDM_POSTJOBPROP);
      return;
    case kQueueList:
      choose_queue(setup, control);
      return;
    default:
      return;
  }
}

}  // namespace

int32_t page_setup_handler(WINDOW dialog, EVENT* event) {
  auto* setup = reinterpret_cast<PageSetup*>(zemk_vobj_get_data(dialog));  // NOLINT: the dialog's data
  if (!setup) return 0;
  switch (event->type) {
    case E_CREATE:
      fill_queue_list(dialog, *setup);
      break;
    case E_CONTROL:
      on_control(dialog, *setup, event->data.control);
      break;
    case E_CLOSE:
      mark_cancelled(setup->record);
      zemk_vobj_destroy(dialog);
      break;
    case E_DESTROY:
      zemv_mem_free(setup->queues);
      setup->queues = nullptr;
      setup->count = 0;
      break;
    default:
      break;
  }
  return 0;
}

BOOLEAN pm_page_setup_dialog(PRINT_RECORD* record) {
  Owned<PRINT_RECORD> kept{static_cast<PRINT_RECORD*>(zemv_mem_alloc(PRINT_RECORD_SIZE))};
  if (!record || !kept) return FALSE;
  std::memcpy(kept.get(), record, PRINT_RECORD_SIZE);
  if (!print_record_valid(record) && !print_record_fill_default(record)) return FALSE;
  if (name_length(record) == 0) return FALSE;
  PageSetup setup{record, nullptr, -1, 0};
  zemk_dlg_create_res(WD_MODAL, RID_PAGE_SETUP_DLG, EVENT_MASK_ALL, page_setup_handler,
                      reinterpret_cast<intptr_t>(&setup));  // NOLINT: the dialog's data
  zemv_mem_free(setup.queues);                              // a dialog that never started keeps its array
  if (name_length(record) == 0) std::memcpy(record, kept.get(), PRINT_RECORD_SIZE);
  return std::memcmp(record, kept.get(), PRINT_RECORD_SIZE) != 0 ? TRUE : FALSE;
}

extern "C" {

ZEM_API BOOLEAN zemv_dm_post_page_setup(PRINT_RECORD* print) {
  const int32_t previous = set_current_help_id(HELP_ID_PAGE_SETUP);
  const BOOLEAN changed = pm_page_setup_dialog(print);
  set_current_help_id(previous);
  return changed;
}

}  // extern "C"
