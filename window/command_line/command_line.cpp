// The program's arguments as a list of files: each argument that names files becomes their full
// paths; the others stay as they were given.
#include "window/command_line/command_line.h"

#include <cstdio>
#include <cstring>

#include "core/base/memory.h"
#include "core/files/file_system.h"
#include "zem/app.h"
#include "zem/dm.h"
#include "zem/slist.h"

namespace zem {

namespace {

struct CommandLineList {
  int32_t count;
  char** entries;
  int32_t capacity;
};

CommandLineList cmdline;
int32_t next_entry = 0;
FILE_SPEC file_spec;

constexpr int32_t kMinimumCapacity = 10;
constexpr size_t kNameLength = sizeof file_spec.name - 1;
constexpr size_t kTypeLength = 3;
constexpr size_t kExpandedDirRoom = 258;

void app_cmdline_clear() {
  for (int32_t i = 0; i < cmdline.count; ++i) zemv_mem_free(cmdline.entries[i]);
  zemv_mem_free(cmdline.entries);
  cmdline = {};
}

int32_t app_cmdline_add(const char* text) {
  if (!text) {
    app_cmdline_clear();
    return -1;
  }
  if (cmdline.count == cmdline.capacity) {
    const int32_t capacity =
        cmdline.capacity < kMinimumCapacity / 2 ? kMinimumCapacity : cmdline.capacity * 2;
    const int32_t bytes = byte_count(static_cast<size_t>(capacity), sizeof(char*));
    void* grown = bytes < 0 ? nullptr : zemv_mem_realloc(cmdline.entries, bytes);
    if (!grown) {
      app_cmdline_clear();
      return -1;
    }
    cmdline.entries = static_cast<char**>(grown);
    cmdline.capacity = capacity;
  }
  char* copy = copy_string(text);
  if (!copy) {
    app_cmdline_clear();
    return -2;
  }
  cmdline.entries[cmdline.count++] = copy;
  return 0;
}

// Adds the files that argument names, or the argument itself when it names none.
int32_t app_cmdline_expand(const char* argument) {
  char directory[kExpandedDirRoom];
  SLIST* matches = fsys_expand_file_list(argument, directory);
  if (zemv_slist_count(matches) == 0) {
    zemv_slist_destroy(matches);
    return app_cmdline_add(argument);
  }
  for (SLIST_ELT* e = zemv_slist_get_first(matches); e; e = zemv_slist_get_next(matches, e)) {
    char path[kExpandedDirRoom + 256];
    std::snprintf(path, sizeof path, "%s%s", directory, zemv_slist_get(matches, e, nullptr));
    if (app_cmdline_add(path) != 0) {
      zemv_slist_destroy(matches);
      return -1;
    }
  }
  zemv_slist_destroy(matches);
  return 0;
}

}  // namespace

void app_cmdline_parse(int32_t argc, char** argv) {
  app_cmdline_clear();
  // A new list is read from its start.
  next_entry = 0;
  for (int32_t i = 1; i < argc; ++i) {
    if (app_cmdline_expand(argv[i]) != 0) break;
  }
}

void app_cmdline_free() { app_cmdline_clear(); }

FILE_SPEC* pm_arg_to_file_spec(FILE_SPEC* spec, const char* text) {
  const size_t stop = std::strcspn(text, ". ");
  if (stop >= kNameLength || std::strlen(text) > kNameLength) {
    zemv_dm_post_error_va("command line argument is too long: <%s>.", text);
    return nullptr;
  }
  std::memcpy(spec->name, text, std::strlen(text) + 1);
  spec->type[0] = '\0';
  if (text[stop] == '.') {
    const char* type = text + stop + 1;
    const size_t length = std::strcspn(type, " ");
    std::snprintf(spec->type, sizeof spec->type, "%.*s",
                  static_cast<int>(length < kTypeLength ? length : kTypeLength), type);
  }
  return spec;
}

}  // namespace zem

using namespace zem;

FILE_SPEC* zemk_app_get_file() {
  if (next_entry >= cmdline.count) return nullptr;
  return pm_arg_to_file_spec(&file_spec, cmdline.entries[next_entry++]);
}

int32_t zemk_app_get_files_count(int16_t* flag, int32_t* count) {
  if (flag) *flag = FALSE;
  if (count) *count = cmdline.count;
  return cmdline.count;
}

void zemk_app_set_file_processed() {}
