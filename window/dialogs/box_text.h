// What the standard boxes and dialogs share: their formatted text, shown whole however long, the help
// id that a dialog sets for its duration, and the application's name for their captions.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

#include "core/base/memory.h"
#include "window/dialogs/standard_dialogs.h"
#include "window/events/delivery.h"
#include "zem/app.h"
#include "zem/vobj.h"

namespace zem {

// format with args, in a block of the size it needs. When that block cannot be had the text is cut to
// what a small buffer holds: a box that reports its own shortage would only call itself again.
class BoxText {
 public:
  BoxText(const char* format, va_list args) {
    if (!format) format = "";
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);  // NOLINT: the caller's own format
    va_end(measure);
    if (length < 0) return;
    const int32_t bytes = byte_count(static_cast<size_t>(length) + 1, 1);
    if (bytes > 0) text_.reset(static_cast<char*>(zemv_mem_alloc(bytes)));
    if (text_) {
      std::vsnprintf(text_.get(), static_cast<size_t>(bytes), format, args);  // NOLINT
    } else {
      std::vsnprintf(fallback_, sizeof fallback_, format, args);  // NOLINT
    }
  }
  BoxText(const BoxText&) = delete;
  BoxText& operator=(const BoxText&) = delete;

  const char* get() const { return text_ ? text_.get() : fallback_; }

 private:
  Owned<char> text_;
  char fallback_[256] = {};
};

// The help id of a standard dialog, set for the length of a scope.
class HelpIdScope {
 public:
  explicit HelpIdScope(int32_t id) : previous_(set_current_help_id(id)) {}
  HelpIdScope(const HelpIdScope&) = delete;
  HelpIdScope& operator=(const HelpIdScope&) = delete;
  ~HelpIdScope() { set_current_help_id(previous_); }

 private:
  int32_t previous_;
};

// The application's name from its configuration; NULL before start-up.
inline const char* app_name() {
  const auto* config = reinterpret_cast<const APP_CONFIG*>(  // NOLINT(performance-no-int-to-ptr)
      zemk_vobj_get_attr(nullptr, ATTR_APP_CONFIG));
  return config ? config->app_name : nullptr;
}

// Runs task() on the GUI thread (see pm_run_on_gui_thread).
template <class Task>
void run_on_gui_thread(Task& task) {
  pm_run_on_gui_thread([](void* context) { (*static_cast<Task*>(context))(); }, &task);
}

// Calls show(format, the arguments) with the arguments as a va_list: the way to hand a text that is
// formatted already, as "%s", to a function that formats.
template <class Show>
void with_va_list(const Show& show, const char* format, ...) {
  va_list args;
  va_start(args, format);
  show(format, args);
  va_end(args);
}

// Shows a standard dialog with the help id set: show(format, args) at once on the GUI thread; on any
// other thread the text is formatted here and the GUI thread shows it while this one waits.
template <class Show>
void show_on_gui_thread(int32_t help_id, const Show& show, const char* format, va_list args) {
  if (pm_on_gui_thread()) {
    const HelpIdScope help(help_id);
    show(format, args);
    return;
  }
  const BoxText text(format, args);
  auto task = [&] {
    const HelpIdScope help(help_id);
    with_va_list(show, "%s", text.get());
  };
  run_on_gui_thread(task);
}

}  // namespace zem
