/* The profile: named values of the system, kept in memory for the run of the process. Its one value
 * that the system itself sets is the default print queue: application "PM_SPOOLER", key "QUEUE", the
 * queue's name followed by one terminator character ";". Every call works from any thread. */
#ifndef PM_PRF_H
#define PM_PRF_H

#include "pm/base.h"

PM_EXTERN_C_BEGIN

typedef LHANDLE HINI;

/* The user's and the system's profile together, the only one there is. */
#define HINI_PROFILE ((HINI) ~(uintptr_t)0)
#define HINI_USERPROFILE HINI_PROFILE
#define HINI_SYSTEMPROFILE HINI_PROFILE

/* Copies the value of app and key (or the default when there is none; NULL counts as "") into buffer,
 * at most cb - 1 characters and a NUL. Gives the bytes copied with the NUL, 0 on failure. */
PM_API ULONG PrfQueryProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ dflt, PVOID buffer, ULONG cb);
/* Sets the value of app and key; a NULL value removes it. The change lasts until the process ends. */
PM_API BOOL PrfWriteProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ value);

PM_EXTERN_C_END

#endif
