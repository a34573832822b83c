// Writes studio's own resources as a C source file: the menu bar, the dialog with every control, the
// about box and the font of text documents, put into the binary resource file by the resource writer
// and cut into the numbered blocks that zem_app_run installs.
//
//   make_resources studio_resources.c
//
// The C file defines `const ZEM_RESOURCES studio_resources`; the program hands it to zem_app_run.
#include <cstdio>
#include <string>
#include <vector>

#include "app/resource_writer/resource_writer.h"
#include "examples/studio/studio.h"
#include "zem/zem_app.h"

namespace {

using zem::ResourceBlocks;
using zem::ResourceWriter;

constexpr uint16_t kFirstBlock = 10001;
constexpr uint16_t kBlockSize = 4096;

MENU_ITEM item(int16_t tag, const char* text) {
  return MENU_ITEM{tag, const_cast<char*>(text), 0, MENU_ITEM_ENABLED, nullptr, 0, 0};
}
MENU_ITEM checkable(int16_t tag, const char* text) {
  MENU_ITEM i = item(tag, text);
  i.state |= MENU_ITEM_CHECKABLE;
  return i;
}
MENU_ITEM separator() { return MENU_ITEM{-1, nullptr, 0, MENU_ITEM_SEPARATOR, nullptr, 0, 0}; }
MENU_ITEM submenu(int16_t tag, const char* text, MENU_ITEM* items) {
  MENU_ITEM i = item(tag, text);
  i.submenu = items;
  return i;
}
constexpr MENU_ITEM kEnd{};

// Tags of the bar's own items, which no command reaches.
constexpr int16_t kFileMenu = 90, kEditMenu = 91, kFontMenu = 92, kWindowsMenu = 93, kHelpMenu = 94;

bool add_menu_bar(ResourceWriter& writer) {
  static MENU_ITEM file[] = {item(CMD_NEW, "~New text"),
                             item(CMD_OPEN, "~Open..."),
                             item(CMD_SAVE, "~Save"),
                             item(CMD_SAVE_AS, "Save ~as..."),
                             item(CMD_CLOSE, "~Close"),
                             separator(),
                             item(CMD_PAGE_SETUP, "Page set~up..."),
                             item(CMD_PRINT, "~Print"),
                             separator(),
                             item(CMD_QUIT, "~Quit"),
                             kEnd};
  static MENU_ITEM edit[] = {item(EDIT_CMD_CUT, "Cu~t\tCtrl+X"),
                             item(EDIT_CMD_COPY, "~Copy\tCtrl+C"),
                             item(EDIT_CMD_PASTE, "~Paste\tCtrl+V"),
                             item(EDIT_CMD_CLEAR, "Cl~ear"),
                             separator(),
                             item(CMD_SELECT_ALL, "Select ~all"),
                             kEnd};
  static MENU_ITEM font[] = {item(FONT_CMD_DIALOG, "~Font..."),
                             separator(),
                             item(FONT_CMD_PLAIN, "~Plain"),
                             checkable(FONT_CMD_BOLD, "~Bold"),
                             checkable(FONT_CMD_ITALIC, "~Italic"),
                             checkable(FONT_CMD_UNDERLINE, "~Underline"),
                             separator(),
                             checkable(FONT_CMD_FIXED, "Fi~xed"),
                             checkable(FONT_CMD_HELVETICA, "~Helvetica"),
                             checkable(FONT_CMD_TIMES, "~Times"),
                             checkable(FONT_CMD_SYSTEM, "~System"),
                             separator(),
                             checkable(FONT_CMD_SIZE_FIRST + 2, "~9"),
                             checkable(FONT_CMD_SIZE_FIRST + 3, "1~0"),
                             checkable(FONT_CMD_SIZE_FIRST + 5, "1~2"),
                             checkable(FONT_CMD_SIZE_FIRST + 6, "1~4"),
                             checkable(FONT_CMD_SIZE_FIRST + 8, "1~8"),
                             checkable(FONT_CMD_SIZE_FIRST + 11, "2~4"),
                             kEnd};
  static MENU_ITEM windows[] = {item(CMD_NEW, "~Text"), item(CMD_WINDOW_IMAGE, "~Image viewer"),
                                item(CMD_WINDOW_SHEET, "~Sheet"), item(CMD_WINDOW_CONTROLS, "~Controls..."),
                                kEnd};
  static MENU_ITEM help[] = {item(CMD_ABOUT, "~About Studio..."), kEnd};
  static MENU_ITEM bar[] = {submenu(kFileMenu, "~File", file), submenu(kEditMenu, "~Edit", edit),
                            submenu(kFontMenu, "F~ont", font), submenu(kWindowsMenu, "~Windows", windows),
                            submenu(kHelpMenu, "~Help", help), kEnd};
  return writer.add_menu(STUDIO_MENU_BAR, bar);
}

// A dialog's items lie on its frame, whose title bar covers its top: the rectangles below are those
// of the area under it, and move down by this much.
constexpr int16_t kTitleRoom = 12;

// One item of a definition, its rectangle in semichars below the title bar.
WIN_DEF control(WIN_TYPE type, int16_t id, const char* title, ZEM_RECT rect, uint32_t flags = 0) {
  WIN_DEF d{};
  d.wtype = type;
  d.rect = {static_cast<int16_t>(rect.top + kTitleRoom), rect.left,
            static_cast<int16_t>(rect.bottom + kTitleRoom), rect.right};
  d.title = const_cast<char*>(title);
  d.units = U_SEMICHARS;
  d.u.ctl.ctrl_id = id;
  d.u.ctl.flags = flags;
  return d;
}
WIN_DEF dialog(const char* title, ZEM_RECT rect) {
  WIN_DEF d{};
  d.wtype = WD_MODAL;
  d.rect = {rect.top, rect.left, static_cast<int16_t>(rect.bottom + kTitleRoom), rect.right};
  d.title = const_cast<char*>(title);
  d.units = U_SEMICHARS;
  return d;
}
constexpr WIN_DEF kLast{};

bool add_controls_dialog(ResourceWriter& writer) {
  WIN_DEF icon = control(WC_ICON, CTL_ICON, nullptr, {8, 236, 28, 260});
  icon.u.ctl.icon_id = RID_APP_FRAME;
  const WIN_DEF def[] = {dialog("Every control", {0, 0, 190, 268}),
                         control(WC_TEXT, CTL_NAME_LABEL, "Name:", {10, 8, 20, 36}),
                         control(WC_EDIT, CTL_NAME, "", {6, 40, 22, 170}),
                         icon,
                         control(WC_RADIOBUTTON, CTL_KIND_TEXT, "~Text", {40, 16, 50, 90}, CTL_FLAG_GROUP),
                         control(WC_RADIOBUTTON, CTL_KIND_IMAGE, "~Image", {52, 16, 62, 90}),
                         control(WC_RADIOBUTTON, CTL_KIND_SHEET, "~Sheet", {64, 16, 74, 90}),
                         control(WC_GROUPBOX, CTL_KIND_GROUP, "Open as", {28, 8, 80, 96}),
                         control(WC_CHECKBOX, CTL_WRAP, "~Wrap lines", {32, 104, 42, 200}),
                         control(WC_CHECKBOX, CTL_READ_ONLY, "~Read only", {44, 104, 54, 200}),
                         control(WC_HSCROLL, CTL_LEVEL, nullptr, {60, 104, 68, 200}),
                         control(WC_TEXT, CTL_LEVEL_LABEL, "Level", {70, 104, 80, 200}),
                         control(WC_VSCROLL, CTL_ZOOM, nullptr, {32, 244, 80, 254}),
                         control(WC_TEXT, CTL_NAME_LABEL, "Colour", {86, 8, 96, 96}),
                         control(WC_LBOX, CTL_COLOURS, nullptr, {96, 8, 146, 96}),
                         control(WC_TEXT, CTL_NAME_LABEL, "Size", {86, 104, 96, 170}),
                         control(WC_LISTBUTTON, CTL_SIZE, nullptr, {96, 104, 146, 170}),
                         control(WC_TEXT, CTL_NAME_LABEL, "Family", {86, 178, 96, 260}),
                         control(WC_LISTEDIT, CTL_FAMILY, nullptr, {96, 178, 146, 260}),
                         control(WC_TEXT, CTL_SUMMARY, "", {152, 8, 162, 260}),
                         control(WC_PUSHBUTTON, CTL_OK, "Open", {170, 144, 184, 200}, CTL_FLAG_DEFAULT),
                         control(WC_PUSHBUTTON, CTL_CANCEL, "Cancel", {170, 206, 184, 260}),
                         kLast};
  return writer.add_dialog(STUDIO_CONTROLS_DLG, def);
}

bool add_about_box(ResourceWriter& writer) {
  WIN_DEF icon = control(WC_ICON, CTL_ICON, nullptr, {10, 10, 30, 34});
  icon.u.ctl.icon_id = RID_APP_FRAME;
  const WIN_DEF def[] = {
      dialog("About Studio", {0, 0, 84, 180}),
      icon,
      control(WC_TEXT, CTL_SUMMARY, "Studio", {10, 44, 20, 170}),
      control(WC_TEXT, CTL_SUMMARY, "Texts, images, shapes and controls", {24, 44, 34, 176}),
      control(WC_TEXT, CTL_SUMMARY, "An example of the ZEM toolkit", {38, 44, 48, 176}),
      control(WC_PUSHBUTTON, CTL_OK, "OK", {62, 120, 76, 170}, CTL_FLAG_DEFAULT),
      kLast};
  return writer.add_dialog(STUDIO_ABOUT_DLG, def);
}

// The blocks as C: one array of bytes a block, then the table.
bool write_c(const ResourceBlocks& blocks, FILE* out) {
  std::fprintf(out,
               "/* Made by make_resources from its tables: do not edit. */\n#include \"zem/zem_app.h\"\n\n");
  for (size_t i = 0; i < blocks.table.size(); ++i) {
    const auto* bytes = static_cast<const unsigned char*>(blocks.table[i].data);
    std::fprintf(out, "static const unsigned char block%zu[%lu] = {", i,
                 static_cast<unsigned long>(blocks.table[i].size));
    for (ULONG b = 0; b < blocks.table[i].size; ++b)
      std::fprintf(out, "%s%u,", b % 24 ? "" : "\n    ", bytes[b]);
    std::fprintf(out, "\n};\n");
  }
  std::fprintf(out, "\nstatic const ZEM_RESOURCE table[] = {\n");
  for (size_t i = 0; i < blocks.table.size(); ++i)
    std::fprintf(out, "    {%lu, %lu, block%zu, sizeof block%zu},\n",
                 static_cast<unsigned long>(blocks.table[i].type),
                 static_cast<unsigned long>(blocks.table[i].id), i, i);
  std::fprintf(out,
               "};\n\nconst ZEM_RESOURCES studio_resources = {table, sizeof table / sizeof table[0], 0};\n");
  return std::ferror(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_resources OUTPUT.c\n");
    return 2;
  }
  ResourceWriter writer;
  ResourceBlocks blocks;
  if (!add_menu_bar(writer) || !add_controls_dialog(writer) || !add_about_box(writer) ||
      !writer.add_font(STUDIO_TEXT_FONT, 11, 0, "fixed", nullptr) ||
      !writer.build_blocks(kFirstBlock, kBlockSize, &blocks)) {
    std::fprintf(stderr, "make_resources: a resource cannot be written\n");
    return 1;
  }
  FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = write_c(blocks, out);
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "make_resources: %s cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
