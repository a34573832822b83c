// The profile: named values for the run of the process, in memory.
//
// Its one value of the system, the default queue, follows the spooler until someone writes it: read
// before that, it is the spooler's default queue of the moment and its terminator.
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/print/queues.h"
#include "pm/prf.h"

namespace pm::print {
namespace {

constexpr const char* kSpoolerApp = "PM_SPOOLER";
constexpr const char* kQueueKey = "QUEUE";
constexpr char kTerminator = ';';

class Profile {
 public:
  // The value of app and key, false when there is none.
  bool get(const std::string& app, const std::string& key, std::string& out) {
    if (is_default_queue(app, key) && !queue_written()) return spooler_queue(out);
    std::lock_guard lock(mutex_);
    const auto found = values_.find({app, key});
    if (found == values_.end()) return false;
    out = found->second;
    return true;
  }

  void set(const std::string& app, const char* key, const char* value) {
    std::lock_guard lock(mutex_);
    if (!key) {
      std::erase_if(values_, [&](const auto& entry) { return entry.first.first == app; });
      if (app == kSpoolerApp) queue_written_ = true;
      return;
    }
    if (is_default_queue(app, key)) queue_written_ = true;
    if (value) {
      values_[{app, key}] = value;
    } else {
      values_.erase({app, key});
    }
  }

 private:
  static bool is_default_queue(const std::string& app, const std::string& key) {
    return app == kSpoolerApp && key == kQueueKey;
  }

  bool queue_written() {
    std::lock_guard lock(mutex_);
    return queue_written_;
  }

  // Asked outside the lock: the spooler may take a while to answer.
  static bool spooler_queue(std::string& out) {
    std::string queue = default_queue();
    if (queue.empty()) return false;
    out = std::move(queue) + kTerminator;
    return true;
  }

  std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, std::string> values_;
  bool queue_written_ = false;
};

Profile& profile() {
  static Profile* const instance = new Profile;  // outlives every thread's last call
  return *instance;
}

}  // namespace
}  // namespace pm::print

ULONG PrfQueryProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ dflt, PVOID buffer, ULONG cb) {
  if (hini != HINI_PROFILE || !buffer || cb == 0) return 0;
  try {
    std::string value;
    if (!app || !key || !pm::print::profile().get(app, key, value)) value = dflt ? dflt : "";
    const size_t copied = value.size() < cb ? value.size() : cb - 1;
    std::memcpy(buffer, value.data(), copied);
    static_cast<char*>(buffer)[copied] = '\0';
    return static_cast<ULONG>(copied + 1);
  } catch (...) {
    return 0;
  }
}

BOOL PrfWriteProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ value) {
  if (hini != HINI_PROFILE || !app) return FALSE;
  try {
    pm::print::profile().set(app, key, value);
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}
