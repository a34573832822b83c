// Reading the pixels of a pixmap into an image.
#include "core/base/memory.h"
#include "core/base/report.h"
#include "graphics/images/transfer.h"
#include "graphics/presentation/presentation_space.h"
#include "window/misc/error_hook.h"
#include "zem/image.h"
#include "zem/vobj.h"

namespace zem {
namespace {

// Copies a rectangle of a pixmap into an image by way of a temporary bitmap in memory. The
// pixmap's presentation space is held just long enough for read_pixmap to fetch the rows and
// colours, and is released before any conversion. Image and bitmap are then both described to the
// transfer engine, which does the conversion.
constexpr Unit kUnit{"kimage"};
constexpr Report kHeaderNotAllocated = kUnit.error(0x72D9F8, 79);
constexpr Report kBitsNotAllocated = kUnit.error(0x72D9F9, 97);
constexpr Report kBitsNotRead = kUnit.error(0x72D9FA, 107);

constexpr int32_t kTableEntries = 256;

// The pixmap's rows as the device keeps them: 8 bits with a table for a device of 8 bits or fewer,
// else 24.
struct PixmapCopy {
  Owned<BITMAPINFO2> header;
  Owned<BYTE> bits;
  ZEM_COLOR colours[kTableEntries] = {};
};

bool read_pixmap(WINDOW pixmap, HPS ps, PixmapCopy* copy) {
  // Devices of 8 bits or fewer are all read as 8-bit indices, so a 4-bit device needs no unpacking
  // here.
  const bool indexed = pm_device_format(ps) <= 8;
  ZEM_RECT client{};
  zemk_vobj_get_client_rect(pixmap, &client);
  const int32_t w = client.right, h = client.bottom;
  // Leaves room after the fixed header for 256 table entries, which the query below can fill in
  // for an indexed bitmap.
  copy->header.reset(static_cast<BITMAPINFO2*>(
      zemv_mem_zalloc(static_cast<int32_t>(sizeof(BITMAPINFOHEADER2) + sizeof(RGB2) * kTableEntries))));
  if (!copy->header) {
    report(kHeaderNotAllocated);
    return false;
  }
  BITMAPINFO2& header = *copy->header;
  header.cbFix = sizeof(BITMAPINFOHEADER2);
  header.cPlanes = 1;
  header.cBitCount = indexed ? 8 : 24;
  header.cclrUsed = indexed ? kTableEntries : 0;
  const int32_t bytes =
      byte_count(static_cast<size_t>(pm_bitmap_row_bytes(static_cast<uint32_t>(w), header.cBitCount)),
                 static_cast<size_t>(h));
  // A negative byte count stands for a size that cannot be used and takes the same path as a
  // failed allocation.
  copy->bits.reset(bytes < 0 ? nullptr : static_cast<BYTE*>(zemv_mem_alloc(bytes)));
  if (!copy->bits) {
    report(kBitsNotAllocated);
    return false;
  }
  header.cbImage = static_cast<ULONG>(bytes);
  if (GpiQueryBitmapBits(ps, 0, h, copy->bits.get(), &header) < 0) {
    report(kBitsNotRead);
    pm_error_hook();
    return false;
  }
  // The count is read again after the query, which receives the header and may change it; the
  // second limit keeps the loop inside colours.
  for (ULONG i = 0; i < header.cclrUsed && i < kTableEntries; ++i) {
    const RGB2& c = header.argbColor[i];
    copy->colours[i] = ZEM_COLOR{c.bRed} << 16 | ZEM_COLOR{c.bGreen} << 8 | c.bBlue;
  }
  return true;
}

}  // namespace
}  // namespace zem

using namespace zem;

extern "C" {

ZEM_API void zemk_image_get_from_pmap(ZEM_IMAGE* image, WINDOW pixmap, const ZEM_RECT* ir,
                                      const ZEM_RECT* pr) {
  if (!image || !ir || !pr) return;
  HPS ps = 0;
  if (!pm_ps_acquire(pixmap, nullptr, &ps, nullptr) || !ps) return;
  PixmapCopy copy;
  const bool read = read_pixmap(pixmap, ps, &copy);
  // Released before the result is looked at, so that a failed read gives the space back too.
  pm_ps_release(pixmap, FALSE);
  if (!read) return;
  IMGXFER_DESC image_desc{};
  IMGXFER_DESC bitmap_desc{};
  if (!imgxfer_describe_image(&image_desc, image)) return;
  // The rectangle lists height before width: an image 20 wide and 10 high gives {0, 0, 10, 20}.
  const ZEM_RECT image_bounds{0, 0, image->height, image->width};
  // The descriptor is given pointers into copy, which therefore has to live until the transfer is
  // done.
  pm_image_desc_init(&bitmap_desc, copy.header.get(), copy.colours, copy.bits.get());
  // read_pixmap does not set cx and cy itself, so these bounds rest on the size the query wrote
  // into the header.
  const ZEM_RECT bitmap_bounds{0, 0, static_cast<int16_t>(copy.header->cy),
                               static_cast<int16_t>(copy.header->cx)};
  imgxfer_transfer(ir, &image_bounds, &image_bounds, &image_desc, pr, &bitmap_bounds, &bitmap_desc);
}

}  // extern "C"
