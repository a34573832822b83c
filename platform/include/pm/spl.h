/* The spooler: the print queues, which are those of CUPS (enumerated with CUPS_PRINTER_DISCOVERED, so
 * that discovery never stalls) and a built-in queue "PDF", the default when CUPS has none. CUPS is
 * loaded on the first call; when it cannot be loaded only "PDF" exists. ZEM_PRINT_QUEUES, read on every
 * call, narrows the queues: "pdf" gives the built-in queue alone (CUPS is not asked), "none" no queue
 * at all. Every call works from any thread. */
#ifndef PM_SPL_H
#define PM_SPL_H

#include "pm/base.h"

PM_EXTERN_C_BEGIN

/* Spooler results. */
typedef ULONG SPLERR;

#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234
#endif
#define NERR_QNOTFOUND 2150 /* no queue of that name */
#define NERR_BUFTOOSMALL 2123
#define NERR_INVALIDLEVEL 124

/* Queue types and states. */
#define PRQ3_TYPE_RAW 0x0001u
#define PRQ3_PAUSED 0x0001u

/* A queue at level 3. In a buffer of the spooler the strings and the DRIVDATA follow it, and its
 * pointers point at them; a print record keeps it with the pointers turned into offsets. */
typedef struct {
  PSZ pszName;
  USHORT uPriority; /* 1 to 9 */
  USHORT uStartTime;
  USHORT uUntilTime;
  USHORT fsType; /* PRQ3_TYPE_ */
  PSZ pszSepFile;
  PSZ pszPrProc;
  PSZ pszParms;
  PSZ pszComment;  /* the description shown to the user */
  USHORT fsStatus; /* PRQ3_ states */
  USHORT cJobs;
  PSZ pszPrinters;   /* printer names, separated by "," */
  PSZ pszDriverName; /* "driver.device", or "driver" alone */
  PVOID pDriverData; /* the queue's DRIVDATA (pm/dev.h) */
} PRQINFO3;

/* Queries one queue of computer (NULL: this one). Level 3 fills buf with a PRQINFO3 followed by its
 * strings and driver data. A buffer too short for all of it, even for the PRQINFO3 alone, gives
 * ERROR_MORE_DATA with nothing written and *needed (when not NULL) the size wanted; an unknown queue
 * gives NERR_QNOTFOUND. NO_ERROR on success. */
PM_API SPLERR SplQueryQueue(PCSZ computer, PCSZ queue, ULONG level, PVOID buf, ULONG cbBuf, ULONG* needed);

/* Enumerates the queues, the default first. Level 0 fills buf with bare names, one after the other,
 * each NUL-terminated; level 3 with an array of PRQINFO3 followed by their strings and driver data.
 * *returned gets the entries written, *total those there are, *needed the size for all. A buffer that
 * cannot hold every entry (buf NULL or cbBuf 0 among them) gives ERROR_MORE_DATA with as many whole
 * entries as fit; no queue at all gives NO_ERROR with 0 entries. Any pointer may be NULL. */
PM_API SPLERR SplEnumQueue(PCSZ computer, ULONG level, PVOID buf, ULONG cbBuf, ULONG* returned, ULONG* total,
                           ULONG* needed);

PM_EXTERN_C_END

#endif
