// The one recorder of reports that every test program uses: what a handler saw of each message that
// reached it, and a frame that records for the length of a scope.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/base/scope.h"
#include "core/errors/errors.h"
#include "zem/errmsg.h"

namespace zem::test {

// The parts of a report that a caller can rely on.
struct SeenReport {
  uint32_t id;
  int32_t severity;
  std::string unit;
  int line;

  bool operator==(const SeenReport&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const SeenReport& r) {
    return out << "{0x" << std::hex << r.id << std::dec << ", severity " << r.severity << ", " << r.unit
               << ", line " << r.line << "}";
  }
};

// What a handler saw of one message: the report, the marked API names and the message text.
struct Seen {
  uint32_t id;
  int32_t severity;
  std::string unit;
  int line;
  std::string api;
  std::string text;

  SeenReport report() const { return {id, severity, unit, line}; }
};

// Records every message that reaches its handler, which answers as the recorder was told (FALSE passes
// each message on). Push handle with the recorder's address as its data.
class Recorder {
 public:
  explicit Recorder(BOOLEAN answer = TRUE) : answer_(answer) {}

  static BOOLEAN handle(ZEM_ERRMSG* msg, intptr_t data) {
    auto* self = reinterpret_cast<Recorder*>(data);
    self->seen.push_back({zemv_errmsg_get_msg_id(msg), zemv_errmsg_get_sev_id(msg),
                          zemv_errmsg_get_code_file(msg), zemv_errmsg_get_code_line(msg),
                          zemv_errmsg_get_api_name(msg), zemv_errmsg_get_msg_text(msg)});
    return self->answer_;
  }

  std::vector<uint32_t> ids() const {
    std::vector<uint32_t> out;
    for (const Seen& s : seen) out.push_back(s.id);
    return out;
  }
  std::vector<SeenReport> reports() const {
    std::vector<SeenReport> out;
    for (const Seen& s : seen) out.push_back(s.report());
    return out;
  }
  size_t count() const { return seen.size(); }
  bool empty() const { return seen.empty(); }
  // The latest message; all zero and empty before the first.
  const Seen& last() const {
    static const Seen kNone{};
    return seen.empty() ? kNone : seen.back();
  }
  void clear() { seen.clear(); }

  std::vector<Seen> seen;

 private:
  BOOLEAN answer_;
};

// An error frame for the length of a scope whose recorder takes what is reported inside it. It leaves
// the thread's error reporting as it is: before activation every message arrives as fatal.
class RecordingFrame : public Recorder {
 public:
  explicit RecordingFrame(BOOLEAN answer = TRUE) : Recorder(answer) {
    frame_.push(Recorder::handle, reinterpret_cast<intptr_t>(static_cast<Recorder*>(this)));
  }

 private:
  ErrorFrame frame_;
};

// A recording frame on a thread whose reports keep their own severity: it activates the thread's
// error reporting first.
class Reports : public RecordingFrame {
 public:
  Reports() : RecordingFrame((errmsg_activate(), TRUE)) {}
};

}  // namespace zem::test
