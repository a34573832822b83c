// Presentation spaces: the one place where drawing gets a PM presentation space for an object.
//
// Calling order: acquire, draw, release with really FALSE. The space stays with the current drawing
// record of the calling thread until another record needs one or it is released with really TRUE
// (destruction, a palette change, pixmap drawing, the end of a print document). Each thread has its
// own current drawing record and current print window; a record is drawn into on one thread only.
#pragma once

#include "pm/base.h"
#include "pm/gpi.h"
#include "zem/base.h"
#include "zem/font.h"
#include "zem/palet.h"

// The presentation space (and device context, when dc is not NULL) of record or of a printer; both out
// values are 0 first. A record that already holds its space (the current one, or one in paint) gets it
// back unchanged; any other takes it from the current drawing record and gets a new one with its
// palette or RGB colours, clip rectangle and pen position. TRUE also when no space could be made (that
// has been reported and the space is 0); FALSE when the current record or print window could not be
// released, or for a printer that cannot be opened.
BOOLEAN pm_ps_acquire(WINDOW record, const PRINT_RECORD* print, HPS* ps, HDC* dc);

// Gives back a presentation space of pm_ps_acquire: with really FALSE it stays with the record for the
// next call; with really TRUE it goes. NULL gives back one use of the printer's information context.
// FALSE when the platform refused (reported).
BOOLEAN pm_ps_release(WINDOW record, BOOLEAN really);

// Releases the current drawing record when the palette that applies to it has this kernel part, so
// that a changed or destroyed palette is selected nowhere. TRUE when it released one.
BOOLEAN pm_ps_release_for_palette(PALET_KERNEL_DATA* kernel);

// The current drawing record of the calling thread, or NULL.
WINDOW pm_ps_current();

// The current print window of the calling thread, or NULL.
WINDOW pm_print_current();

// The screen's presentation space and device, kept until released. TRUE (the space is 0 when the
// platform gives none).
BOOLEAN pm_ps_screen(HPS* ps, HDC* dc);

// A new space of record's PM window (WinGetPS); FALSE with 0s for a record without one (reported).
BOOLEAN pm_ps_window(WINDOW record, HPS* ps, HDC* dc);

// A new memory device context with its space; FALSE, reported, when either cannot be made. The caller
// destroys both with pm_ps_destroy.
BOOLEAN pm_ps_create_memory(WINDOW record, HPS* ps, HDC* dc);

// A printer device context (information only, or a print job) with its space; FALSE when it cannot be
// opened. The caller closes both with pm_ps_close_printer.
BOOLEAN pm_ps_open_printer(const PRINT_RECORD* print, BOOLEAN information, HPS* ps, HDC* dc);
BOOLEAN pm_ps_close_printer(HPS ps, HDC dc);

// Destroys a space and its device context and sets both handles to 0; FALSE when either failed.
BOOLEAN pm_ps_destroy(HPS* ps, HDC* dc);

// Makes record's clip rectangle the clip region of the space it holds.
void pm_ps_set_clip(WINDOW record);

// Selects the palette that applies to record into ps, or puts ps in RGB mode without one.
void pm_ps_select_palette(HPS ps, WINDOW record);

// The palette selected into record's space, so that colours are given as its indexes; NULL when the
// space takes 0xRRGGBB colours (no selectable palette applies, or record is a print window).
ZEM_PALET* pm_ps_palette(WINDOW record);
BOOLEAN pm_ps_uses_palette(WINDOW record);

// The value of colour in the colour mode of record's space: 0xRRGGBB in RGB mode, else the index of
// the nearest colour of the palette selected.
LONG pm_ps_color(WINDOW record, ZEM_COLOR color);

// Keeps the current position of record's space as its pen position, and moves the space there.
void pm_ps_save_pos(WINDOW record);
void pm_ps_restore_pos(WINDOW record);

// The client height of record that toolkit coordinates are flipped with; 0 when unknown.
int32_t pm_ps_height(WINDOW record);

// The device font resolution of record (NULL: the screen), in dots per inch, cached in the record.
// FALSE without a presentation space.
BOOLEAN pm_device_resolution(WINDOW record, int32_t* x, int32_t* y);

// Makes the logical font of font (its FATTRS and character box) the font of text in ps. FALSE, after a
// report, when the platform refuses it.
BOOLEAN pm_ps_select_font(WINDOW record, HPS ps, ZEM_FONT* font);
BOOLEAN pm_gpi_select_logfont(WINDOW record, HPS ps, ZEM_FONT* font);

// --- Platform bitmaps as pixel maps of the transfer engine ----------------------------------------------

struct IMGXFER_DESC;

// Describes the bits of a platform bitmap (rows bottom-up, header's cx, cy, cBitCount and cbImage) for
// the transfer engine: 1 and 8 bits as indexes into table (header's cclrUsed entries), 24 bits as blue,
// green, red. Other depths leave the kind unset.
void pm_image_desc_init(IMGXFER_DESC* desc, const BITMAPINFO2* header, const ZEM_COLOR* table, BYTE* bits);

// The device's own bitmap format in ps: planes times bits per pixel, and each of them when asked.
LONG pm_device_format(HPS ps, LONG* planes = nullptr, LONG* bits = nullptr);

// Bytes of one stored row of cx pixels of a depth, counted without overflow.
constexpr int64_t pm_bitmap_row_bytes(uint32_t cx, uint32_t bits) {
  return static_cast<int64_t>((uint64_t{cx} * bits + 31) / 32 * 4);
}

// A new bitmap of cx by cy pixels in the device's own format of ps; 0 when the platform refuses.
HBITMAP pm_bitmap_for_device(HPS ps, LONG cx, LONG cy);

// Selects bitmap into the memory space ps of record and paints all cx by cy pixels white in the space's
// colour mode (so under a palette too). FALSE when it cannot be selected.
BOOLEAN pm_bitmap_select_white(WINDOW record, HPS ps, HBITMAP bitmap, LONG cx, LONG cy);

// The first count entries of header's colour table from colours, as blue, green and red.
void pm_bitmap_put_colors(BITMAPINFO2* header, const ZEM_COLOR* colours, int32_t count);

// The row getter of such descriptors: row 0 is the top row.
uint8_t* pm_bitmap_row(const IMGXFER_DESC* desc, int16_t row);
