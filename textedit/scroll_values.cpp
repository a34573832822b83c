// The scroll values and their report to the application.
#include "textedit/scroll_values.h"

#include "core/base/report.h"
#include "core/base/scope.h"
#include "textedit/view.h"

namespace zem {
namespace {

// Stores an edit's scroll values and passes changes to its callback. The three setters store a
// value that differs and call report_changes(), which compares all three with the reported_ fields
// and hands what differs to txm_report_scroll(). That one records the values before the call, so a
// setter used inside the callback compares against the current report.
constexpr Unit kUnit{"vtxm"};
constexpr Report kDistanceWithoutArray = kUnit.fatal(0x34FAA1, 0);

bool suspended(const TX_EDIT* e) { return txm_held_back(e); }

}  // namespace

int32_t txm_line_distance(const TX_EDIT* e, uint16_t par1, uint16_t line1, uint16_t par2, uint16_t line2) {
  if (par1 == par2) return static_cast<int32_t>(line2) - line1;
  if (!e->pars_ptr) {
    report(kDistanceWithoutArray);
    return 0;
  }
  const bool forward = par2 > par1;
  const uint16_t low = forward ? par1 : par2;
  const uint16_t high = forward ? par2 : par1;
  int32_t lines = 0;
  for (uint32_t p = low; p < high && p < e->par_count; ++p) lines += e->pars_ptr[p].lines;
  // With paragraphs of 3 and 2 lines, from (0, 1) to (2, 0) is 5 + 0 - 1 = 4, and the way back
  // gives -4.
  const int32_t d =
      lines + (forward ? static_cast<int32_t>(line2) - line1 : static_cast<int32_t>(line1) - line2);
  return forward ? d : -d;
}

// Reports each value that differs from what was reported last.
void report_changes(TX_EDIT* e) {
  // Nothing is recorded as reported while suspended, so the difference stays and the next check
  // after it still finds it.
  if (suspended(e)) return;
  const auto first = static_cast<uint16_t>(txm_line_distance(e, 0, 0, e->org_par, e->org_line));
  const BOOLEAN first_changed = first != e->reported_first ? TRUE : FALSE;
  const BOOLEAN total_changed = e->total_lines != e->reported_total ? TRUE : FALSE;
  const BOOLEAN h_changed = e->h_origin != e->reported_h ? TRUE : FALSE;
  if (first_changed || total_changed || h_changed)
    txm_report_scroll(e, first_changed, total_changed, h_changed);
}

void txm_set_total_lines(TX_EDIT* e, uint16_t n) {
  if (e->total_lines == n) return;
  e->total_lines = n;
  report_changes(e);
}

void txm_set_origin(TX_EDIT* e, uint16_t par, uint16_t line) {
  if (e->org_par == par && e->org_line == line) return;
  e->org_par = par;
  e->org_line = line;
  report_changes(e);
}

void txm_set_h_origin(TX_EDIT* e, uint16_t h) {
  if (e->h_origin == h) return;
  e->h_origin = h;
  report_changes(e);
}

void txm_report_scroll(TX_EDIT* e, BOOLEAN first, BOOLEAN total, BOOLEAN h) {
  const int16_t first_line =
      first ? static_cast<int16_t>(txm_line_distance(e, 0, 0, e->org_par, e->org_line)) : int16_t{-1};
  // The 16-bit value keeps its bits: a total of 0xFFFE arrives as -2, apart from the -1 that marks
  // a value left out.
  const int16_t total_lines = total ? static_cast<int16_t>(e->total_lines) : int16_t{-1};
  const int16_t h_origin = h ? static_cast<int16_t>(e->h_origin) : int16_t{-1};
  if (first) e->reported_first = static_cast<uint16_t>(first_line);
  if (total) e->reported_total = e->total_lines;
  if (h) e->reported_h = e->h_origin;
  if (!e->scroll_cb) return;
  txv_restore_tools();
  const ErrorFrame frame(reinterpret_cast<intptr_t>(e->win), TRUE);
  e->scroll_cb(e->handle, first_line, total_lines, h_origin);
}

}  // namespace zem
