// Platform bitmaps as pixel maps of the transfer engine, so that images and pixmaps exchange pixels
// through the one engine, and what every user of bitmap bits asks of the device.
#include "graphics/images/transfer.h"
#include "graphics/presentation/presentation_space.h"
#include "pm/win.h"

namespace {

// Describes bitmap bits to the transfer engine and creates bitmaps in the device's own format. A
// descriptor keeps pointers to the caller's header, bits and colour table, so these must outlive
// it; the engine then reaches each row through the callback stored in it. New bitmaps take their
// planes and depth from the device query and hold no defined pixels until they are filled.
const BITMAPINFO2* header_of(const IMGXFER_DESC* desc) {
  return static_cast<const BITMAPINFO2*>(desc->owner);
}

}  // namespace

// Platform rows run bottom-up while row counts from the top: with height 10, row 0 is the tenth
// row in memory. The header's cbImage must be set, since the row length is cbImage / cy.
uint8_t* pm_bitmap_row(const IMGXFER_DESC* desc, int16_t row) {
  const BITMAPINFO2* header = header_of(desc);
  const size_t row_bytes = header->cy ? header->cbImage / header->cy : 0;
  return static_cast<uint8_t*>(desc->data) + row_bytes * static_cast<size_t>(desc->height - row - 1);
}

void pm_image_desc_init(IMGXFER_DESC* desc, const BITMAPINFO2* header, const ZEM_COLOR* table, BYTE* bits) {
  desc->width = static_cast<int16_t>(header->cx);
  desc->height = static_cast<int16_t>(header->cy);
  desc->owner = const_cast<BITMAPINFO2*>(header);
  desc->data = bits;
  desc->row = pm_bitmap_row;
  switch (header->cBitCount) {
    case 1:
    case 8:
      desc->kind = XFER_KIND_INDEXED;
      desc->bits_per_pixel = header->cBitCount;
      desc->word[0] = desc->word[1] = 0;
      desc->word[2] = static_cast<intptr_t>(header->cclrUsed);
      desc->word[3] = reinterpret_cast<intptr_t>(table);
      break;
    case 24:
      desc->kind = XFER_KIND_CHANNELS;
      desc->bits_per_pixel = 24;
      desc->word[0] = 2;
      desc->word[1] = 0;
      desc->word[2] = 1;
      break;
    default:
      break;
  }
}

// The initial 1 plane and 24 bits stand if the query fills nothing in; the result is their
// product, here 24.
LONG pm_device_format(HPS ps, LONG* planes, LONG* bits) {
  LONG formats[2] = {1, 24};
  GpiQueryDeviceBitmapFormats(ps, 2, formats);
  if (planes) *planes = formats[0];
  if (bits) *bits = formats[1];
  return formats[0] * formats[1];
}

void pm_bitmap_put_colors(BITMAPINFO2* header, const ZEM_COLOR* colours, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const ZEM_COLOR c = colours[i];
    // RGB2 starts with blue: 0x112233 is stored as 0x33, 0x22, 0x11.
    header->argbColor[i] =
        RGB2{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
  }
}

HBITMAP pm_bitmap_for_device(HPS ps, LONG cx, LONG cy) {
  LONG planes = 1, bits = 24;
  pm_device_format(ps, &planes, &bits);
  BITMAPINFOHEADER2 header{};
  header.cbFix = 16;
  header.cx = static_cast<ULONG>(cx);
  header.cy = static_cast<ULONG>(cy);
  header.cPlanes = static_cast<USHORT>(planes);
  header.cBitCount = static_cast<USHORT>(bits);
  return GpiCreateBitmap(ps, &header, 0, nullptr, nullptr);
}

BOOLEAN pm_bitmap_select_white(WINDOW record, HPS ps, HBITMAP bitmap, LONG cx, LONG cy) {
  if (GpiSetBitmap(ps, bitmap) == HBM_ERROR) return FALSE;
  const RECTL all{0, 0, cx, cy};
  // The colour goes through pm_ps_color because its value depends on whether the record draws with
  // a palette or in RGB mode.
  WinFillRect(ps, &all, pm_ps_color(record, 0xFFFFFF));
  return TRUE;
}
