// The multi-line edit (WC_MLE), as far as dialogs use it: text imported from a buffer, counted in lines
// as wrapped to the window's width, and shown read-only.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/controls/controls.h"
#include "platform/controls/drawing.h"
#include "platform/controls/theme.h"

namespace pm::controls {
namespace {

constexpr LONG kStateWord = 8;

struct MleState {
  const char* buffer = nullptr;  // of MLM_SETIMPORTEXPORT
  ULONG buffer_size = 0;
  ULONG limit = 0;  // 0: none
};

MleState* state_of(HWND hwnd) { return static_cast<MleState*>(WinQueryWindowPtr(hwnd, kStateWord)); }

std::string text_of(HWND hwnd) {
  WNDPARAMS params = {};
  params.fsStatus = WPM_CCHTEXT;
  WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &params, nullptr);
  std::string text(params.cchText + 1, '\0');
  WinQueryWindowText(hwnd, static_cast<LONG>(text.size()), text.data());
  text.resize(params.cchText);
  return text;
}

LONG text_width_of(HWND hwnd) {
  RECTL rect;
  WinQueryWindowRect(hwnd, &rect);
  const LONG inset = (WinQueryWindowULong(hwnd, QWL_STYLE) & MLS_BORDER) ? theme::border() : 0;
  return std::max<LONG>(1, rect.xRight - rect.xLeft - 2 * inset - 2 * theme::popup_padding());
}

LONG line_count(HWND hwnd) {
  const HPS hps = WinGetPS(hwnd);
  if (!hps) return 0;
  use_theme_font(hps);
  const std::string text = text_of(hwnd);
  const LONG lines = static_cast<LONG>(wrap_text(hps, text, text_width_of(hwnd)).size());
  WinReleasePS(hps);
  return lines;
}

// MLM_IMPORT: mp1 the insertion point (moved past what was taken), mp2 the byte count.
LONG import(HWND hwnd, MleState& s, IPT* point, const ULONG* count) {
  if (!point || !count || !s.buffer) return 0;
  std::string text = text_of(hwnd);
  const size_t at = std::min<size_t>(static_cast<size_t>(std::max<IPT>(0, *point)), text.size());
  size_t taken = std::min<ULONG>(*count, s.buffer_size);
  taken = strnlen(s.buffer, taken);
  if (s.limit && text.size() + taken > s.limit) taken = s.limit > text.size() ? s.limit - text.size() : 0;
  text.insert(at, s.buffer, taken);
  WinSetWindowText(hwnd, text.c_str());
  *point = static_cast<IPT>(at + taken);
  return static_cast<LONG>(taken);
}

void paint(HWND hwnd) {
  RECTL rect;
  const HPS hps = WinBeginPaint(hwnd, 0, &rect);
  if (!hps) return;
  use_theme_font(hps);
  WinQueryWindowRect(hwnd, &rect);
  fill(hps, rect, theme::kFieldBackground);
  if (WinQueryWindowULong(hwnd, QWL_STYLE) & MLS_BORDER) outline(hps, rect, theme::kControlLine);
  const std::string text = text_of(hwnd);
  const TextMetrics metrics = text_metrics(hps);
  const LONG height = metrics.ascender + metrics.descender;
  LONG baseline = rect.yTop - theme::popup_padding() - metrics.ascender;
  GpiSetColor(hps, theme::kFaceText);
  GpiSetBackMix(hps, BM_LEAVEALONE);
  for (std::string_view line : wrap_text(hps, text, text_width_of(hwnd))) {
    if (baseline + metrics.ascender < rect.yBottom) break;
    const POINTL at = {rect.xLeft + theme::popup_padding(), baseline};
    if (!line.empty()) GpiCharStringAt(hps, &at, static_cast<LONG>(line.size()), line.data());
    baseline -= height;
  }
  WinEndPaint(hps);
}

}  // namespace

MRESULT mle_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MleState* s = state_of(hwnd);
  switch (msg) {
    case WM_CREATE: {
      auto* made = new (std::nothrow) MleState;
      if (!made) return MRFROMLONG(TRUE);
      WinSetWindowPtr(hwnd, kStateWord, made);
      return nullptr;
    }
    case WM_DESTROY:
      WinSetWindowPtr(hwnd, kStateWord, nullptr);
      delete s;
      return nullptr;
    case WM_PAINT:
      paint(hwnd);
      return nullptr;
    case WM_SETWINDOWPARAMS: {
      const MRESULT done = WinDefWindowProc(hwnd, msg, mp1, mp2);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return done;
    }
    case MLM_SETIMPORTEXPORT:
      if (!s) return nullptr;
      s->buffer = static_cast<const char*>(mp1);
      s->buffer_size = static_cast<ULONG>(LONGFROMMP(mp2));
      return MRFROMLONG(TRUE);
    case MLM_IMPORT:
      return MRFROMLONG(s ? import(hwnd, *s, static_cast<IPT*>(mp1), static_cast<const ULONG*>(mp2)) : 0);
    case MLM_QUERYLINECOUNT:
      return MRFROMLONG(line_count(hwnd));
    case MLM_SETTEXTLIMIT:
      if (!s) return nullptr;
      s->limit = static_cast<ULONG>(LONGFROMMP(mp1));
      return MRFROMLONG(TRUE);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace pm::controls
