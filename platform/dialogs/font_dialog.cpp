// The font dialog: a template of family list, style list, size combo box, emphasis check boxes and a
// sample, built in memory and run by the dialog manager. The choice is kept as the FATTRS and size that
// OK hands back, so that a dialog confirmed without a change gives back what it was given.
#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/controls/drawing.h"
#include "platform/controls/theme.h"
#include "platform/dialogs/dialogs.h"
#include "platform/fonts/font_list.h"

namespace pm::dialogs {
namespace {

namespace theme = controls::theme;

constexpr const char* kSampleClass = "PM font sample";
constexpr LONG kSampleStateWord = 8;
constexpr USHORT kFamilyLabel = 320, kStyleLabel = 321, kSizeLabel = 322, kEmphasisBox = 323,
                 kSampleBox = 324;
constexpr FIXED kDefaultSize = MAKEFIXED(12, 0);
// Sizes beyond these make no sense on a screen; the character box refuses far larger ones.
constexpr double kSmallestSize = 1.0, kLargestSize = 999.0;
constexpr const char* kUsualSizes = "8 9 10 11 12 14 16 18 20 24 28 36 48 72";
constexpr const char* kDefaultSample = "AaBbCcXxYyZz 0123";

// ---- The template --------------------------------------------------------------------------------------

constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
constexpr ULONG kLabel = WS_VISIBLE | WS_GROUP | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC;

// Items in the order Tab reaches them: the three choices, the emphasis, the filters, the buttons. Each
// group box follows what it holds, so that it lies below it.
std::vector<uint8_t> dialog_template(const FONTDLG& dlg) {
  std::vector<TemplateControl> t;
  t.push_back({WC_STATIC, kLabel, 8, 192, 136, 10, kFamilyLabel, "~Family:"});
  t.push_back({WC_LISTBOX, kTab, 8, 124, 136, 68, DID_NAME, ""});
  t.push_back({WC_STATIC, kLabel, 150, 192, 84, 10, kStyleLabel, "St~yle:"});
  t.push_back({WC_LISTBOX, kTab, 150, 124, 84, 68, DID_STYLE, ""});
  t.push_back({WC_STATIC, kLabel, 240, 192, 56, 10, kSizeLabel, "~Size:"});
  t.push_back({WC_COMBOBOX, kTab | CBS_DROPDOWN, 240, 112, 56, 80, DID_SIZE, ""});
  t.push_back({WC_BUTTON, kTab | BS_AUTOCHECKBOX, 14, 94, 68, 12, DID_UNDERSCORE, "~Underline"});
  t.push_back({WC_BUTTON, kTab | BS_AUTOCHECKBOX, 86, 94, 68, 12, DID_STRIKEOUT, "Stri~keout"});
  t.push_back({WC_BUTTON, kTab | BS_AUTOCHECKBOX, 158, 94, 68, 12, DID_OUTLINE, "~Outline"});
  t.push_back({WC_STATIC, WS_VISIBLE | SS_GROUPBOX, 8, 88, 226, 30, kEmphasisBox, "Emphasis"});
  t.push_back({WC_BUTTON, kTab | BS_AUTOCHECKBOX, 240, 104, 60, 12, DID_DISPLAY_FILTER, "~Display"});
  t.push_back({WC_BUTTON, kTab | BS_AUTOCHECKBOX, 240, 90, 60, 12, DID_PRINTER_FILTER, "~Printer"});
  t.push_back({kSampleClass, WS_VISIBLE, 14, 30, 276, 44, DID_SAMPLE, ""});
  t.push_back({WC_STATIC, WS_VISIBLE | SS_GROUPBOX, 8, 26, 288, 58, kSampleBox, "Sample"});
  SHORT x = 8;
  const auto button = [&](USHORT id, const char* text, ULONG extra) {
    t.push_back({WC_BUTTON, kTab | BS_PUSHBUTTON | extra, x, 6, 54, 14, id, text});
    x += 58;
  };
  button(DID_OK, "OK", BS_DEFAULT);
  button(DID_CANCEL, "Cancel", 0);
  if (dlg.fl & FNTS_RESETBUTTON) button(DID_RESET_BUTTON, "~Reset", 0);
  if (dlg.fl & FNTS_HELPBUTTON) button(DID_HELP_BUTTON, "~Help", 0);
  return make_template(dlg.pszTitle ? dlg.pszTitle : "Font", FS_DLGBORDER,
                       FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 304, 220, t);
}

// ---- What the fonts offer ------------------------------------------------------------------------------

const fonts::FaceInfo* face_at(LONG index) {
  const auto faces = fonts::FontList::instance().faces();
  return index >= 0 && static_cast<size_t>(index) < faces.size() ? &faces[static_cast<size_t>(index)]
                                                                 : nullptr;
}

bool is_bold(const fonts::FaceInfo& face) { return face.weight_class >= 7; }

// The regular face of each family, by family name.
std::vector<int> family_faces() {
  const auto faces = fonts::FontList::instance().faces();
  std::vector<int> out;
  for (size_t i = 0; i < faces.size(); ++i) {
    if (faces[i].regular) out.push_back(static_cast<int>(i));
  }
  std::stable_sort(out.begin(), out.end(),
                   [&](int a, int b) { return strcasecmp(faces[a].family, faces[b].family) < 0; });
  return out;
}

struct StyleEntry {
  const char* name;
  bool bold, italic;
  int face;
};

// The four styles that the family has a face for; its regular face at least.
std::vector<StyleEntry> family_styles(const char* family) {
  const fonts::FontList& list = fonts::FontList::instance();
  constexpr StyleEntry kStyles[] = {{"Regular", false, false, -1},
                                    {"Italic", false, true, -1},
                                    {"Bold", true, false, -1},
                                    {"Bold Italic", true, true, -1}};
  std::vector<StyleEntry> out;
  for (StyleEntry entry : kStyles) {
    entry.face = list.find(family, entry.bold, entry.italic);
    const fonts::FaceInfo* face = face_at(entry.face);
    if (!face || is_bold(*face) != entry.bold || face->italic != entry.italic) continue;
    out.push_back(entry);
  }
  if (out.empty()) out.push_back({"Regular", false, false, list.find_family(family)});
  return out;
}

// ---- Sizes ---------------------------------------------------------------------------------------------

// "10", "10.5": at most two places, without trailing zeros.
std::string size_text(FIXED size) {
  const long hundredths = std::lround(size * 100.0 / 65536.0);
  char text[24];
  if (hundredths % 100 == 0) {
    std::snprintf(text, sizeof text, "%ld", hundredths / 100);
  } else if (hundredths % 10 == 0) {
    std::snprintf(text, sizeof text, "%ld.%ld", hundredths / 100, hundredths / 10 % 10);
  } else {
    std::snprintf(text, sizeof text, "%ld.%02ld", hundredths / 100, hundredths % 100);
  }
  return text;
}

// A typed size in points ("10", "10.5", "10,5", blanks around it): false when it is none.
bool parse_size(const char* text, FIXED& size) {
  std::string number(text);
  std::replace(number.begin(), number.end(), ',', '.');
  const char* start = number.c_str();
  char* end = nullptr;
  const double points = std::strtod(start, &end);
  if (end == start) return false;
  while (*end == ' ') ++end;
  if (*end || !(points >= kSmallestSize && points <= kLargestSize)) return false;
  size = static_cast<FIXED>(std::lround(points * 65536.0));
  return true;
}

std::vector<std::string> size_list(const FONTDLG& dlg) {
  std::vector<std::string> out;
  const char* list = dlg.pszPtSizeList && *dlg.pszPtSizeList ? dlg.pszPtSizeList : kUsualSizes;
  std::string word;
  for (const char* at = list;; ++at) {
    if (*at && *at != ' ') {
      word += *at;
      continue;
    }
    FIXED size;
    if (!word.empty() && parse_size(word.c_str(), size)) out.push_back(size_text(size));
    word.clear();
    if (!*at) break;
  }
  return out;
}

// ---- The state of one dialog ---------------------------------------------------------------------------

struct Choice {
  FATTRS attrs{};  // lMatch names the face shown
  FIXED size = kDefaultSize;
};

struct FontDialog {
  FONTDLG* dlg = nullptr;
  PFNWP proc = nullptr;  // the caller's procedure, or WinDefFontDlgProc
  Choice start, now;
  std::vector<int> families;
  std::vector<StyleEntry> styles;
  int filling = 0;  // while the dialog itself sets its controls, their notices are its own
};

std::mutex g_lock;  // guards g_dialogs; each record belongs to its dialog's thread
std::unordered_map<HWND, FontDialog*> g_dialogs;

FontDialog* state_of(HWND hwnd) {
  std::lock_guard lock(g_lock);
  const auto found = g_dialogs.find(hwnd);
  return found == g_dialogs.end() ? nullptr : found->second;
}

// The face that the attributes realise, as the presentation space would choose it: by lMatch, else by
// name, else the default face, with the family's own bold or italic face for those selection bits.
int realised_face(const FATTRS& attrs) {
  const HPS hps = WinGetScreenPS(HWND_DESKTOP);
  if (!hps) return -1;
  FONTMETRICS metrics{};
  const bool ok = GpiCreateLogFont(hps, nullptr, 1, &attrs) != GPI_ERROR && GpiSetCharSet(hps, 1) &&
                  GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
  GpiSetCharSet(hps, LCID_DEFAULT);
  WinReleasePS(hps);
  return ok ? static_cast<int>(metrics.lMatch) - 1 : -1;
}

// The attributes of a face as a fresh choice makes them: the face itself, no synthesised style.
void take_face(FATTRS& attrs, int face_index) {
  const fonts::FaceInfo* face = face_at(face_index);
  if (!face) return;
  if (!attrs.usRecordLength) {
    attrs.usRecordLength = sizeof(FATTRS);
    attrs.usCodePage = 850;
    attrs.fsFontUse = FATTR_FONTUSE_OUTLINE;
  }
  attrs.lMatch = face_index + 1;
  std::memset(attrs.szFacename, 0, sizeof attrs.szFacename);
  std::memcpy(attrs.szFacename, face->face, strnlen(face->face, sizeof attrs.szFacename - 1));
  attrs.fsSelection &= static_cast<USHORT>(~(FATTR_SEL_BOLD | FATTR_SEL_ITALIC));
}

Choice starting_choice(const FONTDLG& dlg) {
  Choice choice;
  if (dlg.fxPointSize > 0) choice.size = dlg.fxPointSize;
  if (dlg.fl & FNTS_INITFROMFATTRS) {
    choice.attrs = dlg.fAttrs;
    return choice;
  }
  int face = -1;
  if (dlg.pszFamilyname && *dlg.pszFamilyname)
    face = fonts::FontList::instance().find_family(dlg.pszFamilyname);
  if (face < 0) face = realised_face(FATTRS{sizeof(FATTRS)});
  take_face(choice.attrs, face);
  return choice;
}

// ---- Filling the controls ------------------------------------------------------------------------------

class Filling {
 public:
  explicit Filling(FontDialog& d) : d_(d) { ++d_.filling; }
  ~Filling() { --d_.filling; }
  Filling(const Filling&) = delete;
  Filling& operator=(const Filling&) = delete;

 private:
  FontDialog& d_;
};

void select_item(HWND hwnd, USHORT id, LONG index) {
  WinSendDlgItemMsg(hwnd, id, LM_SELECTITEM, MPFROMLONG(index), MPFROMLONG(TRUE));
  const LONG top = std::max<LONG>(0, index - 2);
  WinSendDlgItemMsg(hwnd, id, LM_SETTOPINDEX, MPFROMLONG(top), nullptr);
}

void fill_families(HWND hwnd, FontDialog& d) {
  WinSendDlgItemMsg(hwnd, DID_NAME, LM_DELETEALL, nullptr, nullptr);
  for (size_t i = 0; i < d.families.size(); ++i) {
    const LONG at = LONGFROMMR(WinSendDlgItemMsg(hwnd, DID_NAME, LM_INSERTITEM, MPFROMLONG(LIT_END),
                                                 MPFROMP(face_at(d.families[i])->family)));
    WinSendDlgItemMsg(hwnd, DID_NAME, LM_SETITEMHANDLE, MPFROMLONG(at), MPFROMLONG(static_cast<LONG>(i)));
  }
}

void fill_sizes(HWND hwnd, const FONTDLG& dlg) {
  for (const std::string& size : size_list(dlg)) {
    WinSendDlgItemMsg(hwnd, DID_SIZE, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(size.c_str()));
  }
}

// The style entry nearest to bold and italic: the same, else the one that keeps one of them, else the
// first.
size_t nearest_style(const std::vector<StyleEntry>& styles, bool bold, bool italic) {
  size_t best = 0;
  int best_score = -1;
  for (size_t i = 0; i < styles.size(); ++i) {
    const int score = (styles[i].bold == bold ? 2 : 0) + (styles[i].italic == italic ? 1 : 0);
    if (score > best_score) best = i, best_score = score;
  }
  return best;
}

// Shows the style list of the family and selects the style nearest to bold and italic.
size_t show_styles(HWND hwnd, FontDialog& d, const char* family, bool bold, bool italic) {
  d.styles = family_styles(family);
  WinSendDlgItemMsg(hwnd, DID_STYLE, LM_DELETEALL, nullptr, nullptr);
  for (const StyleEntry& style : d.styles) {
    WinSendDlgItemMsg(hwnd, DID_STYLE, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(style.name));
  }
  const size_t chosen = nearest_style(d.styles, bold, italic);
  select_item(hwnd, DID_STYLE, static_cast<LONG>(chosen));
  return chosen;
}

void set_check(HWND hwnd, USHORT id, bool on) {
  WinSendDlgItemMsg(hwnd, id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), nullptr);
}

// Shows the current choice in every control.
void show_choice(HWND hwnd, FontDialog& d) {
  const Filling filling(d);
  const fonts::FaceInfo* face = face_at(realised_face(d.now.attrs));
  if (face) {
    for (size_t i = 0; i < d.families.size(); ++i) {
      if (strcasecmp(face_at(d.families[i])->family, face->family) == 0)
        select_item(hwnd, DID_NAME, static_cast<LONG>(i));
    }
    const USHORT selection = d.now.attrs.fsSelection;
    show_styles(hwnd, d, face->family, is_bold(*face) || (selection & FATTR_SEL_BOLD),
                face->italic || (selection & FATTR_SEL_ITALIC));
  }
  const USHORT selection = d.now.attrs.fsSelection;
  set_check(hwnd, DID_UNDERSCORE, selection & FATTR_SEL_UNDERSCORE);
  set_check(hwnd, DID_STRIKEOUT, selection & FATTR_SEL_STRIKEOUT);
  set_check(hwnd, DID_OUTLINE, selection & FATTR_SEL_OUTLINE);
  WinSetDlgItemText(hwnd, DID_SIZE, size_text(d.now.size).c_str());
  WinInvalidateRect(WinWindowFromID(hwnd, DID_SAMPLE), nullptr, FALSE);
}

void show_filters(HWND hwnd, const FONTDLG& dlg) {
  const struct {
    USHORT id;
    ULONG hidden_by;
    HPS hps;
  } filters[] = {{DID_DISPLAY_FILTER, FNTF_NOVIEWSCREENFONTS, dlg.hpsScreen},
                 {DID_PRINTER_FILTER, FNTF_NOVIEWPRINTERFONTS, dlg.hpsPrinter}};
  for (const auto& filter : filters) {
    const bool shown = !(dlg.flFlags & filter.hidden_by) && filter.hps;
    set_check(hwnd, filter.id, shown);
    WinEnableWindow(WinWindowFromID(hwnd, filter.id), filter.hps != 0);
  }
}

// ---- The user's changes --------------------------------------------------------------------------------

LONG selected(HWND hwnd, USHORT id) {
  return LONGFROMMR(WinSendDlgItemMsg(hwnd, id, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), nullptr));
}

void sample_changed(HWND hwnd) { WinInvalidateRect(WinWindowFromID(hwnd, DID_SAMPLE), nullptr, FALSE); }

// A new family keeps the bold and italic of the style shown, as far as the family has them.
void family_chosen(HWND hwnd, FontDialog& d) {
  const LONG index = selected(hwnd, DID_NAME);
  if (index < 0 || static_cast<size_t>(index) >= d.families.size()) return;
  const LONG style = selected(hwnd, DID_STYLE);
  const bool bold = style >= 0 && static_cast<size_t>(style) < d.styles.size() && d.styles[style].bold;
  const bool italic = style >= 0 && static_cast<size_t>(style) < d.styles.size() && d.styles[style].italic;
  size_t chosen;
  {
    const Filling filling(d);
    chosen = show_styles(hwnd, d, face_at(d.families[index])->family, bold, italic);
  }
  take_face(d.now.attrs, d.styles[chosen].face);
  sample_changed(hwnd);
}

void style_chosen(HWND hwnd, FontDialog& d) {
  const LONG index = selected(hwnd, DID_STYLE);
  if (index < 0 || static_cast<size_t>(index) >= d.styles.size()) return;
  take_face(d.now.attrs, d.styles[index].face);
  sample_changed(hwnd);
}

void emphasis_clicked(HWND hwnd, FontDialog& d, USHORT id) {
  constexpr struct {
    USHORT id;
    USHORT bit;
  } kEmphasis[] = {{DID_UNDERSCORE, FATTR_SEL_UNDERSCORE},
                   {DID_STRIKEOUT, FATTR_SEL_STRIKEOUT},
                   {DID_OUTLINE, FATTR_SEL_OUTLINE}};
  for (const auto& each : kEmphasis) {
    if (each.id != id) continue;
    const bool on = WinSendDlgItemMsg(hwnd, id, BM_QUERYCHECK, nullptr, nullptr) != nullptr;
    d.now.attrs.fsSelection =
        static_cast<USHORT>(on ? d.now.attrs.fsSelection | each.bit : d.now.attrs.fsSelection & ~each.bit);
    sample_changed(hwnd);
  }
}

// The size field as typed: a size it holds becomes the choice at once.
bool read_size(HWND hwnd, FontDialog& d) {
  char text[32];
  WinQueryDlgItemText(hwnd, DID_SIZE, sizeof text, text);
  FIXED size;
  if (!parse_size(text, size)) return false;
  if (size != d.now.size) {
    d.now.size = size;
    sample_changed(hwnd);
  }
  return true;
}

void control_notice(HWND hwnd, FontDialog& d, USHORT id, USHORT code) {
  if (d.filling) return;
  if (id == DID_NAME && code == LN_SELECT) family_chosen(hwnd, d);
  if (id == DID_STYLE && code == LN_SELECT) style_chosen(hwnd, d);
  if (id == DID_SIZE && code == CBN_EFCHANGE) read_size(hwnd, d);
  if (code == BN_CLICKED) emphasis_clicked(hwnd, d, id);
}

// ---- Confirming ----------------------------------------------------------------------------------------

void copy_family(FONTDLG& dlg, const char* family) {
  if (!dlg.pszFamilyname || dlg.usFamilyBufLen == 0) return;
  const size_t room = dlg.usFamilyBufLen - 1u;
  const size_t length = strnlen(family, room);
  std::memcpy(dlg.pszFamilyname, family, length);
  dlg.pszFamilyname[length] = 0;
}

// The metrics of the face at the chosen size, as the screen shows it.
void measure_choice(FONTDLG& dlg, const Choice& choice) {
  const HPS hps = WinGetScreenPS(HWND_DESKTOP);
  if (!hps) return;
  FONTMETRICS metrics{};
  if (GpiCreateLogFont(hps, nullptr, 1, &choice.attrs) != GPI_ERROR && GpiSetCharSet(hps, 1) &&
      GpiQueryFontMetrics(hps, sizeof metrics, &metrics)) {
    const FIXED em = static_cast<FIXED>(int64_t{choice.size} * metrics.sYDeviceRes / 72);
    const SIZEF box = {em, em};
    GpiSetCharMode(hps, CM_MODE1);
    if (GpiSetCharBox(hps, &box) && GpiQueryFontMetrics(hps, sizeof metrics, &metrics)) {
      dlg.lEmHeight = metrics.lEmHeight;
      dlg.lXHeight = metrics.lXHeight;
      dlg.lExternalLeading = metrics.lExternalLeading;
    }
  }
  GpiSetCharSet(hps, LCID_DEFAULT);
  WinReleasePS(hps);
}

void hand_back(FONTDLG& dlg, const Choice& choice) {
  dlg.fAttrs = choice.attrs;
  dlg.fxPointSize = choice.size;
  const fonts::FaceInfo* face = face_at(realised_face(choice.attrs));
  if (face) {
    copy_family(dlg, face->family);
    dlg.flType = (face->italic ? FTYPE_ITALIC : 0) | (is_bold(*face) ? FTYPE_BOLD : 0);
    dlg.usWeight = static_cast<USHORT>(face->weight_class);
    dlg.usWidth = static_cast<USHORT>(face->width_class);
  }
  dlg.sNominalPointSize = 120;
  measure_choice(dlg, choice);
}

void command(HWND hwnd, FontDialog& d, USHORT id) {
  switch (id) {
    case DID_OK:
      if (!read_size(hwnd, d)) {
        // A size that is none keeps the dialog up with the field to mend.
        WinAlarm(HWND_DESKTOP, WA_ERROR);
        const HWND field = WinWindowFromID(hwnd, DID_SIZE);
        WinSetFocus(HWND_DESKTOP, field);
        WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), nullptr);
        return;
      }
      hand_back(*d.dlg, d.now);
      d.dlg->lReturn = DID_OK;
      WinDismissDlg(hwnd, DID_OK);
      return;
    case DID_CANCEL:
      d.dlg->lReturn = DID_CANCEL;
      WinDismissDlg(hwnd, DID_CANCEL);
      return;
    case DID_RESET_BUTTON:
      d.now = d.start;
      show_choice(hwnd, d);
      return;
    case DID_HELP_BUTTON:
      WinSendMsg(hwnd, WM_HELP, MPFROMSHORT(d.dlg->usDlgId), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
      return;
    default:
      return;
  }
}

// ---- The sample ----------------------------------------------------------------------------------------

// A colour of the record: an index of the default colour table, CLR_BLACK or CLR_WHITE, else RGB.
LONG rgb_of(HPS hps, LONG colour) {
  if (colour == CLR_WHITE) return 0xFFFFFF;
  if (colour == CLR_BLACK || colour == CLR_DEFAULT) return 0;
  if (colour >= 0 && colour < 16) {
    LONG rgb = 0;
    GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_DEFAULT, 0, 0, nullptr);
    GpiQueryLogColorTable(hps, 0, colour, 1, &rgb);
    return rgb;
  }
  return colour & 0xFFFFFF;
}

MRESULT sample_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  RECTL rect;
  const HPS hps = WinBeginPaint(hwnd, 0, &rect);
  if (!hps) return nullptr;
  WinQueryWindowRect(hwnd, &rect);
  const FontDialog* d = state_of(WinQueryWindow(hwnd, QW_PARENT));
  LONG fore = 0, back = 0xFFFFFF;
  if (d && d->dlg->clrFore != d->dlg->clrBack) {
    fore = rgb_of(hps, d->dlg->clrFore);
    back = rgb_of(hps, d->dlg->clrBack);
  }
  controls::use_theme_font(hps);  // RGB colours from here on
  controls::fill(hps, rect, back);
  controls::outline(hps, rect, theme::kControlLine);
  if (d && GpiCreateLogFont(hps, nullptr, 1, &d->now.attrs) != GPI_ERROR && GpiSetCharSet(hps, 1)) {
    FONTMETRICS metrics{};
    GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    const LONG dpi = metrics.sYDeviceRes > 0 ? metrics.sYDeviceRes : 96;
    const FIXED em = static_cast<FIXED>(std::max<int64_t>(int64_t{d->now.size} * dpi / 72, 1 << 16));
    const SIZEF box = {em, em};
    GpiSetCharBox(hps, &box);
    GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    const char* text = d->dlg->pszPreview ? d->dlg->pszPreview : kDefaultSample;
    const LONG length = static_cast<LONG>(std::strlen(text));
    POINTL points[TXTBOX_COUNT];
    GpiQueryTextBox(hps, length, text, TXTBOX_COUNT, points);
    const LONG width = points[TXTBOX_CONCAT].x, margin = theme::popup_padding() * 2;
    const LONG inside = rect.xRight - rect.xLeft;
    // Centred while it fits; a sample too wide for the box starts at its left.
    const POINTL at = {width + 2 * margin <= inside ? (inside - width) / 2 : margin,
                       (rect.yTop - metrics.lMaxAscender + metrics.lMaxDescender) / 2};
    GpiSetColor(hps, fore);
    GpiSetBackMix(hps, BM_LEAVEALONE);
    GpiCharStringAt(hps, &at, length, text);
    GpiSetCharSet(hps, LCID_DEFAULT);
  }
  WinEndPaint(hps);
  return nullptr;
}

bool register_sample() {
  static const bool registered = WinRegisterClass(0, kSampleClass, sample_proc, 0, kSampleStateWord + 8);
  return registered;
}

// ---- The dialog window ---------------------------------------------------------------------------------

// Every message of the dialog passes here first, so that its state lives exactly as long as it.
MRESULT font_frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  FontDialog* d = state_of(hwnd);
  if (!d) return WinDefDlgProc(hwnd, msg, mp1, mp2);
  const MRESULT result = d->proc(hwnd, msg, mp1, mp2);
  if (msg == WM_DESTROY) {
    {
      std::lock_guard lock(g_lock);
      g_dialogs.erase(hwnd);
    }
    delete d;
  }
  return result;
}

bool can_run(FONTDLG* dlg) {
  if (!dlg) return false;
  if (dlg->cbSize != sizeof(FONTDLG)) {
    dlg->lSRC = 2;
    return false;
  }
  const bool screen = !(dlg->flFlags & FNTF_NOVIEWSCREENFONTS) && dlg->hpsScreen;
  const bool printer = !(dlg->flFlags & FNTF_NOVIEWPRINTERFONTS) && dlg->hpsPrinter;
  if (!screen && !printer) {
    dlg->lSRC = 1;
    return false;
  }
  return true;
}

void place(HWND hwnd, HWND owner, const FONTDLG& dlg) {
  SWP swp;
  WinQueryWindowPos(hwnd, &swp);
  POINTL at = {dlg.x, dlg.y};
  if (dlg.fl & FNTS_CENTER) {
    at = {(theme::sys(SV_CXSCREEN) - swp.cx) / 2, (theme::sys(SV_CYSCREEN) - swp.cy) / 2};
  } else if (owner) {
    WinMapWindowPoints(owner, HWND_DESKTOP, &at, 1);
  }
  WinSetWindowPos(hwnd, HWND_TOP, at.x, at.y, 0, 0, SWP_MOVE | SWP_ZORDER);
}

// The state of the dialog being made on this thread, until its WM_INITDLG claims it: the state is
// found by the frame's handle, which exists only once the dialog manager has made the frame.
thread_local FontDialog* t_pending = nullptr;

MRESULT claiming_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG && t_pending && !state_of(hwnd)) {
    FontDialog* d = std::exchange(t_pending, nullptr);
    {
      std::lock_guard lock(g_lock);
      g_dialogs[hwnd] = d;
    }
    WinSetWindowPtr(hwnd, QWL_USER, d->dlg);
    fill_families(hwnd, *d);
    fill_sizes(hwnd, *d->dlg);
    show_filters(hwnd, *d->dlg);
    show_choice(hwnd, *d);
  }
  return font_frame_proc(hwnd, msg, mp1, mp2);
}

// The dialog made, filled and placed, not yet shown; 0 when it cannot be made.
HWND make_dialog(HWND parent, HWND owner, FONTDLG* dlg) {
  if (!register_sample()) return 0;
  const std::vector<uint8_t> bytes = dialog_template(*dlg);
  auto* d = new FontDialog;
  d->dlg = dlg;
  d->proc = dlg->pfnDlgProc ? dlg->pfnDlgProc : WinDefFontDlgProc;
  d->start = d->now = starting_choice(*dlg);
  d->families = family_faces();
  if (owner == HWND_DESKTOP || (owner && !WinIsWindow(0, owner))) owner = 0;
  t_pending = d;
  const HWND hwnd = WinCreateDlg(parent ? parent : HWND_DESKTOP, owner, claiming_proc,
                                 reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), dlg);
  if (t_pending == d) {  // WM_INITDLG never came
    t_pending = nullptr;
    delete d;
    return 0;
  }
  if (!hwnd) return 0;  // the dialog is gone, and its state with it
  place(hwnd, owner, *dlg);
  return hwnd;
}

void show(HWND hwnd) {
  WinShowWindow(hwnd, TRUE);
  WinSetActiveWindow(HWND_DESKTOP, hwnd);
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  if (!focus || dialog_holding(focus) != hwnd) WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, DID_NAME));
}

}  // namespace
}  // namespace pm::dialogs

using namespace pm;
using namespace pm::dialogs;

extern "C" {

PM_API HWND WinFontDlg(HWND parent, HWND owner, FONTDLG* dlg) {
  if (!can_run(dlg)) return 0;
  dlg->lSRC = 0;
  const HWND hwnd = make_dialog(parent, owner, dlg);
  if (!hwnd) {
    dlg->lSRC = 2;
    return 0;
  }
  show(hwnd);
  if (dlg->fl & FNTS_MODELESS) return hwnd;
  dlg->lReturn = DID_CANCEL;
  const ULONG result = WinProcessDlg(hwnd);
  // Closed other than by its buttons (Esc, the close button, a quit): the choice is thrown away.
  if (result != DID_OK) dlg->lReturn = DID_CANCEL;
  WinDestroyWindow(hwnd);
  return hwnd;
}

PM_API MRESULT WinDefFontDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  FontDialog* d = state_of(hwnd);
  if (!d) return WinDefDlgProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_INITDLG:
      return nullptr;
    case WM_CONTROL:
      control_notice(hwnd, *d, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
      return nullptr;
    case WM_COMMAND:
      command(hwnd, *d, SHORT1FROMMP(mp1));
      return nullptr;
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

}  // extern "C"
