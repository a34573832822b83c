// Starting a print job, until the library's own with its progress dialog arrives: the print function
// runs on a print thread while the GUI thread waits for it to end.
#include "graphics/printing/print_job.h"
#include "pm/sync.h"
#include "zem/print.h"

namespace {

struct Job {  // TODO: interim
  PRINT_FUNCTION function;
  intptr_t argument;
};

// TODO: interim
void run(void* job) {
  const Job* j = static_cast<const Job*>(job);
  print_thread_main(j->function, j->argument);
}

}  // namespace

extern "C" {

// TODO: interim: no progress dialog, so nothing to cancel; FALSE when the thread cannot start.
ZEM_API BOOLEAN zemk_print_start_thread(PRINT_FUNCTION function, intptr_t argument) {
  Job job{function, argument};
  print_job().cancel = false;
  TID thread = 0;
  if (DosCreateThread(&thread, run, &job, 0, 1 << 20) != NO_ERROR) return FALSE;
  DosWaitThread(&thread, DCWW_WAIT);
  return TRUE;
}

}  // extern "C"
