/* A text document: a file in a text edit with a vertical scroll bar, the Edit and Font menus, saving,
 * page setup and printing.
 *
 * A file is opened only when it would be saved back byte for byte: paragraphs are its lines, joined
 * by line feeds, and its UTF-8 becomes code page 850 inside. A file with a NUL, a carriage return, a
 * character outside the code page or more text than an edit holds is refused with the reason. The
 * text as last saved is kept, so that closing compares it with the text as it stands. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "studio.h"

#define PATH_SIZE 300
#define MAX_FILE_BYTES (8 * 1024 * 1024)

typedef struct TextDoc {
  WINDOW window;
  TX_HANDLE edit;
  char path[PATH_SIZE]; /* empty while untitled */
  char* saved;          /* the text as last saved or opened, code page 850 */
  size_t saved_length;
  int16_t first_line, total_lines, page_lines; /* the scroll bar's view of the edit */
  struct TextDoc* next;
} TextDoc;

static TextDoc* g_docs;
static int g_untitled_count;

static TextDoc* doc_of(WINDOW window) { return (TextDoc*)zemk_vobj_get_data(window); }

static TextDoc* doc_of_edit(TX_HANDLE edit) {
  for (TextDoc* d = g_docs; d; d = d->next)
    if (d->edit == edit) return d;
  return NULL;
}

/* --- The text as one string ------------------------------------------------------------------------ */

/* A growing byte buffer; on failure it is freed and stays NULL. */
typedef struct {
  char* bytes;
  size_t length, capacity;
} Buffer;

static BOOLEAN buffer_add(Buffer* b, const char* bytes, size_t length) {
  if (b->length + length + 1 > b->capacity) {
    size_t capacity = b->capacity ? b->capacity : 256;
    while (capacity < b->length + length + 1) capacity *= 2;
    char* grown = realloc(b->bytes, capacity);
    if (!grown) {
      free(b->bytes);
      b->bytes = NULL;
      return FALSE;
    }
    b->bytes = grown;
    b->capacity = capacity;
  }
  memcpy(b->bytes + b->length, bytes, length);
  b->length += length;
  b->bytes[b->length] = '\0';
  return TRUE;
}

/* The edit's paragraphs joined by line feeds, in code page 850 (its lines laid end to end give a
 * paragraph back). NULL when memory runs out. */
static char* edit_text(TX_HANDLE edit, size_t* length) {
  Buffer text = {NULL, 0, 0};
  if (!buffer_add(&text, "", 0)) return NULL;
  const uint16_t pars = zemv_tx_get_num_pars(edit);
  for (uint16_t par = 0; par < pars; ++par) {
    if (par > 0 && !buffer_add(&text, "\n", 1)) return NULL;
    const uint16_t lines = zemv_tx_get_num_par_lines(edit, par);
    zemv_tx_get_line(edit, par, TX_LINE_OPEN, 0, NULL);
    for (uint16_t line = 0; line < lines; ++line) {
      uint16_t count = 0;
      const char* chars = zemv_tx_get_line(edit, par, TX_LINE_READ, line, &count);
      if (chars && !buffer_add(&text, chars, count)) break;
    }
    zemv_tx_get_line(edit, par, TX_LINE_CLOSE, 0, NULL);
    if (!text.bytes) return NULL;
  }
  *length = text.length;
  return text.bytes;
}

static BOOLEAN is_unsaved(const TextDoc* doc) {
  size_t length = 0;
  char* now = edit_text(doc->edit, &length);
  const BOOLEAN differs = !now || length != doc->saved_length || memcmp(now, doc->saved, length) != 0;
  free(now);
  return differs;
}

static void remember_saved(TextDoc* doc) {
  free(doc->saved);
  doc->saved = edit_text(doc->edit, &doc->saved_length);
}

/* --- Reading and writing files ------------------------------------------------------------------- */

/* The whole file, or NULL with the reason in *why. */
static char* read_file(const char* path, size_t* length, const char** why) {
  FILE* file = fopen(path, "rb");
  if (!file) {
    *why = "it cannot be opened";
    return NULL;
  }
  Buffer bytes = {NULL, 0, 0};
  char chunk[8192];
  size_t got;
  BOOLEAN ok = buffer_add(&bytes, "", 0);
  while (ok && (got = fread(chunk, 1, sizeof chunk, file)) > 0) {
    ok = bytes.length + got <= MAX_FILE_BYTES && buffer_add(&bytes, chunk, got);
  }
  if (ok && ferror(file)) ok = FALSE;
  fclose(file);
  if (!ok) {
    free(bytes.bytes);
    *why = "it cannot be read whole";
    return NULL;
  }
  *length = bytes.length;
  return bytes.bytes;
}

/* Fills the edit with the lines of a file that studio_text_problem found nothing wrong with, one
 * paragraph each; FALSE with the reason in *why. */
static BOOLEAN fill_edit(TX_HANDLE edit, const char* bytes, size_t length, const char** why) {
  static char line[STUDIO_LINE_MAX + 1];
  const char* end = bytes + length;
  zemv_tx_suspend(edit);
  for (const char* at = bytes;;) {
    const char* stop = memchr(at, '\n', (size_t)(end - at));
    if (!stop) stop = end;
    studio_utf8_to_cp850(at, (size_t)(stop - at), line, sizeof line);
    if (!zemv_tx_add_par(edit, 0xFFFF, line)) {
      *why = "it holds more text than a text edit can";
      return FALSE;
    }
    if (stop == end) break;
    at = stop + 1;
  }
  zemv_tx_reset(edit);
  return TRUE;
}

/* Writes the text to path through a temporary file beside it, which then takes the file's place, so
 * that a failed save leaves the file as it was. */
static BOOLEAN write_file(const char* path, const char* text, size_t length) {
  const size_t room = length * 3 + 1;
  char* out = malloc(room);
  if (!out) return FALSE;
  const int32_t written = studio_cp850_to_utf8(text, length, out, room);
  char temporary[PATH_SIZE + 16];
  snprintf(temporary, sizeof temporary, "%s.saving", path);
  FILE* file = written < 0 ? NULL : fopen(temporary, "wb");
  BOOLEAN ok = file != NULL;
  if (file) {
    ok = fwrite(out, 1, (size_t)written, file) == (size_t)written;
    ok = fclose(file) == 0 && ok;
  }
  free(out);
  if (ok) ok = rename(temporary, path) == 0;
  if (!ok && file) remove(temporary);
  return ok;
}

/* TRUE when saving the document now would write exactly bytes. */
static BOOLEAN saves_back(const TextDoc* doc, const char* bytes, size_t length) {
  if (!doc->saved) return FALSE;
  const size_t room = doc->saved_length * 3 + 1;
  char* utf8 = malloc(room);
  const int32_t n = utf8 ? studio_cp850_to_utf8(doc->saved, doc->saved_length, utf8, room) : -1;
  const BOOLEAN same = n >= 0 && (size_t)n == length && memcmp(utf8, bytes, length) == 0;
  free(utf8);
  return same;
}

/* --- Titles, scrolling and sizes ---------------------------------------------------------------------- */

static void show_title(TextDoc* doc) {
  char untitled[64];
  if (doc->path[0]) {
    zemk_win_set_doc_title(doc->window, studio_base_name(doc->path));
  } else {
    snprintf(untitled, sizeof untitled, "Untitled %d", ++g_untitled_count);
    zemk_win_set_doc_title(doc->window, untitled);
  }
}

static void show_scroll_bar(TextDoc* doc) {
  const int16_t total = doc->total_lines > doc->page_lines ? doc->total_lines : doc->page_lines;
  zemk_sbar_set_range(doc->window, SBAR_VERTICAL, 0, total);
  zemk_sbar_set_proportion(doc->window, SBAR_VERTICAL, doc->page_lines);
  zemk_sbar_set_pos(doc->window, SBAR_VERTICAL, doc->first_line);
}

static void edit_scrolled(TX_HANDLE edit, int16_t first_line, int16_t total_lines, int16_t h_origin) {
  (void)h_origin;
  TextDoc* doc = doc_of_edit(edit);
  if (!doc) return;
  if (first_line >= 0) doc->first_line = first_line;
  if (total_lines >= 0) doc->total_lines = total_lines;
  show_scroll_bar(doc);
}

/* The number of whole lines that the view shows in the edit's font. */
static int16_t lines_in_view(TextDoc* doc) {
  ZEM_RECT view;
  zemv_tx_get_view(doc->edit, &view);
  ZEM_FONT* font = zemv_tx_get_font(doc->edit);
  int32_t leading = 0, ascender = 0, descender = 0;
  if (font) zemk_font_get_metrics(font, &leading, &ascender, &descender);
  zemv_font_destroy(font);
  const int32_t line = leading + ascender + descender;
  return (int16_t)(line > 0 ? (view.bottom - view.top) / line : 1);
}

static void fit_edit(TextDoc* doc) {
  ZEM_RECT client;
  zemk_vobj_get_client_rect(doc->window, &client);
  zemv_tx_move(doc->edit, &client);
  zemv_tx_set_margin(doc->edit, 0); /* wraps anew at the new width */
  doc->page_lines = lines_in_view(doc);
  show_scroll_bar(doc);
}

static void scroll(TextDoc* doc, const EVENT_SCROLL* how) {
  const int16_t page = doc->page_lines > 1 ? (int16_t)(doc->page_lines - 1) : 1;
  switch (how->what) {
    case SC_LINE_UP:
      zemv_tx_scroll_vert(doc->edit, 1);
      break;
    case SC_LINE_DOWN:
      zemv_tx_scroll_vert(doc->edit, -1);
      break;
    case SC_PAGE_UP:
      zemv_tx_scroll_vert(doc->edit, page);
      break;
    case SC_PAGE_DOWN:
      zemv_tx_scroll_vert(doc->edit, -page);
      break;
    case SC_THUMB:
    case SC_THUMBTRACK:
      zemv_tx_scroll_vert(doc->edit, doc->first_line - how->pos);
      break;
    default:
      break;
  }
}

/* The font menu shows the text's font: its style, family and size checked. The font menu and dialog
 * start from the same font. */
static void show_font(WINDOW window, ZEM_FONT* font) {
  static const struct {
    int16_t tag;
    uint32_t bit;
  } kStyles[] = {{FONT_CMD_BOLD, FONT_STYLE_BOLD},
                 {FONT_CMD_ITALIC, FONT_STYLE_ITALIC},
                 {FONT_CMD_UNDERLINE, FONT_STYLE_UNDERLINE}};
  static const struct {
    int16_t tag;
    const char* family;
  } kFamilies[] = {{FONT_CMD_FIXED, "fixed"},
                   {FONT_CMD_FIXED, "courier"},
                   {FONT_CMD_HELVETICA, "helvetica"},
                   {FONT_CMD_TIMES, "times"},
                   {FONT_CMD_SYSTEM, "system"}};
  static const struct {
    int16_t tag;
    int32_t points;
  } kSizes[] = {{FONT_CMD_SIZE_FIRST + 2, 9},  {FONT_CMD_SIZE_FIRST + 3, 10}, {FONT_CMD_SIZE_FIRST + 5, 12},
                {FONT_CMD_SIZE_FIRST + 6, 14}, {FONT_CMD_SIZE_FIRST + 8, 18}, {FONT_CMD_SIZE_FIRST + 11, 24}};
  if (!font) return;
  zemk_menu_set_font_sel(window, font);
  const uint32_t style = zemv_font_get_style(font);
  for (size_t i = 0; i < sizeof kStyles / sizeof kStyles[0]; ++i)
    zemk_menu_set_item_checked(window, kStyles[i].tag, (style & kStyles[i].bit) ? TRUE : FALSE);
  const char* family = zemv_font_get_family(font);
  int16_t family_tag = 0;
  for (size_t i = 0; i < sizeof kFamilies / sizeof kFamilies[0]; ++i)
    if (family && strcmp(family, kFamilies[i].family) == 0) family_tag = kFamilies[i].tag;
  for (int16_t tag = FONT_CMD_FIXED; tag <= FONT_CMD_SYSTEM; ++tag)
    zemk_menu_set_item_checked(window, tag, tag == family_tag ? TRUE : FALSE);
  const int32_t points = zemv_font_get_size(font);
  for (size_t i = 0; i < sizeof kSizes / sizeof kSizes[0]; ++i)
    zemk_menu_set_item_checked(window, kSizes[i].tag, kSizes[i].points == points ? TRUE : FALSE);
}

/* --- Saving, closing and printing ---------------------------------------------------------------------- */

static BOOLEAN save_as(TextDoc* doc);

static BOOLEAN save(TextDoc* doc) {
  if (!doc->path[0]) return save_as(doc);
  size_t length = 0;
  char* text = edit_text(doc->edit, &length);
  const BOOLEAN ok = text && write_file(doc->path, text, length);
  if (ok) {
    free(doc->saved);
    doc->saved = text;
    doc->saved_length = length;
  } else {
    free(text);
    zemv_dm_post_error_va("%s was not saved: it cannot be written.", studio_base_name(doc->path));
  }
  return ok;
}

static BOOLEAN save_as(TextDoc* doc) {
  FILE_SPEC spec;
  memset(&spec, 0, sizeof spec);
  zemk_fsys_get_dir(&spec.dir);
  snprintf(spec.name, sizeof spec.name, "%s", doc->path[0] ? studio_base_name(doc->path) : "untitled.txt");
  snprintf(spec.type, sizeof spec.type, "txt");
  if (zemv_dm_post_file_save(&spec, "Save the text as") != DM_FILE_OK) return FALSE;
  char path[PATH_SIZE];
  if (!studio_host_path(&spec, path, sizeof path)) return FALSE;
  char previous[PATH_SIZE];
  memcpy(previous, doc->path, sizeof previous);
  memcpy(doc->path, path, sizeof doc->path);
  if (!save(doc)) {
    memcpy(doc->path, previous, sizeof doc->path);
    return FALSE;
  }
  show_title(doc);
  return TRUE;
}

/* TRUE when the document may go: its text is saved, or the user lets it go. */
static BOOLEAN may_close(TextDoc* doc) {
  if (!is_unsaved(doc)) return TRUE;
  const char* name = doc->path[0] ? studio_base_name(doc->path) : "The new text";
  switch (zemv_dm_post_ask_va("Save", "Don't save", "Cancel", "%s has changes that are not saved.", name)) {
    case 0:
      return save(doc);
    case 1:
      return TRUE;
    default:
      return FALSE;
  }
}

BOOLEAN text_windows_may_close(void) {
  for (TextDoc* d = g_docs; d; d = d->next)
    if (!may_close(d)) return FALSE;
  return TRUE;
}

/* What the print thread prints: a copy of the text and of the font, taken on the GUI thread. */
typedef struct {
  PRINT_RECORD* record;
  char* text;
  size_t length;
  char title[64];
  char family[32];
  int32_t size;
  uint32_t style;
} TextPrint;

/* The characters of text that fit width from its start, broken after a blank where one is. */
static size_t fitting(WINDOW page, const char* text, size_t length, int32_t width) {
  size_t fit = 0, blank = 0;
  while (fit < length && zemk_dwin_get_text_width(page, text, (int32_t)fit + 1) <= width) {
    if (text[fit] == ' ') blank = fit + 1;
    ++fit;
  }
  if (fit == length || fit == 0) return fit ? fit : 1;
  return blank ? blank : fit;
}

static void print_text(intptr_t argument) {
  TextPrint* job = (TextPrint*)argument;
  WINDOW page = zemk_print_create_win(job->record, job->title);
  if (!page) return;
  zemv_dwin_set_font_family(page, job->family);
  zemv_dwin_set_font_size(page, job->size);
  zemv_dwin_set_font_style(page, job->style);
  int32_t leading = 0, ascender = 0, descender = 0;
  zemk_font_get_metrics(zemk_dwin_get_font(page, FALSE), &leading, &ascender, &descender);
  ZEM_RECT paper;
  zemk_vobj_get_client_rect(page, &paper);
  const int32_t margin = paper.right / 10, line = leading + ascender + descender;
  const int32_t width = paper.right - 2 * margin;
  size_t at = 0;
  /* An empty text still prints its one empty page. */
  for (BOOLEAN first = TRUE; (first || at < job->length) && zemk_print_open_page(0); first = FALSE) {
    size_t page_start = at;
    while (zemk_print_get_next_band()) {
      at = page_start;
      for (int32_t y = margin + ascender; y + descender < paper.bottom - margin && at < job->length;
           y += line) {
        const char* stop = memchr(job->text + at, '\n', job->length - at);
        const size_t paragraph = stop ? (size_t)(stop - (job->text + at)) : job->length - at;
        const size_t count = paragraph ? fitting(page, job->text + at, paragraph, width) : 0;
        zemk_dwin_draw_text(page, margin, y, job->text + at, (int32_t)count);
        at += count;
        if (count == paragraph) ++at; /* past the line feed */
      }
    }
    zemk_print_close_page(0);
    if (at == page_start) break; /* nothing fitted: the page is too small for one line */
  }
  zemk_vobj_destroy(page);
}

static void print(TextDoc* doc) {
  TextPrint job;
  memset(&job, 0, sizeof job);
  if (!(job.record = studio_print_record())) return;
  job.text = edit_text(doc->edit, &job.length);
  if (!job.text) return;
  snprintf(job.title, sizeof job.title, "%s", doc->path[0] ? studio_base_name(doc->path) : "Untitled");
  ZEM_FONT* font = zemv_tx_get_font(doc->edit);
  if (font) {
    snprintf(job.family, sizeof job.family, "%s", zemv_font_get_family(font));
    job.size = zemv_font_get_size(font);
    job.style = zemv_font_get_style(font);
    zemv_font_destroy(font);
  }
  zemk_print_start_thread(print_text, (intptr_t)&job);
  free(job.text);
}

/* --- The window ------------------------------------------------------------------------------------- */

static void unlink_doc(TextDoc* doc) {
  for (TextDoc** link = &g_docs; *link; link = &(*link)->next) {
    if (*link == doc) {
      *link = doc->next;
      break;
    }
  }
  free(doc->saved);
  free(doc);
}

static void command(TextDoc* doc, int16_t tag) {
  switch (tag) {
    case CMD_SAVE:
      save(doc);
      break;
    case CMD_SAVE_AS:
      save_as(doc);
      break;
    case CMD_CLOSE:
      if (may_close(doc)) zemk_vobj_destroy(doc->window);
      break;
    case CMD_PRINT:
      print(doc);
      break;
    case CMD_SELECT_ALL:
      zemv_tx_set_sel(doc->edit, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF);
      break;
    default:
      studio_command(doc->window, tag);
      break;
  }
}

static int32_t text_handler(WINDOW window, EVENT* event) {
  TextDoc* doc = doc_of(window);
  if (!doc || doc->edit == TX_NONE) return 0;
  if (zemv_tx_process_event(window, event)) return 0;
  switch (event->type) {
    case E_SIZE:
      fit_edit(doc);
      break;
    case E_VSCROLL:
      scroll(doc, &event->data.scroll);
      break;
    case E_FONT:
      zemv_tx_set_font(doc->edit, event->data.font.font);
      show_font(window, event->data.font.font);
      fit_edit(doc);
      break;
    case E_COMMAND:
      command(doc, event->data.command.tag);
      break;
    case E_CLOSE:
      if (may_close(doc)) zemk_vobj_destroy(window);
      break;
    case E_DESTROY:
      unlink_doc(doc);
      break;
    default:
      break;
  }
  return 0;
}

/* A document window in the task window, a little lower and to the right of the one before. Its
 * title bar and border stay inside the task window, and it is as large as the screen's resolution asks. */
static WINDOW create_window(TextDoc* doc) {
  static int placed = 0;
  const int16_t corner = studio_scaled((int16_t)(8 + 24 * (placed++ % 8)));
  ZEM_FONT* font = zemv_res_get_font(STUDIO_TEXT_FONT);
  WIN_DEF def[3];
  memset(def, 0, sizeof def);
  def[0].wtype = W_DOC;
  def[0].rect = studio_doc_rect(corner, corner, studio_scaled(560), studio_scaled(420));
  def[0].title = (char*)"";
  def[0].units = U_PIXELS;
  def[0].u.win.menu_p = studio_menu_bar();
  def[0].u.win.flags = WIN_FLAG_SIZABLE | WIN_FLAG_SYSMENU | WIN_FLAG_VSCROLL | WIN_FLAG_ICONIZABLE;
  def[1].wtype = WO_TE;
  def[1].rect = (ZEM_RECT){0, 0, 360, 520};
  def[1].units = U_PIXELS;
  def[1].u.te.attrib = TX_ATTR_WORD_WRAP | TX_ATTR_FOLLOW_V;
  def[1].u.te.font = font;
  def[1].u.te.id = 1;
  def[2].wtype = W_NONE;
  /* The handler finds no edit until the window exists; it looks for it once creation returns. */
  doc->edit = TX_NONE;
  WINDOW window = zemk_win_create_def(def, studio_task(), EVENT_MASK_ALL, text_handler, (intptr_t)doc);
  zemv_font_destroy(font);
  return window;
}

WINDOW text_window_open(const char* path) {
  const char* why = NULL;
  size_t length = 0;
  char* bytes = NULL;
  if (path && (!(bytes = read_file(path, &length, &why)) || (why = studio_text_problem(bytes, length)))) {
    zemv_dm_post_error_va("Studio cannot open %s: %s.", studio_base_name(path), why);
    free(bytes);
    return NULL;
  }
  TextDoc* doc = calloc(1, sizeof *doc);
  WINDOW window = doc ? create_window(doc) : NULL;
  const TX_HANDLE edit = window ? zemv_win_get_tx(window, 1) : TX_NONE;
  if (!zemv_tx_is_valid(edit)) {
    if (window) zemk_vobj_destroy(window); /* its handler knows no edit and leaves doc alone */
    free(doc);
    free(bytes);
    return NULL;
  }
  doc->window = window;
  doc->edit = edit;
  doc->next = g_docs;
  g_docs = doc;
  zemv_tx_set_scroll_callback(doc->edit, edit_scrolled);
  if (path) snprintf(doc->path, sizeof doc->path, "%s", path);
  BOOLEAN ok = bytes ? fill_edit(doc->edit, bytes, length, &why) : zemv_tx_add_par(doc->edit, 0xFFFF, "");
  remember_saved(doc);
  if (ok && bytes && !saves_back(doc, bytes, length)) {
    ok = FALSE;
    why = "its text would not be saved back unchanged";
  }
  free(bytes);
  if (!ok) {
    zemv_dm_post_error_va("Studio cannot open %s: %s.", path ? studio_base_name(path) : "a new text",
                          why ? why : "there is no memory for it");
    zemk_vobj_destroy(window);
    return NULL;
  }
  show_title(doc);
  fit_edit(doc);
  ZEM_FONT* font = zemv_tx_get_font(doc->edit);
  show_font(window, font);
  zemv_font_destroy(font);
  zemv_tx_set_active(doc->edit);
  return window;
}
