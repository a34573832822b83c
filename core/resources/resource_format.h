// The binary resource file's format as data: its magic, resource types, item codes and the tables that
// turn the file's flag bits into the interface's. The reader and the application's writer both use
// it, so each table is written once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zem/base.h"
#include "zem/dlg.h"

namespace zem {

constexpr uint32_t RESFILE_MAGIC = 0xDEADC0DE;
constexpr uint16_t kResfileVersion = 4;
constexpr uint16_t kResfileOldVersion = 3;

enum ResType : uint16_t {
  RES_TYPE_MENU = 0,
  RES_TYPE_DIALOG = 1,
  RES_TYPE_TABLE = 2,
  RES_TYPE_STRING = 3,
  RES_TYPE_STRING_QUIET = 4,
  RES_TYPE_WINDOW = 5,
  RES_TYPE_FONT = 6,
  RES_TYPE_IMAGE = 7,
};

// Sizes of the fixed parts of records, in the file's bytes.
constexpr size_t kHeaderBytes = 12;
constexpr size_t kIndexEntryBytes = 12;
constexpr size_t kDefItemBytesV4 = 22;
constexpr size_t kDefItemBytesV3 = 18;
constexpr size_t kTeBlockBytesV4 = 8;
constexpr size_t kTeBlockBytesV3 = 12;
constexpr size_t kCode19Bytes = 6;

// Item codes of definition items that carry a block after their extension list.
constexpr uint16_t kCodeTextEdit = 14;
constexpr uint16_t kCodeIcon = 15;
constexpr uint16_t kCode19 = 19;
constexpr uint16_t kCode20 = 20;

// The window type of each item code; the codes 19 and 20 give types that have no name.
constexpr int32_t kItemTypes[] = {
    W_DOC,          W_PLAIN,     W_DBL,       W_NO_BORDER,   WD_MODAL,    WD_MODELESS, WC_PUSHBUTTON,
    WC_RADIOBUTTON, WC_CHECKBOX, WC_HSCROLL,  WC_VSCROLL,    WC_EDIT,     WC_TEXT,     WC_LBOX,
    WO_TE,          WC_ICON,     WC_LISTEDIT, WC_LISTBUTTON, WC_GROUPBOX, 24,          25,
};
constexpr uint16_t kItemCodeCount = sizeof kItemTypes / sizeof kItemTypes[0];

// How deep menus may nest; a deeper one is refused as damaged.
constexpr int kMaxMenuDepth = 16;

// Menu entry flags.
constexpr uint16_t kMenuDisabled = 0x1;
constexpr uint16_t kMenuCheckable = 0x2;
constexpr uint16_t kMenuChecked = 0x4;
constexpr uint16_t kMenuSeparator = 0x8;
constexpr uint16_t kMenuSubmenu = 0x10;

// Image record flags.
constexpr uint32_t kImageFromFile = 0x1;

// The font families that version-3 text-edit items name by index.
constexpr const char* kFamilyNames[] = {"system", "fixed", "times", "helvetica"};
constexpr uint16_t kFamilyCount = 4;

// One row of a flag table: a file bit and the interface bit that it becomes.
struct FlagRow {
  uint32_t mask;
  uint32_t value;
  bool invert;
};

// Every table of the system has invert false; the field keeps the rule general.
constexpr FlagRow kWinFlags[] = {
    {0x1, 0x1, false},     {0x2, 0x2, false},     {0x4, 0x4, false},     {0x8, 0x8, false},
    {0x10, 0x10, false},   {0x20, 0x20, false},   {0x40, 0x40, false},   {0x80, 0x80, false},
    {0x100, 0x100, false}, {0x200, 0x200, false}, {0x400, 0x800, false}, {0x800, 0x1000, false},
    {0, 0, false},
};
constexpr FlagRow kDlgFlags[] = {{0x2, 0x1, false}, {0x1, 0x2, false}, {0, 0, false}};
constexpr FlagRow kCtlFlags[] = {
    {0x1, 0x1, false},      {0x2, 0x4, false},      {0x4, 0x8, false},     {0x8, 0x10, false},
    {0x10, 0x20, false},    {0x20, 0x200, false},   {0x40, 0x400, false},  {0x80, 0x2000, false},
    {0x100, 0x4000, false}, {0x200, 0x8000, false}, {0x400, 0x800, false}, {0x800, 0x1000, false},
    {0x1000, 0x80, false},  {0x2000, 0x100, false}, {0, 0, false},
};
constexpr FlagRow kTableFlags[] = {
    {0x1, 0x40, false}, {0x2, 0x80, false}, {0x4, 0x100, false}, {0, 0, false}};

// Tables that keep a run of bits as they are.
struct KeptBits {
  uint32_t mask;
};
constexpr KeptBits kTxAttrBits{0x3FFF};
constexpr KeptBits kV3FontStyleBits{0xF};
constexpr KeptBits kFontStyleBits{0x3FF | 0xF8000 | 0x2000000};

// The OR of the values of the rows whose file bit is set (or clear, for an inverted row); file bits
// that no row names are dropped.
constexpr uint32_t resfile_map_flags(uint32_t bits, const FlagRow* table) {
  uint32_t out = 0;
  for (const FlagRow* row = table; row->mask != 0; ++row) {
    if (((bits & row->mask) != 0) != row->invert) out |= row->value;
  }
  return out;
}

// The same for a 16-bit word of the file.
constexpr uint16_t resfile_map_flags16(uint16_t bits, const FlagRow* table) {
  return static_cast<uint16_t>(resfile_map_flags(bits, table));
}

// The file bits that give the interface bits, for a table without inverted rows.
constexpr uint32_t unmap_flags(uint32_t bits, const FlagRow* table) {
  uint32_t out = 0;
  for (const FlagRow* row = table; row->mask != 0; ++row) {
    if (bits & row->value) out |= row->mask;
  }
  return out;
}

constexpr uint32_t map_flags(uint32_t bits, KeptBits kept) { return bits & kept.mask; }

// The translations of the reader, by the kind of item they serve.
constexpr int32_t resfile_map_item_code(uint16_t code) {
  return code < kItemCodeCount ? kItemTypes[code] : W_NONE;
}
constexpr uint32_t resfile_map_win_flags(uint32_t bits) { return resfile_map_flags(bits, kWinFlags); }
constexpr uint32_t resfile_map_dlg_flags(uint32_t bits) { return resfile_map_flags(bits, kDlgFlags); }
constexpr uint32_t resfile_map_ctl_flags(uint32_t bits) { return resfile_map_flags(bits, kCtlFlags); }
constexpr uint16_t resfile_map_tx_attr(uint32_t bits) {
  return static_cast<uint16_t>(map_flags(bits, kTxAttrBits));
}
constexpr uint32_t resfile_map_v3_font_style(uint32_t bits) { return map_flags(bits, kV3FontStyleBits); }
constexpr uint16_t resfile_map_table_flags(uint16_t bits) { return resfile_map_flags16(bits, kTableFlags); }
// The unit of an item's units code; -1 for a code that the format does not define.
constexpr int32_t resfile_map_units(uint16_t code) {
  switch (code) {
    case 0:
      return U_PIXELS;
    case 1:
      return U_CHARS;
    case 2:
      return U_SEMICHARS;
    default:
      return -1;
  }
}
constexpr uint32_t resfile_map_font_style(uint32_t bits) { return map_flags(bits, kFontStyleBits); }
// The family of a version-3 text edit's font index, NULL for an index that the format does not name.
constexpr const char* resfile_family_name(uint16_t index) {
  return index < kFamilyCount ? kFamilyNames[index] : nullptr;
}

static_assert(resfile_map_win_flags(0x400) == 0x800);
static_assert(resfile_map_item_code(21) == W_NONE && resfile_map_item_code(19) == 24);
static_assert(unmap_flags(0x1000, kWinFlags) == 0x800);
static_assert(resfile_map_dlg_flags(0x3) == 0x3);
static_assert(resfile_map_table_flags(0xF) == 0x1C0);

}  // namespace zem
