// Stand-ins for memory, error reports, statics and streams until their own code arrives.
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "zem/errmsg.h"
#include "zem/iostr.h"
#include "zem/mem.h"
#include "zem/static.h"

namespace {

std::recursive_mutex g_static_mutex;  // TODO: interim

}  // namespace

// TODO: interim
struct zem_iostr {
  void* context;
  int16_t (*read)(ZEM_IOSTR* s, uint16_t n, uint8_t* buf);
  int32_t (*size)(ZEM_IOSTR* s);
};

// TODO: interim
ZEM_IOSTR* zemv_iostr_create_read(void* ctx, int16_t (*read)(ZEM_IOSTR* s, uint16_t n, uint8_t* buf),
                                  int32_t (*size)(ZEM_IOSTR* s)) {
  auto* s = static_cast<ZEM_IOSTR*>(zemv_mem_zalloc(sizeof(ZEM_IOSTR)));
  if (s) *s = {ctx, read, size};
  return s;
}

// TODO: interim
void* zemv_iostr_get_context(ZEM_IOSTR* s) { return s->context; }

// TODO: interim
void zemv_iostr_destroy(ZEM_IOSTR* s) { zemv_mem_free(s); }
