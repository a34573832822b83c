// The transfer engine: spans and their steps, column tables, the row loop and proportional clipping.
#include "graphics/images/transfer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/statics/statics.h"

namespace {

using namespace zem;

// Copies a rectangle of pixels between two pixel maps, working out scale, mirroring and clipping
// by whole-number steps along each axis. A transfer turns both axes into spans, fills a column
// table for each side, then walks the rows and hands visible pairs to the converter chosen by the
// two kinds. The column data travels in the calling thread's state, so rects, descriptions and
// column fields must be set before the tables are built, and the tables must exist before the
// converter's setup runs. The other functions prepare input: they describe images and clip pairs
// of rectangles in proportion.
constexpr Unit kUnit{"vimgxfer"};
constexpr Report kNoConverter = kUnit.fatal(0x34DF34, 434);
constexpr Report kBadImageFormat = kUnit.fatal(kBadValue, 1622);

constexpr bool kLowByteFirst = std::endian::native == std::endian::little;

// The zero fill gives both table pointers of each side a null start, which
// imgxfer_column_table_free relies on because it hands on both while only one was allocated. The
// mono table makes pixel value 0 black and 1 white for one-bit images.
void imgxfer_static_init(void* instance) {
  auto* state = static_cast<IMGXFER_STATE*>(instance);
  std::memset(state, 0, sizeof *state);
  state->mono[0] = COLOR_BLACK;
  state->mono[1] = COLOR_WHITE;
}

ZEM_STATIC imgxfer_static = {nullptr, nullptr, imgxfer_static_init,   nullptr,
                             nullptr, nullptr, sizeof(IMGXFER_STATE), 0};

// One axis of a transfer: where each span starts and ends, which way it runs, and the exact step of
// the shorter span against the longer (the shorter moves floor(k * minor / major) cells in k steps,
// so the last cell of one span meets the last cell of the other).
struct Span {
  // Both callers pass the source as a and the destination as b. An end is the cell one step beyond
  // the last in the direction of travel, so loops compare with != and work either way.
  int32_t a_start, a_end, a_step, a_length;
  int32_t b_start, b_end, b_step, b_length;
  bool a_major;
  int32_t major, minor;
};

Span imgxfer_span_setup(int32_t a0, int32_t a1, int32_t b0, int32_t b1) {
  Span span{};
  span.a_step = a1 - a0 > 0 ? 1 : -1;
  span.b_step = b1 - b0 > 0 ? 1 : -1;
  span.a_length = std::abs(a1 - a0);
  span.b_length = std::abs(b1 - b0);
  // A tie makes a the major span; the minor one then moves on every step, which is the unscaled
  // case.
  span.a_major = span.a_length >= span.b_length;
  span.a_start = a0, span.a_end = a1, span.b_start = b0, span.b_end = b1;
  // Rectangle edges lie between cells, so a descending span starts one cell below its first edge:
  // 10 to 0 runs through cells 9 to 0 and ends at -1.
  if (span.a_step < 0) --span.a_start, --span.a_end;
  if (span.b_step < 0) --span.b_start, --span.b_end;
  span.major = span.a_major ? span.a_length : span.b_length;
  span.minor = span.a_major ? span.b_length : span.a_length;
  return span;
}

// Spreads the minor moves over the major steps by carrying a remainder, without division or drift.
// With major 5 and minor 2 the sum goes 2, 4, 6, 3, 5, so steps three and five return true and the
// minor coordinate has moved twice.
class Dda {
 public:
  Dda(int32_t major, int32_t minor) : major_(major), minor_(minor) {}
  // One step of the major coordinate: true when the minor one moves too.
  bool step() {
    sum_ += minor_;
    // With a major length of 0 the comparison alone would let each step through, hence the second
    // test.
    if (sum_ < major_ || major_ == 0) return false;
    sum_ -= major_;
    return true;
  }

 private:
  int32_t major_, minor_, sum_ = 0;
};

bool within(int32_t v, int16_t lo, int16_t hi) { return v >= lo && v < hi; }

// Fills in just the fields that the side's kind uses; the two channel kinds need none. Four bits
// with bit order 0 give 2 pixels a byte, mask 0x0F, first shift 4 and step -4, so the shifts
// within a byte are 4 and then 0.
void imgxfer_side_derive(IMGXFER_SIDE& side) {
  const IMGXFER_DESC& d = side.desc;
  if (d.kind == XFER_KIND_INDEXED) {
    // The lower limit keeps the division below from dividing by zero, and the upper one keeps at
    // least one pixel in a byte.
    const int32_t bits = std::clamp<int32_t>(d.bits_per_pixel, 1, 8);
    side.pixels_per_byte = 8 / bits;
    side.pixel_mask = static_cast<uint8_t>((1u << bits) - 1);
    if (d.word[1] == 0) {
      side.first_shift = static_cast<int16_t>(8 - bits);
      side.shift_step = static_cast<int16_t>(-bits);
    } else {
      side.first_shift = 0;
      side.shift_step = static_cast<int16_t>(bits);
    }
  } else if (d.kind == XFER_KIND_PACKED) {
    side.eight_bit = d.bits_per_pixel == 8;
    // A swap is needed when the byte order of the pixels differs from that of the machine.
    side.swap = (d.word[0] != 0) != kLowByteFirst;
    side.red_mask = static_cast<uint16_t>((1u << std::clamp<intptr_t>(d.word[1], 0, 16)) - 1);
    side.green_mask = static_cast<uint16_t>((1u << std::clamp<intptr_t>(d.word[3], 0, 16)) - 1);
    side.blue_mask = static_cast<uint16_t>((1u << std::clamp<intptr_t>(d.word[5], 0, 16)) - 1);
  }
}

// The table passes from its owner to a raw pointer in the thread's state, so whoever builds the
// tables must also reach imgxfer_free_columns or the memory outlives the transfer.
bool imgxfer_column_table_alloc(IMGXFER_SIDE& side, int32_t n) {
  if (side.desc.kind == XFER_KIND_INDEXED) {
    side.indexed_columns = allocate_zeroed<IMGXFER_INDEXED_COLUMN>(static_cast<size_t>(n)).release();
    return side.indexed_columns != nullptr;
  }
  side.offsets = allocate_zeroed<int32_t>(static_cast<size_t>(n)).release();
  return side.offsets != nullptr;
}

void imgxfer_column_table_free(IMGXFER_SIDE& side) {
  zemv_mem_free(side.indexed_columns);
  zemv_mem_free(side.offsets);
  side.indexed_columns = nullptr;
  side.offsets = nullptr;
}

void imgxfer_free_columns(IMGXFER_STATE& state) {
  imgxfer_column_table_free(state.source);
  imgxfer_column_table_free(state.destination);
}

// Entries are made relative to the left bound. For a one-bit destination with bit order 0, column
// 10 gives offset 1, shift 7 - 2 = 5 and clear 0xDF, which zeroes just that pixel's bit.
void imgxfer_column_entry(IMGXFER_SIDE& side, const IMGXFER_SIDE& destination, int32_t i, int32_t column) {
  const int32_t r = column - side.bounds.left;
  if (side.desc.kind == XFER_KIND_INDEXED) {
    IMGXFER_INDEXED_COLUMN& entry = side.indexed_columns[i];
    entry.offset = r / side.pixels_per_byte;
    entry.shift = static_cast<int16_t>(side.first_shift + side.shift_step * (r % side.pixels_per_byte));
    // Columns left of the bounds have a negative remainder and can give a shift of 8 or -1; the
    // mask keeps the shift count valid. Such entries lie outside [first, end).
    entry.clear = static_cast<uint8_t>(~(destination.pixel_mask << (entry.shift & 7)));
  } else {
    // The product is formed in 64 bits so that it cannot overflow before the division by 8.
    side.offsets[i] = static_cast<int32_t>(int64_t{r} * side.desc.bits_per_pixel / 8);
  }
}

// Walks both sides' columns together, one table entry for each major step, and notes which entries
// are visible. On failure neither side is left holding a table.
bool imgxfer_build_columns(IMGXFER_STATE& state) {
  IMGXFER_SIDE& s = state.source;
  IMGXFER_SIDE& d = state.destination;
  imgxfer_side_derive(s);
  imgxfer_side_derive(d);
  const int32_t n = state.column_count;
  if (!imgxfer_column_table_alloc(s, n)) return false;
  if (!imgxfer_column_table_alloc(d, n)) {
    imgxfer_column_table_free(s);
    return false;
  }
  state.first = state.end = XFER_UNSET;
  int32_t cs = s.column_start, cd = d.column_start;
  Dda dda(state.column_major, state.column_minor);
  for (int32_t i = 0; i < n; ++i) {
    // Each coordinate moves in one direction and each limit is a single interval, so the visible
    // entries form one unbroken run. That is why a first and an end index are enough.
    const bool visible = within(cs, s.bounds.left, s.bounds.right) &&
                         within(cd, d.bounds.left, d.bounds.right) &&
                         within(cd, state.clip.left, state.clip.right);
    if (state.first == XFER_UNSET && visible) {
      state.first = i;
    } else if (state.first != XFER_UNSET && state.end == XFER_UNSET && !visible) {
      state.end = i;
    }
    imgxfer_column_entry(s, d, i, cs);
    imgxfer_column_entry(d, d, i, cd);
    const bool minor_moves = dda.step();
    if (state.columns_source_major) {
      cs += s.column_step;
      if (minor_moves) cd += d.column_step;
    } else {
      cd += d.column_step;
      if (minor_moves) cs += s.column_step;
    }
  }
  // With nothing visible the range becomes the empty [0, 0) instead of keeping the unset marker; a
  // run still open after the last entry ends at n.
  if (state.first == XFER_UNSET) {
    state.first = state.end = 0;
  } else if (state.end == XFER_UNSET) {
    state.end = n;
  }
  return true;
}

const IMGXFER_CONVERTER* find_converter(int32_t source_kind, int32_t destination_kind) {
  for (const IMGXFER_CONVERTER& c : imgxfer_converters) {
    if (c.source_kind == source_kind && c.destination_kind == destination_kind) return &c;
  }
  return nullptr;
}

bool row_visible(const IMGXFER_STATE& state, int32_t source_row, int32_t destination_row) {
  return within(source_row, state.source.bounds.top, state.source.bounds.bottom) &&
         within(destination_row, state.destination.bounds.top, state.destination.bounds.bottom) &&
         within(destination_row, state.clip.top, state.clip.bottom);
}

// Row getters count from the top of the bounds in 16 bits, so callers test row_visible first; it
// keeps both differences from being negative.
void convert_row(IMGXFER_STATE& state, const IMGXFER_CONVERTER& converter, int32_t source_row,
                 int32_t destination_row) {
  const IMGXFER_DESC& dd = state.destination.desc;
  const IMGXFER_DESC& sd = state.source.desc;
  uint8_t* d = dd.row(&dd, static_cast<int16_t>(destination_row - state.destination.bounds.top));
  const uint8_t* s = sd.row(&sd, static_cast<int16_t>(source_row - state.source.bounds.top));
  converter.row(state, d, s);
}

void run_rows(IMGXFER_STATE& state, const IMGXFER_CONVERTER& converter, const Span& rows) {
  int32_t sr = rows.a_start, dr = rows.b_start;
  Dda dda(rows.major, rows.minor);
  if (rows.a_major) {
    int32_t last = XFER_UNSET;
    for (; sr != rows.a_end; sr += rows.a_step) {
      // When rows shrink, several source rows meet one destination row and the first visible one
      // is kept. Four rows into two give destination rows 0, 0, 1, 1, so source rows 0 and 2 are
      // converted and 1 and 3 skipped.
      if (dr != last && row_visible(state, sr, dr)) {
        convert_row(state, converter, sr, dr);
        last = dr;
      }
      if (dda.step()) dr += rows.b_step;
    }
  } else {
    // When rows grow, each destination row is visited once and source rows repeat: two rows into
    // four read 0, 0, 1, 1.
    for (; dr != rows.b_end; dr += rows.b_step) {
      if (row_visible(state, sr, dr)) convert_row(state, converter, sr, dr);
      if (dda.step()) sr += rows.a_step;
    }
  }
}

void make_ascending(int16_t& lo, int16_t& hi, int16_t& paired_lo, int16_t& paired_hi) {
  if (hi < lo) {
    std::swap(lo, hi);
    std::swap(paired_lo, paired_hi);
  }
}

}  // namespace

IMGXFER_STATE* imgxfer_state() {
  return static_cast<IMGXFER_STATE*>(static_get_thread_instance(&imgxfer_static));
}

void imgxfer_transfer(const ZEM_RECT* d, const ZEM_RECT* clip, const ZEM_RECT* d_bounds,
                      const IMGXFER_DESC* d_desc, const ZEM_RECT* s, const ZEM_RECT* s_bounds,
                      const IMGXFER_DESC* s_desc) {
  IMGXFER_STATE* state = imgxfer_state();
  if (!state) return;
  state->source.rect = *s;
  state->source.bounds = *s_bounds;
  state->destination.rect = *d;
  state->destination.bounds = *d_bounds;
  state->clip = *clip;
  const Span rows = imgxfer_span_setup(s->top, s->bottom, d->top, d->bottom);
  // The lookup comes before the descriptions are stored and before memory is taken, so an
  // unsupported pair of kinds has nothing to release.
  const IMGXFER_CONVERTER* converter = find_converter(s_desc->kind, d_desc->kind);
  if (!converter) {
    report(kNoConverter);
    return;
  }
  state->source.desc = *s_desc;
  state->destination.desc = *d_desc;
  const Span columns = imgxfer_span_setup(s->left, s->right, d->left, d->right);
  state->source.column_start = columns.a_start;
  state->source.column_end = columns.a_end;
  state->source.column_step = columns.a_step;
  state->source.column_length = columns.a_length;
  state->destination.column_start = columns.b_start;
  state->destination.column_end = columns.b_end;
  state->destination.column_step = columns.b_step;
  state->destination.column_length = columns.b_length;
  state->columns_scaled = columns.a_length != columns.b_length;
  state->columns_source_major = columns.a_major;
  state->column_major = columns.major;
  state->column_minor = columns.minor;
  state->column_count = std::max(columns.a_length, columns.b_length);
  // Two empty spans along either axis: there is nothing to copy.
  if (state->column_count == 0 || rows.major == 0) return;
  if (!imgxfer_build_columns(*state)) return;
  // Setup may rely on the rects, descriptions, tables and visible range in the state. Finish runs
  // before the tables are freed, so they are still there for it.
  converter->setup(*state);
  run_rows(*state, *converter, rows);
  converter->finish(*state);
  imgxfer_free_columns(*state);
}

uint8_t* imgxfer_image_row(const IMGXFER_DESC* desc, int16_t row) {
  return zemv_image_get_scanline(static_cast<ZEM_IMAGE*>(desc->owner), row);
}

bool imgxfer_describe_image(IMGXFER_DESC* desc, ZEM_IMAGE* image) {
  desc->owner = image;
  desc->row = imgxfer_image_row;
  desc->width = image->width;
  desc->height = image->height;
  switch (image->format) {
    case IMAGE_FMT_INDEXED8:
      desc->kind = XFER_KIND_INDEXED;
      desc->bits_per_pixel = 8;
      desc->word[0] = desc->word[1] = 0;
      desc->word[2] = image->ncolors;
      desc->word[3] = reinterpret_cast<intptr_t>(image->clut);
      break;
    case IMAGE_FMT_RGB32:
      desc->kind = XFER_KIND_CHANNELS;
      desc->bits_per_pixel = 32;
      // The offsets follow a native 32-bit pixel with red in bits 16 to 23, green in 8 to 15 and
      // blue in 0 to 7: bytes 2, 1, 0 when the low byte comes first, otherwise 1, 2, 3.
      desc->word[0] = kLowByteFirst ? 2 : 1;
      desc->word[2] = kLowByteFirst ? 1 : 2;
      desc->word[1] = kLowByteFirst ? 0 : 3;
      break;
    case IMAGE_FMT_MONO1: {
      IMGXFER_STATE* state = imgxfer_state();
      desc->kind = XFER_KIND_INDEXED;
      desc->bits_per_pixel = 1;
      desc->word[0] = desc->word[1] = 0;
      desc->word[2] = state ? 2 : 0;
      // The colour table belongs to the calling thread's state, not to the image. Without a state
      // the table is null and the colour count 0, yet the image still counts as described.
      desc->word[3] = reinterpret_cast<intptr_t>(state ? state->mono : nullptr);
      break;
    }
    default:
      report(kBadImageFormat);
      return false;
  }
  return true;
}

bool imgxfer_prepare_image(ZEM_IMAGE* image, ZEM_RECT* paired, ZEM_RECT* rect, IMGXFER_DESC* desc,
                           ZEM_RECT* bounds) {
  const bool described = imgxfer_describe_image(desc, image);
  *bounds = {0, 0, image->height, image->width};
  // Swapping the paired edges too keeps the mirroring: a rect of 10 to 0 paired with 0 to 20
  // becomes 0 to 10 paired with 20 to 0.
  make_ascending(rect->top, rect->bottom, paired->top, paired->bottom);
  make_ascending(rect->left, rect->right, paired->left, paired->right);
  return described;
}

BOOLEAN imgxfer_clip_span(int16_t* a0, int16_t* a1, int16_t lo, int16_t hi, int16_t* b0, int16_t* b1) {
  int32_t x0 = *a0, x1 = *a1, y0 = *b0, y1 = *b1;
  const bool swapped = x0 > x1;
  if (swapped) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int32_t da = x1 - x0, db = y1 - y0;
  if (da == 0 || db == 0) {
    // An empty span is left ascending.
    *a0 = static_cast<int16_t>(x0), *a1 = static_cast<int16_t>(x1);
    *b0 = static_cast<int16_t>(y0), *b1 = static_cast<int16_t>(y1);
    return FALSE;
  }
  if (x1 <= lo || x0 >= hi) return FALSE;
  // Half the divisor, carrying the sign of db, rounds the quotient to nearest even when the paired
  // span runs backwards. Clipping 0..10 to start at 3 with a pair of 0..5 moves the pair by (15 +
  // 5) / 10 = 2; with 5..0 it moves by -2, to 3.
  const int64_t half = db > 0 ? da / 2 : -da / 2;
  if (const int32_t cut = lo - x0; cut > 0) {
    y0 += static_cast<int32_t>((int64_t{cut} * db + half) / da);
    x0 += cut;
  }
  if (const int32_t cut = x1 - hi; cut > 0) {
    y1 -= static_cast<int32_t>((int64_t{cut} * db + half) / da);
    x1 -= cut;
  }
  // The original direction is restored before writing back, so a mirrored span stays mirrored.
  if (swapped) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  *a0 = static_cast<int16_t>(x0), *a1 = static_cast<int16_t>(x1);
  *b0 = static_cast<int16_t>(y0), *b1 = static_cast<int16_t>(y1);
  return x1 != x0 && y1 != y0;
}

// The second clip of an axis only shrinks what the first one left, so it cannot push the first
// span back over its limits. After FALSE, earlier clips remain written in both rectangles.
BOOLEAN imgxfer_clip_scaled_rects(ZEM_RECT* d, ZEM_RECT* s, const ZEM_RECT* d_limits,
                                  const ZEM_RECT* s_limits) {
  if (!imgxfer_clip_span(&s->left, &s->right, s_limits->left, s_limits->right, &d->left, &d->right))
    return FALSE;
  if (!imgxfer_clip_span(&d->left, &d->right, d_limits->left, d_limits->right, &s->left, &s->right))
    return FALSE;
  if (!imgxfer_clip_span(&d->top, &d->bottom, d_limits->top, d_limits->bottom, &s->top, &s->bottom))
    return FALSE;
  return imgxfer_clip_span(&s->top, &s->bottom, s_limits->top, s_limits->bottom, &d->top, &d->bottom);
}

CTABLE_MAP_HANDLE* imgxfer_map_if_large(const IMGXFER_SIDE& source, const IMGXFER_SIDE& destination) {
  // Width is the larger of the two sides but height is the destination's alone. An 8 by 6 transfer
  // has 48 pixels and gets no map, while 7 by 7 has 49 and does. The 64-bit product holds the
  // largest 16-bit rectangles.
  const int64_t w = std::max(std::abs(source.rect.right - source.rect.left),
                             std::abs(destination.rect.right - destination.rect.left));
  const int64_t h = std::abs(destination.rect.bottom - destination.rect.top);
  if (w * h <= XFER_MAP_THRESHOLD) return nullptr;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): a descriptor's words carry its colour table.
  return ctable_map_acquire(reinterpret_cast<const ZEM_COLOR*>(destination.desc.word[3]),
                            static_cast<int32_t>(destination.desc.word[2]), 0);
}
