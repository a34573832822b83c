// Stand-ins for the file system's directory calls until the file system is in place.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/files/startup_dir.h"
#include "zem/fsys.h"

namespace {

char startup_dir[4096];         // TODO: interim
bool startup_recorded = false;  // TODO: interim

}  // namespace

// TODO: interim
const char* fsys_startup_dir(void) { return startup_recorded ? startup_dir : nullptr; }

extern "C" {

// TODO: interim
ZEM_API BOOLEAN zemk_fsys_get_dir(DIRECTORY* dir) { return getcwd(*dir, sizeof *dir) ? TRUE : FALSE; }

// TODO: interim
ZEM_API BOOLEAN zemk_fsys_set_dir(DIRECTORY* dir) {
  if ((*dir)[0] == '\0') return TRUE;
  return chdir(*dir) == 0 ? TRUE : FALSE;
}

// TODO: interim
ZEM_API void zemk_fsys_set_dir_startup(void) {
  if (!startup_recorded) {
    startup_recorded = getcwd(startup_dir, sizeof startup_dir) != nullptr;
  } else if (chdir(startup_dir) != 0) {
    std::fprintf(stderr, "cannot change to the start-up directory %s\n", startup_dir);
  }
}

}  // extern "C"
