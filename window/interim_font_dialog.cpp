// The font dialog, until the standard one arrives: it counts its runs and changes nothing.
#include "zem/dm.h"

namespace {
int g_font_dialogs = 0;  // TODO: interim
}  // namespace

// TODO: interim
int interim_font_dialogs() { return g_font_dialogs; }

extern "C" {

// TODO: interim: no dialog; FALSE as for a cancelled one.
ZEM_API BOOLEAN zemv_dm_post_font_sel(WINDOW, ZEM_FONT*, PRINT_RECORD*, int32_t) {
  ++g_font_dialogs;
  return FALSE;
}

}  // extern "C"
