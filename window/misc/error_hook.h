// The hook that runs after each reported failure of a platform call.
#pragma once

// Runs after each reported failure of a platform call.
void pm_error_hook();
