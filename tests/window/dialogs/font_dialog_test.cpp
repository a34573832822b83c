// What the font dialog's choice becomes: style bits from the selection flags, the face's type and its
// weight, and the native descriptor that names the face chosen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "window/dialogs/font_dialog.h"
#include "zem/font.h"
#include "zem/mem.h"

namespace {

TEST(FontDialogChoice, StyleBitsComeFromTheSelectionTheTypeAndTheWeight) {
  struct Case {
    USHORT selection;
    ULONG type;
    USHORT weight;
    uint32_t style;
  };
  const Case cases[] = {
      {0, 0, 5, 0},
      {0, 0, 7, FONT_STYLE_BOLD},  // a bold face needs no bold flag
      {0, 0, 6, 0},
      {FATTR_SEL_BOLD, 0, 5, FONT_STYLE_BOLD},
      {0, FTYPE_ITALIC, 5, FONT_STYLE_ITALIC},
      {FATTR_SEL_ITALIC, 0, 5, FONT_STYLE_ITALIC},
      {FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT | FATTR_SEL_OUTLINE, 0, 9,
       FONT_STYLE_UNDERLINE | FONT_STYLE_STRIKEOUT | FONT_STYLE_OUTLINE | FONT_STYLE_BOLD},
  };
  for (const Case& c : cases) {
    FONTDLG dialog{};
    dialog.fAttrs.fsSelection = c.selection;
    dialog.flType = c.type;
    dialog.usWeight = c.weight;
    EXPECT_EQ(pm_fontdlg_style(&dialog), c.style) << c.selection << " " << c.type << " " << c.weight;
  }
}

TEST(FontDialogChoice, TheDescriptorNamesTheFaceAndLeavesTheRestOpen) {
  char family[32] = "Liberation Sans";
  FONTDLG dialog{};
  dialog.pszFamilyname = family;
  std::strcpy(dialog.fAttrs.szFacename, "Liberation Sans Italic");
  dialog.fAttrs.fsSelection = FATTR_SEL_UNDERSCORE;
  dialog.fAttrs.usCodePage = 850;
  dialog.fAttrs.fsType = FATTR_TYPE_KERNING;
  dialog.usWeight = 5;
  dialog.usWidth = 3;
  dialog.sNominalPointSize = 120;
  char* text = pm_fontdlg_descriptor(&dialog);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text),
            "PM_01/Liberation Sans/Liberation Sans Italic/*/*/*/*/5/3/*/*/120/*/*/*/*/2/850/4/*/*");
  zemv_mem_free(text);
}

}  // namespace
