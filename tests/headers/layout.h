/* The layout of the records that an application builds, copies or hands across the interface: their
 * field order, and their sizes where pointers have 32 bits. Compiled as C99, as C++ and, where the
 * compiler can, for a 32-bit target. */
#include <stddef.h>
#include <stdint.h>

#include "zem/app.h"
#include "zem/dlg.h"
#include "zem/res.h"
#include "zem/win.h"

#ifdef __cplusplus
#define LAYOUT(name, condition) static_assert(condition, #name)
#else
#define LAYOUT(name, condition) typedef char layout_##name[(condition) ? 1 : -1]
#endif

#define POINTER_SIZE ((size_t)sizeof(void*))
#define ILP32 (UINTPTR_MAX == 0xFFFFFFFFu)

/* Enumerations travel as 32-bit values. */
LAYOUT(event_type_32, sizeof(EVENT_TYPE) == 4);
LAYOUT(win_type_32, sizeof(WIN_TYPE) == 4);
LAYOUT(scroll_type_32, sizeof(SCROLL_TYPE) == 4);
LAYOUT(unit_type_32, sizeof(UNIT_TYPE) == 4);

/* The caret position arrives as one point, v first. */
LAYOUT(point_v_first, offsetof(ZEM_POINT, v) == 0 && offsetof(ZEM_POINT, h) == 2 && sizeof(ZEM_POINT) == 4);

/* An event: the type, then the data of that type, on the natural alignment of a pointer. */
LAYOUT(event_type_first, offsetof(EVENT, type) == 0);
LAYOUT(event_data_after_type, offsetof(EVENT, data) == POINTER_SIZE);
LAYOUT(event_size, sizeof(EVENT) == (ILP32 ? 24 : 32));
LAYOUT(event_data_room, sizeof(((EVENT*)0)->data) == (ILP32 ? 20 : 24));

LAYOUT(size_order, offsetof(EVENT_SIZE, height) == 0 && offsetof(EVENT_SIZE, width) == 2);
LAYOUT(mouse_order, offsetof(EVENT_MOUSE, where) == 0 && offsetof(EVENT_MOUSE, shift) == 4 &&
                        offsetof(EVENT_MOUSE, control) == 6 && offsetof(EVENT_MOUSE, button) == 8);
LAYOUT(key_order,
       offsetof(EVENT_KEY, ch) == 0 && offsetof(EVENT_KEY, shift) == 2 && offsetof(EVENT_KEY, control) == 4);
LAYOUT(scroll_order, offsetof(EVENT_SCROLL, what) == 0 && offsetof(EVENT_SCROLL, pos) == 4);
LAYOUT(command_order, offsetof(EVENT_COMMAND, tag) == 0 && offsetof(EVENT_COMMAND, shift) == 2 &&
                          offsetof(EVENT_COMMAND, control) == 4);
LAYOUT(font_order, offsetof(EVENT_FONT, font) == 0 && offsetof(EVENT_FONT, unused) == POINTER_SIZE &&
                       offsetof(EVENT_FONT, converted) == 2 * POINTER_SIZE);
LAYOUT(control_order, offsetof(EVENT_CONTROL, id) == 0 && offsetof(EVENT_CONTROL, type) == 4 &&
                          offsetof(EVENT_CONTROL, ctlwin) == 8 &&
                          offsetof(EVENT_CONTROL, detail) == 8 + POINTER_SIZE);
LAYOUT(control_edit_order, offsetof(EVENT_CONTROL, detail.edit.focus_change) == 8 + POINTER_SIZE &&
                               offsetof(EVENT_CONTROL, detail.edit.active) == 10 + POINTER_SIZE);
LAYOUT(control_fits, sizeof(EVENT_CONTROL) == (ILP32 ? 20 : 24));
LAYOUT(help_order, offsetof(EVENT_HELP, window) == 0 && offsetof(EVENT_HELP, command) == POINTER_SIZE &&
                       offsetof(EVENT_HELP, topic) == POINTER_SIZE + 4);
LAYOUT(user_order, offsetof(EVENT_USER, id) == 0 && offsetof(EVENT_USER, ptr) == POINTER_SIZE);
LAYOUT(timer_holds_window, sizeof(((EVENT_TIMER*)0)->timer) == POINTER_SIZE);

/* The configuration: 16 bytes on 32 bits, its unread field 32 bits wide on every target. */
LAYOUT(config_order, offsetof(APP_CONFIG, menu_bar) == 0 && offsetof(APP_CONFIG, about_dialog) == 2 &&
                         offsetof(APP_CONFIG, unread) == 4 && offsetof(APP_CONFIG, app_name) == 8 &&
                         offsetof(APP_CONFIG, task_title) == 8 + POINTER_SIZE);
LAYOUT(config_unread_32, sizeof(((APP_CONFIG*)0)->unread) == 4);
LAYOUT(config_size, sizeof(APP_CONFIG) == (ILP32 ? 16 : 24));

/* The version pair: current, then minimum, each major, minor, patch. */
LAYOUT(version_order, offsetof(API_VERSION, current) == 0 && offsetof(API_VERSION, minimum) == 6 &&
                          offsetof(API_VERSION_NUMBER, major) == 0 &&
                          offsetof(API_VERSION_NUMBER, minor) == 2 &&
                          offsetof(API_VERSION_NUMBER, patch) == 4);
LAYOUT(version_size, sizeof(API_VERSION) == 12);

/* The callbacks by slot. */
LAYOUT(callbacks_order, offsetof(APP_CALLBACKS, create_tx_def) == 0 &&
                            offsetof(APP_CALLBACKS, get_tx) == POINTER_SIZE &&
                            offsetof(APP_CALLBACKS, convert_font) == 2 * POINTER_SIZE);

/* Attribute values and application data carry pointers and handles. */
LAYOUT(picture_holds_handle, sizeof(PICTURE) == POINTER_SIZE);

/* Definition items and menu items: the 36 and 24 bytes of 32-bit pointers, in their field order. */
LAYOUT(win_def_order, offsetof(WIN_DEF, wtype) == 0 && offsetof(WIN_DEF, rect) == 4 &&
                          offsetof(WIN_DEF, title) == (ILP32 ? 12 : 16) &&
                          offsetof(WIN_DEF, units) == offsetof(WIN_DEF, title) + POINTER_SIZE);
LAYOUT(win_def_size, !ILP32 || sizeof(WIN_DEF) == 36);
LAYOUT(menu_item_order, offsetof(MENU_ITEM, tag) == 0 && offsetof(MENU_ITEM, text) == POINTER_SIZE);
LAYOUT(menu_item_size, !ILP32 || sizeof(MENU_ITEM) == 24);
