// Stand-ins for the read streams until their own code arrives.
#include "zem/iostr.h"
#include "zem/mem.h"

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
