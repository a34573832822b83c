/* An application outside the tree, built against an installed copy: it starts, ends itself as soon as
 * its task window exists, and so exits with 0. */
#include "zem/zem.h"
#include "zem/zem_app.h"

static int32_t task_handler(WINDOW task, EVENT* event) {
  (void)task;
  if (event->type == E_CREATE) zemv_app_destroy();
  return 0;
}

int main(int argc, char** argv) {
  static APP_CONFIG config = {0, 0, 0, "Outside", "Outside"};
  zem_app_run(argc, argv, task_handler, &config, NULL);
  return 1; /* not reached */
}
