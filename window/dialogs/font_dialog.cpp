// The font dialog: the application's FONT_DIALOG_HOOK, or the platform's dialog started from the
// platform font that the font maps to. The dialog works on a copy of the font, so the font itself is
// touched only when the user confirms another font.
#include "window/dialogs/font_dialog.h"

#include <cstring>

#include "core/base/format.h"
#include "core/base/memory.h"
#include "core/base/scope.h"
#include "graphics/fonts/font_kernel.h"
#include "graphics/fonts/font_matching.h"
#include "graphics/presentation/presentation_space.h"
#include "window/dialogs/modal.h"
#include "window/events/delivery.h"
#include "window/help/help.h"
#include "zem/dm.h"
#include "zem/font.h"
#include "zem/slist.h"
#include "zem/vobj.h"
#include "zem/win.h"

using namespace zem;

namespace {

constexpr size_t kDescriptorBytes = 512;
constexpr size_t kFamilyBytes = 32;
constexpr const char* kDescriptorPattern = "%s/%s/%s/*/*/*/*/%hu/%hu/*/*/%hd/*/*/*/*/%hu/%hu/%hu/*/*";

// The presentation space whose fonts the dialog offers: the screen's, or the printer's of a print record.
class FontSpace {
 public:
  explicit FontSpace(PRINT_RECORD* print)
      : print_(print),
        screen_(print ? nullptr
                      : reinterpret_cast<WINDOW>(  // NOLINT: an attribute
                            zemk_vobj_get_attr(nullptr, ATTR_SCREEN_WIN))) {
    if (!pm_ps_acquire(screen_, print_, &ps_, nullptr)) ps_ = 0;
  }
  ~FontSpace() {
    if (ps_) pm_ps_release(screen_, TRUE);
  }
  FontSpace(const FontSpace&) = delete;
  FontSpace& operator=(const FontSpace&) = delete;
  HPS ps() const { return ps_; }

 private:
  PRINT_RECORD* print_;
  WINDOW screen_;
  HPS ps_ = 0;
};

// The FATTRS of the platform font that font maps to: the font's own mapping when it is bound to a live
// window, else the platform's choice for the all-open descriptor. FALSE when none can be had.
BOOLEAN starting_attrs(const ZEM_FONT* font, FATTRS* attrs) {
  ZEM_FONT* probe = zemv_font_create();
  if (!probe) return FALSE;
  const ScopeExit destroy([probe] { zemv_font_destroy(probe); });
  zemv_font_copy(probe, font, FONT_COPY_ALL);
  char open[kDescriptorBytes];
  const char* descriptor = open;
  const WINDOW window = zemv_font_get_win(font);
  if (window && zemk_vobj_is_valid(window) && zemv_font_map(probe, window)) {
    descriptor = zemv_font_get_native_desc(probe, FALSE);
  } else {
    format(open, sizeof open, "%s/*/*/*/*/*/*/*/*/*/*/*/*/*/*/*/*/*/*/*/*", zemk_font_get_plat_name(window));
  }
  FONT_DESC_REC record{};
  if (!descriptor || !font_desc_parse(descriptor, &record)) return FALSE;
  font_kernel_map_desc(probe, &record);
  if (!probe->kernel || !probe->kernel->fattrs) return FALSE;
  *attrs = *probe->kernel->fattrs;
  return TRUE;
}

// The windows that the dialog disables, and the modal window it replaces while it runs.
class ModalRun {
 public:
  ModalRun() : previous_(pm_modal_get()), disabled_(pm_list_enabled_tops(0)) {
    pm_dlg_find_owner(WD_MODAL, nullptr, &owner_);
    pm_enable_list(disabled_, FALSE);
  }
  ~ModalRun() {
    if (pm_modal_get() != previous_) pm_modal_set(previous_);
    pm_enable_list(disabled_, TRUE);
    if (disabled_) zemv_slist_destroy(disabled_);
  }
  ModalRun(const ModalRun&) = delete;
  ModalRun& operator=(const ModalRun&) = delete;
  HWND owner() const { return owner_; }

 private:
  HWND previous_;
  SLIST* disabled_;
  HWND owner_ = 0;
};

// The record as the dialog starts: the family buffer empty, the font's size, the fonts of ps.
void fill_record(FONTDLG& dialog, char (&family)[kFamilyBytes], const ZEM_FONT* font, PRINT_RECORD* print,
                 HPS ps) {
  dialog.cbSize = sizeof dialog;
  dialog.pfnDlgProc = font_dialog_proc;
  dialog.clrFore = CLR_BLACK;
  dialog.clrBack = CLR_WHITE;
  dialog.pszFamilyname = family;
  dialog.usFamilyBufLen = sizeof family;
  dialog.fl = FNTS_CENTER | FNTS_HELPBUTTON | FNTS_RESETBUTTON | FNTS_INITFROMFATTRS;
  dialog.fxPointSize = zemv_font_get_size(font) << 16;
  dialog.flFlags = print ? FNTF_NOVIEWSCREENFONTS : FNTF_NOVIEWPRINTERFONTS;
  (print ? dialog.hpsPrinter : dialog.hpsScreen) = ps;
}

// The choice becomes the font's, descriptor last: setting the others drops it.
void take_choice(ZEM_FONT* font, const FONTDLG& dialog) {
  zemv_font_set_size(font, (dialog.fxPointSize + 0x8000) / 0x10000);
  char family[kFamilyBytes] = {};
  std::memcpy(family, dialog.pszFamilyname, strnlen(dialog.pszFamilyname, kFamilyBytes - 1));
  zemv_font_set_family(font, family);
  zemv_font_set_style(font, pm_fontdlg_style(&dialog));
  Owned<char> descriptor(pm_fontdlg_descriptor(&dialog));
  zemv_font_set_native_desc(font, descriptor.get());
}

}  // namespace

uint32_t pm_fontdlg_style(const FONTDLG* dialog) {
  const USHORT selection = dialog->fAttrs.fsSelection;
  uint32_t style = 0;
  if ((selection & FATTR_SEL_ITALIC) || (dialog->flType & FTYPE_ITALIC)) style |= FONT_STYLE_ITALIC;
  if (selection & FATTR_SEL_UNDERSCORE) style |= FONT_STYLE_UNDERLINE;
  if (selection & FATTR_SEL_STRIKEOUT) style |= FONT_STYLE_STRIKEOUT;
  if ((selection & FATTR_SEL_BOLD) || dialog->usWeight >= 7) style |= FONT_STYLE_BOLD;
  if (selection & FATTR_SEL_OUTLINE) style |= FONT_STYLE_OUTLINE;
  return style;
}

char* pm_fontdlg_descriptor(const FONTDLG* dialog) {
  Owned<char> text = allocate_zeroed<char>(kDescriptorBytes);
  if (!text) return nullptr;
  const FATTRS& attrs = dialog->fAttrs;
  char face[sizeof attrs.szFacename + 1] = {};
  std::memcpy(face, attrs.szFacename, sizeof attrs.szFacename);
  format(text.get(), kDescriptorBytes, kDescriptorPattern, zemk_font_get_plat_name(nullptr),
         dialog->pszFamilyname, face, dialog->usWeight, dialog->usWidth, dialog->sNominalPointSize,
         attrs.fsSelection, attrs.usCodePage, attrs.fsType);
  return text.release();
}

MRESULT font_dialog_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  // The dialog is none of the library's windows: its help requests are turned into E_HELP here.
  if (message == WM_HELP) return pm_help_message(hwnd, message, mp1, mp2);
  if (message == WM_INITDLG) {
    pm_modal_set(hwnd);
    // All fonts here are the same for screen and printer: there is nothing to filter.
    for (USHORT id : {USHORT{DID_DISPLAY_FILTER}, USHORT{DID_PRINTER_FILTER}}) {
      const HWND filter = WinWindowFromID(hwnd, id);
      WinEnableWindow(filter, FALSE);
      WinShowWindow(filter, FALSE);
    }
  }
  return WinDefFontDlgProc(hwnd, message, mp1, mp2);
}

BOOLEAN pm_font_dialog(WINDOW window, ZEM_FONT* font, PRINT_RECORD* print, int32_t) {
  char family[kFamilyBytes] = {};
  FONTDLG dialog{};
  FATTRS before{};
  {
    const FontSpace space(print);
    if (!space.ps()) return FALSE;
    fill_record(dialog, family, font, print, space.ps());
    if (!starting_attrs(font, &dialog.fAttrs)) return FALSE;
    before = dialog.fAttrs;
    const ModalRun modal;
    WinFontDlg(HWND_DESKTOP, modal.owner(), &dialog);
  }
  // An outline font chosen again at another size keeps its FATTRS: the size counts as a change too.
  const int32_t size = (dialog.fxPointSize + 0x8000) / 0x10000;
  const bool changed =
      std::memcmp(&dialog.fAttrs, &before, sizeof before) != 0 || size != zemv_font_get_size(font);
  if (dialog.lReturn != DID_OK || !changed) return FALSE;
  take_choice(font, dialog);
  if (window) {
    EVENT event{};
    event.type = E_FONT;
    event.data.font.font = font;
    zemk_win_dispatch_event(window, &event);
  }
  return TRUE;
}

extern "C" {

ZEM_API BOOLEAN zemv_dm_post_font_sel(WINDOW window, ZEM_FONT* font, PRINT_RECORD* print, int32_t reserved) {
  const int32_t previous_help = set_current_help_id(HELP_ID_FONT_SEL);
  BOOLEAN result;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the attribute holds the application's hook
  if (auto hook = reinterpret_cast<FONT_DIALOG_HOOK>(zemk_vobj_get_attr(nullptr, ATTR_FONT_DIALOG))) {
    const ErrorFrame frame(reinterpret_cast<intptr_t>(window), TRUE);
    result = hook(window, font, print, 0);
  } else {
    result = pm_font_dialog(window, font, print, reserved);
  }
  set_current_help_id(previous_help);
  return result;
}

}  // extern "C"
