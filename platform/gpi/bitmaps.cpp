// Bitmaps and blits. A bitmap keeps its pixels in the device's 32-bit form, whatever depth it was made
// with, and remembers that depth and its colour table, so that its bits read back at its own depth are
// the bits it was given. Bits of other depths are converted on the way in and out.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/gpi/objects.h"
#include "pm/resources.h"

namespace pm::gpi {

// Handles are resolved here and nowhere else in this code: make_bitmap puts a bitmap in,
// GpiDeleteBitmap takes it out, and the other functions look theirs up with find and treat a null
// result as an unknown handle.
HandleTable<Bitmap, HandleKind::kBitmap>& bitmaps() {
  // Lives as long as the process, so that what ends at exit (another thread's space, a static of
  // the libraries) never finds it gone; what it holds then stays reachable.
  static auto* table = new HandleTable<Bitmap, HandleKind::kBitmap>;
  return *table;
}

// Clears each set id that names the bitmap, in every presentation space. GpiDeleteBitmap calls it
// before the bitmap leaves the table, so that no id is left with the handle of a bitmap that is
// gone.
void forget_bitmap(HBITMAP hbm) {
  presentation_spaces().for_each([hbm](PresentationSpace& ps) {
    for (LONG lcid = 1; lcid < 255; ++lcid) {
      if (ps.ids[lcid].use != SetId::Use::Bitmap || ps.ids[lcid].bitmap != hbm) continue;
      // A space that is filling with this bitmap goes back to the default pattern; otherwise its
      // pattern_set would name an id that the next line empties.
      if (ps.pattern_set == lcid) ps.pattern_set = LCID_DEFAULT;
      ps.ids[lcid] = {};
    }
  });
}

// Returns 0 for a side that is not positive or is over the limit, for an unknown depth, or when
// the surface cannot be allocated. Callers lean on this check: GpiCreateBitmap passes an oversized
// side as one past the limit and expects the refusal.
HBITMAP make_bitmap(int width, int height, int bit_count, const uint32_t* colours, int colour_count) {
  if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
      !(bit_count == 1 || bit_count == 4 || bit_count == 8 || bit_count == 24 || bit_count == 32))
    return 0;
  auto bitmap = std::make_unique<Bitmap>();
  if (!bitmap->surface.allocate(width, height)) return 0;
  // A bitmap made without initial bits is therefore white.
  raster::fill_rect(bitmap->surface, bitmap->surface.bounds(), raster::Paint::solid(0xFFFFFF));
  bitmap->bit_count = bit_count;
  if (bit_count <= 8) {
    default_colours(bit_count, bitmap->colours);
    // The given colours replace the whole default table, and those beyond the depth are dropped:
    // at 4 bits, 20 colours are cut to 16, while 3 colours leave a table of 3. With a count of 0
    // the pointer is not read and may be null.
    if (colour_count > 0) bitmap->colours.assign(colours, colours + std::min(colour_count, 1 << bit_count));
  }
  return bitmaps().add(std::move(bitmap));
}

}  // namespace pm::gpi

using namespace pm::gpi;
namespace raster = pm::raster;

namespace {

constexpr int kMaxSide = kMaxBitmapSide;

bool valid_depth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32; }

// The colour table of bits in a bitmap's stored form: at byte 64 of info, whatever its cbFix.
int table_of(const BITMAPINFO2& info, uint32_t (&table)[256]) {
  // Deeper bits carry their colours in the pixels. The count of 0 makes bits_of pass a null table.
  if (info.cBitCount > 8) return 0;
  const ULONG full = 1u << info.cBitCount;
  // An outside header may claim any number of colours: no more than the depth holds are read.
  const ULONG used =
      info.cbFix > offsetof(BITMAPINFOHEADER2, cclrUsed) && info.cclrUsed ? info.cclrUsed : full;
  // At 4 bits full is 16: a cclrUsed of 300 gives 16, one of 2 gives 2, and 0 (or a header too
  // short to hold the field) gives 16. A depth of 8 at most also keeps the copy within the 256
  // entries of table.
  const int count = static_cast<int>(std::min(used, full));
  std::memcpy(table, reinterpret_cast<const BYTE*>(&info) + PM_BITMAP_TABLE_OFFSET, sizeof(uint32_t) * count);
  // The fourth byte of an entry is not colour; only the low 24 bits are kept.
  for (int i = 0; i < count; ++i) table[i] &= 0xFFFFFF;
  return count;
}

// Bits of rows rows in info's format at data, the bottom row first.
bool bits_of(const BITMAPINFO2* info, const void* data, int width, int rows, uint32_t (&table)[256],
             raster::Bits& bits) {
  // The depth is checked before table_of shifts by it. Zero rows are accepted, which
  // GpiSetBitmapBits needs for a start above the top. The length of data is not known here: it
  // must hold stride × rows bytes.
  if (!info || !data || info->cPlanes != 1 || !valid_depth(info->cBitCount) || width <= 0 ||
      width > kMaxSide || rows < 0) {
    return false;
  }
  bits.width = width;
  bits.height = rows;
  bits.bit_count = info->cBitCount;
  bits.stride = raster::Bits::stride_for(width, info->cBitCount);
  // Bits has one writable pointer for both directions. What this function fills in is used only as
  // a source, so the caller's const data is not written.
  bits.data = static_cast<uint8_t*>(const_cast<void*>(data));
  bits.bottom_up = true;
  bits.colour_count = table_of(*info, table);
  // Points into the caller's array, which must live as long as bits is used.
  bits.colours = bits.colour_count ? table : nullptr;
  return true;
}

// The source rectangle of a blit out of a bitmap or bits of height h, in y-up coordinates, exclusive.
Rect source_rect(int height, POINTL a, POINTL b) {
  // With a height of 100, the corners (10, 20) and (30, 50) give left 10, top 50, right 30, bottom
  // 80. The corners may come in any order; blit_of works out the mirroring separately.
  return {std::min(a.x, b.x), height - std::max(a.y, b.y), std::max(a.x, b.x), height - std::min(a.y, b.y)};
}

bool valid_blit(LONG count, const POINTL* points, LONG rop, ULONG options) {
  // Three points are the target's two corners and the source's lower left; a fourth is the
  // source's upper right. The limit on rop is what lets blit_of cast it to raster::Rop.
  return points && (count == 3 || count == 4) && rop >= 0 && rop <= 0xFF && options <= BBO_IGNORE;
}

// The blit's mirroring and pattern; the pattern paint lives in the caller's storage.
raster::Blit blit_of(const PresentationSpace& ps, const POINTL* points, LONG count, LONG rop,
                     raster::Paint& pattern) {
  raster::Blit how;
  how.rop = static_cast<raster::Rop>(rop);
  pattern = area_paint(ps);
  how.pattern = &pattern;
  if (count == 4) {
    // Only a difference in direction mirrors: a target running from x 50 to 10 with a source from
    // 0 to 40 is flipped, but if both run backwards the two cancel out. With three points there is
    // no source direction to compare, so nothing is flipped.
    how.flip_x = (points[1].x < points[0].x) != (points[3].x < points[2].x);
    how.flip_y = (points[1].y < points[0].y) != (points[3].y < points[2].y);
  }
  return how;
}

// The source's upper-right corner: given, or the target's size from its lower left.
POINTL source_end(const POINTL* points, LONG count) {
  if (count == 4) return points[3];
  // For a target from (10, 10) to (50, 30) and a source at (5, 5) this gives (45, 25). The
  // absolute value makes the source extend up and right even when the target's corners are
  // swapped.
  return {points[2].x + std::abs(points[1].x - points[0].x),
          points[2].y + std::abs(points[1].y - points[0].y)};
}

// Draws an image with inclusive target corners: bits, or the pixels of a bitmap.
template <class Source>
LONG draw_image(PresentationSpace& ps, const Source& source, int height, LONG count, const POINTL* points,
                LONG rop) {
  Canvas* canvas = prepare(ps);
  if (!canvas) return GPI_ERROR;
  raster::Paint pattern;
  const raster::Blit how = blit_of(ps, points, count, rop, pattern);
  POINTL end = source_end(points, count);
  // A target from (0, 0) to (9, 9) covers 10 pixels each way, but source_end adds only the
  // difference, 9. Without the extra one, 9 source pixels would be stretched over 10. A fourth
  // point is used as it was given.
  if (count == 3) end = {end.x + 1, end.y + 1};  // the inclusive target is one pixel larger each way
  const Rect to = inclusive_rect(ps, points[0], points[1]), from = source_rect(height, points[2], end);
  if constexpr (std::is_same_v<Source, raster::Bits>) {
    canvas->image(to, source, from, how);
  } else {
    canvas->copy(to, source, from, how);
  }
  return GPI_OK;
}

}  // namespace

HBITMAP GpiCreateBitmap(HPS, const BITMAPINFOHEADER2* header, ULONG options, const BYTE* init,
                        const BITMAPINFO2* info) {
  // Sixteen bytes are the size, width, height, planes and depth, which is all that is read from
  // header.
  if (!header || header->cbFix < 16 || (header->cPlanes != 1) || (options & ~CBM_INIT)) return 0;
  if ((options & CBM_INIT) && (!init || !info)) return 0;
  uint32_t table[256] = {};
  // A table for another depth would not suit the new bitmap, so it then gets the default colours.
  // The initial bits may still be of that other depth: bits_of reads their own table below and the
  // blit converts them.
  const int colours = info && info->cBitCount == header->cBitCount ? table_of(*info, table) : 0;
  // Clamped while still unsigned: a huge ULONG cast to int could turn negative or small, whereas
  // one past the limit is surely refused by make_bitmap.
  const int width = static_cast<int>(std::min<ULONG>(header->cx, kMaxSide + 1));
  const int height = static_cast<int>(std::min<ULONG>(header->cy, kMaxSide + 1));
  const HBITMAP hbm = make_bitmap(width, height, header->cBitCount, table, colours);
  if (!hbm || !(options & CBM_INIT)) return hbm;
  Bitmap* bitmap = bitmaps().find(hbm);
  raster::Bits bits;
  // The rows in init are taken to have the size in header, not the one in info.
  if (!bits_of(info, init, width, height, table, bits)) {
    // The bitmap is already in the table, so a failure here must remove it or its handle would be
    // lost.
    GpiDeleteBitmap(hbm);
    return 0;
  }
  raster::blit(bitmap->surface, bitmap->surface.bounds(), bits, {0, 0, width, height});
  return hbm;
}

BOOL GpiDeleteBitmap(HBITMAP hbm) {
  if (!hbm) return TRUE;
  const Bitmap* bitmap = bitmaps().find(hbm);
  // The space it is selected in points at this bitmap's canvas, which would dangle; the bitmap
  // must first be deselected with GpiSetBitmap.
  if (!bitmap || bitmap->selected_in) return FALSE;
  forget_bitmap(hbm);
  return bitmaps().remove(hbm);
}

HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm) {
  PresentationSpace* ps = find_ps(hps);
  const DeviceContext* dc = ps ? device_contexts().find(ps->dc) : nullptr;
  // Only a space without a target of its own, and with either no device context or a memory one,
  // can take a bitmap.
  if (!ps || ps->target || (ps->dc && (!dc || dc->kind != OD_MEMORY))) return HBM_ERROR;
  Bitmap* bitmap = nullptr;
  if (hbm) {
    bitmap = bitmaps().find(hbm);
    // A bitmap belongs to one space at a time; selecting it again into the same space is allowed.
    if (!bitmap || (bitmap->selected_in && bitmap->selected_in != hps)) return HBM_ERROR;
  }
  const HBITMAP previous = ps->bitmap;
  // The old bitmap is released before the new one is marked. If both are the same, the reverse
  // order would leave it selected but marked as free, and GpiDeleteBitmap would then destroy it
  // under the space.
  if (Bitmap* old = bitmaps().find(previous)) old->selected_in = 0;
  ps->bitmap = hbm;
  // Borrowed from the bitmap, not owned by the space.
  ps->canvas = bitmap ? &bitmap->canvas : nullptr;
  ps->base_y = bitmap ? bitmap->surface.height() : 0;
  if (bitmap) {
    bitmap->selected_in = hps;
    // The canvas travels with the bitmap and may carry the clip stamp of the space it was in
    // before.
    bitmap->canvas.clip_stamp = 0;
  }
  clip_changed(*ps);
  return previous;
}

HBITMAP GpiLoadBitmap(HPS, HMODULE module, ULONG id, LONG cx, LONG cy) {
  void* data = nullptr;
  ULONG size = 0;
  // The size is checked first, so that the header fields read below lie within the resource.
  if (DosQueryResourceSize(module, RT_BITMAP, id, &size) != NO_ERROR || size < PM_BITMAP_TABLE_OFFSET ||
      DosGetResource(module, RT_BITMAP, id, &data) != NO_ERROR) {
    return 0;
  }
  HBITMAP hbm = 0;
  const auto* info = static_cast<const BITMAPINFO2*>(data);
  const int bit_count = info->cBitCount;
  if (info->cbFix >= 16 && valid_depth(bit_count) && info->cx > 0 && info->cy > 0 && info->cx <= kMaxSide &&
      info->cy <= kMaxSide) {
    const int width = static_cast<int>(info->cx), height = static_cast<int>(info->cy);
    const size_t table_bytes = bit_count <= 8 ? sizeof(RGB2) << bit_count : 0;
    // A table shorter than the depth's needs fewer bytes; cclrUsed says so only beyond cbFix 16.
    const size_t used =
        bit_count <= 8 && info->cbFix > offsetof(BITMAPINFOHEADER2, cclrUsed) && info->cclrUsed
            ? sizeof(RGB2) * std::min<size_t>(info->cclrUsed, size_t{1} << bit_count)
            : table_bytes;
    // The rows follow the colours actually stored: at 4 bits with cclrUsed 3 they start at 64 + 12
    // = 76, with a full table at 64 + 64 = 128.
    const size_t rows_at = PM_BITMAP_TABLE_OFFSET + used;
    const size_t rows_size = static_cast<size_t>(raster::Bits::stride_for(width, bit_count)) * height;
    uint32_t table[256] = {};
    raster::Bits bits;
    // The order matters: size - rows_at is unsigned and would wrap if rows_at were larger. Since
    // rows_at includes the table, this also keeps the table read by bits_of inside the resource.
    if (rows_at <= size && rows_size <= size - rows_at &&
        bits_of(info, static_cast<const BYTE*>(data) + rows_at, width, height, table, bits)) {
      // A size that is not positive means the resource's own; any other makes the blit below
      // stretch the image.
      const int w = cx > 0 ? cx : width, h = cy > 0 ? cy : height;
      hbm = make_bitmap(w, h, bit_count, bits.colours, bits.colour_count);
      if (Bitmap* bitmap = bitmaps().find(hbm)) {
        raster::blit(bitmap->surface, bitmap->surface.bounds(), bits, {0, 0, width, height});
      }
    }
  }
  // Reached on failure too. The pixels and colours have been copied by now, so the bitmap does not
  // depend on the resource.
  DosFreeResource(data);
  return hbm;
}

BOOL GpiQueryBitmapInfoHeader(HBITMAP hbm, BITMAPINFOHEADER2* header) {
  const Bitmap* bitmap = bitmaps().find(hbm);
  if (!bitmap || !header || header->cbFix < 16) return FALSE;
  BITMAPINFOHEADER2 full{};
  full.cbFix = header->cbFix;
  full.cx = static_cast<ULONG>(bitmap->surface.width());
  full.cy = static_cast<ULONG>(bitmap->surface.height());
  full.cPlanes = 1;
  full.cBitCount = static_cast<USHORT>(bitmap->bit_count);
  full.cbImage = PM_BITMAP_ROW_SIZE(full.cx, full.cBitCount) * full.cy;
  full.cclrUsed = static_cast<ULONG>(bitmap->colours.size());
  // cbFix says how much room the caller has: with 16 the copy ends after the depth, and beyond the
  // full structure nothing is written. full carries the same cbFix, so the copy leaves that field
  // unchanged.
  std::memcpy(header, &full, std::min<size_t>(header->cbFix, sizeof full));
  return TRUE;
}

BOOL GpiQueryBitmapParameters(HBITMAP hbm, BITMAPINFOHEADER2* header) {
  if (!bitmaps().find(hbm)) return FALSE;
  // Without a header the call only tells whether the handle is valid.
  if (!header) return TRUE;
  if (header->cbFix < 16) header->cbFix = 16;
  return GpiQueryBitmapInfoHeader(hbm, header);
}

LONG GpiQueryBitmapBits(HPS hps, LONG start, LONG count, BYTE* data, BITMAPINFO2* info) {
  PresentationSpace* ps = find_ps(hps);
  Bitmap* bitmap = ps ? bitmaps().find(ps->bitmap) : nullptr;
  if (!bitmap || !info || !data || start < 0 || count < 0) return GPI_ALTERROR;
  const int bit_count = info->cBitCount;
  if (!valid_depth(bit_count) || (info->cPlanes != 1 && info->cPlanes != 0)) return GPI_ALTERROR;
  const int width = bitmap->surface.width(), height = bitmap->surface.height();
  // With a height of 100, a start of 90 and a count of 20 give 10 rows; a start of 120 gives 0.
  // The clamp needs the count to be at least 0, as checked above.
  const LONG rows = std::clamp<LONG>(height - start, 0, count);
  // The colours of the rows read: the palette's, the bitmap's own at its own depth, else the depth's.
  std::vector<uint32_t> colours;
  if (bit_count <= 8) {
    const Palette* palette = ps->colour_mode == ColourMode::Palette ? palettes().find(ps->palette) : nullptr;
    if (palette && !palette->colours.empty()) {
      colours.assign(
          palette->colours.begin(),
          palette->colours.begin() + std::min<size_t>(palette->colours.size(), size_t{1} << bit_count));
    } else if (bit_count == bitmap->bit_count) {
      colours = bitmap->colours;
    } else {
      default_colours(bit_count, colours);
    }
  }
  info->cx = static_cast<ULONG>(width);
  info->cy = static_cast<ULONG>(height);
  info->cPlanes = 1;
  info->cbImage = PM_BITMAP_ROW_SIZE(width, bit_count) * static_cast<ULONG>(rows);
  info->cclrUsed = static_cast<ULONG>(colours.size());
  for (size_t i = 0; i < colours.size(); ++i) {
    const uint32_t c = colours[i];
    // info must have room after its header for as many entries as the table has: up to 256 at 8
    // bits, none at 24 or 32.
    info->argbColor[i] = {static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
  }
  // The header and colours are filled in by now, so a call for zero rows still reports them; data
  // must not be null even then.
  if (rows == 0) return 0;
  std::memset(data, 0, info->cbImage);  // the padding of each row, and the unused bits of its last byte
  raster::Bits bits{width,
                    static_cast<int>(rows),
                    bit_count,
                    raster::Bits::stride_for(width, bit_count),
                    data,
                    true,
                    colours.empty() ? nullptr : colours.data(),
                    static_cast<int>(colours.size())};
  // Rows count from the bottom, the surface from the top: with a height of 100, a start of 10 and
  // 20 rows, this is top 70 to bottom 90.
  const Rect from{0, height - start - rows, width, height - start};
  return raster::read_bits(bitmap->surface, from, bits) ? rows : GPI_ALTERROR;
}

LONG GpiSetBitmapBits(HPS hps, LONG start, LONG count, const BYTE* data, const BITMAPINFO2* info) {
  PresentationSpace* ps = find_ps(hps);
  Bitmap* bitmap = ps ? bitmaps().find(ps->bitmap) : nullptr;
  if (!bitmap || start < 0 || count < 0) return GPI_ALTERROR;
  const int width = bitmap->surface.width(), height = bitmap->surface.height();
  const LONG rows = std::clamp<LONG>(height - start, 0, count);
  uint32_t table[256] = {};
  raster::Bits bits;
  // The rows must be as wide as the selected bitmap; the width in info is not consulted.
  if (!bits_of(info, data, width, static_cast<int>(rows), table, bits)) return GPI_ALTERROR;
  if (rows == 0) return 0;
  // Bits are written as they are: the clip of the presentation space does not hold them back.
  raster::Surface& s = bitmap->surface;
  s.clear_clip();
  // The stamp no longer describes the surface once its clip is cleared, so the two are reset
  // together.
  bitmap->canvas.clip_stamp = 0;
  raster::blit(s, {0, height - start - rows, width, height - start}, bits,
               {0, 0, width, static_cast<int>(rows)});
  return rows;
}

BOOL GpiQueryDeviceBitmapFormats(HPS hps, LONG count, LONG* formats) {
  if (!find_ps(hps) || count < 0 || (count && !formats)) return FALSE;
  constexpr LONG kFormats[] = {1, 24, 1, 1, 1, 4, 1, 8, 1, 32};
  std::fill(formats, formats + count, 0);
  // The values are pairs of planes and depth, but count counts single values: 3 gives 1, 24, 1,
  // and 12 gives all ten followed by two zeros.
  std::copy(kFormats, kFormats + std::min<LONG>(count, std::size(kFormats)), formats);
  return TRUE;
}

BOOL GpiSetBitmapDimension(HBITMAP hbm, const SIZEL* size) {
  Bitmap* bitmap = bitmaps().find(hbm);
  if (!bitmap || !size) return FALSE;
  bitmap->dimension = *size;
  return TRUE;
}

BOOL GpiQueryBitmapDimension(HBITMAP hbm, SIZEL* size) {
  const Bitmap* bitmap = bitmaps().find(hbm);
  if (!bitmap || !size) return FALSE;
  *size = bitmap->dimension;
  return TRUE;
}

LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG count, const POINTL* points, LONG rop, ULONG options) {
  PresentationSpace* target = find_ps(hpsTarget);
  if (!target || !valid_blit(count, points, rop, options)) return GPI_ERROR;
  Canvas* canvas = prepare(*target);
  if (!canvas) return GPI_ERROR;
  raster::Paint pattern;
  const raster::Blit how = blit_of(*target, points, count, rop, pattern);
  const Rect to = exclusive_rect(*target, points[0], points[1]);
  // The source space is not looked up for such an operation, so its handle may be null.
  if (!raster::rop_uses_source(how.rop)) {
    canvas->blit(to, how);
    return GPI_OK;
  }
  PresentationSpace* source = presentation_spaces().find(hpsSource);
  // A blit within one space reuses the canvas already prepared. A source with a target is prepared
  // as the target was; any other is read from its selected bitmap's canvas, which is null when
  // none is selected.
  Canvas* from_canvas = source ? (source == target ? canvas
                                  : source->target ? prepare(*source)
                                                   : source->canvas)
                               : nullptr;
  const raster::Surface* pixels = from_canvas ? from_canvas->surface() : nullptr;
  if (!pixels) return GPI_ERROR;
  // Both rectangles are exclusive here, so source_end needs no extra pixel, unlike in draw_image.
  canvas->copy(to, *pixels, exclusive_rect(*source, points[2], source_end(points, count)), how);
  return GPI_OK;
}

LONG GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG count, const POINTL* points, LONG rop,
                 ULONG options) {
  PresentationSpace* target = find_ps(hpsTarget);
  Bitmap* bitmap = bitmaps().find(hbmSource);
  if (!target || !bitmap || !valid_blit(count, points, rop, options)) return GPI_ERROR;
  return draw_image(*target, bitmap->surface, bitmap->surface.height(), count, points, rop);
}

LONG GpiDrawBits(HPS hps, const void* data, const BITMAPINFO2* info, LONG count, const POINTL* points,
                 LONG rop, ULONG options) {
  PresentationSpace* ps = find_ps(hps);
  // The height is checked here because bits_of refuses only negative row counts; an excessive
  // width is left to bits_of, clamped below to one past the limit.
  if (!ps || !info || !valid_blit(count, points, rop, options) || info->cx == 0 || info->cy > kMaxSide)
    return GPI_ERROR;
  uint32_t table[256] = {};
  raster::Bits bits;
  if (!bits_of(info, data, static_cast<int>(std::min<ULONG>(info->cx, kMaxSide + 1)),
               static_cast<int>(info->cy), table, bits)) {
    return GPI_ERROR;
  }
  return draw_image(*ps, bits, bits.height, count, points, rop);
}
