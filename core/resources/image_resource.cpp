// Images from the image resources of the binary resource file: a file that the record names, or the
// BMP bytes stored after it.
#include <algorithm>
#include <cstddef>
#include <limits>

#include "core/base/report.h"
#include "core/resources/loaders.h"
#include "core/resources/resource_file.h"
#include "zem/image.h"
#include "zem/iostr.h"
#include "zem/mem.h"

namespace zem {
namespace {

constexpr Unit kUnit{"vfrlin"};
constexpr Report kImageMissing = kUnit.error(kResourceNotFound, 1484);
constexpr Report kNoImageMemory = kUnit.error(kNoHeapMemory, 1488);

struct ImageRec {
  uint32_t flags;
  char* name;
};

constexpr RESFILE_LAYOUT kImageLayout[] = {
    {kOpU32, offsetof(ImageRec, flags)},
    {kOpString, offsetof(ImageRec, name)},
    {kOpEnd, 0},
};

// Reads the record of image id; the stream is left at its extension list. Reports a missing image.
bool load_image_rec(int32_t id, ImageRec* rec) {
  *rec = ImageRec{};
  if (!resfile_seek(RES_TYPE_IMAGE, id)) return fail(kImageMissing);
  if (resfile_read_record(resfile_get_stream(), rec, kImageLayout) && rec->name) return true;
  zemv_mem_free(rec->name);
  return false;
}

// With the stream at the record's extension list: moves to the stored bytes; their count in *remaining.
bool skip_to_image_data(uint32_t* remaining) {
  RESREAD_STREAM* s = resfile_get_stream();
  return resfile_skip_extensions(s) && resfile_read_u32(s, remaining);
}

ZEM_IMAGE* read_stored_bmp() {
  uint32_t remaining = 0;
  if (!skip_to_image_data(&remaining)) return nullptr;
  ZEM_IOSTR* stream = zemv_iostr_create_read(&remaining, res_image_stream_read, nullptr);
  if (!stream) return fail(kNoImageMemory);
  ZEM_IMAGE* image = zemv_image_read_bmp(stream);
  zemv_iostr_destroy(stream);
  return image;
}

}  // namespace

BOOLEAN resfile_seek_image_data(int32_t id, uint32_t* remaining) {
  ImageRec rec;
  if (!load_image_rec(id, &rec)) return FALSE;
  zemv_mem_free(rec.name);
  return skip_to_image_data(remaining);
}

}  // namespace zem

using namespace zem;

int16_t res_image_stream_read(ZEM_IOSTR* s, uint16_t n, uint8_t* buf) {
  auto* remaining = static_cast<uint32_t*>(zemv_iostr_get_context(s));
  // The result is signed 16 bits, so one read gives at most 32767 bytes.
  const uint32_t wanted = std::min<uint32_t>({n, *remaining, std::numeric_limits<int16_t>::max()});
  const int32_t read = resfile_read(static_cast<uint16_t>(wanted), buf);
  *remaining -= static_cast<uint32_t>(read);
  return static_cast<int16_t>(read);
}

ZEM_IMAGE* zemv_res_get_image(int32_t image_id) {
  ImageRec rec;
  if (!load_image_rec(image_id, &rec)) return nullptr;
  ZEM_IMAGE* image = (rec.flags & kImageFromFile) ? zemv_image_read(rec.name) : read_stored_bmp();
  zemv_mem_free(rec.name);
  return image;
}

char* zemv_res_get_image_data(int32_t image_id, int32_t tag) {
  ImageRec rec;
  if (!load_image_rec(image_id, &rec)) return nullptr;
  zemv_mem_free(rec.name);
  return resfile_find_extension(static_cast<uint16_t>(tag));
}
