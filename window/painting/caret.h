// The caret of a window and the PM cursor that shows it.
#pragma once

// Shows the PM cursor again for the caret that owns it, after an event whose window still lives.
void pm_caret_resync();
