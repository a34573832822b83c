/* The dialog with every control, from its definition in the resource file.
 *
 * The controls dialog opens a new window: its kind from the radio buttons, a text document's first
 * lines from the name, the list and the drop-downs. Check boxes, radio buttons and scroll bars do not
 * change by themselves; the handler moves them and keeps the summary line up to date. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "studio.h"

/* Fills a modal dialog's controls, keeps a Choices record in step with them, and opens a window
   from that record once the dialog is confirmed. controls_dialog_run holds the record on its stack
   and passes its address as the dialog's data, so each event works on the same one. The kind and
   scroll positions are stored as events arrive, while the name, lists and check boxes are read
   back from the controls for each summary and again on OK. The helpers that centre a dialog and
   run one from its definition also serve the about box. */
static const char* const kColours[] = {"Black", "Blue", "Green", "Orange", "Red", "Violet"};
/* Runs parallel to kColours, because the index selected in the list is used here: 3 is "Orange"
   and 0x00E07020. Change both arrays together. */
static const ZEM_COLOR kInks[] = {ZEM_BLACK, 0x002060C0u, 0x00208040u, 0x00E07020u, 0x00C02020u, 0x007030A0u};
/* Each entry must begin with its number, which atoi later takes from the text: "12 points" gives
   12. */
static const char* const kSizes[] = {"9 points", "10 points", "12 points", "14 points", "18 points"};
static const char* const kFamilies[] = {"fixed", "helvetica", "system", "times"};

typedef struct {
  int16_t kind;  /* CTL_KIND_TEXT, CTL_KIND_IMAGE or CTL_KIND_SHEET */
  int16_t level; /* the horizontal scroll bar, 0 to 100 */
  int16_t zoom;  /* the vertical scroll bar, 1 to 8 */
  BOOLEAN confirmed, wrap, read_only;
  int32_t ink; /* the colour chosen in the list, -1 for none */
  char name[64], colour[32], size[32], family[32];
} Choices;

static WINDOW ctl(WINDOW dialog, int16_t id) { return zemk_win_get_ctl(dialog, id); }

static void fill_lists(WINDOW dialog) {
  for (size_t i = 0; i < sizeof kColours / sizeof kColours[0]; ++i)
    zemk_list_add(ctl(dialog, CTL_COLOURS), LIST_POS_END, kColours[i]);
  /* Indexes count from 0, so the dialog starts with "Blue", and below with "12 points" and
     "helvetica". */
  zemk_list_set_sel(ctl(dialog, CTL_COLOURS), 1, TRUE);
  for (size_t i = 0; i < sizeof kSizes / sizeof kSizes[0]; ++i)
    zemk_list_add(ctl(dialog, CTL_SIZE), LIST_POS_END, kSizes[i]);
  zemk_list_set_sel(ctl(dialog, CTL_SIZE), 2, TRUE);
  for (size_t i = 0; i < sizeof kFamilies / sizeof kFamilies[0]; ++i)
    zemk_list_add(ctl(dialog, CTL_FAMILY), LIST_POS_END, kFamilies[i]);
  zemk_list_set_sel(ctl(dialog, CTL_FAMILY), 1, TRUE);
}

static void read_choices(WINDOW dialog, Choices* c) {
  zemk_vobj_get_title(ctl(dialog, CTL_NAME), c->name, (int32_t)sizeof c->name);
  /* Without a selection the summary needs some words; the ink index of -1 then leaves the new
     window's colours alone. */
  if (!zemk_list_get_first_sel(ctl(dialog, CTL_COLOURS), c->colour, (int32_t)sizeof c->colour))
    strcpy(c->colour, "no colour");
  if (!zemk_list_get_first_sel(ctl(dialog, CTL_SIZE), c->size, (int32_t)sizeof c->size)) strcpy(c->size, "?");
  zemk_vobj_get_title(ctl(dialog, CTL_FAMILY), c->family, (int32_t)sizeof c->family);
  c->ink = zemk_list_get_sel_index(ctl(dialog, CTL_COLOURS));
  c->wrap = zemk_ctl_is_checked(ctl(dialog, CTL_WRAP));
  c->read_only = zemk_ctl_is_checked(ctl(dialog, CTL_READ_ONLY));
}

static void show_summary(WINDOW dialog, Choices* c) {
  static const char* const kKinds[] = {"text", "image", "sheet"};
  read_choices(dialog, c);
  char summary[256];
  /* Indexing by the difference needs the ids of the three kinds to be consecutive, in the order
     text, image, sheet. */
  snprintf(summary, sizeof summary, "A %s window, %s %s in %s; level %d, zoom %d",
           kKinds[c->kind - CTL_KIND_TEXT], c->family, c->size, c->colour, c->level, c->zoom);
  zemk_vobj_set_title(ctl(dialog, CTL_SUMMARY), summary);
  char level[32];
  snprintf(level, sizeof level, "Level %d", c->level);
  zemk_vobj_set_title(ctl(dialog, CTL_LEVEL_LABEL), level);
}

/* A definition places a dialog by its own rectangle; studio's come centred over the task window. */
void studio_centre_dialog(WINDOW dialog) {
  WINDOW screen = (WINDOW)zemk_vobj_get_attr(NULL, ATTR_SCREEN_WIN);
  ZEM_RECT outer, task, client;
  zemk_vobj_get_outer_rect(dialog, &outer);
  zemk_vobj_get_outer_rect(studio_task(), &task);
  zemk_vobj_get_client_rect(dialog, &client);
  ZEM_POINT corner = {0, 0};
  /* Turns the client area's origin into screen coordinates, the base for the rectangle passed to
     zemk_vobj_move. */
  zemk_vobj_translate_points(dialog, screen, &corner, 1);
  /* The shift is measured between outer rectangles but holds for the client area too, as both move
     together. With a task from 0 to 800 and a dialog from 100 to 400, dx is (800 - 300) / 2 - 100
     = 150, which puts the dialog at 250 to 550. */
  const int dx = (task.left + task.right - (outer.right - outer.left)) / 2 - outer.left;
  const int dy = (task.top + task.bottom - (outer.bottom - outer.top)) / 2 - outer.top;
  const ZEM_RECT moved = {(int16_t)(corner.v + dy), (int16_t)(corner.h + dx),
                          (int16_t)(corner.v + dy + client.bottom), (int16_t)(corner.h + dx + client.right)};
  zemk_vobj_move(dialog, &moved);
}

static void set_up(WINDOW dialog, Choices* c) {
  studio_centre_dialog(dialog);
  fill_lists(dialog);
  zemk_vobj_set_title(ctl(dialog, CTL_NAME), "Notes");
  zemk_ctl_set_text_sel(ctl(dialog, CTL_NAME), 0, CTL_TEXT_LIMIT);
  zemk_ctl_set_checked(ctl(dialog, CTL_KIND_TEXT), TRUE);
  zemk_ctl_set_checked(ctl(dialog, CTL_WRAP), TRUE);
  /* The range ends at the highest position plus the proportion: 100 + 10 here and 8 + 1 for the
     zoom. The limits passed to scrolled must agree with this. */
  zemk_sbar_set_range(ctl(dialog, CTL_LEVEL), SBAR_CONTROL, 0, 110);
  zemk_sbar_set_proportion(ctl(dialog, CTL_LEVEL), SBAR_CONTROL, 10);
  zemk_sbar_set_pos(ctl(dialog, CTL_LEVEL), SBAR_CONTROL, c->level);
  zemk_sbar_set_range(ctl(dialog, CTL_ZOOM), SBAR_CONTROL, 1, 9);
  zemk_sbar_set_proportion(ctl(dialog, CTL_ZOOM), SBAR_CONTROL, 1);
  zemk_sbar_set_pos(ctl(dialog, CTL_ZOOM), SBAR_CONTROL, c->zoom);
  /* Comes last because it reads the controls back, so they must already hold their starting
     values. */
  show_summary(dialog, c);
}

/* The new position of a scroll bar after a scroll action, kept inside low..high. */
static int16_t scrolled(const EVENT_SCROLL* how, int16_t at, int16_t step, int16_t low, int16_t high) {
  switch (how->what) {
    case SC_LINE_UP:
      at = (int16_t)(at - 1);
      break;
    case SC_LINE_DOWN:
      at = (int16_t)(at + 1);
      break;
    case SC_PAGE_UP:
      at = (int16_t)(at - step);
      break;
    case SC_PAGE_DOWN:
      at = (int16_t)(at + step);
      break;
    case SC_THUMB:
    case SC_THUMBTRACK:
      at = how->pos;
      break;
    default:
      break;
  }
  /* Steps may overshoot and are pulled back here: page down from level 95 gives 105, then 100. An
     action not handled above keeps the old position. */
  return at < low ? low : at > high ? high : at;
}

static void control(WINDOW dialog, const EVENT_CONTROL* what, Choices* c) {
  switch (what->id) {
    case CTL_OK:
      c->confirmed = TRUE;
      /* Must run before the destroy, while the controls can still be read. */
      read_choices(dialog, c);
      zemk_vobj_destroy(dialog);
      /* Returning skips the summary at the end, which would use controls of a dialog already
         destroyed. */
      return;
    case CTL_CANCEL:
      zemk_vobj_destroy(dialog);
      return;
    case CTL_KIND_TEXT:
    case CTL_KIND_IMAGE:
    case CTL_KIND_SHEET: {
      WINDOW kinds[] = {ctl(dialog, CTL_KIND_TEXT), ctl(dialog, CTL_KIND_IMAGE), ctl(dialog, CTL_KIND_SHEET)};
      zemk_ctl_check_radio_button(what->ctlwin, kinds, 3);
      c->kind = what->id;
      break;
    }
    case CTL_WRAP:
    case CTL_READ_ONLY:
      /* The new state isn't stored here; show_summary reads it back into the record. */
      zemk_ctl_set_checked(what->ctlwin, !zemk_ctl_is_checked(what->ctlwin));
      break;
    case CTL_LEVEL:
      c->level = scrolled(&what->detail.scroll, c->level, 10, 0, 100);
      zemk_sbar_set_pos(what->ctlwin, SBAR_CONTROL, c->level);
      break;
    case CTL_ZOOM:
      c->zoom = scrolled(&what->detail.scroll, c->zoom, 2, 1, 8);
      zemk_sbar_set_pos(what->ctlwin, SBAR_CONTROL, c->zoom);
      break;
    default:
      break;
  }
  show_summary(dialog, c);
}

static int32_t controls_handler(WINDOW dialog, EVENT* event) {
  Choices* c = (Choices*)zemk_vobj_get_data(dialog);
  switch (event->type) {
    case E_CREATE:
      set_up(dialog, c);
      break;
    case E_CONTROL:
      control(dialog, &event->data.control, c);
      break;
    case E_CLOSE:
      /* Closing leaves confirmed FALSE, so it has the same effect as CTL_CANCEL. */
      zemk_vobj_destroy(dialog);
      break;
    default:
      break;
  }
  return 0;
}

/* Runs the modal dialog of a definition of the resource file; FALSE when it is missing. */
BOOLEAN studio_run_dialog(int32_t id, EVENT_HANDLER handler, void* data) {
  WIN_DEF* def = zemv_res_get_dlg_def(id);
  if (!def) return FALSE;
  /* The dialog is modal, so it has ended when this returns. That lets callers pass data on their
     stack, and lets the definition be freed next. TRUE says that the definition was found, not
     that the user confirmed. */
  zemk_dlg_create_def(def, EVENT_MASK_ALL, handler, (intptr_t)data);
  zemv_res_free_win_def(def);
  return TRUE;
}

/* The new text window, with a first line that says what was chosen, made as it was chosen. */
static void open_text_as_chosen(const Choices* c) {
  /* Works on the active text edit, so it must directly follow a successful text_window_open. */
  const TX_HANDLE edit = zemv_tx_get_active();
  char line[200];
  snprintf(line, sizeof line, "%s: %s %s, %s.", c->name, c->family, c->size, c->colour);
  zemv_tx_set_par(edit, 0, line);
  ZEM_FONT* font = zemv_tx_get_font(edit);
  if (font) {
    zemv_font_set_family(font, c->family);
    zemv_font_set_size(font, atoi(c->size));
    zemv_tx_set_font(edit, font);
    /* The font from zemv_tx_get_font is released here, once the edit has been given the changed
       settings. */
    zemv_font_destroy(font);
  }
  /* Leaves out -1, for no selection, and keeps the index inside kInks. */
  if (c->ink >= 0 && c->ink < (int32_t)(sizeof kInks / sizeof kInks[0]))
    zemv_tx_set_colors(edit, kInks[c->ink], ZEM_BLACK, ZEM_WHITE);
  uint16_t attributes = zemv_tx_get_attr(edit);
  /* Sets or clears the one bit and keeps the edit's other attributes. */
  attributes = (uint16_t)(c->wrap ? attributes | TX_ATTR_WORD_WRAP : attributes & ~TX_ATTR_WORD_WRAP);
  if (c->read_only) attributes |= TX_ATTR_READ_ONLY;
  zemv_tx_set_attr(edit, attributes);
}

void controls_dialog_run(void) {
  Choices c;
  /* Zeroing makes confirmed FALSE, and CTL_OK alone sets it. The kind and scroll positions need
     real values before the dialog runs, since set_up shows them. */
  memset(&c, 0, sizeof c);
  c.kind = CTL_KIND_TEXT;
  c.level = 50;
  c.zoom = 2;
  if (!studio_run_dialog(STUDIO_CONTROLS_DLG, controls_handler, &c) || !c.confirmed) return;
  if (c.kind == CTL_KIND_IMAGE) {
    image_window_open(NULL);
  } else if (c.kind == CTL_KIND_SHEET) {
    sheet_window_open();
  } else if (text_window_open(NULL)) {
    /* Reached only when the window did open, so the active edit is the new one. */
    open_text_as_chosen(&c);
  }
}
