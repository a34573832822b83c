// The texts of message ids: the optional message text file, the built-in table, a generated form.
//
// The file is opened by its full path in the start-up directory on the first lookup that misses the
// cache, and stays open. Its state (the stream, its position, the cache) is shared by every thread and
// used under the state's own lock.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/scope.h"
#include "core/errors/builtin_texts.h"
#include "core/errors/errors.h"
#include "core/statics/statics.h"
#include "core/trace/startup_file.h"

namespace zem {
namespace {

constexpr const char* kDefaultFileName = "ERRCODES.TXT";
constexpr int kCacheEntries = 16;
constexpr int kTextLen = 64;
constexpr int kNameLen = 256;
constexpr int kLineLen = 256;  // a line is read up to 255 characters
constexpr size_t kPathLen = 4096;

struct CacheEntry {
  uint32_t id;
  char* text;
};

struct ERRCODES_CACHE {
  FILE* file;
  char name[kNameLen];
  CacheEntry entries[kCacheEntries];  // most recently used first
  char buffers[kCacheEntries][kTextLen];
  int used;  // entries that hold a text from the file
};

ERRCODES_CACHE errcodes_storage;

void errcodes_static_init(void* instance) {
  ERRCODES_CACHE* cache = static_cast<ERRCODES_CACHE*>(instance);
  cache->file = nullptr;
  std::snprintf(cache->name, sizeof cache->name, "%s", kDefaultFileName);
  for (int k = 0; k < kCacheEntries; ++k) cache->entries[k] = {0, cache->buffers[k]};
  cache->used = 0;
}

ZEM_STATIC errcodes_static{nullptr, nullptr,           errcodes_static_init,   nullptr,
                           nullptr, &errcodes_storage, sizeof(ERRCODES_CACHE), 0};

// The state, resolved so that a failure on the way is swallowed.
ERRCODES_CACHE* errcodes_state() {
  ErrorFrame frame;
  frame.push(swallow_report);
  return static_cast<ERRCODES_CACHE*>(static_instance(&errcodes_static));
}

void copy_text(char* out, int32_t len, const char* text) {
  if (len <= 0) return;
  std::snprintf(out, static_cast<size_t>(len), "%s", text);
}

char* errcodes_cache_find(ERRCODES_CACHE* cache, uint32_t id) {
  for (int k = 0; k < cache->used; ++k) {
    if (cache->entries[k].id != id) continue;
    const CacheEntry hit = cache->entries[k];
    std::memmove(&cache->entries[1], &cache->entries[0], sizeof(CacheEntry) * k);
    cache->entries[0] = hit;
    return hit.text;
  }
  return nullptr;
}

void errcodes_cache_put(ERRCODES_CACHE* cache, uint32_t id, const char* text) {
  const CacheEntry last = cache->entries[kCacheEntries - 1];
  std::memmove(&cache->entries[1], &cache->entries[0], sizeof(CacheEntry) * (kCacheEntries - 1));
  cache->entries[0] = {id, last.text};
  copy_text(last.text, kTextLen, text);
  if (cache->used < kCacheEntries) ++cache->used;
}

// The text of one line: from its first double quote to the next one that no backslash escapes, or to
// the end of the line. At most kTextLen - 1 characters.
void extract_text(const char* line, char* out) {
  int n = 0;
  const char* p = std::strchr(line, '"');
  if (p) {
    for (++p; *p && *p != '"' && *p != '\n' && n < kTextLen - 1; ++p) {
      char c = *p;
      if (c == '\\') {
        c = *++p;
        if (c == '\0' || c == '\n') break;  // a backslash at the end of the line is dropped
        if (c == 'n') c = '\n';
        if (c == 't') c = '\t';
      }
      out[n++] = c;
    }
  }
  out[n] = '\0';
}

// The file's line for id; FALSE when the file has none.
bool scan_file(FILE* file, uint32_t id, char* text) {
  char line[kLineLen];
  while (std::fgets(line, sizeof line, file)) {
    char* end = nullptr;
    const long value = std::strtol(line, &end, 0);
    if (end == line || static_cast<uint32_t>(value) != id) continue;
    extract_text(line, text);
    return true;
  }
  return false;
}

bool open_file(ERRCODES_CACHE* cache) {
  if (cache->file) {
    // Drop what the stream holds, so that the scan reads the file as it is now.
    std::fflush(cache->file);
    std::clearerr(cache->file);
    return std::fseek(cache->file, 0, SEEK_SET) == 0;
  }
  char path[kPathLen];
  if (!startup_path(cache->name, path, sizeof path)) return false;
  cache->file = std::fopen(path, "r");
  return cache->file != nullptr;
}

const char* builtin_text(uint32_t id) {
  for (const BuiltinText& row : kBuiltinTexts) {
    if (row.id == id) return row.text;
  }
  return nullptr;
}

}  // namespace

BOOLEAN errcodes_file_lookup(uint32_t id, char* out, int32_t len) {
  copy_text(out, len, "");
  ERRCODES_CACHE* cache = errcodes_state();
  if (!cache) return FALSE;
  StaticLock lock(&errcodes_static);
  if (const char* hit = errcodes_cache_find(cache, id)) {
    copy_text(out, len, hit);
  } else {
    char text[kTextLen];
    if (!open_file(cache) || !scan_file(cache->file, id, text)) return FALSE;
    errcodes_cache_put(cache, id, text);
    copy_text(out, len, text);
  }
  return len > 0 && out[0] != '\0';
}

char* errmsg_lookup_text(uint32_t id, char* out, int32_t len) {
  if (!out || len <= 0) return out;
  if (errcodes_file_lookup(id, out, len)) return out;
  if (const char* text = builtin_text(id)) {
    copy_text(out, len, text);
    return out;
  }
  char generated[kTextLen];
  std::snprintf(generated, sizeof generated, "MSG 0x%08lx [CAT %d/%d %s %d ]", static_cast<unsigned long>(id),
                static_cast<int>((id >> 20) & 0xF), static_cast<int>((id >> 16) & 0xF),
                (id & ERR_NUMBERED) ? "NUM" : "STD", static_cast<int>(id & 0xFFFF));
  copy_text(out, len, generated);
  return out;
}

void errcodes_set_file_name(const char* name) {
  ERRCODES_CACHE* cache = errcodes_state();
  if (!cache) return;
  StaticLock lock(&errcodes_static);
  std::snprintf(cache->name, sizeof cache->name, "%s", name ? name : kDefaultFileName);
  if (cache->file) std::fclose(cache->file);
  cache->file = nullptr;
  for (CacheEntry& entry : cache->entries) entry.id = 0;
  cache->used = 0;
}

const char* errcodes_get_file_name() {
  ERRCODES_CACHE* cache = errcodes_state();
  return cache ? cache->name : kDefaultFileName;
}

}  // namespace zem
