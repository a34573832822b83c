/* ZEM font enumeration: the families, styles and sizes that a device offers.
 *
 * Each list holds the fonts of the device first, then what the font-map table of the resource file adds
 * (families, styles and sizes of its entries that are not listed yet). A print record selects the
 * printer whose fonts are listed; NULL lists the display's. The device's font list is read once and kept,
 * so fonts installed later are not seen. GUI thread, or the print thread. */
#ifndef ZEM_FMAP_H
#define ZEM_FMAP_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Writes up to max family names into names: the device's, in sorted order, then "system", "fixed",
 * "helvetica" and "times" and the table's families, each when not listed yet (compared ignoring case).
 * Gives the count. names[0 .. count - 1] are new strings; the caller frees each with zemv_mem_free. 0 when
 * max is 0 or memory runs out (then nothing is left to free, and 0x1510001 is reported). */
ZEM_API int32_t zemv_fmap_get_families(PRINT_RECORD* print, char** names, int32_t max);

/* Writes up to max distinct sets of FONT_STYLE_ bits in which family is available into styles: for each
 * font of the family its own style first, then that style combined with bold, italic, underline,
 * strikeout and outline. Gives the count; 0 for an unknown family. */
ZEM_API int32_t zemv_fmap_get_family_styles(PRINT_RECORD* print, const char* family, uint32_t* styles,
                                            int32_t max);

/* As zemv_fmap_get_family_styles, for the fonts of family available at size points (outline fonts are
 * at every size). */
ZEM_API int32_t zemv_fmap_get_familysize_styles(PRINT_RECORD* print, const char* family, int32_t size,
                                                uint32_t* styles, int32_t max);

/* Writes up to max distinct point sizes of family into sizes and gives the count. *scalable (required) is
 * set TRUE when the family can be had at any size; the list then starts with the range {1, 65536} when
 * the device has an outline font of it, and is {1, 128} when only the font-map table makes it scalable. */
ZEM_API int32_t zemv_fmap_get_family_sizes(PRINT_RECORD* print, const char* family, int32_t* sizes,
                                           BOOLEAN* scalable, int32_t max);

/* As zemv_fmap_get_family_sizes, for the fonts of family in style (FONT_STYLE_ bits). */
ZEM_API int32_t zemv_fmap_get_familystyle_sizes(PRINT_RECORD* print, const char* family, uint32_t style,
                                                int32_t* sizes, BOOLEAN* scalable, int32_t max);

ZEM_EXTERN_C_END

#endif
