/* Device contexts: memory, printers (information and queued), and the device capabilities, printer
 * escapes and the printer driver's job properties.
 *
 * Printers are the queues of pm/spl.h: the CUPS queues and the built-in queue "PDF". A queued device
 * context draws onto PDF pages; a document of the "PDF" queue is written to a file named after it in
 * ZEM_PDF_DIR (else the start-up directory), one of a CUPS queue is handed to CUPS. A device context
 * belongs to the thread that opened it. */
#ifndef PM_DEV_H
#define PM_DEV_H

#include "pm/base.h"

PM_EXTERN_C_BEGIN

/* A printer driver's job properties, stored as they are inside print records: every byte is kept,
 * fields little-endian. abGeneralData holds cb - 40 bytes in the driver's own form. */
typedef struct {
  LONG cb;       /* the whole record's bytes */
  LONG lVersion; /* the driver's format version */
  CHAR szDeviceName[32];
  BYTE abGeneralData[1];
} DRIVDATA;

#define PM_DRIVDATA_HEADER_SIZE 40

/* What DevOpenDC needs of a printer; count says how many fields from the first are given (4 or 9). */
typedef struct {
  PCSZ pszLogAddress;    /* the queue name */
  PCSZ pszDriverName;    /* the driver, without ".device" */
  const DRIVDATA* pdriv; /* the job properties; NULL: the driver's defaults */
  PCSZ pszDataType;      /* "PM_Q_STD" */
  PCSZ pszComment;
  PCSZ pszQueueProcName;
  PCSZ pszQueueProcParams;
  PCSZ pszSpoolerParams;
  PCSZ pszNetworkParams;
} DEVOPENSTRUC;

/* Kinds of device context. */
#define OD_QUEUED 2 /* a print job */
#define OD_INFO 6   /* a printer's fonts and capabilities, drawing nothing */
#define OD_MEMORY 8 /* a bitmap selected into its PS; data: driver "Display" */

#define DEV_ERROR ((HDC)0)

/* Opens a device context of a kind; token is "*" and count the fields of data given. A memory context
 * is compatible with the display (hdcCompat 0). 0 on failure, with the reason in WinGetErrorInfo
 * (PMERR_DEVICE_OPEN_FAILED for a printer that cannot be opened). */
PM_API HDC DevOpenDC(HAB hab, LONG kind, PCSZ token, LONG count, const DEVOPENSTRUC* data, HDC hdcCompat);
/* Closes a device context of DevOpenDC; a print job not ended is aborted. Closing the device context
 * of a window (WinOpenWindowDC, or that of its presentation spaces) is harmless: TRUE, and it stays. */
PM_API BOOL DevCloseDC(HDC hdc);

/* Capabilities of DevQueryCaps. */
#define CAPS_WIDTH 3                 /* pixels */
#define CAPS_HEIGHT 4                /* pixels */
#define CAPS_HORIZONTAL_RESOLUTION 8 /* pixels per metre */
#define CAPS_VERTICAL_RESOLUTION 9
#define CAPS_COLORS 14              /* colours shown at once: 16777216 on the display */
#define CAPS_RASTER_CAPS 33         /* CAPS_RASTER_ flags */
#define CAPS_HORIZONTAL_FONT_RES 37 /* dots per inch (96 on the memory display, Xft.dpi on X11, */
#define CAPS_VERTICAL_FONT_RES 38   /* the printer's resolution on printers) */
#define CAPS_COUNT 39

/* Flags of CAPS_RASTER_CAPS. */
#define CAPS_RASTER_BITBLT 0x0001
#define CAPS_RASTER_BANDING 0x0002
#define CAPS_RASTER_BITBLT_SCALING 0x0004
#define CAPS_RASTER_FONTS 0x0010 /* the device draws bitmap fonts; this system has none */

/* count capabilities from index start into values; FALSE (values untouched) for a stale context or an
 * index out of range. */
PM_API BOOL DevQueryCaps(HDC hdc, LONG start, LONG count, LONG* values);

/* Printer escapes. */
#define DEVESC_STARTDOC 8150L /* in: the document name (cbIn characters, not NUL-terminated) */
#define DEVESC_ENDDOC 8151L   /* ejects the last page; out: USHORT job id */
#define DEVESC_NEXTBAND 8152L /* out: RECTL band; this system gives the whole page in one band */
#define DEVESC_ABORTDOC 8153L
#define DEVESC_NEWFRAME 16300L /* ends the page: the next drawing goes to a new one */

/* Answers of DevEscape. */
#define DEVESC_ERROR (-1L)
#define DEVESC_NOTIMPLEMENTED 0L
#define DEV_OK 1L

/* Sends an escape to a queued printer context: DEV_OK, DEVESC_NOTIMPLEMENTED for an unknown code,
 * DEVESC_ERROR on failure. *cbOut gives the size of out and gets the bytes written. */
PM_API LONG DevEscape(HDC hdc, LONG code, LONG cbIn, const void* in, LONG* cbOut, void* out);

/* Options of DevPostDeviceModes. */
#define DPDM_POSTJOBPROP 0 /* shows the driver's job-properties dialog */
#define DPDM_CHANGEPROP 1
#define DPDM_QUERYJOBPROP 2 /* fills the driver's defaults without a dialog */

#define DPDM_ERROR (-1L)
#define DPDM_NONE 0L

/* The job properties of a printer (driver "name" or "name.device", printer its first printer name):
 * with driv NULL gives the size of its DRIVDATA; otherwise DPDM_QUERYJOBPROP fills driv with the
 * defaults, DPDM_POSTJOBPROP shows the job-properties dialog (modal, owned by the active window; on the
 * memory display it is answered by the idle call-back) and leaves the choice in driv. Gives DEV_OK,
 * DPDM_NONE when the user cancelled (driv unchanged), DPDM_ERROR on failure (also a driv whose cb is
 * too small). */
PM_API LONG DevPostDeviceModes(HAB hab, DRIVDATA* driv, PCSZ driver, PCSZ device, PCSZ printer,
                               ULONG options);

PM_EXTERN_C_END

#endif
