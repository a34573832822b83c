// The file dialogs, until the library's own arrive: a box says that there is none yet, and the
// choice counts as cancelled.
#include "pm/dialogs.h"
#include "zem/app.h"
#include "zem/dm.h"
#include "zem/fsys.h"
#include "zem/vobj.h"

namespace {

// TODO: interim
int32_t no_file_dialog(const FILE_SPEC* spec, const char* title) {
  if (!spec || !spec->dir[0]) return DM_FILE_ERROR;
  const auto* config = reinterpret_cast<const APP_CONFIG*>(zemk_vobj_get_attr(nullptr, ATTR_APP_CONFIG));
  WinMessageBox(
      HWND_DESKTOP, HWND_DESKTOP, "The file dialog is not built yet: open files from the command line.",
      title ? title : (config ? config->app_name : nullptr), 0, MB_OK | MB_INFORMATION | MB_MOVEABLE);
  return DM_FILE_CANCELLED;
}

}  // namespace

extern "C" {

// TODO: interim
ZEM_API int32_t zemv_dm_post_file_open(FILE_SPEC* spec, const char* title) {
  return no_file_dialog(spec, title);
}

// TODO: interim
ZEM_API int32_t zemv_dm_post_file_save(FILE_SPEC* spec, const char* title) {
  return no_file_dialog(spec, title);
}

}  // extern "C"
