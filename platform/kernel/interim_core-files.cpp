// Stand-ins for module resources until they are built: there are none.
#include "pm/resources.h"

// TODO: interim
PM_API LONG WinLoadString(HAB, HMODULE, ULONG, LONG, PSZ buffer) {
  if (buffer) buffer[0] = '\0';
  return 0;
}

// TODO: interim
PM_API APIRET DosGetResource(HMODULE, ULONG, ULONG, PPVOID data) {
  if (data) *data = nullptr;
  return 6;
}

// TODO: interim
PM_API APIRET DosQueryResourceSize(HMODULE, ULONG, ULONG, ULONG* size) {
  if (size) *size = 0;
  return 6;
}

// TODO: interim
PM_API APIRET DosFreeResource(PVOID) { return 0; }
