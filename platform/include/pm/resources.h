/* Resources of a module: strings and binary data that an application carries. */
#ifndef PM_RESOURCES_H
#define PM_RESOURCES_H

#include "pm/base.h"

PM_EXTERN_C_BEGIN

typedef PVOID* PPVOID;

/* Resource types. */
#define RT_RCDATA 9

/* Copies string resource id of module hmod (0: the application) into buffer: at most max characters
 * and a NUL. Gives the number of characters copied, 0 when there is no such string. */
PM_API LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG max, PSZ buffer);

/* The data of resource (type, id) of module hmod in *data, until DosFreeResource; nonzero when there
 * is none. */
PM_API APIRET DosGetResource(HMODULE hmod, ULONG type, ULONG id, PPVOID data);

/* The size of resource (type, id) in bytes; nonzero when there is none. */
PM_API APIRET DosQueryResourceSize(HMODULE hmod, ULONG type, ULONG id, ULONG* size);

/* Gives back what DosGetResource gave. */
PM_API APIRET DosFreeResource(PVOID data);

PM_EXTERN_C_END

#endif
