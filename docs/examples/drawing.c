/* A window's handler: it draws the area that E_UPDATE names with its own tools, takes keys, and asks
 * for a repaint when what it shows changes. Its state lives in the window's application data. */
#include "zem/zem.h"

typedef struct {
  int16_t presses;
} Counter;

static int32_t counter_handler(WINDOW window, EVENT* event) {
  Counter* counter = (Counter*)zemk_vobj_get_data(window);
  switch (event->type) {
    case E_UPDATE: {
      char text[32] = "Presses: ";
      text[9] = (char)('0' + counter->presses % 10);
      text[10] = '\0';
      zemk_dwin_set_cbrush(window, &(CBRUSH){PAT_SOLID, ZEM_WHITE});
      zemk_dwin_set_cpen(window, &(CPEN){1, PAT_INVISIBLE, LINE_SOLID, ZEM_BLACK});
      zemk_dwin_draw_rect(window, &event->data.update);
      zemk_dwin_set_cpen(window, &(CPEN){3, PAT_SOLID, LINE_SOLID, (ZEM_COLOR)0x002060C0u});
      zemk_dwin_draw_oval(window, &(ZEM_RECT){20, 20, 100, 180});
      zemv_dwin_set_font_family(window, "helvetica");
      zemv_dwin_set_font_size(window, 12);
      zemk_dwin_draw_text(window, 24, 130, text, -1);
      return 0;
    }
    case E_CHAR:
    case E_MOUSE_DOWN:
      counter->presses++;
      zemk_dwin_invalidate_rect(window, NULL); /* an E_UPDATE follows */
      return 0;
    case E_DESTROY:
      zemv_mem_free(counter); /* the last event: the data goes with the window */
      return 0;
    default:
      return 0;
  }
}

WINDOW counter_open(WINDOW task) {
  Counter* counter = (Counter*)zemv_mem_zalloc((int32_t)sizeof *counter);
  ZEM_RECT where = {40, 40, 200, 240};
  return zemk_win_create(W_DOC, &where, "Counter", 0, task, WIN_FLAG_SYSMENU, EVENT_MASK_ALL, counter_handler,
                         (intptr_t)counter);
}
