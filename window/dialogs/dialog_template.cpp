// Run-time dialog templates: a definition turned into the memory form of a PM dialog template, which
// the dialog manager makes a dialog from.
#include <cstdio>
#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "pm/gpi.h"
#include "pm/win.h"
#include "window/controls/control_classes.h"
#include "window/dialogs/dialog_units.h"
#include "zem/mem.h"

using namespace zem;

namespace {

constexpr Unit kUnit{"prtdlg"};
constexpr Report kNotADialog = kUnit.fatal(0x347544, 0);
constexpr Report kNoMemory = kUnit.error(kNoHeapMemory, 0);

// The frame creation flags of the dialog's control data.
constexpr ULONG kModalFrame = 0x103;      // FCF_TITLEBAR, FCF_SYSMENU, FCF_DLGBORDER
constexpr ULONG kModelessFrame = 0x2103;  // and FCF_NOMOVEWITHOWNER

bool is_dialog(int32_t type) { return type == WD_MODAL || type == WD_MODELESS; }

// The window text that an item carries in a template. An icon's text ("#id") is made in place, so
// that building a template allocates nothing beside the template itself.
class ItemText {
 public:
  ItemText(const WIN_DEF& item, bool dialog) {
    if (item.wtype == WC_ICON) {
      std::snprintf(icon_, sizeof icon_, "#%d", static_cast<int>(item.u.ctl.icon_id));
      text_ = icon_;
      return;
    }
    BOOLEAN has_title = FALSE;
    if (!dialog && !pm_ctl_style(item.wtype, 0, nullptr, nullptr, &has_title)) return;
    if ((dialog || has_title) && item.title) text_ = item.title;
  }
  const char* c_str() const { return text_; }
  size_t size() const { return std::strlen(text_); }

 private:
  char icon_[16] = {};
  const char* text_ = "";
};

USHORT class_index(PCSZ pm_class) {
  return static_cast<USHORT>(reinterpret_cast<uintptr_t>(pm_class) & 0xFFFF);
}

USHORT screen_code_page() {
  const HPS screen = WinGetScreenPS(HWND_DESKTOP);
  const ULONG cp = screen ? GpiQueryCp(screen) : 0;
  if (screen) WinReleasePS(screen);
  return static_cast<USHORT>(cp);
}

// Where an item lies in dialog units: the dialog as given, a control with y counted upward from the
// dialog's bottom edge.
void place(DLGTITEM& out, const WIN_DEF& item, const WIN_DEF& dialog) {
  ZEM_RECT r = item.rect;
  const auto units = static_cast<UNIT_TYPE>(item.units);
  const bool control = &item != &dialog;
  if (control) pm_ctl_default_rect(&r, item.wtype, item.units);
  pm_units_convert(&r.left, &r.top, units, U_SEMICHARS);
  pm_units_convert(&r.right, &r.bottom, units, U_SEMICHARS);
  out.x = r.left;
  out.cx = static_cast<SHORT>(r.right - r.left);
  out.cy = static_cast<SHORT>(r.bottom - r.top);
  if (!control) {
    out.y = r.top;
    return;
  }
  auto height = static_cast<int16_t>(dialog.rect.bottom - dialog.rect.top);
  pm_units_convert(nullptr, &height, static_cast<UNIT_TYPE>(dialog.units), U_SEMICHARS);
  out.y = static_cast<SHORT>(height - r.bottom);
}

}  // namespace

DLGTEMPLATE* pm_dlg_template_build(const WIN_DEF* def) {
  if (!def || !is_dialog(def[0].wtype)) return fail(kNotADialog);
  size_t count = 0, size = PM_DLGTEMPLATE_HEADER_SIZE + sizeof(ULONG);
  for (; def[count].wtype != W_NONE; ++count) {
    if (count && !pm_ctl_style(def[count].wtype, 0, nullptr, nullptr, nullptr)) return nullptr;
    size += PM_DLGTITEM_SIZE + ItemText(def[count], count == 0).size() + 1;
  }
  if (size > 0xFFFF) return fail(kNoMemory);
  auto* block = static_cast<char*>(zemv_mem_zalloc(static_cast<int32_t>(size)));
  if (!block) return fail(kNoMemory);

  DLGTEMPLATE header{};
  header.cbTemplate = static_cast<USHORT>(size);
  header.codepage = screen_code_page();
  header.offadlgti = PM_DLGTEMPLATE_HEADER_SIZE;
  header.fsTemplateStatus = 1;
  std::memcpy(block, &header, PM_DLGTEMPLATE_HEADER_SIZE);

  size_t data = PM_DLGTEMPLATE_HEADER_SIZE + count * PM_DLGTITEM_SIZE;
  for (size_t i = 0; i < count; ++i) {
    const WIN_DEF& item = def[i];
    const bool dialog = i == 0;
    DLGTITEM out{};
    PCSZ pm_class = nullptr;
    ULONG style = 0;
    pm_ctl_style(item.wtype, dialog ? item.u.dlg.flags : item.u.ctl.flags, &pm_class, &style, nullptr);
    if (item.wtype == WC_GROUPBOX) style &= ~WS_CLIPSIBLINGS;
    out.flStyle = style;
    out.offClassName = class_index(pm_class);
    place(out, item, def[0]);
    const ItemText text(item, dialog);
    std::memcpy(block + data, text.c_str(), text.size() + 1);
    out.cchText = static_cast<USHORT>(text.size() + 1);
    out.offText = static_cast<USHORT>(data);
    data += text.size() + 1;
    if (dialog) {
      const ULONG frame = item.wtype == WD_MODAL ? kModalFrame : kModelessFrame;
      std::memcpy(block + data, &frame, sizeof frame);
      out.offCtlData = static_cast<USHORT>(data);
      data += sizeof frame;
      out.cChildren = static_cast<USHORT>(count - 1);
    } else {
      out.id = static_cast<USHORT>(item.u.ctl.ctrl_id);
    }
    std::memcpy(block + PM_DLGTEMPLATE_HEADER_SIZE + i * PM_DLGTITEM_SIZE, &out, PM_DLGTITEM_SIZE);
  }
  return reinterpret_cast<DLGTEMPLATE*>(block);
}
