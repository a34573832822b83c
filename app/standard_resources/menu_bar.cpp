// The menu bar of a task window whose configuration names none: Edit, Font and Help, with the command
// tags that the library and the text edits act on. The library reads it back as a menu tree; "~" marks
// each mnemonic and a tab starts the key shown beside an item.
#include <span>
#include <string_view>

#include "app/standard_resources/resource_bytes.h"
#include "app/standard_resources/standard_resources.h"
#include "pm/controls.h"
#include "zem/menu.h"
#include "zem/zem_app.h"

namespace zem {
namespace {

using standard::le16;
using standard::le32;

struct Menu;

struct Item {
  USHORT style;
  USHORT id;
  std::string_view text;
  const Menu* submenu;
};

struct Menu {
  std::span<const Item> items;
};

// Tags of the bar's own items; nothing acts on them.
constexpr USHORT kEditMenu = 32026;
constexpr USHORT kFontMenu = 32048;

constexpr USHORT kText = MIS_TEXT;
constexpr Item kSeparator{MIS_SEPARATOR, 0, {}, nullptr};
// The sizes stand in two columns of their own beside the styles and families.
constexpr USHORT kNewColumn = MIS_TEXT | MIS_BREAK | MIS_BREAKSEPARATOR;

constexpr Item kEditItems[] = {
    {kText, EDIT_CMD_CUT, "Cu~t\tCtrl+X", nullptr},
    {kText, EDIT_CMD_COPY, "~Copy\tCtrl+C", nullptr},
    {kText, EDIT_CMD_PASTE, "~Paste\tCtrl+V", nullptr},
    {kText, EDIT_CMD_CLEAR, "Cl~ear", nullptr},
};

constexpr Item kFontItems[] = {
    {kText, FONT_CMD_DIALOG, "~Font...", nullptr},
    kSeparator,
    {kText, FONT_CMD_PLAIN, "~Plain", nullptr},
    {kText, FONT_CMD_BOLD, "~Bold", nullptr},
    {kText, FONT_CMD_ITALIC, "~Italic", nullptr},
    {kText, FONT_CMD_UNDERLINE, "~Underline", nullptr},
    kSeparator,
    {kText, FONT_CMD_FIXED, "Fi~xed", nullptr},
    {kText, FONT_CMD_HELVETICA, "~Helvetica", nullptr},
    {kText, FONT_CMD_TIMES, "~Times", nullptr},
    {kText, FONT_CMD_SYSTEM, "~System", nullptr},
    {kNewColumn, FONT_CMD_SIZE_FIRST + 0, "7", nullptr},
    {kText, FONT_CMD_SIZE_FIRST + 1, "8", nullptr},
    {kText, FONT_CMD_SIZE_FIRST + 2, "9", nullptr},
    {kText, FONT_CMD_SIZE_FIRST + 3, "10", nullptr},
    {kText, FONT_CMD_SIZE_FIRST + 4, "11", nullptr},
    {kText, FONT_CMD_SIZE_FIRST + 5, "12", nullptr},
    {kText, FONT_CMD_SIZE_FIRST + 6, "14", nullptr},
    {kText, FONT_CMD_SIZE_FIRST + 7, "16", nullptr},
    {kText, FONT_CMD_SIZE_FIRST + 8, "18", nullptr},
    {kNewColumn, FONT_CMD_SIZE_FIRST + 9, "20", nullptr},
    {kText, FONT_CMD_SIZE_FIRST + 10, "22", nullptr},
    {kText, FONT_CMD_SIZE_FIRST + 11, "24", nullptr},
    {kText, FONT_CMD_SIZE_FIRST + 12, "26", nullptr},
    {kText, FONT_CMD_SIZE_FIRST + 13, "28", nullptr},
    {kText, FONT_CMD_SIZE_FIRST + 14, "36", nullptr},
    {kText, FONT_CMD_SIZE_FIRST + 15, "48", nullptr},
    {kText, FONT_CMD_SIZE_FIRST + 16, "60", nullptr},
    {kText, FONT_CMD_SIZE_FIRST + 17, "72", nullptr},
};
static_assert(FONT_CMD_SIZE_FIRST + 17 == FONT_CMD_SIZE_LAST);

constexpr Item kHelpItems[] = {
    {kText, HELP_ABOUT_CMD, "~About...", nullptr},
};

constexpr Menu kEdit{kEditItems};
constexpr Menu kFont{kFontItems};
constexpr Menu kHelp{kHelpItems};

constexpr Item kBarItems[] = {
    {MIS_TEXT | MIS_SUBMENU, kEditMenu, "~Edit", &kEdit},
    {MIS_TEXT | MIS_SUBMENU, kFontMenu, "F~ont", &kFont},
    {MIS_TEXT | MIS_SUBMENU, HELP_CMD, "~Help", &kHelp},
};
constexpr Menu kBar{kBarItems};

constexpr size_t kTemplateHeaderBytes = 12;
constexpr size_t kItemBytes = 6;

constexpr bool has_text(const Item& item) { return (item.style & MIS_TEXT) || item.style == 0; }
// A text, its NUL, and a NUL more when that makes the length odd.
constexpr size_t text_bytes(std::string_view text) { return (text.size() + 2) / 2 * 2; }

constexpr size_t template_bytes(const Menu& menu) {
  size_t size = kTemplateHeaderBytes;
  for (const Item& item : menu.items) {
    size += kItemBytes;
    if (has_text(item)) size += text_bytes(item.text);
    if (item.submenu) size += template_bytes(*item.submenu);
  }
  return size;
}

template <class Out>
constexpr void menu_template(Out& out, const Menu& menu) {
  le32(out, static_cast<uint32_t>(template_bytes(menu)));
  le16(out, PM_MENU_TEMPLATE_VERSION);
  le16(out, 0);  // code page 850
  le16(out, PM_MENU_TEMPLATE_FORM);
  le16(out, static_cast<unsigned>(menu.items.size()));
  for (const Item& item : menu.items) {
    le16(out, item.style);
    le16(out, 0);  // attributes: enabled, not checked
    le16(out, item.id);
    if (has_text(item)) {
      standard::text(out, item.text);
      if (item.text.size() % 2 == 0) out.u8(0);
    }
    if (item.submenu) menu_template(out, *item.submenu);
  }
}

struct MenuBuild {
  static constexpr void write(auto& out) { menu_template(out, kBar); }
};

constexpr auto kBytes = standard::build_bytes<MenuBuild>();

constexpr PM_RESOURCE kTable[] = {
    {RT_MENU, RID_STANDARD_MENU_BAR, kBytes.data(), kBytes.size()},
};

}  // namespace

const std::span<const PM_RESOURCE> kStandardMenus{kTable};

}  // namespace zem
