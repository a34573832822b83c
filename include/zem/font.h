/* ZEM fonts: the font object, its text form, its mapping to a platform font and the queries on the
 * font it was mapped to.
 *
 * A font object is the portable description of a font: a family name, a point size, style bits,
 * application data and, optionally, a native descriptor, a text that names one platform font exactly or
 * with wildcards ("PM_01/family/face/..." with 21 slash-separated fields, "*" for any value). A font is
 * mapped once the library has found the platform font that realises it on the window it is bound to.
 * A change of family, size, style or application data unmaps the font and drops its descriptor, a change
 * of descriptor unmaps it; setting the value a font has changes nothing.
 *
 * Font objects carry no lock: each is used by one thread at a time, the GUI thread or, for the fonts of
 * print windows, the print thread. None of the functions below checks its font argument except
 * zemv_font_is_valid: pass fonts for which it holds. */
#ifndef ZEM_FONT_H
#define ZEM_FONT_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Style bits. FONT_STYLE_ANY appears only in the entries of the font-map table, where it matches every
 * requested style. */
#define FONT_STYLE_BOLD 0x1u
#define FONT_STYLE_ITALIC 0x2u
#define FONT_STYLE_UNDERLINE 0x10u
#define FONT_STYLE_OUTLINE 0x20u
#define FONT_STYLE_STRIKEOUT 0x200u
#define FONT_STYLE_ANY 0x2000000u

/* What zemv_font_copy copies. FONT_COPY_ALL copies everything, the mapping included. */
#define FONT_COPY_FAMILY 0x1
#define FONT_COPY_SIZE 0x2
#define FONT_COPY_STYLE 0x4
#define FONT_COPY_NATIVE 0x8
#define FONT_COPY_DATA 0x10
#define FONT_COPY_WIN 0x20
#define FONT_COPY_ALL (-1)

/* The magic of a live font, and the one written over it when it is destroyed. */
#define FONT_MAGIC 0x6A6AFA5Au
#define FONT_MAGIC_DEAD 0x959505A5u

/* The platform's half of a font: the chosen platform font and its character box. The library's own. */
typedef struct zem_font_kernel FONT_KERNEL_DATA;

/* A font object, allocated by zemv_font_create and freed by zemv_font_destroy. Read and change it
 * through the functions below only: family and descriptor are ids of strings that the library keeps. */
struct zem_font {
  FONT_KERNEL_DATA* kernel;
  uint32_t magic;
  WINDOW window;             /* the window, control, pixmap or print window bound to, or NULL */
  int32_t size;              /* requested point size */
  intptr_t app_data;         /* the application's */
  uint32_t style;            /* requested FONT_STYLE_ bits */
  uint16_t family;           /* id of the family name */
  uint16_t native_desc;      /* id of the native descriptor; 0 for none */
  uint8_t print;             /* 1: bound to a print window or a pixmap of one */
  uint8_t mapped;            /* 1: mapped for its window */
  uint8_t desc_valid;        /* 1: the descriptor was found valid */
  uint8_t desc_from_mapping; /* 1: the mapping filled the descriptor in; unmapping drops it */
};

/* --- The object --------------------------------------------------------------------------------------- */

/* A new font: family "system", size 12, style 0, no data, no descriptor, bound to no window, not
 * mapped. NULL when memory cannot be had (nothing is reported). Free with zemv_font_destroy. */
ZEM_API ZEM_FONT* zemv_font_create(void);

/* Frees a font and everything it holds; NULL is ignored. The record's memory keeps FONT_MAGIC_DEAD until
 * it is reused, so zemv_font_is_valid is FALSE for it. */
ZEM_API void zemv_font_destroy(ZEM_FONT* font);

/* Copies the properties that mask names (FONT_COPY_ bits, or FONT_COPY_ALL) from source to destination.
 * Nothing happens when both are the same font or mask is 0. With FONT_COPY_ALL, or with all of family,
 * size, style, native and data, the destination takes the source's mapping as well; with fewer bits it
 * is unmapped. A mapped destination whose copied descriptor does not suit its window is unmapped. */
ZEM_API void zemv_font_copy(ZEM_FONT* destination, const ZEM_FONT* source, int32_t mask);

/* TRUE when font is not NULL and holds FONT_MAGIC; FALSE for a destroyed font whose memory still holds
 * FONT_MAGIC_DEAD. */
ZEM_API BOOLEAN zemv_font_is_valid(const ZEM_FONT* font);

/* TRUE once the font is mapped for its window. */
ZEM_API BOOLEAN zemv_font_is_mapped(const ZEM_FONT* font);

/* The family name; NULL when the font has none. The string belongs to the library and lives as long as
 * the process: do not change or free it. */
ZEM_API const char* zemv_font_get_family(const ZEM_FONT* font);

/* Sets the family (copied); NULL leaves the font without one. Names compare exactly: "Times" and "times"
 * are two families. */
ZEM_API void zemv_font_set_family(ZEM_FONT* font, const char* family);

/* The requested point size. */
ZEM_API int32_t zemv_font_get_size(const ZEM_FONT* font);
ZEM_API void zemv_font_set_size(ZEM_FONT* font, int32_t size);

/* The requested style bits. */
ZEM_API uint32_t zemv_font_get_style(const ZEM_FONT* font);
ZEM_API void zemv_font_set_style(ZEM_FONT* font, uint32_t style);

/* The application's data; a change unmaps the font like any other. */
ZEM_API intptr_t zemv_font_get_app_data(const ZEM_FONT* font);
ZEM_API void zemv_font_set_app_data(ZEM_FONT* font, intptr_t data);

/* The native descriptor, NULL when the font has none. With copy FALSE the string is the library's: it
 * lives as long as the process; do not change or free it. With copy TRUE it is a new string that the
 * caller frees with zemv_mem_free; NULL also when memory cannot be had. */
ZEM_API char* zemv_font_get_native_desc(const ZEM_FONT* font, BOOLEAN copy);

/* Sets the native descriptor (copied); NULL removes it. Any text is taken; whether it names a platform
 * font is asked only when the font is mapped. */
ZEM_API void zemv_font_set_native_desc(ZEM_FONT* font, const char* text);

/* TRUE when the native descriptor is a well-formed descriptor of this platform. A TRUE answer is kept
 * until the descriptor changes. */
ZEM_API BOOLEAN zemv_font_has_valid_native_desc(ZEM_FONT* font);

/* The window the font is bound to, or NULL. */
ZEM_API WINDOW zemv_font_get_win(const ZEM_FONT* font);

/* Binds the font to window (NULL unbinds it). A font moved between two screen windows stays mapped; a
 * move to or from a print window, or away from a window that no longer exists, unmaps it. */
ZEM_API void zemv_font_set_win(ZEM_FONT* font, WINDOW window);

/* Marks the font unmapped. A descriptor that the mapping filled in is dropped; one the application set
 * stays. */
ZEM_API void zemv_font_unmap(ZEM_FONT* font);

/* --- The text form ------------------------------------------------------------------------------------ */

/* Writes the font as text: "01\family\style\size\descriptor" (style and size in signed decimal; a
 * missing family or descriptor is written "(null)", so a new font gives 01\system\0\12\(null)). Gives the
 * length of the text plus one. With a NULL buffer only that number. When size is smaller than it: the
 * buffer is set to the empty string (when size is at least 1), 0 is returned and 0x1260004 "Insufficient
 * buffer size" is reported. */
ZEM_API int32_t zemv_font_serialize(const ZEM_FONT* font, char* buffer, int32_t size);

/* Sets family, style, size and descriptor from a text of zemv_font_serialize; the first field (the
 * version) is not looked at, and the descriptor is the whole rest after the fourth backslash. text is
 * cut into its fields in place: each backslash found is overwritten with a NUL. With fewer than four
 * backslashes: FALSE, 0x240000 "Wrong argument format" reported, the font unchanged; a NULL text counts as
 * one without backslashes. */
ZEM_API BOOLEAN zemv_font_deserialize(ZEM_FONT* font, char* text);

/* --- Mapping ------------------------------------------------------------------------------------------ */

/* Binds the font to window and maps it: through its own descriptor, the fonts realised before, the
 * application's font mapper (kernel attribute ATTR_FONT_MAPPER, called inside an error frame of its own),
 * the font-map table of the resource file, and last the platform's best match. TRUE when the font is
 * mapped; FALSE, with 0x1570003 "Internal state unexpected" reported, when nothing maps it. A
 * descriptor that is not valid is dropped on the way. GUI thread, or the print thread for its fonts. */
ZEM_API BOOLEAN zemv_font_map(ZEM_FONT* font, WINDOW window);

/* Maps the font by the platform's best match for it, unless it is mapped already. TRUE when mapped. */
ZEM_API BOOLEAN zemv_font_map_using_default(ZEM_FONT* font);

/* The font mode: 1 at start, the normal mode; 0 is the old mode, in which the font menu moves its own
 * check marks and font events carry the font converted by the application's callback. A plain
 * process-wide value. */
ZEM_API int32_t zemv_font_get_mode(void);
ZEM_API void zemv_font_set_mode(int32_t mode);

/* --- The platform font ---------------------------------------------------------------------------------
 * Each of these, except zemk_font_is_print, maps and realises the font for its window first. */

/* Writes the external leading, maximum ascender and maximum descender of the realised font, in pixels,
 * through those pointers that are not NULL. Writes nothing when the window cannot be drawn into. */
ZEM_API void zemk_font_get_metrics(ZEM_FONT* font, int32_t* leading, int32_t* ascender, int32_t* descender);

/* The family name of the realised font (at most 32 characters), in a buffer of the library that the
 * calling thread's next call overwrites (each thread has its own): copy it to keep it. NULL when the
 * window cannot be drawn into. */
ZEM_API const char* zemk_font_get_family_mapped(ZEM_FONT* font);

/* The point size of the realised font: the requested size for an outline font, else the font's nominal
 * size rounded to whole points. 12 when the window cannot be drawn into. */
ZEM_API int32_t zemk_font_get_size_mapped(ZEM_FONT* font);

/* The style of the realised font: its own style bits, with the requested bold, italic, underline,
 * outline and strikeout bits (which the platform synthesises) added. 0 when the window cannot be drawn
 * into. */
ZEM_API uint32_t zemk_font_get_style_mapped(ZEM_FONT* font);

/* TRUE when the font is bound to a print window (W_PRINT). */
ZEM_API BOOLEAN zemk_font_is_print(ZEM_FONT* font);

/* TRUE when the realised font is an outline font; FALSE also when the window cannot be drawn into. */
ZEM_API BOOLEAN zemk_font_is_scalable(ZEM_FONT* font);

/* TRUE when the font's native descriptor parses as a descriptor of this platform: "PM_01" and exactly 20
 * more fields, each "*" or a value of its kind. Not kept; zemv_font_has_valid_native_desc keeps it. */
ZEM_API BOOLEAN zemk_font_has_valid_native_desc(ZEM_FONT* font);

/* "PM_01", the first field of every native descriptor of this platform, whatever the window (which is
 * not read). The string is the library's. */
ZEM_API const char* zemk_font_get_plat_name(WINDOW window);

ZEM_EXTERN_C_END

#endif
