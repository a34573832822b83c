/*
 * Turns menus, window and dialog definitions, fonts and images into length-prefixed big-endian
 * records, and joins them into one indexed file image. The add methods build a record in a local
 * buffer through Out and store it under its type and id only if everything fitted, so a refused
 * resource leaves the writer unchanged. Version-3 definitions look up fonts among the stored
 * records, so those fonts have to be added first. build lays out header, sorted records and index
 * without changing the writer, and build_blocks cuts that result into platform resources.
 */
#include "app/resource_writer/resource_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "core/resources/resource_format.h"

namespace zem {
namespace {

constexpr uint16_t kInfoId = 10000;

// Appends big-endian numbers and length-prefixed texts; remembers whether everything fitted.
class Out {
 public:
  // The vector is borrowed and must outlive this object. A failure is sticky: later writes still
  // append, so the bytes mean nothing until ok() has been checked at the end.
  explicit Out(std::vector<uint8_t>* bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }

  void u8(uint8_t v) { bytes_->push_back(v); }
  // Keeps the low 16 bits and drops the rest: 0x12345 gives the bytes 23 45. Negative coordinates
  // cast to 16 bits go out in two's complement, -2 as FF FE.
  void be16(uint32_t v) {
    u8(static_cast<uint8_t>(v >> 8));
    u8(static_cast<uint8_t>(v));
  }
  void be32(uint32_t v) {
    be16(v >> 16);
    be16(v & 0xFFFF);
  }
  void raw(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_->insert(bytes_->end(), p, p + n);
  }
  void text(const char* s) { text(s, s ? std::strlen(s) : 0); }
  // The length goes first and no NUL is stored: "ab" becomes 00 02 61 62. A null pointer and ""
  // both become 00 00, so a reader cannot tell them apart.
  void text(const char* s, size_t n) {
    if (n > std::numeric_limits<uint16_t>::max()) {
      ok_ = false;
      return;
    }
    be16(static_cast<uint32_t>(n));
    if (n) raw(s, n);
  }
  void fail() { ok_ = false; }

 private:
  std::vector<uint8_t>* bytes_;
  bool ok_ = true;
};

// The extension list of the entries of data that belong to item (all of them when all is set).
void extensions(Out& out, std::span<const ResData> data, int32_t item, bool all) {
  // The count precedes the entries, so the span is walked twice, and both loops have to use the
  // same condition. With entries for items 5, 7 and 5, item 5 gets a count of 2 and then its two
  // texts in span order.
  size_t count = 0;
  for (const ResData& d : data) count += all || d.item == item;
  if (count > std::numeric_limits<uint16_t>::max()) return out.fail();
  out.be16(static_cast<uint32_t>(count));
  for (const ResData& d : data) {
    if (!all && d.item != item) continue;
    out.be16(d.tag);
    out.text(d.text);
  }
}

// The enabled bit is stored inverted, so an ordinary enabled item without other marks has flags 0.
// The submenu bit announces that a nested list follows the item.
uint16_t menu_flags(const MENU_ITEM& item) {
  uint16_t flags = 0;
  if (!(item.state & MENU_ITEM_ENABLED)) flags |= kMenuDisabled;
  if (item.state & MENU_ITEM_CHECKABLE) flags |= kMenuCheckable;
  if (item.state & MENU_ITEM_CHECKED) flags |= kMenuChecked;
  if (item.state & MENU_ITEM_SEPARATOR) flags |= kMenuSeparator;
  if (item.submenu) flags |= kMenuSubmenu;
  return flags;
}

// A submenu's list is written straight after its parent item and before the next sibling, so the
// file holds the tree depth first. The depth limit also bounds the recursion when a submenu
// pointer leads back to its own menu.
void menu(Out& out, const MENU_ITEM* items, std::span<const ResData> data, int depth) {
  if (depth > kMaxMenuDepth) return out.fail();
  size_t count = 0;
  while (items[count].tag != 0) ++count;
  if (count > std::numeric_limits<uint16_t>::max()) return out.fail();
  out.be16(static_cast<uint32_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const MENU_ITEM& item = items[i];
    out.be16(static_cast<uint16_t>(item.tag));
    out.be16(static_cast<uint16_t>(item.mnemonic));
    out.be16(menu_flags(item));
    out.text(item.text);
    // Extensions are matched by tag alone at every level, so two items that share a tag both
    // receive the same texts.
    extensions(out, data, item.tag, false);
    if (item.submenu) menu(out, item.submenu, data, depth + 1);
  }
}

// The code is the position in kItemTypes, and the first match wins if a type is listed twice. 0 is
// a valid code, hence -1 for an unknown type.
int item_code(int32_t wtype) {
  for (uint16_t code = 0; code < kItemCodeCount; ++code) {
    if (kItemTypes[code] == wtype) return code;
  }
  return -1;
}

bool is_window(int32_t wtype) {
  return wtype == W_DOC || wtype == W_PLAIN || wtype == W_DBL || wtype == W_NO_BORDER;
}

}  // namespace

// The key is the pair of type and id: a menu and a window may share an id, while a second menu
// with that id is refused and the first one stays.
bool ResourceWriter::add(uint16_t type, uint16_t id, std::vector<uint8_t> data) {
  if (find(type, id)) return false;
  resources_.push_back({type, id, std::move(data)});
  return true;
}

// The pointer refers into resources_ and is good only until the next add, which may move the
// elements.
const ResourceWriter::Resource* ResourceWriter::find(uint16_t type, uint16_t id) const {
  for (const Resource& r : resources_) {
    if (r.type == type && r.id == id) return &r;
  }
  return nullptr;
}

bool ResourceWriter::add_menu(uint16_t id, const MENU_ITEM* tree, std::span<const ResData> data) try {
  if (!tree) return false;
  std::vector<uint8_t> bytes;
  Out out(&bytes);
  menu(out, tree, data, 1);
  return out.ok() && add(RES_TYPE_MENU, id, std::move(bytes));
} catch (const std::bad_alloc&) {
  return false;
}

bool ResourceWriter::add_window(uint16_t id, const WIN_DEF* def, std::span<const uint16_t> font_ids,
                                std::span<const ResData> data) {
  return add_definition(RES_TYPE_WINDOW, id, def, font_ids, data);
}

bool ResourceWriter::add_dialog(uint16_t id, const WIN_DEF* def, std::span<const uint16_t> font_ids,
                                std::span<const ResData> data) {
  return add_definition(RES_TYPE_DIALOG, id, def, font_ids, data);
}

bool ResourceWriter::add_definition(uint16_t type, uint16_t id, const WIN_DEF* def,
                                    std::span<const uint16_t> font_ids, std::span<const ResData> data) try {
  if (!def) return false;
  const bool v3 = version_ == kResfileOldVersion;
  size_t count = 0;
  while (def[count].wtype != W_NONE) ++count;
  if (count > std::numeric_limits<uint16_t>::max()) return false;
  std::vector<uint8_t> bytes;
  Out out(&bytes);
  out.be16(static_cast<uint32_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const WIN_DEF& item = def[i];
    const int code = item_code(item.wtype);
    // Returning in mid-record is harmless to the writer, since the bytes so far are local and add
    // comes last.
    if (code < 0 || item.units < U_PIXELS || item.units > U_SEMICHARS) return false;
    const uint16_t font_id = i < font_ids.size() ? font_ids[i] : 0;
    uint16_t item_id = 0, menu_or_icon = 0;
    uint32_t flags = 0;
    // The type decides which member of the union u holds the item's data, so these branches must
    // agree with how the definition tables are filled in.
    if (is_window(item.wtype)) {
      menu_or_icon = static_cast<uint16_t>(item.u.win.menu_rid);
      flags = unmap_flags(item.u.win.flags, kWinFlags);
    } else if (item.wtype == WD_MODAL || item.wtype == WD_MODELESS) {
      flags = unmap_flags(item.u.dlg.flags, kDlgFlags);
    } else if (item.wtype == WO_TE) {
      item_id = static_cast<uint16_t>(item.u.te.id);
    } else {
      item_id = static_cast<uint16_t>(item.u.ctl.ctrl_id);
      flags = unmap_flags(item.u.ctl.flags, kCtlFlags);
      if (code == kCodeIcon || code == kCode20) menu_or_icon = static_cast<uint16_t>(item.u.ctl.icon_id);
    }
    out.be16(static_cast<uint32_t>(code));
    out.be16(item_id);
    out.be16(static_cast<uint16_t>(item.rect.left));
    out.be16(static_cast<uint16_t>(item.rect.top));
    // The file stores width and height, not the right and bottom edges: left 10 and right 110 give
    // 10 and 100.
    out.be16(static_cast<uint16_t>(item.rect.right - item.rect.left));
    out.be16(static_cast<uint16_t>(item.rect.bottom - item.rect.top));
    out.be16(menu_or_icon);
    // The two versions differ in the width of the flags and in the font: version 4 stores the
    // font's id here, while version 3 has no such field and puts the font's properties after the
    // extensions.
    if (v3) {
      out.be16(flags);
      out.be16(static_cast<uint32_t>(item.units));
    } else {
      out.be32(flags);
      out.be16(static_cast<uint32_t>(item.units));
      out.be16(item.wtype == WO_TE ? font_id : 0);
    }
    out.text(item.title);
    extensions(out, data, static_cast<int32_t>(i), false);
    if (code == kCode19) {
      out.be16(0);
      out.be16(0);
      out.be16(0);
    } else if (item.wtype == WO_TE && v3) {
      // These values stand when the item names no font; otherwise the font record replaces all
      // three.
      uint16_t family = 0, style = 0, size = 12;
      if (font_id != 0) {
        const Resource* font = find(RES_TYPE_FONT, font_id);
        if (!font) return false;
        // The font record: u16 size, u32 style, then the family text.
        const std::vector<uint8_t>& f = font->data;
        // Only add_font stores records of this type, and it writes at least ten bytes, so the
        // fixed offsets up to 7 exist. For size 12, style 1 and "times" the record starts 00 0C 00
        // 00 00 01 00 05: bytes 0 and 1 give 12, bytes 4 and 5 the low half of the style, bytes 6
        // and 7 the name's length. A change to add_font's layout has to be made here too.
        size = static_cast<uint16_t>(f[0] << 8 | f[1]);
        style = static_cast<uint16_t>(map_flags(f[4] << 8 | f[5], kV3FontStyleBits));
        const size_t length = static_cast<size_t>(f[6] << 8 | f[7]);
        const std::string name(reinterpret_cast<const char*>(f.data() + 8), length);
        const auto* at = std::find_if(std::begin(kFamilyNames), std::end(kFamilyNames),
                                      [&](const char* known) { return name == known; });
        // Version 3 stores the family as a position in kFamilyNames, so a name outside that table
        // has no form in the file. The comparison is exact, case included.
        if (at == std::end(kFamilyNames)) return false;
        family = static_cast<uint16_t>(at - std::begin(kFamilyNames));
      }
      out.be16(family);
      out.be16(style);
      out.be16(size);
      out.be16(map_flags(item.u.te.attrib, kTxAttrBits));
      out.be16(static_cast<uint16_t>(item.u.te.margin));
      out.be16(static_cast<uint16_t>(item.u.te.limit));
    } else if (item.wtype == WO_TE) {
      out.be32(map_flags(item.u.te.attrib, kTxAttrBits));
      out.be16(static_cast<uint16_t>(item.u.te.margin));
      out.be16(static_cast<uint16_t>(item.u.te.limit));
    }
  }
  return out.ok() && add(type, id, std::move(bytes));
} catch (const std::bad_alloc&) {
  return false;
}

bool ResourceWriter::add_font(uint16_t id, uint16_t size, uint32_t style, const char* family,
                              const char* native) try {
  if (!family) return false;
  std::vector<uint8_t> bytes;
  Out out(&bytes);
  out.be16(size);
  out.be32(style);
  out.text(family);
  out.text(native);
  return out.ok() && add(RES_TYPE_FONT, id, std::move(bytes));
} catch (const std::bad_alloc&) {
  return false;
}

bool ResourceWriter::add_image_file(uint16_t id, const char* file_name, std::span<const ResData> data) try {
  if (!file_name) return false;
  std::vector<uint8_t> bytes;
  Out out(&bytes);
  // Both kinds of image share one layout: a flag word, a file name, the extensions, a byte count
  // and the bytes. Here the name is filled and the count is 0; add_image_bmp does the reverse.
  out.be32(kImageFromFile);
  out.text(file_name);
  extensions(out, data, 0, true);
  out.be32(0);
  return out.ok() && add(RES_TYPE_IMAGE, id, std::move(bytes));
} catch (const std::bad_alloc&) {
  return false;
}

bool ResourceWriter::add_image_bmp(uint16_t id, std::span<const uint8_t> bmp,
                                   std::span<const ResData> data) try {
  if (bmp.size() > std::numeric_limits<int32_t>::max()) return false;
  std::vector<uint8_t> bytes;
  Out out(&bytes);
  out.be32(0);
  out.text("");
  extensions(out, data, 0, true);
  out.be32(static_cast<uint32_t>(bmp.size()));
  out.raw(bmp.data(), bmp.size());
  return out.ok() && add(RES_TYPE_IMAGE, id, std::move(bytes));
} catch (const std::bad_alloc&) {
  return false;
}

// The caller's vector is assigned only once the whole file is ready, so a failure leaves its
// contents as they were.
bool ResourceWriter::build(std::vector<uint8_t>* file) const try {
  std::vector<const Resource*> sorted;
  for (const Resource& r : resources_) sorted.push_back(&r);
  // Keys are unique, so the order is fully determined and the file does not depend on the order of
  // the add calls. Sorting pointers leaves resources_ itself untouched.
  std::sort(sorted.begin(), sorted.end(), [](const Resource* a, const Resource* b) {
    return a->type != b->type ? a->type < b->type : a->id < b->id;
  });
  if (sorted.size() > std::numeric_limits<uint16_t>::max()) return false;
  // The sums are 64-bit so that the size check is made before anything is narrowed to the file's
  // 32-bit fields.
  uint64_t data_bytes = 0;
  for (const Resource* r : sorted) data_bytes += r->data.size();
  const uint64_t index_at = kHeaderBytes + data_bytes;
  if (index_at + sorted.size() * kIndexEntryBytes > std::numeric_limits<int32_t>::max()) return false;

  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(index_at + sorted.size() * kIndexEntryBytes));
  Out out(&bytes);
  out.be32(version_ == kResfileOldVersion ? 0 : RESFILE_MAGIC);
  out.be16(version_);
  out.be16(static_cast<uint32_t>(sorted.size()));
  out.be32(static_cast<uint32_t>(index_at));
  for (const Resource* r : sorted) out.raw(r->data.data(), r->data.size());
  // Repeats the layout of the loop above, so both must walk the same order. Records of 10 and 20
  // bytes get the offsets kHeaderBytes and kHeaderBytes + 10, and the index begins at kHeaderBytes
  // + 30. kHeaderBytes has to equal the 12 bytes written as the header.
  uint32_t at = kHeaderBytes;
  for (const Resource* r : sorted) {
    out.be16(r->id);
    out.be16(r->type);
    out.be32(static_cast<uint32_t>(r->data.size()));
    out.be32(at);
    at += static_cast<uint32_t>(r->data.size());
  }
  *file = std::move(bytes);
  return true;
} catch (const std::bad_alloc&) {
  return false;
}

bool ResourceWriter::build_blocks(uint16_t first_block, uint16_t block_size, ResourceBlocks* out) const try {
  if (first_block == 0 || block_size == 0 || block_size > std::numeric_limits<int16_t>::max()) return false;
  ResourceBlocks blocks;
  if (!build(&blocks.bytes)) return false;
  // Rounds up so that a partial block counts: 10000 bytes in blocks of 4096 make 3 blocks, the
  // last of 1808 bytes. Starting at id 10001, the last id is 10003.
  const size_t count = (blocks.bytes.size() + block_size - 1) / block_size;
  const size_t last = size_t{first_block} + (count ? count - 1 : 0);
  if (last > std::numeric_limits<uint16_t>::max()) return false;
  // The whole range is tested, not just its ends: two blocks from 9999 would take 10000 and are
  // refused.
  if (first_block <= kInfoId && kInfoId <= last) return false;
  char info[64];
  const int n = std::snprintf(info, sizeof info, "%zu %u %u", blocks.bytes.size(), unsigned{first_block},
                              unsigned{block_size});
  // The text is the file size, first id and block size in decimal, such as "10000 10001 4096"; the
  // + 1 takes in the NUL.
  blocks.info.assign(info, info + n + 1);
  blocks.table.push_back({RT_RCDATA, kInfoId, blocks.info.data(), static_cast<ULONG>(blocks.info.size())});
  for (size_t i = 0; i < count; ++i) {
    const size_t offset = i * block_size;
    const size_t size = std::min<size_t>(block_size, blocks.bytes.size() - offset);
    // The entry points into blocks.bytes, which must not be resized from here on. Moving the
    // object out at the end hands over the vectors' buffers, so these addresses stay good.
    blocks.table.push_back({RT_RCDATA, static_cast<ULONG>(first_block + i), blocks.bytes.data() + offset,
                            static_cast<ULONG>(size)});
  }
  *out = std::move(blocks);
  return true;
} catch (const std::bad_alloc&) {
  return false;
}

}  // namespace zem
