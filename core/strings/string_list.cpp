// String lists: a singly linked list of strings, each with the caller's value.
#include <cstddef>
#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "zem/debug.h"
#include "zem/slist.h"

using namespace zem;

namespace {

// A list begins with 0xFF and then these bytes, none of them 0, so a test of any text stops at its NUL.
constexpr unsigned char kSignature[8] = {0xFF, 0x5A, 0x53, 0x4C, 0x01, 0xE7, 0x3C, 0x9A};

}  // namespace

// An empty list has first and last NULL and count 0, and whatever links or unlinks elements must
// keep the three in step. The signature comes first because zemv_slist_is_valid reads it at the
// list's own address.
struct zem_slist {
  unsigned char signature[sizeof kSignature];
  SLIST_ELT* first;
  SLIST_ELT* last;  // so that appending costs one step
  int32_t count;
};

// Header and text share one allocation, so freeing an element frees its string too.
struct zem_slist_elt {
  SLIST_ELT* next;
  intptr_t refcon;
  char string[];
};

namespace {

constexpr Unit kUnit{"vslist"};
constexpr Report kNoMemoryForElement = kUnit.error(kNoHeapMemory, 56);
constexpr Report kBadAddAtElt = kUnit.error(kBadValue, 99);
constexpr Report kUnknownAfter = kUnit.error(kBadValue, 118);
constexpr Report kBadAddAtPos = kUnit.error(kBadValue, 162);
constexpr Report kBadAddSorted = kUnit.error(kBadValue, 232);
constexpr Report kNotInList = kUnit.error(kBadValue, 629);

// A chain of elements to insert: one new element, or the whole chain of another list.
struct Chain {
  SLIST_ELT* first = nullptr;
  SLIST_ELT* last = nullptr;
  int32_t count = 0;
};

SLIST_ELT* new_element(const char* item, intptr_t refcon) {
  const size_t length = std::strlen(item);
  // Counts the header, the text and its NUL: "abc" adds 4 bytes to the offset of string. A
  // negative result ends as a failed allocation.
  const int32_t bytes = byte_count(offsetof(SLIST_ELT, string) + length + 1, 1);
  auto* e = bytes < 0 ? nullptr : static_cast<SLIST_ELT*>(zemv_mem_alloc(bytes));
  if (!e) return fail(kNoMemoryForElement);
  e->next = nullptr;
  e->refcon = refcon;
  std::memcpy(e->string, item, length + 1);
  return e;
}

// Takes the elements of item when it is a list (leaving it empty), else makes one element.
bool take_chain(const char* item, intptr_t refcon, Chain& chain) {
  // The signature alone tells a list passed as item from a text. The elements of a list keep their
  // own refcons, so the refcon argument goes unused, and the emptied list still has to be
  // destroyed by its owner.
  if (zemv_slist_is_valid(item)) {
    SLIST* other = reinterpret_cast<SLIST*>(const_cast<char*>(item));
    chain = {other->first, other->last, other->count};
    other->first = other->last = nullptr;
    other->count = 0;
    return true;
  }
  SLIST_ELT* e = new_element(item, refcon);
  if (!e) return false;
  chain = {e, e, 1};
  return true;
}

// Links chain in after element after (NULL: at the head).
void link_after(SLIST* list, SLIST_ELT* after, const Chain& chain) {
  // An empty list given as item yields an empty chain: nothing changes, and insert still succeeds.
  if (!chain.first) return;
  SLIST_ELT** link = after ? &after->next : &list->first;
  // The chain's end must take over the old successor before *link is overwritten, or the rest of
  // the list is lost. Putting B after A in A, C first points B at C, then A at B.
  chain.last->next = *link;
  *link = chain.first;
  if (!chain.last->next) list->last = chain.last;
  list->count += chain.count;
}

// Callers refuse this case because take_chain would empty the very list that the chain is about to
// be linked into.
bool is_own_item(const SLIST* list, const char* item) {
  return static_cast<const void*>(list) == static_cast<const void*>(item);
}

bool insert(SLIST* list, SLIST_ELT* after, const char* item, intptr_t refcon) {
  Chain chain;
  // Comes before any linking, so a failed allocation leaves the list as it was.
  if (!take_chain(item, refcon, chain)) return false;
  link_after(list, after, chain);
  return true;
}

// Compares addresses and does not read through element, so a pointer from elsewhere can be tested.
bool contains(const SLIST* list, const SLIST_ELT* element) {
  for (const SLIST_ELT* e = list->first; e; e = e->next) {
    if (e == element) return true;
  }
  return false;
}

}  // namespace

SLIST* zemv_slist_create() {
  auto* list = static_cast<SLIST*>(zemv_mem_zalloc(sizeof(SLIST)));
  if (list) std::memcpy(list->signature, kSignature, sizeof kSignature);
  return list;
}

void zemv_slist_destroy(SLIST* list) {
  if (!list) return;
  for (SLIST_ELT* e = list->first; e;) {
    // Read before the free, since the link lies in the memory being released.
    SLIST_ELT* next = e->next;
    zemv_mem_free(e);
    e = next;
  }
  std::memset(list->signature, 0, sizeof list->signature);
  zemv_mem_free(list);
}

BOOLEAN zemv_slist_is_valid(const void* p) {
  if (!p) return FALSE;
  const auto* bytes = static_cast<const unsigned char*>(p);
  // Byte by byte: a text that differs stops at its NUL at the latest.
  for (size_t i = 0; i < sizeof kSignature; ++i) {
    if (bytes[i] != kSignature[i]) return FALSE;
  }
  return TRUE;
}

int32_t zemv_slist_count(SLIST* list) { return list ? list->count : 0; }

BOOLEAN zemv_slist_add_at_pos(SLIST* list, int32_t pos, const char* item, intptr_t refcon) {
  if (!list || !item || is_own_item(list, item)) return fail(kBadAddAtPos);
  SLIST_ELT* after = nullptr;
  // A position at or past the end appends through last without a walk.
  if (pos >= list->count) {
    after = list->last;
  } else {
    // Leaves after at the element before the wanted place. In A, B, C position 2 steps from NULL
    // to A to B, so the item lands between B and C; zero or a negative position takes no step and
    // inserts at the head.
    for (int32_t i = 0; i < pos; ++i) after = after ? after->next : list->first;
  }
  return insert(list, after, item, refcon);
}

BOOLEAN zemv_slist_add_at_elt(SLIST* list, SLIST_ELT* after, const char* item, intptr_t refcon) {
  if (!list || !item || is_own_item(list, item)) return fail(kBadAddAtElt);
  // Testing last first spares the common append a walk. An unknown element is reported but the
  // item is still added, at the end, just as for a NULL after.
  if (after && after != list->last && !contains(list, after)) {
    report(kUnknownAfter);
    after = nullptr;
  }
  return insert(list, after ? after : list->last, item, refcon);
}

BOOLEAN zemv_slist_add_sorted(SLIST* list, const char* item, intptr_t refcon, BOOLEAN unique,
                              BOOLEAN case_sensitive) {
  // A whole list is refused here, because its chain would go in at one place whatever the order of
  // its strings.
  if (!list || !item || zemv_slist_is_valid(item)) return fail(kBadAddSorted);
  SLIST_ELT* after = nullptr;
  // Relies on the list being sorted already under the same case_sensitive setting. Adding "b" to
  // "a", "c" passes "a" and stops at "c".
  for (SLIST_ELT* e = list->first; e; e = e->next) {
    const int order =
        case_sensitive ? std::strcmp(e->string, item) : zemv_str_compare_ignoring_case(e->string, item);
    // A duplicate counts as success, but neither the text nor the new refcon is stored.
    if (order == 0 && unique) return TRUE;
    // Stopping at an equal string puts the new one before those it equals.
    if (order >= 0) break;
    after = e;
  }
  return insert(list, after, item, refcon);
}

BOOLEAN zemv_slist_rem(SLIST* list, SLIST_ELT* element) {
  SLIST_ELT* previous = nullptr;
  SLIST_ELT* e = list ? list->first : nullptr;
  while (e && e != element) {
    previous = e;
    e = e->next;
  }
  // Reached for a NULL list, a NULL element or one from another list, before anything is changed.
  if (!e) return fail(kNotInList);
  (previous ? previous->next : list->first) = e->next;
  // Removing the sole element makes last NULL, together with first.
  if (list->last == e) list->last = previous;
  --list->count;
  zemv_mem_free(element);
  return TRUE;
}

SLIST_ELT* zemv_slist_get_first(SLIST* list) { return list ? list->first : nullptr; }

SLIST_ELT* zemv_slist_get_next(SLIST*, SLIST_ELT* element) { return element ? element->next : nullptr; }

// The text returned lies inside the element, so it is valid until the element is removed or the
// list destroyed.
const char* zemv_slist_get(SLIST*, SLIST_ELT* element, intptr_t* refcon) {
  if (!element) return nullptr;
  if (refcon) *refcon = element->refcon;
  return element->string;
}

const char* zemv_slist_get_elt(SLIST* list, int32_t index, intptr_t* refcon) {
  if (!list || index < 0 || index >= list->count) return nullptr;
  SLIST_ELT* e = list->first;
  // Each call walks from the head, so a loop over the whole list is cheaper with
  // zemv_slist_get_first and zemv_slist_get_next.
  for (int32_t i = 0; i < index; ++i) e = e->next;
  return zemv_slist_get(list, e, refcon);
}

intptr_t* zemv_slist_get_data(SLIST_ELT* element) { return element ? &element->refcon : nullptr; }

void zemv_slist_debug(SLIST* list) {
  if (!list) return zemv_debug_printf_va("NULL argument.");
  if (!list->first) return zemv_debug_printf_va("Empty list.");
  // Numbering starts at 1 here, while zemv_slist_get_elt counts from 0.
  int number = 1;
  for (SLIST_ELT* e = list->first; e; e = e->next, ++number) {
    // The refcon is shown as the 32-bit value that the list's users store in it.
    zemv_debug_printf_va("%4d: Refcon =%10ld   String = \"%s\"", number,
                         static_cast<long>(static_cast<int32_t>(e->refcon)), e->string);
  }
}
