// The pixel converters: one template over how the source kind reads a pixel and how the destination
// kind writes one, with straight runs where both sides lay their rows out alike.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "graphics/images/transfer.h"

namespace {

// Converts one row of pixels at a time between four kinds of layout, with an instance of Convert
// for each pairing of source and destination. Setup must run first: it fills the workspace and
// flags in the shared transfer state with an index map, a colour table or the choice of a straight
// copy. The row function then covers the columns from first up to, not including, end, by the
// shortest path those flags allow. Where no shortcut applies, pixels pass through Rgb, the common
// form between the readers and writers of Pixels, or through an index map. Finish releases what
// setup acquired.
struct Rgb {
  uint8_t red, green, blue;
};

// Numbers the descriptor's words from 1, while direct uses of desc.word count from 0:
// table_word(desc, 4) takes its pointer from word[3]. Mixing the two counts picks the neighbouring
// word.
template <class T>
const T* table_word(const IMGXFER_DESC& desc, int word) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): a descriptor's words carry its tables.
  return reinterpret_cast<const T*>(desc.word[word - 1]);
}

// Copies through memcpy because a pixel's address inside a row need not be aligned for a 16-bit
// access. The bytes are taken in the machine's own order; readers handle swapped pixels
// themselves.
uint16_t load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, sizeof v); }

// Packs red 0x12, green 0x34 and blue 0x56 as 0x123456, with the top byte zero. rgb_of undoes this
// and drops whatever the top byte held.
constexpr ZEM_COLOR colour_of(Rgb c) { return ZEM_COLOR{c.red} << 16 | ZEM_COLOR{c.green} << 8 | c.blue; }

constexpr Rgb rgb_of(ZEM_COLOR c) {
  return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

// How each kind reads a source pixel and writes a destination pixel of column entry i.
template <int Kind>
struct Pixels;

// An indexed destination has store, which takes a finished index, where the other kinds have
// write, which takes an Rgb. Choosing the index needs the whole colour table, so that work stays
// in Convert.
template <>
struct Pixels<XFER_KIND_INDEXED> {
  static uint8_t index(const IMGXFER_STATE& state, const uint8_t* row, int32_t i) {
    const IMGXFER_INDEXED_COLUMN& c = state.source.indexed_columns[i];
    // The shift binds tighter than the mask: byte 0xB4 with shift 4 and pixel mask 15 gives index
    // 11.
    return static_cast<uint8_t>(row[c.offset] >> c.shift & state.source.pixel_mask);
  }
  static Rgb read(const IMGXFER_STATE& state, const uint8_t* row, int32_t i) {
    return rgb_of(state.source_colours[index(state, row, i)]);
  }
  static void store(const IMGXFER_STATE& state, uint8_t* row, int32_t i, uint8_t k) {
    const IMGXFER_INDEXED_COLUMN& c = state.destination.indexed_columns[i];
    // Several pixels can share a byte, so the clear mask keeps the neighbours' bits and the pixel
    // mask keeps k from spilling into them. With byte 0x3A, clear 0x0F, pixel mask 15, shift 4 and
    // k 9, the result is 0x0A | 0x90 = 0x9A.
    row[c.offset] =
        static_cast<uint8_t>((row[c.offset] & c.clear) | (k & state.destination.pixel_mask) << c.shift);
  }
};

template <>
struct Pixels<XFER_KIND_PACKED> {
  static Rgb read(const IMGXFER_STATE& state, const uint8_t* row, int32_t i) {
    const IMGXFER_SIDE& s = state.source;
    const uint8_t* p = row + s.offsets[i];
    // A pixel is one byte, two bytes with the high one first when swap is set, or a 16-bit value
    // in machine order. The eight-bit test comes first so that the byte after a one-byte pixel is
    // not read.
    const unsigned v = s.eight_bit ? p[0] : s.swap ? unsigned{p[0]} << 8 | p[1] : load16(p);
    const IMGXFER_DESC& d = s.desc;
    // Each component is shifted down, masked and widened through its own table. For v = 0xF800, a
    // shift of 11 and a mask of 31 select entry 31. The & 15 keeps the shift count within the 16
    // bits of a pixel.
    return {table_word<uint8_t>(d, 8)[v >> (d.word[2] & 15) & s.red_mask],
            table_word<uint8_t>(d, 9)[v >> (d.word[4] & 15) & s.green_mask],
            table_word<uint8_t>(d, 10)[v >> (d.word[6] & 15) & s.blue_mask]};
  }
  static void write(const IMGXFER_STATE& state, uint8_t* row, int32_t i, Rgb c) {
    const IMGXFER_SIDE& s = state.destination;
    const IMGXFER_DESC& d = s.desc;
    // Each table entry already holds its component in its final bit position, so joining the three
    // needs only an OR and no shifts.
    const auto w =
        static_cast<uint16_t>(table_word<uint16_t>(d, 11)[c.red] | table_word<uint16_t>(d, 12)[c.green] |
                              table_word<uint16_t>(d, 13)[c.blue]);
    uint8_t* p = row + s.offsets[i];
    // An eight-bit pixel keeps just the low byte of the joined value; writing two bytes here would
    // overwrite the next pixel.
    if (s.eight_bit) {
      p[0] = static_cast<uint8_t>(w);
    } else if (s.swap) {
      p[0] = static_cast<uint8_t>(w >> 8);
      p[1] = static_cast<uint8_t>(w);
    } else {
      store16(p, w);
    }
  }
};

template <>
struct Pixels<XFER_KIND_CHANNELS> {
  static Rgb read(const IMGXFER_STATE& state, const uint8_t* row, int32_t i) {
    const IMGXFER_DESC& d = state.source.desc;
    const uint8_t* p = row + state.source.offsets[i];
    // The offset words run red, blue, green, so green comes from word[2] and blue from word[1].
    // The writers and the channel tables variant use the same order; a change in one place swaps
    // colours.
    return {p[d.word[0]], p[d.word[2]], p[d.word[1]]};
  }
  static void write(const IMGXFER_STATE& state, uint8_t* row, int32_t i, Rgb c) {
    const IMGXFER_DESC& d = state.destination.desc;
    uint8_t* p = row + state.destination.offsets[i];
    // Just the three channel bytes are written, so a fourth byte in a 32-bit destination pixel
    // keeps its value. The fast path in Convert keeps it too, by means of its mask.
    p[d.word[0]] = c.red;
    p[d.word[2]] = c.green;
    p[d.word[1]] = c.blue;
  }
};

template <>
struct Pixels<XFER_KIND_CHANNEL_TABLES> {
  static Rgb read(const IMGXFER_STATE& state, const uint8_t* row, int32_t i) {
    const IMGXFER_DESC& d = state.source.desc;
    const uint8_t* p = row + state.source.offsets[i];
    // Here the tables do run red, green, blue (4, 5, 6), unlike the offset words that pick the
    // bytes to look up.
    return {table_word<uint8_t>(d, 4)[p[d.word[0]]], table_word<uint8_t>(d, 5)[p[d.word[2]]],
            table_word<uint8_t>(d, 6)[p[d.word[1]]]};
  }
  static void write(const IMGXFER_STATE& state, uint8_t* row, int32_t i, Rgb c) {
    const IMGXFER_DESC& d = state.destination.desc;
    uint8_t* p = row + state.destination.offsets[i];
    // Destination tables have 16-bit entries, of which the low byte alone is stored.
    p[d.word[0]] = static_cast<uint8_t>(table_word<uint16_t>(d, 7)[c.red]);
    p[d.word[2]] = static_cast<uint8_t>(table_word<uint16_t>(d, 8)[c.green]);
    p[d.word[1]] = static_cast<uint8_t>(table_word<uint16_t>(d, 9)[c.blue]);
  }
};

// The workspace of each converter.
struct IndexMapSpace {
  // Indexed by source pixel value; setup masks the entries to the destination's pixel width, so
  // they can be stored as they are.
  uint8_t map[CTABLE_MAX_COLORS];
};
struct NearestSpace {
  // Null when no map was built; the row function then searches the table directly for each pixel.
  CTABLE_MAP_HANDLE* handle;
  const ZEM_COLOR* table;
  int32_t count;
};
struct RunSpace {
  int16_t identical_bytes;  // packed: copy the 8-bit values
  int16_t identical_words;  // packed: copy the 16-bit values
  int16_t straight;         // channels: one run of like pixels
  uint32_t channel_mask;    // channels, 32 bits: the bytes of a pixel that hold its channels
};

// Views the state's raw workspace as one converter's own structure. Setup, row and finish of a
// pairing must ask for the same T, since nothing records which one was stored; the assertion stops
// a structure that would outgrow the space.
template <class T>
T& space(IMGXFER_STATE& state) {
  static_assert(sizeof(T) <= sizeof state.workspace);
  return *reinterpret_cast<T*>(state.workspace);
}

// True when both sides step forward one pixel per column with no scaling. The address of the first
// column then fixes the rest of the run, which is what the block copies depend on.
bool unscaled_forward(const IMGXFER_STATE& state) {
  return !state.columns_scaled && state.source.column_step == 1 && state.destination.column_step == 1;
}

// The colours of an indexed source by value, so that no value reads beyond its table.
void load_source_colours(IMGXFER_STATE& state) {
  const IMGXFER_DESC& d = state.source.desc;
  const ZEM_COLOR* table = table_word<ZEM_COLOR>(d, 4);
  // A missing table counts as zero colours and a negative count is raised to zero, so the copy
  // below never runs on a null pointer.
  const int32_t count =
      table ? static_cast<int32_t>(std::clamp<intptr_t>(d.word[2], 0, CTABLE_MAX_COLORS)) : 0;
  // Entries past the table's end are zero, so a pixel value without a colour reads as black.
  std::fill(std::begin(state.source_colours), std::end(state.source_colours), ZEM_COLOR{0});
  if (count) std::copy(table, table + count, state.source_colours);
}

// Runs of 32-bit pixels that keep the destination's fourth byte, four pixels at a time.
void merge_words(uint8_t* __restrict d, const uint8_t* __restrict s, ptrdiff_t n, uint32_t mask) {
  using Words = uint32_t __attribute__((vector_size(16)));
  // The vector loop and the tail must merge alike. With n = 6, one vector pass does pixels 0 to 3
  // and the tail does 4 and 5. The restrict qualifiers require rows that do not overlap, which the
  // caller checks first.
  const Words keep = {~mask, ~mask, ~mask, ~mask};
  const Words take = ~keep;
  ptrdiff_t k = 0;
  for (; k + 4 <= n; k += 4) {
    Words from, to;
    std::memcpy(&from, s + 4 * k, sizeof from);
    std::memcpy(&to, d + 4 * k, sizeof to);
    to = (to & keep) | (from & take);
    std::memcpy(d + 4 * k, &to, sizeof to);
  }
  for (; k < n; ++k) {
    uint32_t from, to;
    std::memcpy(&from, s + 4 * k, 4);
    std::memcpy(&to, d + 4 * k, 4);
    to = (to & ~mask) | (from & mask);
    std::memcpy(d + 4 * k, &to, 4);
  }
}

// The branches are chosen at compile time, so a pairing instantiates just the Pixels functions it
// needs; an ordinary if would fail to compile, as indexed pixels have no write and the others have
// no store.
template <int Src, int Dst>
struct Convert {
  static void setup(IMGXFER_STATE& state) {
    if constexpr (Src == XFER_KIND_INDEXED) load_source_colours(state);
    if constexpr (Src == XFER_KIND_INDEXED && Dst == XFER_KIND_INDEXED) {
      const IMGXFER_DESC& s = state.source.desc;
      const IMGXFER_DESC& d = state.destination.desc;
      IndexMapSpace& w = space<IndexMapSpace>(state);
      const ZEM_COLOR* dt = table_word<ZEM_COLOR>(d, 4);
      if (dt && table_word<ZEM_COLOR>(s, 4)) {
        ctable_build_index_map(table_word<ZEM_COLOR>(s, 4), static_cast<int32_t>(s.word[2]), dt,
                               static_cast<int32_t>(d.word[2]), w.map);
      } else {
        // With either table missing there is nothing to match, so each source value maps to index
        // 0.
        std::memset(w.map, 0, sizeof w.map);
      }
      // The byte paths store map entries without going through Pixels::store, so the destination's
      // pixel mask has to be applied here.
      for (uint8_t& k : w.map) k &= state.destination.pixel_mask;
      state.byte_pixels = s.bits_per_pixel == 8 && d.bits_per_pixel == 8;
      state.contiguous = state.byte_pixels && unscaled_forward(state);
    } else if constexpr (Dst == XFER_KIND_INDEXED) {
      const IMGXFER_DESC& d = state.destination.desc;
      NearestSpace& w = space<NearestSpace>(state);
      w.table = table_word<ZEM_COLOR>(d, 4);
      w.count = w.table ? static_cast<int32_t>(std::clamp<intptr_t>(d.word[2], 0, CTABLE_MAX_COLORS)) : 0;
      // With no colours no map is asked for, and the handle is still set to null because row and
      // finish both read it.
      w.handle = w.count ? imgxfer_map_if_large(state.source, state.destination) : nullptr;
    } else if constexpr (Src == XFER_KIND_PACKED && Dst == XFER_KIND_PACKED) {
      const IMGXFER_DESC& s = state.source.desc;
      const IMGXFER_DESC& d = state.destination.desc;
      bool identical = s.bits_per_pixel == d.bits_per_pixel && s.word[0] == d.word[0] &&
                       s.word[1] == d.word[1] && s.word[3] == d.word[3] && s.word[5] == d.word[5];
      // Equal layout words are not enough: the tables that encode each component must match as
      // well before raw pixel values may be copied. The loop stops at the first difference.
      for (int t = 11; identical && t <= 13; ++t) {
        identical =
            std::memcmp(table_word<uint16_t>(s, t), table_word<uint16_t>(d, t), 256 * sizeof(uint16_t)) == 0;
      }
      RunSpace& w = space<RunSpace>(state);
      w.identical_bytes = identical && s.bits_per_pixel == 8;
      w.identical_words = identical && s.bits_per_pixel == 16;
    } else if constexpr (Src == XFER_KIND_CHANNELS && Dst == XFER_KIND_CHANNELS) {
      const IMGXFER_DESC& s = state.source.desc;
      const IMGXFER_DESC& d = state.destination.desc;
      RunSpace& w = space<RunSpace>(state);
      // A straight run needs the same pixel size and the same channel offsets on both sides, so
      // that source bytes can land unchanged in the destination.
      w.straight = unscaled_forward(state) && s.bits_per_pixel == d.bits_per_pixel &&
                   (s.bits_per_pixel == 24 || s.bits_per_pixel == 32) && s.word[0] == d.word[0] &&
                   s.word[1] == d.word[1] && s.word[2] == d.word[2];
      uint8_t bytes[4] = {};
      // Builds the mask in memory order, which makes it right for either byte order. Channel
      // offsets 2, 0 and 1 give bytes FF FF FF 00, which a little-endian machine loads as
      // 0x00FFFFFF. The clamp keeps the index inside the array.
      for (int c = 0; c < 3; ++c) bytes[std::clamp<intptr_t>(s.word[c], 0, 3)] = 0xFF;
      std::memcpy(&w.channel_mask, bytes, 4);
    }
  }

  static void row(IMGXFER_STATE& state, uint8_t* dst, const uint8_t* src) {
    const int32_t first = state.first, end = state.end;
    // An empty range leaves before any path looks up column first, which may not be a valid entry
    // then.
    if (first >= end) return;
    if constexpr (Src == XFER_KIND_INDEXED && Dst == XFER_KIND_INDEXED) {
      const uint8_t* map = space<IndexMapSpace>(state).map;
      if (state.contiguous) {
        const uint8_t* s = src + state.source.indexed_columns[first].offset;
        uint8_t* d = dst + state.destination.indexed_columns[first].offset;
        for (int32_t k = 0; k < end - first; ++k) d[k] = map[s[k]];
      } else if (state.byte_pixels) {
        for (int32_t i = first; i < end; ++i) {
          dst[state.destination.indexed_columns[i].offset] = map[src[state.source.indexed_columns[i].offset]];
        }
      } else {
        for (int32_t i = first; i < end; ++i) {
          Pixels<Dst>::store(state, dst, i, map[Pixels<Src>::index(state, src, i)]);
        }
      }
    } else if constexpr (Dst == XFER_KIND_INDEXED) {
      const NearestSpace& w = space<NearestSpace>(state);
      for (int32_t i = first; i < end; ++i) {
        const ZEM_COLOR c = colour_of(Pixels<Src>::read(state, src, i));
        // The map and the direct search both yield an index into the destination's table; the map
        // is used whenever setup obtained one.
        const uint8_t k =
            w.handle ? ctable_map_lookup(c, w.handle) : color_nearest_index(c, w.table, w.count);
        Pixels<Dst>::store(state, dst, i, k);
      }
    } else {
      if constexpr (Src == XFER_KIND_PACKED && Dst == XFER_KIND_PACKED) {
        const RunSpace& w = space<RunSpace>(state);
        if (w.identical_bytes || w.identical_words) {
          // Columns are still placed one by one through the offsets, so this path also serves
          // scaled or reversed rows; it skips just the trip through the components.
          const int32_t size = w.identical_bytes ? 1 : 2;
          for (int32_t i = first; i < end; ++i) {
            std::memmove(dst + state.destination.offsets[i], src + state.source.offsets[i], size);
          }
          return;
        }
      }
      if constexpr (Src == XFER_KIND_CHANNELS && Dst == XFER_KIND_CHANNELS) {
        const RunSpace& w = space<RunSpace>(state);
        if (w.straight) {
          const uint8_t* s = src + state.source.offsets[first];
          uint8_t* d = dst + state.destination.offsets[first];
          const int32_t n = end - first;
          if (state.source.desc.bits_per_pixel == 24) {
            // All three bytes of each pixel are channels, so the run moves as one block, 30 bytes
            // for 10 pixels. memmove allows the two rows to overlap.
            std::memmove(d, s, static_cast<size_t>(n) * 3);
            return;
          }
          // Merging is allowed when one run ends at or before the start of the other. Identical
          // rows need no work, and partly overlapping ones drop to the pixel loop below.
          if (s + ptrdiff_t{4} * n <= d || d + ptrdiff_t{4} * n <= s) {
            merge_words(d, s, n, w.channel_mask);
            return;
          }
          if (s == d) return;
        }
      }
      for (int32_t i = first; i < end; ++i)
        Pixels<Dst>::write(state, dst, i, Pixels<Src>::read(state, src, i));
    }
  }

  static void finish(IMGXFER_STATE& state) {
    // Just the pairings from a non-indexed source to an indexed destination can hold a map, so the
    // others have nothing to release. Clearing the handle keeps a released map out of the
    // workspace.
    if constexpr (Dst == XFER_KIND_INDEXED && Src != XFER_KIND_INDEXED) {
      NearestSpace& w = space<NearestSpace>(state);
      ctable_map_release(w.handle);
      w.handle = nullptr;
    }
  }
};

template <int Src, int Dst>
constexpr IMGXFER_CONVERTER row_of() {
  // Stores the kinds beside the functions, source first. Packed to channels, for example, stands
  // at index 9 of the table below: 9 / 4 = 2 and 9 % 4 = 1.
  return {Src, Dst, &Convert<Src, Dst>::setup, &Convert<Src, Dst>::row, &Convert<Src, Dst>::finish};
}

}  // namespace

// Row r serves destination kind r / 4 and source kind r % 4.
const IMGXFER_CONVERTER imgxfer_converters[16] = {
    row_of<XFER_KIND_INDEXED, XFER_KIND_INDEXED>(),
    row_of<XFER_KIND_PACKED, XFER_KIND_INDEXED>(),
    row_of<XFER_KIND_CHANNELS, XFER_KIND_INDEXED>(),
    row_of<XFER_KIND_CHANNEL_TABLES, XFER_KIND_INDEXED>(),
    row_of<XFER_KIND_INDEXED, XFER_KIND_PACKED>(),
    row_of<XFER_KIND_PACKED, XFER_KIND_PACKED>(),
    row_of<XFER_KIND_CHANNELS, XFER_KIND_PACKED>(),
    row_of<XFER_KIND_CHANNEL_TABLES, XFER_KIND_PACKED>(),
    row_of<XFER_KIND_INDEXED, XFER_KIND_CHANNELS>(),
    row_of<XFER_KIND_PACKED, XFER_KIND_CHANNELS>(),
    row_of<XFER_KIND_CHANNELS, XFER_KIND_CHANNELS>(),
    row_of<XFER_KIND_CHANNEL_TABLES, XFER_KIND_CHANNELS>(),
    row_of<XFER_KIND_INDEXED, XFER_KIND_CHANNEL_TABLES>(),
    row_of<XFER_KIND_PACKED, XFER_KIND_CHANNEL_TABLES>(),
    row_of<XFER_KIND_CHANNELS, XFER_KIND_CHANNEL_TABLES>(),
    row_of<XFER_KIND_CHANNEL_TABLES, XFER_KIND_CHANNEL_TABLES>(),
};
