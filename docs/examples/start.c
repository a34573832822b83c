/* Start-up with resources of the application's own: a string resource of the library's lies under the
 * application's of the same id, so untitled windows read "(New page)". */
#include "zem/zem.h"
#include "zem/zem_app.h"

static const ZEM_RESOURCE kOwn[] = {
    {ZEM_RT_STRING, STR_UNTITLED, "(New page)", 0}, /* size 0: up to the NUL */
};
static const ZEM_RESOURCES kResources = {kOwn, sizeof kOwn / sizeof kOwn[0], NULL};

static int32_t page_handler(WINDOW window, EVENT* event) {
  if (event->type == E_CLOSE) zemk_vobj_destroy(window);
  return 0;
}

static int32_t task_handler(WINDOW task, EVENT* event) {
  if (event->type == E_CREATE) {
    ZEM_RECT where = {20, 20, 220, 340};
    WINDOW page = zemk_win_create(W_DOC, &where, "", 0, task, WIN_FLAG_SIZABLE | WIN_FLAG_SYSMENU,
                                  EVENT_MASK_ALL, page_handler, 0);
    char untitled[32];
    zemk_win_set_doc_title(page, zemv_res_get_str(STR_UNTITLED, untitled, sizeof untitled));
  }
  return 0;
}

int main(int argc, char** argv) {
  static APP_CONFIG config = {0, 0, 0, "Pages", "Pages"};
  zem_app_run(argc, argv, task_handler, &config, &kResources);
}
