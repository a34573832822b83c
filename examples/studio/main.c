/* Studio's task window: start-up, the files of the command line, the commands that concern no one
 * document, and quitting, which every text document with unsaved text must agree to. */
#include <stdio.h>
#include <string.h>

#include "studio.h"
#include "zem/zem_app.h"

extern const ZEM_RESOURCES studio_resources; /* made at build time from the resource tables */

static WINDOW g_task;
static MENU_ITEM* g_menu_bar;
static PRINT_RECORD* g_print;

WINDOW studio_task(void) { return g_task; }

int16_t studio_scaled(int16_t pixels) {
  const intptr_t dpi = zemk_vobj_get_attr(NULL, ATTR_SCREEN_HRES);
  return (int16_t)(dpi > 0 ? pixels * dpi / 96 : pixels);
}

ZEM_RECT studio_doc_rect(int16_t left, int16_t top, int16_t width, int16_t height) {
  const intptr_t border_x = zemk_vobj_get_attr(NULL, ATTR_SIZEBORDER_WIDTH);
  const intptr_t border_y = zemk_vobj_get_attr(NULL, ATTR_SIZEBORDER_HEIGHT);
  ZEM_RECT room;
  zemk_vobj_get_client_rect(g_task, &room);
  ZEM_RECT client = {(int16_t)(top + border_y + zemk_vobj_get_attr(NULL, ATTR_TITLE_HEIGHT)),
                     (int16_t)(left + border_x), 0, 0};
  const int16_t least = studio_scaled(80);
  const intptr_t bottom = room.bottom - border_y, right = room.right - border_x;
  client.bottom = (int16_t)(client.top + height < bottom ? client.top + height : bottom);
  client.right = (int16_t)(client.left + width < right ? client.left + width : right);
  if (client.bottom < client.top + least) client.bottom = (int16_t)(client.top + least);
  if (client.right < client.left + least) client.right = (int16_t)(client.left + least);
  return client;
}

/* The task window's frame, title bar and all, inside the screen with a small margin on each side. A
 * rectangle given to a window is that of its client area, so the frame's parts are added around it. */
static void place_task(WINDOW task) {
  const int16_t margin = studio_scaled(12);
  const intptr_t border_x = zemk_vobj_get_attr(NULL, ATTR_SIZEBORDER_WIDTH);
  const intptr_t border_y = zemk_vobj_get_attr(NULL, ATTR_SIZEBORDER_HEIGHT);
  const intptr_t above =
      border_y + zemk_vobj_get_attr(NULL, ATTR_TITLE_HEIGHT) + zemk_vobj_get_attr(NULL, ATTR_MENU_HEIGHT);
  const intptr_t width = zemk_vobj_get_attr(NULL, ATTR_SCREEN_WIDTH);
  const intptr_t height = zemk_vobj_get_attr(NULL, ATTR_SCREEN_HEIGHT);
  const ZEM_RECT client = {(int16_t)(margin + above), (int16_t)(margin + border_x),
                           (int16_t)(height - margin - border_y), (int16_t)(width - margin - border_x)};
  if (client.bottom > client.top && client.right > client.left) zemk_vobj_move(task, &client);
}
MENU_ITEM* studio_menu_bar(void) { return g_menu_bar; }

const char* studio_base_name(const char* path) {
  const char* base = path;
  for (const char* at = path; *at; ++at)
    if (*at == '/' || *at == '\\') base = at + 1;
  return base;
}

/* The libraries name files "C:\dir\name"; drive C: is the host's root. */
static BOOLEAN host_name(const char* name, char* path, size_t size) {
  if ((name[0] == 'C' || name[0] == 'c') && name[1] == ':') name += 2;
  if (strlen(name) >= size) return FALSE;
  size_t i = 0;
  for (; name[i]; ++i) path[i] = name[i] == '\\' ? '/' : name[i];
  path[i] = '\0';
  return TRUE;
}

BOOLEAN studio_host_path(const FILE_SPEC* spec, char* path, size_t size) {
  char full[256];
  if (!zemk_fsys_file_makepath(spec, full)) return FALSE;
  return host_name(full, path, size);
}

static BOOLEAN has_image_type(const char* path) {
  static const char* const kTypes[] = {".bmp", ".xbm", ".xpm"};
  const size_t length = strlen(path);
  for (size_t i = 0; i < sizeof kTypes / sizeof kTypes[0]; ++i) {
    if (length > 4 && strcasecmp(path + length - 4, kTypes[i]) == 0) return TRUE;
  }
  return FALSE;
}

static void open_path(const char* path) {
  if (has_image_type(path))
    image_window_open(path);
  else
    text_window_open(path);
}

/* Each file of the command line in a window of its kind; with none, a new text document. */
static void open_command_line(void) {
  int opened = 0;
  for (FILE_SPEC* spec; (spec = zemk_app_get_file()) != NULL; ++opened) {
    char path[300];
    if (host_name(spec->name, path, sizeof path)) open_path(path);
  }
  if (!opened) text_window_open(NULL);
}

/* Asks for a file to open, starting in the current directory. */
static void open_chosen_file(void) {
  FILE_SPEC spec;
  memset(&spec, 0, sizeof spec);
  if (!zemk_fsys_get_dir(&spec.dir)) return;
  if (zemv_dm_post_file_open(&spec, "Open a text or an image") != DM_FILE_OK) return;
  char path[300];
  if (studio_host_path(&spec, path, sizeof path)) open_path(path);
}

PRINT_RECORD* studio_print_record(void) {
  if (g_print && zemk_print_is_valid(g_print)) return g_print;
  zemk_print_destroy(g_print);
  int32_t size = 0;
  g_print = zemk_print_create(&size);
  if (!g_print) zemv_dm_post_error_va("There is no printer to print on.");
  return g_print;
}

static void quit(void) {
  if (text_windows_may_close()) zemv_app_destroy();
}

void studio_command(WINDOW from, int16_t tag) {
  (void)from;
  switch (tag) {
    case CMD_NEW:
      text_window_open(NULL);
      break;
    case CMD_OPEN:
      open_chosen_file();
      break;
    case CMD_PAGE_SETUP:
      if (studio_print_record()) zemv_dm_post_page_setup(g_print);
      break;
    case CMD_WINDOW_IMAGE:
      image_window_open(NULL);
      break;
    case CMD_WINDOW_SHEET:
      sheet_window_open();
      break;
    case CMD_WINDOW_CONTROLS:
      controls_dialog_run();
      break;
    case CMD_ABOUT:
      about_box_run();
      break;
    case CMD_QUIT:
      quit();
      break;
    default:
      break;
  }
}

/* Every window shows the menu bar of the resource file; commands that only a document can carry out
 * are off while none has the focus. */
static void task_created(WINDOW task) {
  static const int16_t kDocumentCommands[] = {CMD_SAVE, CMD_SAVE_AS, CMD_CLOSE, CMD_PRINT, CMD_SELECT_ALL};
  g_task = task;
  place_task(task);
  g_menu_bar = zemv_res_get_menu(STUDIO_MENU_BAR);
  if (!g_menu_bar) {
    zemv_dm_post_fatal_exit_va("Studio's menu bar is missing from its resources.");
    return;
  }
  zemk_menu_set_tree(task, g_menu_bar);
  for (size_t i = 0; i < sizeof kDocumentCommands / sizeof kDocumentCommands[0]; ++i)
    zemk_menu_set_item_enabled(task, kDocumentCommands[i], FALSE);
  open_command_line();
}

static int32_t task_handler(WINDOW task, EVENT* event) {
  switch (event->type) {
    case E_CREATE:
      task_created(task);
      break;
    case E_COMMAND:
      studio_command(task, event->data.command.tag);
      break;
    case E_CLOSE:
      quit();
      break;
    case E_QUIT:
      if (event->data.quit.query && text_windows_may_close()) zemk_app_allow_quit();
      break;
    case E_DESTROY:
      zemk_print_destroy(g_print);
      zemv_res_free_menu_tree(g_menu_bar);
      g_print = NULL;
      g_menu_bar = NULL;
      break;
    default:
      break;
  }
  return 0;
}

int main(int argc, char** argv) {
  static APP_CONFIG config = {0, 0, 0, "Studio", "Studio"};
  /* Where the task window is made; it takes its place on the screen once the frame's sizes are known. */
  static const ZEM_RECT where = {64, 24, 984, 1256}; /* top, left, bottom, right */
  zemk_vobj_set_attr(NULL, ATTR_PM_TASK_RECT, (intptr_t)&where);
  zem_app_run(argc, argv, task_handler, &config, &studio_resources);
}
