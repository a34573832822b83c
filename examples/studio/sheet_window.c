/* The sheet: every shape, pen, brush, mix and font family of the drawing calls, each labelled, drawn
 * afresh at every update. */
#include <string.h>

#include "studio.h"

/* Paints a fixed chart of five sections and runs the window that shows it. An update event makes
   sheet_handler read the client size and call sheet_draw, which whitens the area and then runs the
   sections from top to bottom. Nothing is kept between updates, so the handler needs no window
   data. Sections share the target's pen, brush, font, colour and mix, so each sets what it depends
   on before drawing. The mix is the exception: sheet_draw never sets it, so the target has to
   arrive in overpaint. */
#define SHEET_WIDTH 760
#define SHEET_HEIGHT 560
/* Colours hold red, green and blue in the low three bytes, from high to low: ACCENT is 0x20, 0x60,
   0xC0, a blue. */
#define INK ((ZEM_COLOR)0x00203040u)
#define ACCENT ((ZEM_COLOR)0x002060C0u)
#define WARM ((ZEM_COLOR)0x00E07020u)

static void use_pen(WINDOW w, int16_t width, PEN_STYLE style, ZEM_COLOR colour) {
  zemk_dwin_set_cpen(w, &(CPEN){width, PAT_SOLID, style, colour});
}

static void use_brush(WINDOW w, PAT_STYLE pattern, ZEM_COLOR colour) {
  zemk_dwin_set_cbrush(w, &(CBRUSH){pattern, colour});
}

/* Sets font, size, style and colour on each call because a heading or sample may have changed
   them. Pen and brush stay untouched, which lets the loops in draw_brushes and draw_modes set
   their pen just once. */
static void label(WINDOW w, int x, int y, const char* text) {
  zemv_dwin_set_font_family(w, "helvetica");
  zemv_dwin_set_font_size(w, 9);
  zemv_dwin_set_font_style(w, 0);
  zemk_dwin_set_fore_color(w, INK);
  zemk_dwin_draw_text(w, x, y, text, -1);
}

static void heading(WINDOW w, int x, int y, const char* text) {
  zemv_dwin_set_font_family(w, "helvetica");
  zemv_dwin_set_font_size(w, 11);
  zemv_dwin_set_font_style(w, FONT_STYLE_BOLD);
  zemk_dwin_set_fore_color(w, ACCENT);
  zemk_dwin_draw_text(w, x, y, text, -1);
}

/* Takes the edges in the field order of ZEM_RECT, top before left. Points are likewise vertical
   first, whereas the text calls take x before y. */
static ZEM_RECT box(int top, int left, int bottom, int right) {
  ZEM_RECT r = {(int16_t)top, (int16_t)left, (int16_t)bottom, (int16_t)right};
  return r;
}

static void draw_shapes(WINDOW w, int top) {
  heading(w, 16, top, "Shapes");
  use_pen(w, 2, LINE_SOLID, INK);
  use_brush(w, PAT_SOLID, 0x00A0C8F0u);
  ZEM_RECT r = box(top + 12, 16, top + 72, 96);
  zemk_dwin_draw_rect(w, &r);
  r = box(top + 12, 112, top + 72, 192);
  zemk_dwin_draw_roundrect(w, &r, 24, 24);
  r = box(top + 12, 208, top + 72, 288);
  zemk_dwin_draw_oval(w, &r);
  r = box(top + 12, 304, top + 72, 384);
  zemk_dwin_draw_arc(w, &r, 384, top + 42, 344, top + 72); /* three quarters, from the right to the bottom */
  use_brush(w, PAT_SOLID, 0x00F0C080u);
  r = box(top + 12, 400, top + 72, 480);
  /* The two points give directions from the centre (440, top + 42). They lie 20 pixels above and
     below it on the right edge, so the radii are slanted and the mouth opens to the right. */
  zemk_dwin_draw_pie(w, &r, 480, top + 22, 480, top + 62);
  /* The vertices follow the strokes of a five-pointed star, not its outline, so the edges cross.
     The polygon joins the last point to the first; the polyline below stays open. */
  const ZEM_POINT star[] = {{(int16_t)(top + 12), 536},
                            {(int16_t)(top + 72), 506},
                            {(int16_t)(top + 34), 566},
                            {(int16_t)(top + 34), 506},
                            {(int16_t)(top + 72), 566}};
  zemk_dwin_draw_polygon(w, star, 5);
  const ZEM_POINT zigzag[] = {{(int16_t)(top + 72), 592},
                              {(int16_t)(top + 12), 612},
                              {(int16_t)(top + 72), 632},
                              {(int16_t)(top + 12), 652},
                              {(int16_t)(top + 72), 672}};
  zemk_dwin_draw_polyline(w, zigzag, 5);
  use_pen(w, 1, LINE_SOLID, WARM);
  zemk_dwin_draw_set_pos(w, (ZEM_POINT){(int16_t)(top + 70), 690});
  zemk_dwin_draw_aline(w, (ZEM_POINT){(int16_t)(top + 14), 744}, TRUE, TRUE);
  static const char* const kNames[] = {"rect", "roundrect", "oval",     "arc",
                                       "pie",  "polygon",   "polyline", "arrow"};
  /* Columns are 96 pixels apart, matching the shapes: the last label starts at 16 + 96 * 7 = 688,
     beside the arrow's start at 690. */
  for (int i = 0; i < 8; ++i) label(w, 16 + 96 * i, top + 88, kNames[i]);
}

static void draw_pens(WINDOW w, int top) {
  heading(w, 16, top, "Pens");
  static const struct {
    int16_t width;
    PAT_STYLE pattern;
    PEN_STYLE style;
    const char* name;
  } kPens[] = {{1, PAT_SOLID, LINE_SOLID, "1 solid"},   {1, PAT_SOLID, LINE_DOT, "1 dot"},
               {1, PAT_SOLID, LINE_LONGDASH, "1 dash"}, {1, PAT_ALTERNATE, LINE_SOLID, "alternate"},
               {3, PAT_SOLID, LINE_SOLID, "3 solid"},   {6, PAT_SOLID, LINE_SOLID, "6 solid"}};
  for (int i = 0; i < 6; ++i) {
    const int x = 16 + 124 * i;
    /* Set directly because use_pen always takes PAT_SOLID, and the "alternate" sample differs in
       just that field. */
    zemk_dwin_set_cpen(w, &(CPEN){kPens[i].width, kPens[i].pattern, kPens[i].style, INK});
    zemk_dwin_draw_set_pos(w, (ZEM_POINT){(int16_t)(top + 20), (int16_t)x});
    zemk_dwin_draw_line(w, (ZEM_POINT){(int16_t)(top + 20), (int16_t)(x + 104)});
    label(w, x, top + 40, kPens[i].name);
  }
}

static void draw_brushes(WINDOW w, int top) {
  heading(w, 16, top, "Brushes");
  static const struct {
    PAT_STYLE pattern;
    const char* name;
  } kBrushes[] = {{PAT_SOLID, "solid"},     {PAT_HORIZ, "horizontal"}, {PAT_VERT, "vertical"},
                  {PAT_DIAG1, "diagonal"},  {PAT_DIAG3, "diagonal 2"}, {PAT_BITMAP1, "bitmap 1"},
                  {PAT_BITMAP2, "bitmap 2"}};
  use_pen(w, 1, LINE_SOLID, INK);
  zemk_dwin_set_back_color(w, ZEM_WHITE);
  for (int i = 0; i < 7; ++i) {
    /* The seventh sample starts at 16 + 106 * 6 = 652 and ends at 742, inside the 760 pixel width. */
    const int x = 16 + 106 * i;
    use_brush(w, kBrushes[i].pattern, ACCENT);
    const ZEM_RECT r = box(top + 10, x, top + 50, x + 90);
    zemk_dwin_draw_rect(w, &r);
    label(w, x, top + 66, kBrushes[i].name);
  }
}

/* Each mix paints a blue bar over black and white stripes, so that what it does to each shows. */
static void draw_modes(WINDOW w, int top) {
  heading(w, 16, top, "Mixes");
  /* The loop counter is both the index here and the DRAW_MODE value, so a name fits its sample
     only while this list keeps the order of that enumeration. */
  static const char* const kModes[] = {"overpaint", "and",      "not xor", "merge not",
                                       "not copy",  "subtract", "xor",     "or"};
  /* Without an outline, only the fills meet the mix, and no border hides the edges of the bar. */
  zemk_dwin_set_cpen(w, &(CPEN){1, PAT_INVISIBLE, LINE_SOLID, ZEM_BLACK});
  for (int i = 0; i < 8; ++i) {
    const int x = 16 + 92 * i;
    use_brush(w, PAT_SOLID, ZEM_BLACK);
    ZEM_RECT r = box(top + 10, x, top + 50, x + 40);
    zemk_dwin_draw_rect(w, &r);
    use_brush(w, PAT_SOLID, 0x00E8E8E8u);
    r = box(top + 10, x + 40, top + 50, x + 80);
    zemk_dwin_draw_rect(w, &r);
    zemk_dwin_set_draw_mode(w, (DRAW_MODE)i);
    use_brush(w, PAT_SOLID, ACCENT);
    /* The bar covers 32 pixels of each half and leaves 12 pixels of stripe above and below for
       comparison. */
    r = box(top + 22, x + 8, top + 38, x + 72);
    zemk_dwin_draw_rect(w, &r);
    /* Back to overpaint before the label and the next pair of stripes, which would otherwise be
       mixed with what lies beneath them. */
    zemk_dwin_set_draw_mode(w, MODE_OVERPAINT);
    label(w, x, top + 66, kModes[i]);
  }
}

static void draw_fonts(WINDOW w, int top) {
  heading(w, 16, top, "Fonts");
  static const char* const kFamilies[] = {"system", "fixed", "times", "helvetica"};
  static const struct {
    uint32_t style;
    const char* name;
  } kStyles[] = {{0, "plain"},
                 {FONT_STYLE_BOLD, "bold"},
                 {FONT_STYLE_ITALIC, "italic"},
                 {FONT_STYLE_UNDERLINE, "underline"}};
  zemk_dwin_set_fore_color(w, INK);
  for (int f = 0; f < 4; ++f) {
    for (int s = 0; s < 4; ++s) {
      zemv_dwin_set_font_family(w, kFamilies[f]);
      zemv_dwin_set_font_size(w, 12);
      zemv_dwin_set_font_style(w, kStyles[s].style);
      /* The longest text, "helvetica underline", takes 20 bytes with its NUL. Longer names in
         either table must still fit in 48. */
      char text[48];
      strcpy(text, kFamilies[f]);
      strcat(text, " ");
      strcat(text, kStyles[s].name);
      zemk_dwin_draw_text(w, 16 + 184 * s, top + 24 + 22 * f, text, -1);
    }
  }
  zemv_dwin_set_font_family(w, "times");
  zemv_dwin_set_font_size(w, 24);
  zemv_dwin_set_font_style(w, FONT_STYLE_ITALIC);
  zemk_dwin_set_fore_color(w, WARM);
  /* The escapes are bytes of code page 850, in which the libraries hold text. A hex escape runs on
     through any hex digits, so the blank before 12 also ends the last one. */
  zemk_dwin_draw_text(w, 16, top + 138, "Times 24, italic: \x82t\x82, na\x8bve, \x9c 12", -1);
}

/* Only the background follows width and height. The sections stand at fixed offsets, so a smaller
   target cuts them off instead of shrinking them; the lowest baseline is 410 + 138 = 548, within
   the 560 of SHEET_HEIGHT. */
void sheet_draw(WINDOW target, int16_t width, int16_t height) {
  zemk_dwin_set_cpen(target, &(CPEN){1, PAT_INVISIBLE, LINE_SOLID, ZEM_BLACK});
  use_brush(target, PAT_SOLID, ZEM_WHITE);
  const ZEM_RECT all = box(0, 0, height, width);
  zemk_dwin_draw_rect(target, &all);
  draw_shapes(target, 24);
  draw_pens(target, 140);
  draw_brushes(target, 210);
  draw_modes(target, 310);
  draw_fonts(target, 410);
}

static int32_t sheet_handler(WINDOW window, EVENT* event) {
  switch (event->type) {
    case E_UPDATE: {
      ZEM_RECT client;
      zemk_vobj_get_client_rect(window, &client);
      sheet_draw(window, client.right, client.bottom);
      break;
    }
    case E_COMMAND:
      /* The sheet has nothing to save, so closing destroys it without a question, as E_CLOSE does. */
      if (event->data.command.tag == CMD_CLOSE)
        zemk_vobj_destroy(window);
      else
        studio_command(window, event->data.command.tag);
      break;
    case E_CLOSE:
      zemk_vobj_destroy(window);
      break;
    default:
      break;
  }
  return 0;
}

WINDOW sheet_window_open(void) {
  WIN_DEF def[2];
  memset(def, 0, sizeof def);
  def[0].wtype = W_DOC;
  def[0].rect = studio_doc_rect(440, 320, SHEET_WIDTH, SHEET_HEIGHT);
  def[0].title = (char*)"Sheet";
  def[0].units = U_PIXELS;
  def[0].u.win.menu_p = studio_menu_bar();
  def[0].u.win.flags = WIN_FLAG_SIZABLE | WIN_FLAG_SYSMENU;
  /* Ends the definition list, so the array needs one entry more than the windows it describes. */
  def[1].wtype = W_NONE;
  WINDOW window = zemk_win_create_def(def, studio_task(), EVENT_MASK_ALL, sheet_handler, 0);
  if (!window) return NULL;
  /* Commands that the sheet's handler does not carry out. They are disabled after creation, since
     the calls need the window, and in its own copy of the menu, so text documents keep theirs. */
  static const int16_t kOff[] = {CMD_SAVE,      CMD_SAVE_AS,    CMD_PRINT,      EDIT_CMD_CUT,
                                 EDIT_CMD_COPY, EDIT_CMD_PASTE, EDIT_CMD_CLEAR, CMD_SELECT_ALL};
  for (size_t i = 0; i < sizeof kOff / sizeof kOff[0]; ++i)
    zemk_menu_set_item_enabled(window, kOff[i], FALSE);
  zemk_win_set_doc_title(window, "Sheet");
  return window;
}
