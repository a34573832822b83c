// Loads the CUPS module on first use.
#pragma once

#include "platform/print/cups_module.h"

namespace pm::print {

// The module's table, loaded on the first call from beside the library that holds this code (else by
// name, through the run path); NULL, for the whole run, when the module or libcups cannot be loaded or
// the module is of another version.
const ZemCupsModule* cups_module();

}  // namespace pm::print
