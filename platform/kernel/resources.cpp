// Module resources: the installed tables of the application, searched newest first.
#include "pm/resources.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

// The address handed out for a resource of no bytes, so that every handed-out address is a real one.
const char kNoBytes[1] = {0};

struct Layer {
  const PM_RESOURCE* origin;
  std::vector<PM_RESOURCE> entries;  // sorted by type, then id; one entry a key
};

bool key_less(const PM_RESOURCE& a, const PM_RESOURCE& b) {
  return a.type != b.type ? a.type < b.type : a.id < b.id;
}

class Registry {
 public:
  bool install(const PM_RESOURCE* table, ULONG count) {
    Layer layer{table, {}};
    layer.entries.reserve(count);
    for (ULONG i = 0; i < count; ++i) {
      PM_RESOURCE entry = table[i];
      if (!entry.data) entry.size = 0;
      if (entry.type == RT_STRING && entry.data && entry.size == 0) {
        entry.size = static_cast<ULONG>(std::strlen(static_cast<const char*>(entry.data)));
      }
      if (!entry.data) entry.data = kNoBytes;
      layer.entries.push_back(entry);
    }
    // The last of equal keys wins: a stable sort keeps table order among equals, then the last stays.
    std::stable_sort(layer.entries.begin(), layer.entries.end(), key_less);
    std::vector<PM_RESOURCE> unique;
    unique.reserve(layer.entries.size());
    for (const PM_RESOURCE& entry : layer.entries) {
      if (!unique.empty() && !key_less(unique.back(), entry)) {
        unique.back() = entry;
      } else {
        unique.push_back(entry);
      }
    }
    layer.entries = std::move(unique);
    const std::lock_guard lock(mutex_);
    layers_.push_back(std::move(layer));
    return true;
  }

  bool remove(const PM_RESOURCE* table) {
    const std::lock_guard lock(mutex_);
    for (auto it = layers_.end(); it != layers_.begin();) {
      --it;
      if (it->origin == table) {
        layers_.erase(it);
        return true;
      }
    }
    return false;
  }

  // The entry of a key, copied out, from the newest layer that has it.
  bool find(ULONG type, ULONG id, PM_RESOURCE* out) {
    const std::lock_guard lock(mutex_);
    const PM_RESOURCE key{type, id, nullptr, 0};
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
      const auto it = std::lower_bound(layer->entries.begin(), layer->entries.end(), key, key_less);
      if (it != layer->entries.end() && it->type == type && it->id == id) {
        *out = *it;
        return true;
      }
    }
    return false;
  }

  void hand_out(const void* p) {
    const std::lock_guard lock(mutex_);
    ++held_[p];
  }

  bool take_back(const void* p) {
    const std::lock_guard lock(mutex_);
    const auto it = held_.find(p);
    if (it == held_.end()) return false;
    if (--it->second == 0) held_.erase(it);
    return true;
  }

 private:
  std::mutex mutex_;
  std::vector<Layer> layers_;
  std::unordered_map<const void*, unsigned> held_;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

APIRET lookup(HMODULE hmod, ULONG type, ULONG id, PM_RESOURCE* out) {
  if (hmod != 0) return ERROR_INVALID_HANDLE;
  return registry().find(type, id, out) ? NO_ERROR : ERROR_RESOURCE_NOT_FOUND;
}

}  // namespace

PM_API BOOL pm_resources_install(const PM_RESOURCE* table, ULONG count) {
  if (!table && count != 0) return FALSE;
  try {
    return registry().install(table, count) ? TRUE : FALSE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

PM_API BOOL pm_resources_remove(const PM_RESOURCE* table) { return registry().remove(table) ? TRUE : FALSE; }

PM_API APIRET DosGetResource(HMODULE hmod, ULONG type, ULONG id, PVOID* ppb) {
  if (!ppb) return ERROR_INVALID_PARAMETER;
  *ppb = nullptr;
  PM_RESOURCE entry;
  const APIRET rc = lookup(hmod, type, id, &entry);
  if (rc != NO_ERROR) return rc;
  try {
    registry().hand_out(entry.data);
  } catch (const std::bad_alloc&) {
    return ERROR_RESOURCE_NOT_FOUND;
  }
  *ppb = const_cast<void*>(entry.data);
  return NO_ERROR;
}

PM_API APIRET DosQueryResourceSize(HMODULE hmod, ULONG type, ULONG id, ULONG* size) {
  if (!size) return ERROR_INVALID_PARAMETER;
  *size = 0;
  PM_RESOURCE entry;
  const APIRET rc = lookup(hmod, type, id, &entry);
  if (rc == NO_ERROR) *size = entry.size;
  return rc;
}

PM_API APIRET DosFreeResource(PVOID pb) {
  if (!pb) return ERROR_INVALID_PARAMETER;
  return registry().take_back(pb) ? NO_ERROR : ERROR_INVALID_PARAMETER;
}

PM_API LONG WinLoadString(HAB, HMODULE hmod, ULONG id, LONG cchMax, PSZ buffer) {
  if (!buffer || cchMax < 1) return 0;
  buffer[0] = '\0';
  PM_RESOURCE entry;
  if (lookup(hmod, RT_STRING, id, &entry) != NO_ERROR) return 0;
  const ULONG room = static_cast<ULONG>(cchMax - 1);
  const ULONG n = std::min(entry.size, room);
  const char* text = static_cast<const char*>(entry.data);
  // A text stops at its first NUL, whatever size its table gave.
  ULONG copied = 0;
  while (copied < n && text[copied] != '\0') {
    buffer[copied] = text[copied];
    ++copied;
  }
  buffer[copied] = '\0';
  return static_cast<LONG>(copied);
}
