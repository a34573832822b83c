/* ZEM drawing: the drawing tools of drawable windows and everything drawn with them.
 *
 * Every drawable object (a task, document or child window, a print window, a pixmap) carries one set of
 * drawing tools and one font object of its own. Each drawing call takes the pen, brush, mode and colours
 * from the tools at the moment of the call; drawing never changes them. A call on an object that is not
 * drawable is a fatal error.
 *
 * Coordinates are pixels from the top left of the client area, y growing downward; right and bottom
 * edges of rectangles are exclusive. A drawing call that gives a BOOLEAN gives TRUE when the object could
 * be drawn into, whatever the platform then did (its failures are reported), and FALSE when it could not.
 * The platform's drawing state of the last object drawn into is kept for the next call, so a run of
 * calls on one object is cheap; the pen position survives a switch to another object.
 *
 * Threads: the GUI thread, and the print thread for print windows and their pixmaps. */
#ifndef ZEM_DWIN_H
#define ZEM_DWIN_H

#include "zem/base.h"
#include "zem/pict.h"

ZEM_EXTERN_C_BEGIN

/* --- The tools ---------------------------------------------------------------------------------------- */

/* A pattern. For a pen only PAT_INVISIBLE (nothing is drawn) and PAT_ALTERNATE (every other pixel) are
 * looked at; any other value draws the line in the pen's style. For a brush, PAT_INVISIBLE fills nothing
 * and PAT_ALTERNATE, like any value outside 1 to 8, is a fatal error when something is filled. */
typedef int32_t PAT_STYLE;
enum {
  PAT_INVISIBLE = 1,
  PAT_SOLID = 2,
  PAT_HORIZ = 3,   /* horizontal hatch in the brush colour over the back colour */
  PAT_VERT = 4,    /* vertical hatch */
  PAT_DIAG1 = 5,   /* diagonal hatch */
  PAT_DIAG3 = 6,   /* the other diagonal hatch */
  PAT_BITMAP1 = 7, /* the pattern of the application's bitmap resource 9071 */
  PAT_BITMAP2 = 8, /* the pattern of the application's bitmap resource 9072 */
  PAT_ALTERNATE = 9
};

/* The style of a pen's line. */
typedef int32_t PEN_STYLE;
enum { LINE_SOLID = 0, LINE_DOT = 1, LINE_LONGDASH = 2 };

/* The mix of everything drawn with the tools: how the drawn colour S and the colour already there D
 * combine. Any value is stored; one outside these draws as MODE_OVERPAINT. */
typedef int32_t DRAW_MODE;
enum {
  MODE_OVERPAINT = 0,   /* S */
  MODE_AND = 1,         /* S and D */
  MODE_NOTXORSRC = 2,   /* not (S xor D) */
  MODE_MERGENOTSRC = 3, /* (not S) or D */
  MODE_NOTCOPYSRC = 4,  /* not S */
  MODE_SUBTRACT = 5,    /* (not S) and D */
  MODE_XOR = 6,         /* S xor D */
  MODE_OR = 7           /* S or D */
};

/* The pen: lines and outlines. A width below 2 draws 1-pixel lines. */
typedef struct {
  int16_t width;
  PAT_STYLE pattern;
  PEN_STYLE style;
  ZEM_COLOR color;
} CPEN;

/* The brush: fills. */
typedef struct {
  PAT_STYLE pattern;
  ZEM_COLOR color;
} CBRUSH;

/* The drawing tools of a drawable object. A new object has the pen {1, PAT_SOLID, LINE_SOLID, ZEM_BLACK},
 * the brush {PAT_SOLID, ZEM_WHITE}, MODE_OVERPAINT, text in ZEM_BLACK on ZEM_WHITE, opaque_text FALSE. */
struct zem_draw_ctools {
  CPEN pen;
  CBRUSH brush;
  DRAW_MODE mode;
  ZEM_COLOR fore_color; /* the colour of text */
  ZEM_COLOR back_color; /* behind text boxes and between the lines of hatched brushes */
  BOOLEAN opaque_text;  /* TRUE: text is drawn on a box of back_color */
};

/* The setters copy what they are given and keep no pointer. */
ZEM_API void zemk_dwin_set_cpen(WINDOW object, const CPEN* pen);
ZEM_API void zemk_dwin_set_cbrush(WINDOW object, const CBRUSH* brush);
ZEM_API void zemk_dwin_set_fore_color(WINDOW object, ZEM_COLOR color);
ZEM_API void zemk_dwin_set_back_color(WINDOW object, ZEM_COLOR color);
ZEM_API void zemk_dwin_set_draw_mode(WINDOW object, DRAW_MODE mode);
ZEM_API void zemk_dwin_set_draw_ctools(WINDOW object, const DRAW_CTOOLS* tools);

/* Copies the object's tools into tools and gives tools. */
ZEM_API DRAW_CTOOLS* zemk_dwin_get_draw_ctools(WINDOW object, DRAW_CTOOLS* tools);

/* Sets standard pen n, counted modulo 4: 1 black solid, 2 hollow, 3 black alternate, 4 (and 0) white
 * solid; all of width 0, which draws 1-pixel lines. */
ZEM_API void zemv_dwin_set_std_cpen(WINDOW object, int32_t n);

/* Sets standard brush n, counted modulo 2: even n a solid black brush, odd n a solid white one. */
ZEM_API void zemv_dwin_set_std_cbrush(WINDOW object, int32_t n);

/* Fills the object's client rectangle with color; the tools stay as they were. */
ZEM_API void zemv_dwin_clear(WINDOW object, ZEM_COLOR color);

/* --- The object's font ---------------------------------------------------------------------------------
 * Each object owns one font object, made with it and destroyed with it; these read and change it in
 * place, as the zemv_font_ functions of the same names do. */

/* The object's own font object with copy FALSE: do not destroy it. With copy TRUE a new font object that
 * holds everything of it, its binding to the object included, which the caller destroys with
 * zemv_font_destroy; NULL when memory cannot be had. */
ZEM_API ZEM_FONT* zemk_dwin_get_font(WINDOW object, BOOLEAN copy);

/* Makes the object's font like font (family, size, style, native descriptor, application data and the
 * mapping state; the binding to the object stays). When font already equals it in all five and the
 * object's descriptor was found by mapping, nothing changes and that descriptor stays. The caller keeps
 * font. */
ZEM_API void zemv_dwin_set_font(WINDOW object, const ZEM_FONT* font);

/* The family name; the string is the library's and lives as long as the process. */
ZEM_API const char* zemv_dwin_get_font_family(WINDOW object);
ZEM_API int32_t zemv_dwin_get_font_size(WINDOW object);
ZEM_API uint32_t zemv_dwin_get_font_style(WINDOW object);
ZEM_API intptr_t zemv_dwin_get_font_app_data(WINDOW object);

/* The native descriptor, NULL when there is none; the string is the library's (not a copy). */
ZEM_API const char* zemv_dwin_get_font_native_desc(WINDOW object);

ZEM_API void zemv_dwin_set_font_family(WINDOW object, const char* family);
ZEM_API void zemv_dwin_set_font_size(WINDOW object, int32_t size);
ZEM_API void zemv_dwin_set_font_style(WINDOW object, uint32_t style);
ZEM_API void zemv_dwin_set_font_app_data(WINDOW object, intptr_t data);
ZEM_API void zemv_dwin_set_font_native_desc(WINDOW object, const char* text);

/* The family, point size and style of the platform font that the object's font is mapped to, mapping it
 * first when it is not: as zemk_font_get_family_mapped (one buffer of the library, overwritten by the
 * next call), zemk_font_get_size_mapped and zemk_font_get_style_mapped. */
ZEM_API const char* zemv_dwin_get_font_family_mapped(WINDOW object);
ZEM_API int32_t zemv_dwin_get_font_size_mapped(WINDOW object);
ZEM_API uint32_t zemv_dwin_get_font_style_mapped(WINDOW object);

/* --- Shapes --------------------------------------------------------------------------------------------
 * Shapes are filled with the brush, then outlined with the pen (a hollow brush or pen leaves that part
 * out). A rectangle whose left is greater than its right, or top greater than its bottom, draws nothing. */

/* The rectangle rect. A hollow pen with a solid brush fills exactly its pixels; in MODE_NOTXORSRC with a
 * black brush that inverts them. */
ZEM_API BOOLEAN zemk_dwin_draw_rect(WINDOW object, const ZEM_RECT* rect);

/* rect with rounded corners: quarter ellipses of corner_width × corner_height pixels (0 for square). */
ZEM_API BOOLEAN zemk_dwin_draw_roundrect(WINDOW object, const ZEM_RECT* rect, int32_t corner_width,
                                         int32_t corner_height);

/* The ellipse inscribed in rect. */
ZEM_API BOOLEAN zemk_dwin_draw_oval(WINDOW object, const ZEM_RECT* rect);

/* The arc of the ellipse inscribed in rect, counter-clockwise from the direction of the start point
 * (sh, sv) to that of the stop point (eh, ev), seen from the centre; the pen only. */
ZEM_API BOOLEAN zemk_dwin_draw_arc(WINDOW object, const ZEM_RECT* rect, int32_t sh, int32_t sv, int32_t eh,
                                   int32_t ev);

/* The pie slice of the same arc: filled, and outlined along the arc and both radii. The pen position
 * ends at the centre. */
ZEM_API BOOLEAN zemk_dwin_draw_pie(WINDOW object, const ZEM_RECT* rect, int32_t sh, int32_t sv, int32_t eh,
                                   int32_t ev);

/* Lines through count points; fewer than 1 draws nothing, 1 only moves there. The pen position ends at
 * the last point. */
ZEM_API BOOLEAN zemk_dwin_draw_polyline(WINDOW object, const ZEM_POINT* points, int32_t count);

/* The closed polygon of count points, filled (even-odd) and outlined; fewer than 1 draws nothing. The pen
 * position ends at the first point. */
ZEM_API BOOLEAN zemk_dwin_draw_polygon(WINDOW object, const ZEM_POINT* points, int32_t count);

/* A line from the pen position to to, where the pen position then is. */
ZEM_API BOOLEAN zemk_dwin_draw_line(WINDOW object, ZEM_POINT to);

/* Moves the pen position to point; nothing is drawn. */
ZEM_API BOOLEAN zemk_dwin_draw_set_pos(WINDOW object, ZEM_POINT point);

/* A line from the pen position to to, with a filled arrowhead at the start and at the end as asked (a
 * hollow pen draws neither line nor heads). A line wider than 1 pixel is always solid. Without heads the
 * pen position ends at to. */
ZEM_API BOOLEAN zemk_dwin_draw_aline(WINDOW object, ZEM_POINT to, BOOLEAN arrow_at_start,
                                     BOOLEAN arrow_at_end);

/* --- Text, bitmaps, images, pixmaps, pictures ---------------------------------------------------------- */

/* Draws count characters of text (count < 0: up to the NUL; 0: nothing) in the object's font and the
 * fore colour, with the baseline at row y and the first character at column x (both taken as 16-bit
 * values). With opaque_text a box of back_color from the descent below to the ascent and leading above
 * the baseline is painted first. The mode's background never paints behind the characters. */
ZEM_API BOOLEAN zemk_dwin_draw_text(WINDOW object, int32_t x, int32_t y, const char* text, int32_t count);

/* The advance in pixels of count characters of text in the object's font (count -1: up to the NUL). 0
 * when the object cannot be drawn into or the platform refuses (reported). */
ZEM_API int32_t zemk_dwin_get_text_width(WINDOW object, const char* text, int32_t count);

/* Draws the application's bitmap resource id at its natural size with its top left corner at (x, y),
 * copied whatever the mode. A resource that cannot be loaded is reported. */
ZEM_API BOOLEAN zemk_dwin_draw_icon(WINDOW object, int32_t x, int32_t y, int32_t id);

/* Draws the source rectangle of image (in image pixels) scaled into the destination rectangle, always
 * copied whatever the mode. Only the part inside the client area is drawn, as it would show in a full
 * drawing; a destination outside it draws nothing. Failures are reported. */
ZEM_API void zemk_dwin_draw_image(WINDOW window, ZEM_IMAGE* image, const ZEM_RECT* destination,
                                  const ZEM_RECT* source);

/* Copies the source rectangle of pixmap into the destination rectangle of window, stretched when the
 * sizes differ, combined with what is there as the window's mode says. Nothing is
 * drawn when the window's clip does not meet its client area; a pixmap without a bitmap is reported. */
ZEM_API void zemk_dwin_draw_pmap(WINDOW window, WINDOW pixmap, const ZEM_RECT* destination,
                                 const ZEM_RECT* source);

/* Starts recording a picture of rect: from now on every drawing call on window goes into a new white
 * picture of rect's size, whose top left corner is rect's. FALSE when it cannot be made (reported). */
ZEM_API BOOLEAN zemk_dwin_open_pict(WINDOW window, const ZEM_RECT* rect);

/* Ends the recording and gives the picture, which the caller destroys with zemk_pict_destroy. 0 when
 * the window cannot be drawn into. */
ZEM_API PICTURE zemk_dwin_close_pict(WINDOW window);

/* Draws picture stretched into rect, combined as the window's mode says. Refused (reported) while window
 * records a picture. */
ZEM_API void zemk_dwin_draw_pict(WINDOW window, PICTURE picture, const ZEM_RECT* rect);

/* --- Clip, update and scrolling ------------------------------------------------------------------------ */

/* Limits drawing to rect (copied), cut to the no-clip rectangle; {0, 0, 0, 0} when they do not meet.
 * NULL removes the clip. */
ZEM_API void zemk_dwin_set_clip(WINDOW object, const ZEM_RECT* rect);

/* Copies the clip rectangle into rect and gives rect: the client rectangle when there is no clip. */
ZEM_API ZEM_RECT* zemk_dwin_get_clip(WINDOW object, ZEM_RECT* rect);

/* TRUE when rect meets the area that needs drawing: while an E_UPDATE is handled the area being painted,
 * on a print window the current band, and everywhere at any other time. */
ZEM_API BOOLEAN zemk_dwin_is_update_needed(WINDOW object, const ZEM_RECT* rect);

/* Marks rect (NULL: the whole window) as needing to be painted; an E_UPDATE follows. FALSE when the
 * platform refuses. */
ZEM_API BOOLEAN zemk_dwin_invalidate_rect(WINDOW object, const ZEM_RECT* rect);

/* Paints what needs painting now, before returning. FALSE when the platform refuses. */
ZEM_API BOOLEAN zemk_dwin_update(WINDOW object);

/* Moves the pixels of rect, cut to the clip, by dx to the right and dy down, and paints the uncovered
 * part before returning (pending painting is done first). A shift larger than the area repaints all of
 * it instead. FALSE when the area is empty or the object is a pixmap or print window, which have nothing
 * to scroll; otherwise the result of placing the caret again. */
ZEM_API BOOLEAN zemk_dwin_scroll_rect(WINDOW object, const ZEM_RECT* rect, int32_t dx, int32_t dy);

ZEM_EXTERN_C_END

#endif
