// The writer of the binary resource file: it turns an application's menu trees, window and dialog
// definitions, fonts and images, written as plain C tables, into the file's bytes and those into the
// numbered binary data resources that the libraries read at start-up.
//
//   ResourceWriter writer;
//   writer.add_menu(1, kMainMenu);
//   writer.add_window(2, kMainWindow);
//   ResourceBlocks blocks;
//   if (writer.build_blocks(10001, 4096, &blocks))
//     pm_resources_install(blocks.table.data(), blocks.table.size());
//
// Every add gives false, and adds nothing, when the resource cannot be written in the file's form or
// memory runs out. Nothing of the caller's is kept: texts and bytes are copied.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pm/resources.h"
#include "zem/res.h"

namespace zem {

// An extension text, which the libraries hand out by tag. item names what it belongs to: the tag of a
// menu item, or the position of a definition's item (0 = the window or dialog); images ignore it.
struct ResData {
  int32_t item;
  uint16_t tag;
  const char* text;
};

// The file as binary data resources. The table points into the bytes, which stay in place as long as
// the object lives, moves included.
struct ResourceBlocks {
  ResourceBlocks() = default;
  ResourceBlocks(ResourceBlocks&&) = default;
  ResourceBlocks& operator=(ResourceBlocks&&) = default;
  ResourceBlocks(const ResourceBlocks&) = delete;
  ResourceBlocks& operator=(const ResourceBlocks&) = delete;

  std::vector<uint8_t> bytes;      // the whole file
  std::vector<char> info;          // the text of resource 10000, with its NUL
  std::vector<PM_RESOURCE> table;  // resource 10000, then the blocks in order
};

class ResourceWriter {
 public:
  // version 4, or 3 for the older form of definitions (16-bit flags, fonts of text edits inline).
  explicit ResourceWriter(uint16_t version = 4) : version_(version) {}

  uint16_t version() const { return version_; }

  // A menu tree, read to its tag-0 terminator at every level, nesting no deeper than the reader takes.
  bool add_menu(uint16_t id, const MENU_ITEM* tree, std::span<const ResData> data = {});

  // A window or dialog definition, read to its W_NONE terminator. font_ids[i] names the font resource
  // of item i when it is a text edit (0 or a missing entry: the default font); a version-3 file takes
  // the family (one of "system", "fixed", "times", "helvetica"), style and size from that resource,
  // which must have been added before. The font pointers of the items are not written. Refused: a type
  // that no item code gives, units beyond U_SEMICHARS, a title longer than 65535 bytes.
  bool add_window(uint16_t id, const WIN_DEF* def, std::span<const uint16_t> font_ids = {},
                  std::span<const ResData> data = {});
  bool add_dialog(uint16_t id, const WIN_DEF* def, std::span<const uint16_t> font_ids = {},
                  std::span<const ResData> data = {});

  // A font: size in points, style bits, family and native descriptor (NULL: none).
  bool add_font(uint16_t id, uint16_t size, uint32_t style, const char* family, const char* native);

  // An image read from the named file when it is loaded, or one stored as the bytes of a BMP file.
  bool add_image_file(uint16_t id, const char* file_name, std::span<const ResData> data = {});
  bool add_image_bmp(uint16_t id, std::span<const uint8_t> bmp, std::span<const ResData> data = {});

  // The file: header, the resources in the order of their keys, then the index.
  bool build(std::vector<uint8_t>* file) const;

  // The file cut into blocks of block_size bytes (1 to 32767) with ids from first_block on, and the
  // resource 10000 that describes them. false when the ids would pass 65535 or meet 10000.
  bool build_blocks(uint16_t first_block, uint16_t block_size, ResourceBlocks* out) const;

 private:
  struct Resource {
    uint16_t type;
    uint16_t id;
    std::vector<uint8_t> data;
  };

  bool add_definition(uint16_t type, uint16_t id, const WIN_DEF* def, std::span<const uint16_t> font_ids,
                      std::span<const ResData> data);
  bool add(uint16_t type, uint16_t id, std::vector<uint8_t> data);
  const Resource* find(uint16_t type, uint16_t id) const;

  uint16_t version_;
  std::vector<Resource> resources_;
};

}  // namespace zem
