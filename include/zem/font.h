/* ZEM fonts: the portable description of a font that an application asks for.
 *
 * A font is used by one thread at a time. */
#ifndef ZEM_FONT_H
#define ZEM_FONT_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* A new font: family "system", 12 points, no style, no native descriptor. NULL when memory cannot be
 * had (nothing reported). Free with zemv_font_destroy. */
ZEM_API ZEM_FONT* zemv_font_create(void);

/* Frees a font; NULL is ignored. */
ZEM_API void zemv_font_destroy(ZEM_FONT* font);

/* TRUE when font is a live font. */
ZEM_API BOOLEAN zemv_font_is_valid(ZEM_FONT* font);

/* The family name; shared, do not free. NULL when the font has none. */
ZEM_API const char* zemv_font_get_family(ZEM_FONT* font);
/* Sets the family; a change drops the mapping and the native descriptor. */
ZEM_API void zemv_font_set_family(ZEM_FONT* font, const char* family);

/* The requested size in points; setting another drops the mapping and the native descriptor. */
ZEM_API int32_t zemv_font_get_size(ZEM_FONT* font);
ZEM_API void zemv_font_set_size(ZEM_FONT* font, int32_t size);

/* The requested style bits; setting others drops the mapping and the native descriptor. */
ZEM_API uint32_t zemv_font_get_style(ZEM_FONT* font);
ZEM_API void zemv_font_set_style(ZEM_FONT* font, uint32_t style);

/* The native descriptor, NULL when none: with copy TRUE a new text that the caller frees with
 * zemv_mem_free, else the shared text. */
ZEM_API char* zemv_font_get_native_desc(ZEM_FONT* font, BOOLEAN copy);
/* Sets the native descriptor (NULL: none); a change drops the mapping. */
ZEM_API void zemv_font_set_native_desc(ZEM_FONT* font, const char* text);

ZEM_EXTERN_C_END

#endif
