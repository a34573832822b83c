// Stand-ins for the window system that the fonts call, until window records and the kernel attributes
// arrive: a registry of bare records that know their type and parent, and the font cache's part of setting an
// attribute.
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "zem/vobj.h"

namespace zem {
void font_cache_clear();
}

struct zem_window {  // TODO: interim
  WIN_TYPE type;
  WINDOW parent;
};

namespace {

std::mutex registry_lock;                          // TODO: interim
std::set<WINDOW> live;                             // TODO: interim
std::vector<std::unique_ptr<zem_window>> records;  // TODO: interim: kept, so stale handles stay safe

bool is_live(WINDOW w) {
  const std::lock_guard<std::mutex> guard(registry_lock);
  return w && live.count(w) != 0;
}

}  // namespace

// TODO: interim: a live record of the given type, for tests; freed by interim_window_destroy.
WINDOW interim_window_create(WIN_TYPE type, WINDOW parent) {
  const std::lock_guard<std::mutex> guard(registry_lock);
  records.push_back(std::make_unique<zem_window>(zem_window{type, parent}));
  live.insert(records.back().get());
  return records.back().get();
}

// TODO: interim: the record dies; its memory stays, so a stale handle is still safe to ask about.
void interim_window_destroy(WINDOW w) {
  const std::lock_guard<std::mutex> guard(registry_lock);
  live.erase(w);
}

extern "C" {

// TODO: interim
BOOLEAN zemk_vobj_is_valid(WINDOW object) { return is_live(object) ? TRUE : FALSE; }

// TODO: interim
WIN_TYPE zemk_vobj_get_type(WINDOW object) { return is_live(object) ? object->type : W_NONE; }

// TODO: interim
WINDOW zemk_vobj_get_parent(WINDOW object) { return is_live(object) ? object->parent : nullptr; }

// TODO: interim
void zemv_vobj_set_attr(WINDOW object, int32_t id, intptr_t value) {
  if (id == ATTR_FONT_MAPPER) zem::font_cache_clear();
  zemk_vobj_set_attr(object, id, value);
}

}  // extern "C"
