/* ZEM list controls: the items of list boxes (WC_LBOX), drop-down lists (WC_LISTBUTTON) and combo boxes
 * with an editable field (WC_LISTEDIT).
 *
 * Items are addressed by index from 0; texts are NUL-terminated. Lists of texts are SLISTs: those given
 * out are new, each element an item text with the item's index as its value, and the caller destroys
 * them with zemv_slist_destroy. The queries (zemk_list_count_sel, zemk_list_get_all, zemk_list_get_sel,
 * zemk_list_get_elt, zemk_list_get_first_sel, zemk_list_get_sel_index, zemk_list_is_sel) make a fatal
 * report for something that is not a live list control and then give -1, FALSE or NULL; the other
 * calls do not check. GUI thread only. */
#ifndef ZEM_LIST_H
#define ZEM_LIST_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Positions of zemk_list_add. */
#define LIST_POS_END (-1)    /* after the last item */
#define LIST_POS_SORTED (-2) /* a single text is sorted in */

/* Adds item, either one text (const char*) or the strings of an SLIST, in order, at position; an SLIST
 * goes to the end for any negative position, a text is placed as the list places position (LIST_POS_END
 * at the end, LIST_POS_SORTED sorted in). The first item of a drop-down list is selected (without
 * E_CONTROL). FALSE when the list refuses an item (reported); the items added before it stay. The item
 * stays the caller's. */
ZEM_API BOOLEAN zemk_list_add(WINDOW list, int32_t position, const void* item);

/* Removes every item (a drop-down list's field is emptied too); FALSE when refused (reported). */
ZEM_API BOOLEAN zemk_list_clear(WINDOW list);

/* The number of items; -1 on failure. */
ZEM_API int32_t zemk_list_count_all(WINDOW list);

/* The number of selected items; -1 on failure. */
ZEM_API int32_t zemk_list_count_sel(WINDOW list);

/* A new list of the texts of all items, empty ones too, each cut to 299 characters; NULL on failure
 * (reported). Linear in the number of items. */
ZEM_API SLIST* zemk_list_get_all(WINDOW list);

/* As zemk_list_get_all, with the selected items only. */
ZEM_API SLIST* zemk_list_get_sel(WINDOW list);

/* Copies the text of item index into buffer (at most length - 1 characters and a NUL); TRUE when the
 * item has a text, FALSE for an empty text and past the last item. */
ZEM_API BOOLEAN zemk_list_get_elt(WINDOW list, int32_t index, char* buffer, int32_t length);

/* Copies the text of the first selected item into buffer as zemk_list_get_elt does; TRUE when an item
 * is selected. */
ZEM_API BOOLEAN zemk_list_get_first_sel(WINDOW list, char* buffer, int32_t length);

/* The index of the first selected item, -1 when none. */
ZEM_API int32_t zemk_list_get_sel_index(WINDOW list);

/* TRUE when item index is selected. */
ZEM_API BOOLEAN zemk_list_is_sel(WINDOW list, int32_t index);

/* Selects or deselects item index, or every item for a negative index (deselecting all empties a
 * drop-down list's field); raises no E_CONTROL. FALSE when the list refuses. */
ZEM_API BOOLEAN zemk_list_set_sel(WINDOW list, int32_t index, BOOLEAN select);

/* Removes item index; FALSE when refused (reported). */
ZEM_API BOOLEAN zemk_list_rem(WINDOW list, int32_t index);

/* Stops drawing the list while many items change; TRUE when PM did. */
ZEM_API BOOLEAN zemk_list_suspend(WINDOW list);

/* Shows the list again with everything that changed meanwhile (a hidden list is shown by it); TRUE when
 * PM did. */
ZEM_API BOOLEAN zemk_list_resume(WINDOW list);

ZEM_EXTERN_C_END

#endif
