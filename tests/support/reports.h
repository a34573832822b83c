// Collects the reports made while it lives, through an error frame of its own whose handler takes
// every report (so none reaches the application's handlers).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/scope.h"
#include "core/errors/errors.h"

namespace test {

struct SeenReport {
  int32_t severity;
  uint32_t id;
  std::string unit;
  int32_t line;
};

class ReportLog {
 public:
  // Reports keep their own severity only once the thread's error reporting is active.
  ReportLog() {
    zem::errmsg_activate();
    frame_.push(take, reinterpret_cast<intptr_t>(this));
  }
  ReportLog(const ReportLog&) = delete;
  ReportLog& operator=(const ReportLog&) = delete;

  const std::vector<SeenReport>& seen() const { return seen_; }
  bool empty() const { return seen_.empty(); }
  // The id of the last report, 0 when there was none.
  uint32_t last_id() const { return seen_.empty() ? 0 : seen_.back().id; }
  const SeenReport& last() const { return seen_.back(); }

 private:
  static BOOLEAN take(ZEM_ERRMSG* msg, intptr_t self) {
    reinterpret_cast<ReportLog*>(self)->seen_.push_back(
        {msg->severity, msg->id, msg->file ? msg->file : "", static_cast<int32_t>(msg->line)});
    return TRUE;
  }

  zem::ErrorFrame frame_;
  std::vector<SeenReport> seen_;
};

}  // namespace test
