/* Hello: the smallest ZEM application. It opens a task window with one document window in it, paints
 * the document's client area and a square in its middle, and quits when its window is closed.
 *
 * Build it with CMake (target zem_hello) or against an installed ZEM: cc hello.c $(pkg-config --cflags
 * --libs zem). Run it with ZEM_DISPLAY=memory to draw into memory instead of on the desktop. */
#include "zem/zem.h"
#include "zem/zem_app.h"

static int32_t document_handler(WINDOW window, EVENT* event) {
  switch (event->type) {
    case E_UPDATE: {
      /* Paint the whole area asked for white, then a blue square of 80 pixels in the middle. */
      ZEM_RECT client, square;
      zemk_vobj_get_client_rect(window, &client);
      zemk_dwin_set_cbrush(window, &(CBRUSH){PAT_SOLID, ZEM_WHITE});
      zemk_dwin_draw_rect(window, &event->data.update);
      square.top = (int16_t)(client.bottom / 2 - 40);
      square.left = (int16_t)(client.right / 2 - 40);
      square.bottom = (int16_t)(square.top + 80);
      square.right = (int16_t)(square.left + 80);
      zemk_dwin_set_cbrush(window, &(CBRUSH){PAT_SOLID, (ZEM_COLOR)0x002060C0u});
      zemk_dwin_draw_rect(window, &square);
      return 0;
    }
    case E_CLOSE:
      zemv_app_destroy(); /* closing the only document ends the application */
      return 0;
    default:
      return 0;
  }
}

static int32_t task_handler(WINDOW task, EVENT* event) {
  if (event->type == E_CREATE) {
    /* The document's client area: 320 by 200 pixels, 20 pixels in from the task window's corner. */
    ZEM_RECT where = {20, 20, 220, 340}; /* top, left, bottom, right */
    zemk_win_create(W_DOC, &where, "Hello, world", 0, task, WIN_FLAG_SIZABLE | WIN_FLAG_SYSMENU,
                    EVENT_MASK_ALL, document_handler, 0);
  }
  return 0;
}

int main(int argc, char** argv) {
  static APP_CONFIG config = {0, 0, 0, "Hello", "Hello"};
  zem_app_run(argc, argv, task_handler, &config, NULL);
  return 0; /* not reached: the process ends inside zem_app_run */
}
