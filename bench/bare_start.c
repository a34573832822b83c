/* The reference of start: a bare XCB program that maps an 800 × 600 window, presents its pixels once
 * and ends when the server has answered a round trip after that. */
#include <stdint.h>
#include <stdlib.h>
#include <xcb/xcb.h>

enum { kWidth = 800, kHeight = 600 };

int main(void) {
  xcb_connection_t* connection = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(connection)) return 1;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t window = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, kWidth, kHeight, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, NULL);
  const xcb_gcontext_t gc = xcb_generate_id(connection);
  xcb_create_gc(connection, gc, window, 0, NULL);
  xcb_map_window(connection, window);

  uint32_t* pixels = malloc((size_t)kWidth * kHeight * 4);
  if (!pixels) return 1;
  for (int i = 0; i < kWidth * kHeight; ++i) pixels[i] = 0x00F2F3F5;
  /* As many whole rows in one request as it can hold. */
  const uint32_t most = xcb_get_maximum_request_length(connection) * 4 - 64;
  const int rows = (int)(most / (kWidth * 4)) < kHeight ? (int)(most / (kWidth * 4)) : kHeight;
  for (int top = 0; top < kHeight; top += rows) {
    const int n = top + rows > kHeight ? kHeight - top : rows;
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, kWidth, (uint16_t)n, 0, (int16_t)top, 0,
                  24, (uint32_t)(kWidth * 4 * n), (const uint8_t*)(pixels + (size_t)top * kWidth));
  }
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), NULL));
  free(pixels);
  xcb_disconnect(connection);
  return 0;
}
