// Collects the reports made while it lives, as the handlers of an error frame see them.
#pragma once

#include <string>
#include <vector>

#include "core/base/scope.h"
#include "core/errors/errors.h"
#include "zem/errmsg.h"

namespace zem::test {

struct SeenReport {
  uint32_t id;
  int32_t severity;
  std::string unit;
  int line;

  bool operator==(const SeenReport&) const = default;
};

class ReportProbe {
 public:
  // Reports count with their own severity only once the thread's error reporting is active.
  ReportProbe() {
    errmsg_activate();
    frame_.push(&ReportProbe::take, reinterpret_cast<intptr_t>(this));
  }

  const std::vector<SeenReport>& seen() const { return seen_; }
  void clear() { seen_.clear(); }

 private:
  static BOOLEAN take(ZEM_ERRMSG* msg, intptr_t self) {
    reinterpret_cast<ReportProbe*>(self)->seen_.push_back(
        {zemv_errmsg_get_msg_id(msg), zemv_errmsg_get_sev_id(msg), zemv_errmsg_get_code_file(msg),
         zemv_errmsg_get_code_line(msg)});
    return TRUE;
  }

  ErrorFrame frame_;
  std::vector<SeenReport> seen_;
};

}  // namespace zem::test
