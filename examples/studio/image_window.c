/* The image viewer: a BMP, XBM or XPM file (or the built-in test card) on a grey ground, small images
 * magnified by a whole factor, with scroll bars when it is larger than the window; saved as BMP,
 * printed across the page. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "studio.h"

#define PATH_SIZE 300
#define GROUND ((ZEM_COLOR)0x00707880u)

#define SMALL 160 /* images below this size, in both directions, are magnified */

/* One ImageDoc belongs to one window: image_window_open makes it and hands it over as the window's
   data, and E_DESTROY frees it together with its image. */
typedef struct {
  ZEM_IMAGE* image;
  char path[PATH_SIZE]; /* empty for the test card */
  /* From 1 to 8, worked out once in image_window_open and not changed by resizing. */
  int16_t zoom;         /* window pixels an image pixel */
  /* In magnified pixels, not image pixels. Scrolling may push them out of range for a moment; fit
     brings them back before the next drawing. */
  int16_t left, top;    /* the point of the magnified image at the window's top left corner */
} ImageDoc;

/* Gives NULL once E_DESTROY has cleared the data, which image_handler checks for. */
static ImageDoc* doc_of(WINDOW window) { return (ImageDoc*)zemk_vobj_get_data(window); }

/* The size of the image as shown. */
static void shown_size(const ImageDoc* doc, int16_t* width, int16_t* height) {
  zemv_image_get_dimensions(doc->image, width, height);
  *width = (int16_t)(*width * doc->zoom);
  *height = (int16_t)(*height * doc->zoom);
}

/* A test card: colour bars above a grey ramp, with a white frame and a diagonal. */
static ZEM_IMAGE* test_card(void) {
  static const ZEM_COLOR kBars[] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                    0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
  const int16_t width = 320, height = 200;
  ZEM_IMAGE* image = zemv_image_create(IMAGE_FMT_RGB32, width, height, 0);
  if (!image) return NULL;
  for (int16_t y = 0; y < height; ++y) {
    for (int16_t x = 0; x < width; ++x) {
      const int level = x * 255 / (width - 1);
      /* Multiplying before dividing keeps the steps even: x * 8 / 320 gives bar 0 for x from 0 to
         39 and bar 7 from 280 to 319, so the index stays inside kBars. The ramp likewise runs from
         0 at the left to 255 at x = 319. */
      ZEM_COLOR c = y < 140 ? kBars[x * 8 / width] : (ZEM_COLOR)(level << 16 | level << 8 | level);
      /* Comes last so that frame and diagonal lie over bars and ramp. The diagonal takes one pixel
         a row, such as x = 160 at y = 100. */
      if (x == y * width / height || x < 2 || y < 2 || x >= width - 2 || y >= height - 2) c = 0xFFFFFF;
      zemv_image_set_pixel(image, x, y, c);
    }
  }
  return image;
}

static void show_title(WINDOW window, const ImageDoc* doc) {
  int16_t width = 0, height = 0;
  zemv_image_get_dimensions(doc->image, &width, &height);
  char title[PATH_SIZE + 48], zoom[24] = "";
  /* Left empty at zoom 1. A 40 x 30 image is magnified 4 times and reads "name (40 x 30, shown 4
     times)". */
  if (doc->zoom > 1) snprintf(zoom, sizeof zoom, ", shown %d times", doc->zoom);
  snprintf(title, sizeof title, "%s (%d x %d%s)", doc->path[0] ? studio_base_name(doc->path) : "Test card",
           width, height, zoom);
  zemk_win_set_doc_title(window, title);
}

/* Keeps the origin inside the image and the scroll bars in step with it. */
static void fit(WINDOW window, ImageDoc* doc) {
  ZEM_RECT client;
  zemk_vobj_get_client_rect(window, &client);
  int16_t width = 0, height = 0;
  shown_size(doc, &width, &height);
  /* The furthest the origin may go: an image shown 640 wide in a client area of 400 can start at
     240 at most. An image that fits gets 0, which pins it to the left edge. */
  const int16_t most_left = width > client.right ? (int16_t)(width - client.right) : 0;
  const int16_t most_top = height > client.bottom ? (int16_t)(height - client.bottom) : 0;
  if (doc->left > most_left) doc->left = most_left;
  if (doc->top > most_top) doc->top = most_top;
  if (doc->left < 0) doc->left = 0;
  if (doc->top < 0) doc->top = 0;
  /* The range is never less than the client area, so for an image that fits, range and proportion
     are equal and the position is 0. */
  zemk_sbar_set_range(window, SBAR_HORIZONTAL, 0, width > client.right ? width : client.right);
  zemk_sbar_set_proportion(window, SBAR_HORIZONTAL, client.right);
  zemk_sbar_set_pos(window, SBAR_HORIZONTAL, doc->left);
  zemk_sbar_set_range(window, SBAR_VERTICAL, 0, height > client.bottom ? height : client.bottom);
  zemk_sbar_set_proportion(window, SBAR_VERTICAL, client.bottom);
  zemk_sbar_set_pos(window, SBAR_VERTICAL, doc->top);
}

static void draw(WINDOW window, const ImageDoc* doc, const ZEM_RECT* area) {
  zemk_dwin_set_cbrush(window, &(CBRUSH){PAT_SOLID, GROUND});
  zemk_dwin_set_cpen(window, &(CPEN){1, PAT_INVISIBLE, LINE_SOLID, ZEM_BLACK});
  /* The ground is laid over the area first and the image drawn on top, so the ground stays visible
     wherever the image does not reach. */
  zemk_dwin_draw_rect(window, area);
  int16_t width = 0, height = 0, shown_width = 0, shown_height = 0;
  zemv_image_get_dimensions(doc->image, &width, &height);
  shown_size(doc, &shown_width, &shown_height);
  const ZEM_RECT source = {0, 0, height, width};
  /* Rectangles run top, left, bottom, right. A 100 x 50 image at zoom 2 with left 30 and top 10
     goes to {-10, -30, 90, 170}: the negative corner moves the scrolled part out of the window. */
  const ZEM_RECT target = {(int16_t)-doc->top, (int16_t)-doc->left, (int16_t)(shown_height - doc->top),
                           (int16_t)(shown_width - doc->left)};
  zemk_dwin_draw_image(window, doc->image, &target, &source);
}

/* origin points at doc->left or doc->top, so one function serves both bars. The steps are added
   unchecked and fit limits them: a line up from 8 gives -8, which becomes 0. */
static void scroll(WINDOW window, ImageDoc* doc, int16_t* origin, const EVENT_SCROLL* how, int16_t page) {
  switch (how->what) {
    case SC_LINE_UP:
      *origin = (int16_t)(*origin - 16);
      break;
    case SC_LINE_DOWN:
      *origin = (int16_t)(*origin + 16);
      break;
    case SC_PAGE_UP:
      *origin = (int16_t)(*origin - page);
      break;
    case SC_PAGE_DOWN:
      *origin = (int16_t)(*origin + page);
      break;
    case SC_THUMB:
    /* The position needs no conversion, because fit sets the range in the same magnified pixels as
       the origin. */
    case SC_THUMBTRACK:
      *origin = how->pos;
      break;
    default:
      return;
  }
  fit(window, doc);
  zemk_dwin_invalidate_rect(window, NULL);
}

/* Gives fwrite the signature the stream wants, with the FILE carried as a void pointer. */
static size_t write_to_file(const void* bytes, size_t size, size_t count, void* file) {
  return fwrite(bytes, size, count, (FILE*)file);
}

/* Writes the image as BMP through a temporary file beside path, which then takes its place. */
static BOOLEAN write_bmp(ZEM_IMAGE* image, const char* path) {
  char temporary[PATH_SIZE + 16];
  snprintf(temporary, sizeof temporary, "%s.saving", path);
  FILE* file = fopen(temporary, "wb");
  if (!file) return FALSE;
  ZEM_IOSTR* stream = zemv_iostr_create_fwrite(file, write_to_file);
  BOOLEAN ok = stream && zemv_image_write_winbmp(image, stream);
  zemv_iostr_destroy(stream);
  /* fclose stands first in the condition so that it runs even after a failed write; it also
     reports errors from data still in the buffer. */
  ok = fclose(file) == 0 && ok;
  /* The old file at path stays untouched until the new one is complete; after a failure the
     temporary is removed instead. */
  if (ok) ok = rename(temporary, path) == 0;
  if (!ok) remove(temporary);
  return ok;
}

static void save_as_bmp(WINDOW window, ImageDoc* doc) {
  FILE_SPEC spec;
  memset(&spec, 0, sizeof spec);
  zemk_fsys_get_dir(&spec.dir);
  const char* base = doc->path[0] ? studio_base_name(doc->path) : "test card.bmp";
  const char* dot = strrchr(base, '.');
  /* Swaps the last extension: "chart.xpm" becomes "chart.bmp" and "a.b.xbm" becomes "a.b.bmp". A
     name without a dot is kept whole. */
  snprintf(spec.name, sizeof spec.name, "%.*s.bmp", (int)(dot ? dot - base : (int)strlen(base)), base);
  snprintf(spec.type, sizeof spec.type, "bmp");
  if (zemv_dm_post_file_save(&spec, "Save the image as BMP") != DM_FILE_OK) return;
  char path[PATH_SIZE];
  if (!studio_host_path(&spec, path, sizeof path)) return;
  if (!write_bmp(doc->image, path)) {
    zemv_dm_post_error_va("%s was not saved: it cannot be written.", studio_base_name(path));
    return;
  }
  /* Set only after a successful write, so the title never names a file that was not saved. A saved
     test card takes its file's name from here on. */
  snprintf(doc->path, sizeof doc->path, "%s", path);
  show_title(window, doc);
}

/* Packs what print_image needs into its single argument. The pointers are borrowed; print_image
   frees none of them. */
typedef struct {
  PRINT_RECORD* record;
  ZEM_IMAGE* image;
  const char* title;
} ImagePrint;

/* The image across the page within margins of a tenth of its width, keeping its proportions. */
static void print_image(intptr_t argument) {
  const ImagePrint* job = (const ImagePrint*)argument;
  WINDOW page = zemk_print_create_win(job->record, job->title);
  if (!page) return;
  ZEM_RECT paper;
  zemk_vobj_get_client_rect(page, &paper);
  int16_t width = 0, height = 0;
  zemv_image_get_dimensions(job->image, &width, &height);
  /* On paper 2000 wide the margin is 200 and the image 1600 across; a 320 x 200 image then becomes
     200 * 1600 / 320 = 1000 high. */
  const int32_t margin = paper.right / 10, across = paper.right - 2 * margin;
  const ZEM_RECT source = {0, 0, height, width};
  const ZEM_RECT target = {(int16_t)margin, (int16_t)margin,
                           (int16_t)(margin + (int32_t)height * across / width), (int16_t)(margin + across)};
  /* The page is printed in bands, and the whole image is drawn again for each one with the same
     target. */
  if (zemk_print_open_page(0)) {
    while (zemk_print_get_next_band()) zemk_dwin_draw_image(page, job->image, &target, &source);
    zemk_print_close_page(0);
  }
  zemk_vobj_destroy(page);
}

static void command(WINDOW window, ImageDoc* doc, int16_t tag) {
  switch (tag) {
    case CMD_SAVE:
    case CMD_SAVE_AS:
      save_as_bmp(window, doc);
      break;
    case CMD_CLOSE:
      zemk_vobj_destroy(window);
      break;
    case CMD_PRINT: {
      const ImagePrint job = {studio_print_record(), doc->image,
                              doc->path[0] ? studio_base_name(doc->path) : "Test card"};
      /* Without a record nothing is started; studio_print_record has already told the user. */
      if (job.record) zemk_print_start_thread(print_image, (intptr_t)&job);
      break;
    }
    default:
      /* Commands that are not about this image, such as New or Quit, go to the shared handler. */
      studio_command(window, tag);
      break;
  }
}

static int32_t image_handler(WINDOW window, EVENT* event) {
  ImageDoc* doc = doc_of(window);
  if (!doc) return 0;
  ZEM_RECT client;
  zemk_vobj_get_client_rect(window, &client);
  switch (event->type) {
    case E_SIZE:
      fit(window, doc);
      break;
    case E_UPDATE:
      draw(window, doc, &event->data.update);
      break;
    case E_HSCROLL:
      /* A page is the visible width here, and the visible height for the vertical bar. */
      scroll(window, doc, &doc->left, &event->data.scroll, client.right);
      break;
    case E_VSCROLL:
      scroll(window, doc, &doc->top, &event->data.scroll, client.bottom);
      break;
    case E_COMMAND:
      command(window, doc, event->data.command.tag);
      break;
    case E_CLOSE:
      zemk_vobj_destroy(window);
      break;
    case E_DESTROY:
      /* Cleared before the memory is freed, so an event arriving later finds no document and is
         ignored. */
      zemk_vobj_set_data(window, 0);
      zemv_image_destroy(doc->image);
      free(doc);
      break;
    default:
      break;
  }
  return 0;
}

WINDOW image_window_open(const char* path) {
  ZEM_IMAGE* image = path ? zemv_image_read(path) : test_card();
  if (!image) {
    if (path)
      zemv_dm_post_error_va("Studio cannot show %s: it is no BMP, XBM or XPM image that it reads.",
                            studio_base_name(path));
    return NULL;
  }
  /* Zeroed memory gives an empty path and an origin at the top left corner. */
  ImageDoc* doc = calloc(1, sizeof *doc);
  if (!doc) {
    zemv_image_destroy(image);
    return NULL;
  }
  doc->image = image;
  /* Copied because the caller's string may not last: open_chosen_file passes a local array. */
  if (path) snprintf(doc->path, sizeof doc->path, "%s", path);
  int16_t width = 0, height = 0;
  zemv_image_get_dimensions(image, &width, &height);
  const int16_t larger = width > height ? width : height;
  /* Rounds up to reach SMALL: a larger side of 32 gives 191 / 32 = 5, shown as 160. A side of 16
     would give 10, which the next line cuts to 8. The test for 0 prevents a division by zero. */
  doc->zoom = (int16_t)(larger > 0 && larger < SMALL ? (SMALL + larger - 1) / larger : 1);
  if (doc->zoom > 8) doc->zoom = 8;
  shown_size(doc, &width, &height);
  static int placed = 0; /* each window a little lower and to the left of the one before */
  /* Shifts by 0, 24 and so on up to 120, then starts again at 0 with the seventh window. */
  const int16_t shift = (int16_t)(24 * (placed++ % 6));
  WIN_DEF def[2];
  memset(def, 0, sizeof def);
  def[0].wtype = W_DOC;
  /* Room for the whole image, within a smallest and a largest size. */
  const int16_t least_across = studio_scaled(260), most_across = studio_scaled(580);
  const int16_t least_down = studio_scaled(140), most_down = studio_scaled(420);
  /* Beyond the largest size the scroll bars take over; below the smallest, ground fills the rest. */
  const int16_t across = width < least_across ? least_across : width > most_across ? most_across : width;
  const int16_t down = height < least_down ? least_down : height > most_down ? most_down : height;
  def[0].rect = studio_doc_rect((int16_t)(620 - shift), (int16_t)(8 + shift), across, down);
  def[0].title = (char*)"";
  def[0].units = U_PIXELS;
  def[0].u.win.menu_p = studio_menu_bar();
  def[0].u.win.flags = WIN_FLAG_SIZABLE | WIN_FLAG_SYSMENU | WIN_FLAG_HSCROLL | WIN_FLAG_VSCROLL;
  def[1].wtype = W_NONE;
  /* The document travels as the last argument and comes back through doc_of. */
  WINDOW window = zemk_win_create_def(def, studio_task(), EVENT_MASK_ALL, image_handler, (intptr_t)doc);
  if (!window) {
    zemv_image_destroy(image);
    free(doc);
    return NULL;
  }
  /* Neither command nor studio_command acts on these, so they are switched off in this window's
     menu. */
  static const int16_t kOff[] = {EDIT_CMD_CUT, EDIT_CMD_COPY, EDIT_CMD_PASTE, EDIT_CMD_CLEAR, CMD_SELECT_ALL};
  for (size_t i = 0; i < sizeof kOff / sizeof kOff[0]; ++i)
    zemk_menu_set_item_enabled(window, kOff[i], FALSE);
  show_title(window, doc);
  /* Needs the finished window, since the scroll bars depend on its real client area, which may be
     smaller than asked for. */
  fit(window, doc);
  return window;
}
