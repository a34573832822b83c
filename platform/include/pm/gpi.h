/* The graphics service: presentation spaces and their attributes, drawing primitives, arcs, paths,
 * line types, patterns and mixes, text and fonts, bitmaps, palettes and logical colour tables,
 * regions and clipping, and the page viewport.
 *
 * A presentation space (PS) draws on its device context: a window, memory (a bitmap selected into
 * it), or a printer's PDF page. Its units are pixels (PU_PELS), y upward from the bottom left. Drawing
 * is exact to the pixel and unsmoothed in every mix; a shape touches each of its pixels once, so that
 * drawing it twice in FM_XOR restores what was there. Only text is smoothed, and only when it
 * overpaints. Corners and edges: GpiBox, GpiWCBitBlt and GpiDrawBits take inclusive target corners;
 * GpiBitBlt, WinFillRect and every source rectangle are exclusive at their right and top. Empty paths,
 * zero radii and sweeps, empty polylines and empty palettes succeed and draw nothing. Deleting a null
 * bitmap or region is harmless (TRUE). A PS belongs to the thread that made it. */
#ifndef PM_GPI_H
#define PM_GPI_H

#include "pm/base.h"

PM_EXTERN_C_BEGIN

/* ---- Results ---------------------------------------------------------------------------------- */

#define GPI_ERROR 0L
#define GPI_OK 1L
#define GPI_ALTERROR (-1L)
#define HBM_ERROR ((HBITMAP) ~(uintptr_t)0)
#define PAL_ERROR (-1L)
#define HDC_ERROR ((HDC) ~(uintptr_t)0)
#define HRGN_ERROR ((HRGN) ~(uintptr_t)0)

/* A 16.16 fixed value from an integer. */
#define MAKEFIXED(whole, part) ((FIXED)(((LONG)(whole) << 16) | (USHORT)(part)))

/* ---- Presentation spaces ---------------------------------------------------------------------- */

/* Options of GpiCreatePS. */
#define PU_PELS 0x0008u
#define GPIT_NORMAL 0x0000u
#define GPIT_MICRO 0x1000u
#define GPIA_NOASSOC 0x0000u
#define GPIA_ASSOC 0x4000u

/* A PS on hdc (GPIA_ASSOC) with page units PU_PELS; size {0, 0} takes the device's size. It starts
 * with the default attributes: colour CLR_DEFAULT (black), back colour white, FM_OVERPAINT,
 * BM_LEAVEALONE, LINETYPE_SOLID, width 1, PATSYM_SOLID, the default font, no clip region, position
 * (0, 0), the default logical colour table (below). 0 on failure. */
PM_API HPS GpiCreatePS(HAB hab, HDC hdc, const SIZEL* size, ULONG options);
/* Destroys a PS of GpiCreatePS with its logical fonts, bitmap ids and clip region; a selected bitmap
 * is deselected first. */
PM_API BOOL GpiDestroyPS(HPS hps);
/* The device context of a PS; HDC_ERROR on failure. */
PM_API HDC GpiQueryDevice(HPS hps);

/* The page viewport: where the page's rectangle lands on the device. Only translation is supported:
 * a viewport whose size differs from the page's is refused. Shifting it translates all later
 * drawing, current position and clip region included. */
PM_API BOOL GpiQueryPageViewport(HPS hps, RECTL* viewport);
PM_API BOOL GpiSetPageViewport(HPS hps, const RECTL* viewport);

/* ---- Colours and mixes ------------------------------------------------------------------------ */

/* Colours beside the indexes of the logical colour table (and 0xRRGGBB in RGB mode). */
#define CLR_DEFAULT (-3L)
#define CLR_WHITE (-2L)
#define CLR_BLACK (-1L)

/* Foreground mixes: how a pixel drawn with source colour S meets the destination D. */
#define FM_DEFAULT 0      /* FM_OVERPAINT */
#define FM_OR 1           /* S | D */
#define FM_OVERPAINT 2    /* S */
#define FM_XOR 4          /* S ^ D */
#define FM_LEAVEALONE 5   /* D */
#define FM_AND 6          /* S & D */
#define FM_SUBTRACT 7     /* D & ~S */
#define FM_NOTXORSRC 11   /* ~(S ^ D) */
#define FM_NOTCOPYSRC 14  /* ~S */
#define FM_MERGENOTSRC 15 /* D | ~S */

/* Background mixes: the pixels of a pattern's background, and the cells behind text. */
#define BM_DEFAULT 0 /* BM_LEAVEALONE */
#define BM_OR 1
#define BM_OVERPAINT 2
#define BM_XOR 4
#define BM_LEAVEALONE 5

/* The foreground colour of lines, areas and text. */
PM_API BOOL GpiSetColor(HPS hps, LONG color);
/* The background colour (behind hatch lines and, with BM_OVERPAINT, behind text). */
PM_API BOOL GpiSetBackColor(HPS hps, LONG color);
PM_API BOOL GpiSetMix(HPS hps, LONG mix);
PM_API BOOL GpiSetBackMix(HPS hps, LONG mix);

/* ---- Logical colour tables and palettes ------------------------------------------------------- */

/* Options and formats of the colour calls. */
#define LCOL_RESET 0x0001u /* back to the default table first */
#define LCOLF_DEFAULT 0
#define LCOLF_INDRGB 1    /* table: pairs of index and 0x00RRGGBB */
#define LCOLF_CONSECRGB 2 /* table: 0x00RRGGBB values from index start on */
#define LCOLF_RGB 3       /* no table: colours are 0xRRGGBB themselves (RGB mode) */
#define LCOLF_PALETTE 4   /* a palette is selected */

/* Answers of GpiQueryLogColorTable besides a count. */
#define QLCT_ERROR (-1L)
#define QLCT_RGB (-2L) /* the PS is in RGB mode: there is no indexed table */

/* The default logical colour table has 16 entries: 0 black, 1 0x000080, 2 0x008000, 3 0x008080,
 * 4 0x800000, 5 0x800080, 6 0x808000, 7 0xC0C0C0, 8 0x808080, 9 0x0000FF, 10 0x00FF00, 11 0x00FFFF,
 * 12 0xFF0000, 13 0xFF00FF, 14 0xFFFF00, 15 white; CLR_BLACK, CLR_WHITE and CLR_DEFAULT (black) are
 * accepted in every mode, and so are the SYSCLR_ values of pm/win.h. A value past the end of the table
 * is taken as 0xRRGGBB. */

/* Sets the logical colour table; with LCOLF_RGB (and no table) colours are 0xRRGGBB from then on.
 * Deselects a palette. */
PM_API BOOL GpiCreateLogColorTable(HPS hps, ULONG options, LONG format, LONG start, LONG count,
                                   const LONG* table);
/* Copies up to count entries (0x00RRGGBB) from index start into table; gives the number copied, or a
 * QLCT_ answer. With a palette selected the palette's entries are given. */
PM_API LONG GpiQueryLogColorTable(HPS hps, ULONG options, LONG start, LONG count, LONG* table);
/* The colours the device can show, up to count from start, into table; gives the number. Every device
 * is true-colour; it answers 256 colours, entry i having red (i >> 5) * 255 / 7, green
 * ((i >> 2) & 7) * 255 / 7 and blue (i & 3) * 85. */
PM_API LONG GpiQueryRealColors(HPS hps, ULONG options, LONG start, LONG count, LONG* table);

/* A palette of count colours (LCOLF_CONSECRGB, 0x00RRGGBB) for any PS of the process; count 0 gives
 * an empty palette. options must be 0. 0 on failure. */
PM_API HPAL GpiCreatePalette(HAB hab, ULONG options, ULONG format, ULONG count, const ULONG* table);
/* Deletes a palette; it is first deselected from every PS. */
PM_API BOOL GpiDeletePalette(HPAL hpal);
/* Selects a palette into a PS (0: back to the logical colour table) and gives the one selected
 * before (0 for none); PAL_ERROR on failure. With a palette, colours are its indexes. */
PM_API HPAL GpiSelectPalette(HPS hps, HPAL hpal);
/* Replaces count entries from start (LCOLF_CONSECRGB), growing the palette as needed. */
PM_API BOOL GpiSetPaletteEntries(HPAL hpal, ULONG format, ULONG start, ULONG count, const ULONG* table);

/* ---- Lines, patterns and positions ------------------------------------------------------------ */

/* Line types of thin lines, as runs along the line from its start: DOT 1 on 2 off, LONGDASH 8 on 4
 * off, ALTERNATE 1 on 1 off. */
#define LINETYPE_DEFAULT 0 /* LINETYPE_SOLID */
#define LINETYPE_DOT 1
#define LINETYPE_LONGDASH 5
#define LINETYPE_SOLID 7
#define LINETYPE_INVISIBLE 8 /* moves without drawing */
#define LINETYPE_ALTERNATE 9

PM_API BOOL GpiSetLineType(HPS hps, LONG type);
/* The line type; LINETYPE_DEFAULT on failure. */
PM_API LONG GpiQueryLineType(HPS hps);
/* The width in pixels of paths stroked by GpiStrokePath (thin lines are always one pixel). */
PM_API BOOL GpiSetLineWidthGeom(HPS hps, LONG width);

/* Pattern symbols of the default pattern set, 8 by 8 cells aligned with the device's origin. */
#define PATSYM_DEFAULT 0  /* PATSYM_SOLID, or the whole bitmap of a bitmap pattern set */
#define PATSYM_DENSE3 3   /* foreground with one background pixel in four */
#define PATSYM_DENSE6 6   /* one foreground pixel in four */
#define PATSYM_VERT 9     /* vertical lines every 8 pixels */
#define PATSYM_HORIZ 10   /* horizontal lines every 8 pixels */
#define PATSYM_DIAG1 11   /* lines rising to the right every 8 pixels */
#define PATSYM_DIAG3 13   /* lines falling to the right every 8 pixels */
#define PATSYM_NOSHADE 15 /* no pixel at all */
#define PATSYM_SOLID 16
#define PATSYM_HALFTONE 17 /* every other pixel, as a chess board */

/* The local id of the default font and pattern set. Local ids 1 to 254 are free for logical fonts
 * and bitmap pattern sets of one PS. */
#define LCID_DEFAULT 0L

/* The pattern of area fills, paths and regions: a symbol of the pattern set. */
PM_API BOOL GpiSetPattern(HPS hps, LONG symbol);
/* The pattern set: LCID_DEFAULT, or a bitmap tagged with GpiSetBitmapId. A 1-bit bitmap pattern puts
 * the foreground colour where its bits are 1 and the background colour (by the background mix) where
 * they are 0; a deeper one is copied. Bitmap patterns repeat from the device's origin. */
PM_API BOOL GpiSetPatternSet(HPS hps, LONG lcid);
/* Tags a bitmap with a local id for GpiSetPatternSet; the bitmap stays the caller's. */
PM_API BOOL GpiSetBitmapId(HPS hps, HBITMAP hbm, LONG lcid);
/* Frees a local id (a logical font or a bitmap tag); the current one is first reset to LCID_DEFAULT. */
PM_API BOOL GpiDeleteSetId(HPS hps, LONG lcid);

/* Moves the current position. */
PM_API BOOL GpiMove(HPS hps, const POINTL* point);
/* The current position. */
PM_API BOOL GpiQueryCurrentPosition(HPS hps, POINTL* point);
/* A line from the current position to point (both ends drawn), which becomes the position. GPI_OK or
 * GPI_ERROR. Inside a path it adds to the figure instead. */
PM_API LONG GpiLine(HPS hps, const POINTL* point);
/* Lines through count points from the current position; the shared ends are drawn once. count 0 is
 * GPI_OK. */
PM_API LONG GpiPolyLine(HPS hps, LONG count, const POINTL* points);

/* Controls of GpiBox and GpiFullArc. */
#define DRO_FILL 1L        /* the area in the pattern */
#define DRO_OUTLINE 2L     /* the boundary in the line type */
#define DRO_OUTLINEFILL 3L /* both, the boundary in the foreground colour over the fill */

/* A box between the current position and corner, both corners inclusive, with corner ellipses of
 * hround by vround pixels (0: square). The position stays. GPI_OK or GPI_ERROR. */
PM_API LONG GpiBox(HPS hps, LONG control, const POINTL* corner, LONG hround, LONG vround);

/* ---- Arcs ------------------------------------------------------------------------------------- */

/* The ellipse of the arc calls: point(t) = centre + (lP cos t + lR sin t, lS cos t + lQ sin t). Only
 * axis-aligned ellipses are drawn: lR and lS must be 0. */
typedef struct {
  LONG lP;
  LONG lQ;
  LONG lR;
  LONG lS;
} ARCPARAMS;

/* The ellipse of the arc calls; the default is the unit circle. */
PM_API BOOL GpiSetArcParams(HPS hps, const ARCPARAMS* params);
/* The whole ellipse around the current position, its axes scaled by multiplier (16.16); lP of 3
 * covers the pixels from x - 3 to x + 3. The position stays. GPI_OK or GPI_ERROR. */
PM_API LONG GpiFullArc(HPS hps, LONG control, FIXED multiplier);
/* First a line from the current position to the point at angle start on the ellipse around centre,
 * then the arc from start through sweep (both 16.16 degrees, counter-clockwise, the parametric angle
 * t of ARCPARAMS); the arc's end becomes the position. GPI_OK or GPI_ERROR. */
PM_API LONG GpiPartialArc(HPS hps, const POINTL* centre, FIXED multiplier, FIXED start, FIXED sweep);

/* ---- Paths ------------------------------------------------------------------------------------ */

/* Options of GpiFillPath. */
#define FPATH_ALTERNATE 0L
#define FPATH_WINDING 2L

/* Begins the path id (1) of the PS: lines, polylines, boxes and arcs from now on form its figures. */
PM_API BOOL GpiBeginPath(HPS hps, LONG id);
/* Closes the current figure with a line to its start. */
PM_API BOOL GpiCloseFigure(HPS hps);
/* Ends the path; it waits to be filled or stroked. */
PM_API BOOL GpiEndPath(HPS hps);
/* Fills the path in the pattern and colour (its figures closed), then discards it. GPI_OK or
 * GPI_ERROR. */
PM_API LONG GpiFillPath(HPS hps, LONG id, LONG options);
/* Strokes the path with the width of GpiSetLineWidthGeom, filling the stroke in the pattern and
 * colour, then discards it. options must be 0. */
PM_API LONG GpiStrokePath(HPS hps, LONG id, ULONG options);

/* ---- Regions and clipping --------------------------------------------------------------------- */

/* Kinds of region answered by the region calls. */
#define RGN_ERROR 0L
#define RGN_NULL 1L
#define RGN_RECT 2L
#define RGN_COMPLEX 3L

/* A region, the union of count rectangles (exclusive right and top); count 0 gives an empty region.
 * hps may be 0: a region belongs to no presentation space. */
PM_API HRGN GpiCreateRegion(HPS hps, LONG count, const RECTL* rects);
/* Destroys a region; one that is the clip region of a PS is refused. 0 is harmless. */
PM_API BOOL GpiDestroyRegion(HPS hps, HRGN hrgn);
/* Makes hrgn (0: none) the clip region of the PS, in page coordinates, and gives the previous one in
 * *old (which becomes the caller's to destroy) when old is not NULL. Drawing is clipped to it, and to
 * the window's visible part or paint region. Gives the region kind, RGN_ERROR on failure. */
PM_API LONG GpiSetClipRegion(HPS hps, HRGN hrgn, HRGN* old);
/* Fills a region in the current pattern, colour and mix. */
PM_API LONG GpiPaintRegion(HPS hps, HRGN hrgn);

/* ---- Fonts and text --------------------------------------------------------------------------- */

/* Flags of FATTRS. */
#define FATTR_SEL_ITALIC 0x0001u
#define FATTR_SEL_UNDERSCORE 0x0002u
#define FATTR_SEL_OUTLINE 0x0008u
#define FATTR_SEL_STRIKEOUT 0x0010u
#define FATTR_SEL_BOLD 0x0020u
#define FATTR_TYPE_KERNING 0x0004u
#define FATTR_TYPE_MBCS 0x0008u
#define FATTR_TYPE_DBCS 0x0010u
#define FATTR_TYPE_ANTIALIASED 0x0020u
#define FATTR_FONTUSE_NOMIX 0x0002u
#define FATTR_FONTUSE_OUTLINE 0x0004u

/* The attributes of a logical font; 56 bytes, compared byte for byte, so zero-fill it first. */
typedef struct {
  USHORT usRecordLength; /* sizeof(FATTRS) */
  USHORT fsSelection;    /* FATTR_SEL_: what to synthesise */
  LONG lMatch;           /* 0, or the lMatch of a FONTMETRICS: that very face */
  CHAR szFacename[32];   /* without lMatch: the face to look for */
  USHORT idRegistry;
  USHORT usCodePage;    /* 0: 850 */
  LONG lMaxBaselineExt; /* bitmap fonts only; 0 for outline fonts */
  LONG lAveCharWidth;
  USHORT fsType;    /* FATTR_TYPE_ */
  USHORT fsFontUse; /* FATTR_FONTUSE_ */
} FATTRS;

/* Flags of FONTMETRICS. */
#define FM_TYPE_FIXED 0x0001u
#define FM_TYPE_LICENSED 0x0002u
#define FM_TYPE_KERNING 0x0004u
#define FM_TYPE_DBCS 0x0010u
#define FM_TYPE_MBCS 0x0018u
#define FM_DEFN_OUTLINE 0x0001u
#define FM_DEFN_IFI 0x0002u
#define FM_DEFN_WIN 0x0004u
#define FM_DEFN_GENERIC 0x8000u
#define FM_SEL_ITALIC 0x0001u
#define FM_SEL_UNDERSCORE 0x0002u
#define FM_SEL_NEGATIVE 0x0004u
#define FM_SEL_OUTLINE 0x0008u
#define FM_SEL_STRIKEOUT 0x0010u
#define FM_SEL_BOLD 0x0020u

/* The metrics of a face, in pixels of the device at the PS's character box (or at the nominal size for
 * the font lists). Names hold no "/" or "*" and at most 31 characters. Every face is an outline font
 * (FM_DEFN_OUTLINE) of nominal size 120 (12 points). */
typedef struct {
  CHAR szFamilyname[32];
  CHAR szFacename[32];
  USHORT idRegistry;
  USHORT usCodePage; /* 850 */
  LONG lEmHeight;
  LONG lXHeight;
  LONG lMaxAscender;
  LONG lMaxDescender;
  LONG lInternalLeading;
  LONG lExternalLeading;
  LONG lAveCharWidth;
  LONG lMaxCharInc;
  LONG lEmInc;
  LONG lMaxBaselineExt;
  SHORT sCharSlope; /* degrees the face slants, 0 upright */
  SHORT sCharRot;
  USHORT usWeightClass; /* 1 to 9, 5 regular, 7 bold */
  USHORT usWidthClass;  /* 1 to 9, 5 normal */
  SHORT sXDeviceRes;    /* the device's font resolution, dots per inch */
  SHORT sYDeviceRes;
  SHORT sNominalPointSize; /* tenths of a point */
  SHORT sMinimumPointSize;
  SHORT sMaximumPointSize;
  USHORT fsType;      /* FM_TYPE_ */
  USHORT fsDefn;      /* FM_DEFN_ */
  USHORT fsSelection; /* FM_SEL_ */
  USHORT fsCapabilities;
  LONG lUnderscoreSize;
  LONG lUnderscorePosition;
  LONG lStrikeoutSize;
  LONG lStrikeoutPosition;
  LONG lMatch; /* nonzero, unique for each face of the process */
} FONTMETRICS;

/* A character box: the em square in device pixels, 16.16. */
typedef struct {
  FIXED cx;
  FIXED cy;
} SIZEF;

/* Options of GpiQueryFonts. */
#define QF_PUBLIC 0x0001u
#define QF_PRIVATE 0x0002u

/* Copies the metrics of up to *count faces named face (NULL: every face) into metrics (cbMetrics
 * bytes each), each family's regular face first; *count gets the number copied. Gives the number of
 * faces not copied (so *count 0 asks for the total), GPI_ALTERROR on failure. The list is taken from
 * fontconfig without opening a face. */
PM_API LONG GpiQueryFonts(HPS hps, ULONG options, PCSZ face, LONG* count, LONG cbMetrics,
                          FONTMETRICS* metrics);

/* Answers of GpiCreateLogFont. */
#define FONT_DEFAULT 1L /* no face matched: the default face stands in */
#define FONT_MATCH 2L

/* Makes logical font lcid (1 to 254) of the PS from attrs (by lMatch, else by face name); name is
 * unused (NULL). GPI_ERROR for a bad lcid. */
PM_API LONG GpiCreateLogFont(HPS hps, const CHAR* name, LONG lcid, const FATTRS* attrs);
/* Makes lcid (or LCID_DEFAULT) the font of text. */
PM_API BOOL GpiSetCharSet(HPS hps, LONG lcid);
/* The lcid of the font of text; LCID_DEFAULT when none was set, GPI_ALTERROR on failure. */
PM_API LONG GpiQueryCharSet(HPS hps);

/* Character modes. */
#define CM_DEFAULT 0L
#define CM_MODE1 1L /* outline fonts follow the character box */

PM_API BOOL GpiSetCharMode(HPS hps, LONG mode);
/* The size of outline text: 12 points on a 96-dot device is {16, 16} pixels (16 * 65536). A width of
 * 0 is as wide as high; a box above 2048 pixels is refused. */
PM_API BOOL GpiSetCharBox(HPS hps, const SIZEF* box);
/* The metrics of the font of text at the current character box. */
PM_API BOOL GpiQueryFontMetrics(HPS hps, LONG cbMetrics, FONTMETRICS* metrics);
/* The code page of texts, 850. */
PM_API ULONG GpiQueryCp(HPS hps);

/* Draws count characters (code page 850) with their baseline starting at point, in the foreground
 * colour and mix; with BM_OVERPAINT the cells behind them are filled in the background colour first.
 * The end of the text (its concatenation point) becomes the position. GPI_OK or GPI_ERROR. */
PM_API LONG GpiCharStringAt(HPS hps, const POINTL* point, LONG count, PCSZ text);

/* Points of GpiQueryTextBox, relative to the start of the baseline. */
#define TXTBOX_TOPLEFT 0
#define TXTBOX_BOTTOMLEFT 1
#define TXTBOX_TOPRIGHT 2
#define TXTBOX_BOTTOMRIGHT 3
#define TXTBOX_CONCAT 4 /* where the next character would start: x is the advance width */
#define TXTBOX_COUNT 5

/* The box of count characters of text in the font of text: up to npoints (5) TXTBOX_ points. A
 * negative count is refused. */
PM_API BOOL GpiQueryTextBox(HPS hps, LONG count, PCSZ text, LONG npoints, POINTL* points);

/* ---- Bitmaps ---------------------------------------------------------------------------------- */

/* A colour table entry. */
typedef struct {
  BYTE bBlue;
  BYTE bGreen;
  BYTE bRed;
  BYTE fcOptions; /* 0 */
} RGB2;

/* A bitmap's header, 64 bytes as bitmap data are stored and exchanged (pictures, the clipboard).
 * cbFix says how many of its bytes are meaningful: 16 (cx, cy, cPlanes, cBitCount) or 64. Rows are
 * stored from the bottom row up, each padded to 4 bytes; 24-bit pixels are blue, green, red. cPlanes
 * is 1; cBitCount 1, 4, 8 or 24; ulCompression 0 (none, the only kind); cbImage the bytes of the bits;
 * the resolutions in pixels per metre (0: unknown); cclrUsed the colour-table entries (0 with 1, 4 and
 * 8 bits: 2^cBitCount); the reserved words 0. BITMAPINFO2 begins with the same fields. */
#define PM_BITMAP_HEADER_FIELDS \
  ULONG cbFix;                  \
  ULONG cx;                     \
  ULONG cy;                     \
  USHORT cPlanes;               \
  USHORT cBitCount;             \
  ULONG ulCompression;          \
  ULONG cbImage;                \
  ULONG cxResolution;           \
  ULONG cyResolution;           \
  ULONG cclrUsed;               \
  ULONG cclrImportant;          \
  ULONG aulReserved[6];

typedef struct {
  PM_BITMAP_HEADER_FIELDS
} BITMAPINFOHEADER2;

/* A header with its colour table. The table of a 1-, 4- or 8-bit bitmap always starts at byte 64,
 * whatever cbFix says; 24-bit bitmaps have none. */
typedef struct {
  PM_BITMAP_HEADER_FIELDS
  RGB2 argbColor[1];
} BITMAPINFO2;

#define PM_BITMAP_TABLE_OFFSET 64
/* Bytes of one stored row of cx pixels of a depth. */
#define PM_BITMAP_ROW_SIZE(cx, bits) ((((ULONG)(cx) * (ULONG)(bits) + 31u) / 32u) * 4u)

/* Options of GpiCreateBitmap. */
#define CBM_INIT 0x0004u /* init holds the first bits, in the format of info */

/* A bitmap of header's size and depth, for use in any PS of the process (white when not initialised).
 * 0 on failure. */
PM_API HBITMAP GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER2* header, ULONG options, const BYTE* init,
                               const BITMAPINFO2* info);
/* Deletes a bitmap; one selected into a PS is refused. 0 is harmless. */
PM_API BOOL GpiDeleteBitmap(HBITMAP hbm);
/* Selects a bitmap into a memory PS (0: none), so that drawing goes into it; gives the one selected
 * before (0: none), HBM_ERROR on failure (a bitmap already selected elsewhere, a PS not on memory). */
PM_API HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm);
/* Bitmap resource id (RT_BITMAP) of module (0: the application's) at its natural size (cx, cy 0) or
 * stretched to cx by cy; the caller deletes it. 0 when there is no such resource. A bitmap resource
 * holds a BITMAPINFO2 (its table at byte 64 for 1, 4 and 8 bits) followed by its rows. */
PM_API HBITMAP GpiLoadBitmap(HPS hps, HMODULE module, ULONG id, LONG cx, LONG cy);
/* Fills as many fields of header as its cbFix asks (16 or 64) from the bitmap. FALSE for a stale one. */
PM_API BOOL GpiQueryBitmapInfoHeader(HBITMAP hbm, BITMAPINFOHEADER2* header);
/* The same query; TRUE exactly while hbm is a live bitmap. */
PM_API BOOL GpiQueryBitmapParameters(HBITMAP hbm, BITMAPINFOHEADER2* header);
/* Reads count rows from row start (0 the bottom row) of the bitmap selected in the memory PS into
 * bits, converted to info's cBitCount (cPlanes 1): fills info's cx and cy and, for 1, 4 and 8 bits,
 * its colour table (from the PS's palette or colour table), and leaves cbImage (the bytes of the rows
 * read) and cclrUsed valid. Gives the rows read, GPI_ALTERROR on failure. */
PM_API LONG GpiQueryBitmapBits(HPS hps, LONG start, LONG count, BYTE* bits, BITMAPINFO2* info);
/* Writes count rows from row start of the bitmap selected in the memory PS from bits in info's format.
 * Gives the rows written, GPI_ALTERROR on failure. */
PM_API LONG GpiSetBitmapBits(HPS hps, LONG start, LONG count, const BYTE* bits, const BITMAPINFO2* info);
/* Up to count format pairs {planes, bits per pixel} of the device, the first being its own: {1, 24}
 * for the display, memory and printers. */
PM_API BOOL GpiQueryDeviceBitmapFormats(HPS hps, LONG count, LONG* formats);
/* Stores a size with the bitmap (in any unit; this system keeps pixels), and reads it back ({0, 0}
 * until set). */
PM_API BOOL GpiSetBitmapDimension(HBITMAP hbm, const SIZEL* size);
PM_API BOOL GpiQueryBitmapDimension(HBITMAP hbm, SIZEL* size);

/* Raster operations: bit (4 p + 2 s + d) of the code is the result for pattern bit p, source bit s
 * and destination bit d, so that ROP_SRCCOPY is 0xCC. */
#define ROP_SRCCOPY 0x00CCL
#define ROP_SRCPAINT 0x00EEL   /* S | D */
#define ROP_SRCAND 0x0088L     /* S & D */
#define ROP_SRCINVERT 0x0066L  /* S ^ D */
#define ROP_SRCERASE 0x0044L   /* S & ~D */
#define ROP_NOTSRCCOPY 0x0033L /* ~S */
#define ROP_NOTSRCERASE 0x0011L
#define ROP_MERGEPAINT 0x00BBL /* ~S | D */
#define ROP_DSTINVERT 0x0055L
#define ROP_ZERO 0x0000L
#define ROP_ONE 0x00FFL

/* How rows and columns that a shrinking blit drops are combined. */
#define BBO_OR 0x0000u
#define BBO_AND 0x0001u
#define BBO_IGNORE 0x0002u

/* Copies a source rectangle of hpsSource into a target rectangle of hpsTarget with rop. points: the
 * target's lower left and upper right, then the source's lower left and, with count 4, upper right
 * (count 3: the size of the target); all exclusive at the right and top. Different sizes stretch or
 * shrink (nearest pixel, combined by options). Gives GPI_OK, GPI_ERROR. */
PM_API LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG count, const POINTL* points, LONG rop,
                      ULONG options);
/* As GpiBitBlt from a bitmap that is selected nowhere; the target corners are inclusive, the source's
 * exclusive. */
PM_API LONG GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG count, const POINTL* points, LONG rop,
                        ULONG options);
/* As GpiWCBitBlt from bits in info's format (header and colour table); the target corners are
 * inclusive. Works on every device, printers included. */
PM_API LONG GpiDrawBits(HPS hps, const void* bits, const BITMAPINFO2* info, LONG count, const POINTL* points,
                        LONG rop, ULONG options);

PM_EXTERN_C_END

#endif
