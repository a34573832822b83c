// The ask dialog, until the library's own arrives: the platform's message box, whose Yes, No and
// Cancel stand for the caller's first, second and third buttons.
#include <cstdarg>
#include <cstdio>

#include "pm/dialogs.h"
#include "zem/app.h"
#include "zem/dm.h"
#include "zem/vobj.h"

extern "C" {

// TODO: interim: the buttons read Yes, No and Cancel whatever their texts.
ZEM_API int32_t zemv_dm_post_ask(const char*, const char* button2, const char* button3, const char* format,
                                 va_list args) {
  char text[256];
  // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized): the caller's started list
  std::vsnprintf(text, sizeof text, format, args);
  const auto* config = reinterpret_cast<const APP_CONFIG*>(zemk_vobj_get_attr(nullptr, ATTR_APP_CONFIG));
  const ULONG style = (button3 ? MB_YESNOCANCEL : button2 ? MB_YESNO : MB_OK) | MB_ICONQUESTION | MB_MOVEABLE;
  const ULONG answer =
      WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, config ? config->app_name : nullptr, 0, style);
  if (answer == MBID_YES || answer == MBID_OK) return 0;
  return answer == MBID_NO ? 1 : 2;
}

// TODO: interim
ZEM_API int32_t zemv_dm_post_ask_va(const char* button1, const char* button2, const char* button3,
                                    const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int32_t answer = zemv_dm_post_ask(button1, button2, button3, format, args);
  va_end(args);
  return answer;
}

}  // extern "C"
