// The parts of the start-up call: the resources it installs and the records it hands to the window
// system.
#pragma once

#include "zem/app.h"
#include "zem/zem_app.h"

namespace zem {

// Installs the standard resources and then own over them (NULL: none). false, with nothing installed,
// when memory runs out. What an earlier call installed is removed first.
bool app_install_resources(const ZEM_RESOURCES* own);

// Removes what app_install_resources installed; the standard resources and own are then gone.
void app_remove_resources();

// The third application callback: stores in *field a copy of font, mapped for the font's window. The
// copy is the one font object of this unit, overwritten by the next call; GUI thread. A font that is
// not valid, or no memory for the copy, leaves *field as it was.
void app_convert_font(ZEM_FONT* font, ZEM_FONT** field);

// What zem_app_run hands to zemk_app_dllmain besides the program's own arguments.
extern const APP_CALLBACKS kAppCallbacks;
extern const API_VERSION kAppVersion;

}  // namespace zem
