// Waiting for another thread, until the standard dialogs bring the wait that also shows the boxes
// other threads ask for.
#include "pm/sync.h"
#include "window/dialogs/standard_dialogs.h"

// TODO: interim: waits without showing anything; boxes of other threads go where the stand-in boxes
// put them (stderr).
void pm_wait_for_thread(TID thread) {
  TID waited = thread;
  DosWaitThread(&waited, DCWW_WAIT);
}
