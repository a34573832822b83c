/* Module resources: the strings, dialogs, bitmaps, pointers, menus and binary data of an application.
 *
 * An application's resources are plain C tables compiled into the program. It installs them once at
 * start-up; the platform keeps the tables and answers the resource calls from them. The application's
 * module is module 0, the only module there is. Every call may be made from any thread. */
#ifndef PM_RESOURCES_H
#define PM_RESOURCES_H

#include "pm/base.h"

PM_EXTERN_C_BEGIN

/* Resource types. */
#define RT_POINTER 1
#define RT_BITMAP 2
#define RT_MENU 3
#define RT_DIALOG 4
#define RT_STRING 5
#define RT_FRAME 6
#define RT_ACCELTABLE 8
#define RT_RCDATA 9

/* Results of the resource calls. */
#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87
#endif
#ifndef ERROR_RESOURCE_NOT_FOUND
#define ERROR_RESOURCE_NOT_FOUND 1609
#endif

/* One resource: size bytes at data. A string resource (RT_STRING) is its text; its size counts the
 * characters without a terminator, or is 0 to take the text up to its NUL. */
typedef struct {
  ULONG type;
  ULONG id;
  const void* data;
  ULONG size;
} PM_RESOURCE;

/* Installs count resources. A resource of a later table lies over one of the same type and id installed
 * before; within one table the last of equal keys wins. The entries are copied, the data is not: it
 * must stay in place until the table is removed (the tables of a program are static). FALSE, with
 * nothing installed, when table is NULL while count is not 0, or memory cannot be had. */
PM_API BOOL pm_resources_install(const PM_RESOURCE* table, ULONG count);

/* Removes the table installed from that address; what it covered shows again. FALSE when no table was
 * installed from there. A resource that a caller still holds from DosGetResource stays readable. */
PM_API BOOL pm_resources_remove(const PM_RESOURCE* table);

/* Gives in *ppb the address of resource id of a type in module hmod (0, the application). The bytes
 * are read-only and stay valid until DosFreeResource. ERROR_INVALID_HANDLE for another module,
 * ERROR_INVALID_PARAMETER for a NULL ppb, ERROR_RESOURCE_NOT_FOUND when there is none (*ppb is then
 * NULL). */
PM_API APIRET DosGetResource(HMODULE hmod, ULONG type, ULONG id, PVOID* ppb);

/* Gives in *size the byte count of a resource; results as DosGetResource. */
PM_API APIRET DosQueryResourceSize(HMODULE hmod, ULONG type, ULONG id, ULONG* size);

/* Ends the use of an address that DosGetResource gave. ERROR_INVALID_PARAMETER for any other address
 * (NULL included). */
PM_API APIRET DosFreeResource(PVOID pb);

/* Copies string resource id of module hmod into buffer: at most cchMax - 1 characters and a NUL. Gives
 * the number of characters copied; 0 when there is no such string, it is empty, the module is not 0,
 * the buffer is NULL or cchMax is below 1 (a buffer of at least 1 character is then left empty). The
 * anchor block is not consulted. */
PM_API LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ buffer);

PM_EXTERN_C_END

#endif
