// The kernel's hook after failed platform calls, which the palette and font code call; it is being
// written beside them. The lead moves the declaration to the header of its subject.
#pragma once

// Runs after each reported failure of a platform call.
void pm_error_hook();
