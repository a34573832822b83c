// The items of the three list controls: list boxes, drop-down lists and combo boxes. Each operation is
// one or a few list messages to the control's PM window; for the library's drop-down lists and combo
// boxes that is the wrapper, which hands them on to the combo box inside.
#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "pm/controls.h"
#include "window/records/window_record.h"
#include "window/translation/translation.h"
#include "zem/list.h"
#include "zem/mem.h"
#include "zem/slist.h"
#include "zem/vobj.h"

namespace {

using zem::fail;
using zem::Report;
using zem::Unit;

constexpr Unit kUnit{"plist"};
constexpr Report kCountSelNotList = kUnit.fatal(0x347882, 0);
constexpr Report kFirstSelNotList = kUnit.fatal(0x347884, 0);
constexpr Report kEltNotList = kUnit.fatal(0x347885, 0);
constexpr Report kTextsNotList = kUnit.fatal(0x347886, 0);
constexpr Report kSelIndexNotList = kUnit.fatal(0x347887, 0);
constexpr Report kIsSelNotList = kUnit.fatal(0x347888, 0);
constexpr Report kNoBuffer = kUnit.error(zem::kNoHeapMemory, 0);
constexpr Report kInsertRefused = kUnit.error(zem::kObjectAccessFailed, 0);
constexpr Report kInsertNoMemory = kUnit.error(zem::kNoObject, 0);
constexpr Report kRemoveRefused = kUnit.error(zem::kObjectAccessFailed, 0);
constexpr Report kClearRefused = kUnit.error(zem::kObjectAccessFailed, 0);

// Texts that reach an SLIST pass through a buffer of this size.
constexpr int32_t kTextBuffer = 300;

BOOLEAN pm_list_is_list(WINDOW list) {
  if (!pm_obj_has_kind(list, WK_CONTROL)) return FALSE;
  return list->type == WC_LBOX || list->type == WC_LISTBUTTON || list->type == WC_LISTEDIT ? TRUE : FALSE;
}

// The operations that do not check the record's type still refuse a handle that is no live object,
// without a report, rather than reach through it.
bool is_live(WINDOW list) { return zemk_vobj_is_valid(list) != FALSE; }

LONG send(WINDOW list, ULONG message, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID) {
  return LONGFROMMR(WinSendMsg(list->client, message, mp1, mp2));
}

// The first selected item after index (LIT_FIRST: from the top), LIT_NONE when there is none.
LONG next_selected(WINDOW list, LONG after) { return send(list, LM_QUERYSELECTION, MPFROMLONG(after)); }

LONG item_text(WINDOW list, int32_t index, char* buffer, int32_t length) {
  return send(list, LM_QUERYITEMTEXT, MPFROM2SHORT(index, length), MPFROMP(buffer));
}

BOOLEAN first_selected(WINDOW list, int32_t* index, char* buffer, int32_t length) {
  const LONG first = next_selected(list, LIT_FIRST);
  if (first == LIT_NONE) return FALSE;
  if (index) *index = first;
  if (buffer) item_text(list, first, buffer, length);
  return TRUE;
}

int32_t count_all(WINDOW list) {
  const LONG count = send(list, LM_QUERYITEMCOUNT);
  return count < 0 ? -1 : count;
}

// The selected items in order, one query each: the walk over them is linear in the list.
template <class Visit>
bool for_each_selected(WINDOW list, Visit visit) {
  for (LONG at = next_selected(list, LIT_FIRST); at != LIT_NONE; at = next_selected(list, at)) {
    if (!visit(at)) return false;
  }
  return true;
}

// A new list of the texts of every item (or only of the selected ones), each with its index, empty
// texts included.
SLIST* pm_list_texts(WINDOW list, bool selected_only) {
  SLIST* texts = zemv_slist_create();
  if (!texts) return nullptr;
  zem::Owned<char> buffer{static_cast<char*>(zemv_mem_alloc(kTextBuffer))};
  if (!buffer) {
    zemv_slist_destroy(texts);
    return fail(kNoBuffer, list);
  }
  auto append = [&](LONG index) {
    buffer.get()[0] = '\0';
    item_text(list, index, buffer.get(), kTextBuffer);
    return zemv_slist_add_at_elt(texts, nullptr, buffer.get(), index) != FALSE;
  };
  bool complete = true;
  if (selected_only) {
    complete = for_each_selected(list, append);
  } else {
    const int32_t count = count_all(list);
    for (int32_t i = 0; i < count && complete; ++i) complete = append(i);
  }
  if (complete) return texts;
  zemv_slist_destroy(texts);
  return nullptr;
}

BOOLEAN clear_field_of_listbutton(WINDOW list) {
  if (list->type == WC_LISTBUTTON) send(list, EM_CLEAR);
  return TRUE;
}

BOOLEAN select_all(WINDOW list) {
  for (int32_t j = count_all(list) - 1; j >= 0; --j) {
    if (!send(list, LM_SELECTITEM, MPFROMLONG(j), MPFROMSHORT(TRUE))) return FALSE;
  }
  return TRUE;
}

BOOLEAN select_one(WINDOW list, int32_t index, BOOLEAN select) {
  if (!send(list, LM_SELECTITEM, MPFROMLONG(index), MPFROMSHORT(select))) return FALSE;
  if (WinQueryWindowULong(list->client, QWL_STYLE) & (LS_MULTIPLESEL | LS_EXTENDEDSEL)) {
    send(list, LM_SETTOPINDEX, MPFROMLONG(index));
  }
  return TRUE;
}

BOOLEAN insert(WINDOW list, int32_t position, const char* text) {
  const LONG answer = send(list, LM_INSERTITEM, MPFROMLONG(position), MPFROMP(text));
  if (answer == LIT_ERROR) return fail(kInsertRefused, list);
  if (answer == LIT_MEMERROR) return fail(kInsertNoMemory, list);
  return TRUE;
}

BOOLEAN add_strings(WINDOW list, int32_t position, SLIST* strings) {
  for (SLIST_ELT* element = zemv_slist_get_first(strings); element;
       element = zemv_slist_get_next(strings, element)) {
    const char* text = zemv_slist_get(strings, element, nullptr);
    if (!text || !insert(list, position < 0 ? LIT_END : position, text)) return FALSE;
    if (position >= 0) ++position;
  }
  return TRUE;
}

}  // namespace

extern "C" {

ZEM_API int32_t zemk_list_count_all(WINDOW list) { return is_live(list) ? count_all(list) : -1; }

ZEM_API int32_t zemk_list_count_sel(WINDOW list) {
  if (!pm_list_is_list(list)) return (zem::report(kCountSelNotList, list), -1);
  if (count_all(list) < 0) return -1;
  int32_t selected = 0;
  for_each_selected(list, [&](LONG) { return ++selected, true; });
  return selected;
}

ZEM_API BOOLEAN zemk_list_is_sel(WINDOW list, int32_t index) {
  if (!pm_list_is_list(list)) return fail(kIsSelNotList, list);
  return next_selected(list, index == 0 ? LIT_FIRST : index - 1) == index ? TRUE : FALSE;
}

ZEM_API BOOLEAN zemk_list_get_first_sel(WINDOW list, char* buffer, int32_t length) {
  if (!pm_list_is_list(list)) return fail(kFirstSelNotList, list);
  return first_selected(list, nullptr, buffer, length);
}

ZEM_API int32_t zemk_list_get_sel_index(WINDOW list) {
  if (!pm_list_is_list(list)) return (zem::report(kSelIndexNotList, list), -1);
  int32_t index = -1;
  return first_selected(list, &index, nullptr, 0) ? index : -1;
}

ZEM_API BOOLEAN zemk_list_get_elt(WINDOW list, int32_t index, char* buffer, int32_t length) {
  if (!pm_list_is_list(list)) return fail(kEltNotList, list);
  return item_text(list, index, buffer, length) > 0 ? TRUE : FALSE;
}

ZEM_API SLIST* zemk_list_get_all(WINDOW list) {
  if (!pm_list_is_list(list)) return fail(kTextsNotList, list);
  return pm_list_texts(list, false);
}

ZEM_API SLIST* zemk_list_get_sel(WINDOW list) {
  if (!pm_list_is_list(list)) return fail(kTextsNotList, list);
  return pm_list_texts(list, true);
}

ZEM_API BOOLEAN zemk_list_set_sel(WINDOW list, int32_t index, BOOLEAN select) {
  if (!is_live(list)) return FALSE;
  const QuietMark quiet(list);
  if (index >= 0) return select_one(list, index, select);
  if (select) return select_all(list);
  if (!send(list, LM_SELECTITEM, MPFROMLONG(LIT_NONE), MPFROMSHORT(FALSE))) return FALSE;
  return clear_field_of_listbutton(list);
}

ZEM_API BOOLEAN zemk_list_add(WINDOW list, int32_t position, const void* item) {
  if (!is_live(list)) return FALSE;
  const bool listbutton = list->type == WC_LISTBUTTON;
  const int32_t before = listbutton ? count_all(list) : 0;
  if (zemv_slist_is_valid(item)) {
    if (!add_strings(list, position, static_cast<SLIST*>(const_cast<void*>(item)))) return FALSE;
    if (listbutton && before == 0 && count_all(list) > 0) zemk_list_set_sel(list, 0, TRUE);
    return TRUE;
  }
  if (!insert(list, position, static_cast<const char*>(item))) return FALSE;
  if (listbutton && count_all(list) <= 1) zemk_list_set_sel(list, 0, TRUE);
  return TRUE;
}

ZEM_API BOOLEAN zemk_list_rem(WINDOW list, int32_t index) {
  if (!is_live(list)) return FALSE;
  if (send(list, LM_DELETEITEM, MPFROMLONG(index)) < 0) return fail(kRemoveRefused, list);
  return TRUE;
}

ZEM_API BOOLEAN zemk_list_clear(WINDOW list) {
  if (!is_live(list)) return FALSE;
  if (!send(list, LM_DELETEALL)) return fail(kClearRefused, list);
  return clear_field_of_listbutton(list);
}

ZEM_API BOOLEAN zemk_list_suspend(WINDOW list) {
  if (!is_live(list)) return FALSE;
  return WinEnableWindowUpdate(list->client, FALSE) ? TRUE : FALSE;
}

ZEM_API BOOLEAN zemk_list_resume(WINDOW list) {
  if (!is_live(list)) return FALSE;
  return WinShowWindow(list->client, TRUE) ? TRUE : FALSE;
}

}  // extern "C"
