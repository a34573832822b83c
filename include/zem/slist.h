/* ZEM string lists, wildcard matching and line splitting.
 *
 * A string list (SLIST) is a list of strings, each element with a value of the caller's (its refcon:
 * an index, a count, a handle). Each element holds its own copy of its string. Elements are handed
 * out as handles (SLIST_ELT*); a string given for an element lives as long as the element.
 *
 * A list may stand where an insertion function takes a string: its elements are then moved into the
 * target list, in their order, and the given list is left empty (it stays the caller's).
 *
 * Lists are not locked: one thread at a time uses a list. */
#ifndef ZEM_SLIST_H
#define ZEM_SLIST_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* A new, empty list; NULL when memory cannot be had (nothing is reported). The caller destroys it with
 * zemv_slist_destroy. */
ZEM_API SLIST* zemv_slist_create(void);

/* Frees every element of list and the list itself; NULL is ignored. */
ZEM_API void zemv_slist_destroy(SLIST* list);

/* TRUE when p is a string list. Reads no byte of a string past its NUL, so any text may be asked. */
ZEM_API BOOLEAN zemv_slist_is_valid(const void* p);

/* The number of elements; 0 for NULL. */
ZEM_API int32_t zemv_slist_count(SLIST* list);

/* Inserts after the first pos elements: pos 0 or less at the head, pos at or past the count at the
 * end (in constant time). item is copied, or is a list whose elements move here. A NULL list or item,
 * or a list given as its own item: "Bad value", FALSE. Out of memory: reported, FALSE, the list as it
 * was. */
ZEM_API BOOLEAN zemv_slist_add_at_pos(SLIST* list, int32_t pos, const char* item, intptr_t refcon);

/* Inserts right after the element after, or at the end (in constant time) when after is NULL. An
 * element after that is not in list is reported ("Bad value") and the item goes to the end. Otherwise
 * as zemv_slist_add_at_pos. */
ZEM_API BOOLEAN zemv_slist_add_at_elt(SLIST* list, SLIST_ELT* after, const char* item, intptr_t refcon);

/* Inserts a copy of item before the first element that is not smaller (strcmp, or
 * zemv_str_compare_ignoring_case without case_sensitive), so equal strings stand newest first. With
 * unique, an equal element already there leaves the list as it is, and the result is TRUE. A NULL
 * list or item, or a list as item: "Bad value", FALSE. */
ZEM_API BOOLEAN zemv_slist_add_sorted(SLIST* list, const char* item, intptr_t refcon, BOOLEAN unique,
                                      BOOLEAN case_sensitive);

/* Unlinks and frees element; one that is not in list: "Bad value", FALSE. */
ZEM_API BOOLEAN zemv_slist_rem(SLIST* list, SLIST_ELT* element);

/* The first element; NULL for an empty or NULL list. */
ZEM_API SLIST_ELT* zemv_slist_get_first(SLIST* list);

/* The element after element; NULL at the end or for NULL. list is not used. */
ZEM_API SLIST_ELT* zemv_slist_get_next(SLIST* list, SLIST_ELT* element);

/* The string of element, storing its refcon in *refcon when refcon is not NULL; NULL for a NULL
 * element. list is not used. The string is the element's: do not free it. */
ZEM_API const char* zemv_slist_get(SLIST* list, SLIST_ELT* element, intptr_t* refcon);

/* The string of the element at index (from 0), storing its refcon as zemv_slist_get does; NULL past
 * the end or for a NULL list. */
ZEM_API const char* zemv_slist_get_elt(SLIST* list, int32_t index, intptr_t* refcon);

/* The address of element's refcon, through which the caller may change it; NULL for NULL. */
ZEM_API intptr_t* zemv_slist_get_data(SLIST_ELT* element);

/* Writes the list to the debug trace, one line an element. */
ZEM_API void zemv_slist_debug(SLIST* list);

/* Wildcard match of the whole string: "*" matches any run of characters (also none), "?" any one
 * character, a backslash makes the next pattern character literal (a pattern ending in a lone
 * backslash matches nothing); other characters match themselves, ignoring the case of ASCII letters
 * without case_sensitive. A NULL or empty string and pattern match only each other. Time grows with
 * the string's length times the pattern's. */
ZEM_API BOOLEAN zemv_str_match(const char* string, const char* pattern, BOOLEAN case_sensitive);

/* Compares a and b byte by byte, a-z taken as A-Z: negative, 0 or positive, as the first differing
 * bytes (read as signed characters) compare. */
ZEM_API int32_t zemv_str_compare_ignoring_case(const char* a, const char* b);

/* Splits a text into lines. Called with a text and its length (which must not be negative), it gives
 * the first line; called with NULL, the next line of the same text; NULL after the last one. The text
 * is not changed and must stay while its lines are read. *line_length (when not NULL) gets the line's
 * length without its line end; *kind (when not NULL) how it ended: 0 with the text's own line end (the
 * first CR, LF, CR LF or LF CR met), 1 with another one, 2 at the end of the text (the last piece,
 * possibly empty). One text at a time in the process; GUI thread. */
ZEM_API char* zemk_str_find_eol(char* text, int32_t length, int32_t* line_length, int32_t* kind);

ZEM_EXTERN_C_END

#endif
