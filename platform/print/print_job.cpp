// Print jobs: an unnamed spool file while the document is drawn, delivered as a whole at the end.
#include "platform/print/print_job.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/kernel/text/code_page.h"
#include "platform/print/cups_loader.h"
#include "platform/print/safe_name.h"

namespace pm::print {
namespace {

// Carries a document from job_open through job_write to job_finish or job_abort. Writes go to the
// spool file's descriptor; finishing then either links that file into the PDF directory or passes
// the descriptor to CUPS. Members that fail return false and leave the cause in the job's error,
// which job_open and job_finish copy out. One failed write marks the job failed, so finishing
// skips delivery. Finishing and aborting both destroy the job, so its pointer is dead after
// either.
constexpr int kMostNumbered = 9999;

// The directory the program started in, taken when the library is loaded.
const std::string kStartupDirectory = [] {
  // Taken once, so a later chdir does not move the PDF files. If getcwd fails, the fallback "." is
  // relative and follows the current directory of the moment.
  char path[PATH_MAX];
  return getcwd(path, sizeof path) ? std::string(path) : std::string(".");
}();

// Numbers delivered PDF files from 1 within this process; atomic because jobs on different threads
// share it.
std::atomic<ULONG> next_file_job{1};

std::string pdf_directory() {
  const char* chosen = std::getenv("ZEM_PDF_DIR");
  return chosen && *chosen ? std::string(chosen) : kStartupDirectory;
}

std::string spool_directory() {
  const char* chosen = std::getenv("TMPDIR");
  return chosen && *chosen ? std::string(chosen) : std::string("/tmp");
}

std::string reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

class PrintJob {
 public:
  Queue queue;
  JobProperties properties;
  std::string title;      // code page 850
  std::string directory;  // where a "PDF" job's file goes
  std::string temporary;  // the spool file's name, "" while it has none
  int fd = -1;
  bool failed = false;
  std::string error;

  ~PrintJob() {
    if (fd >= 0) close(fd);
    // Removes only the spool name: a delivered file lives on through the second link that link_to
    // made.
    if (!temporary.empty()) unlink(temporary.c_str());
  }

  // An unnamed file in directory; one with a name only where the file system has no unnamed ones.
  bool make_spool_file(const std::string& in, bool keep_name) {
    fd = open(in.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0) return true;
    std::string pattern = in + "/.print-XXXXXX";
    fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
      error = reason(("cannot write into " + in).c_str());
      return false;
    }
    if (keep_name) {
      temporary = pattern;
      // mkostemp creates the file with mode 0600, and umask can be read only by setting it, hence
      // the two calls. A mask of 022 gives 0644, the mode open would have produced.
      const mode_t mask = umask(0);
      umask(mask);
      fchmod(fd, 0666 & ~mask);
    } else {
      unlink(pattern.c_str());
    }
    return true;
  }

  // Gives the spool file the name target; EEXIST when that exists.
  int link_to(const std::string& target) {
    if (!temporary.empty()) return link(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
    // A file without a name is linked through its /proc entry, a symbolic link that must be
    // followed to reach it. ENOENT, as when /proc is not mounted, leads to a second try by
    // descriptor.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return errno;
    return linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
  }

  bool deliver_file(JobReceipt& receipt) {
    // Flushed before it gets a name, so an error found here leaves no file under the title.
    if (fsync(fd) != 0) {
      error = reason("cannot write the document");
      return false;
    }
    const std::string base = directory + "/" + safe_file_name(title);
    for (int number = 1; number <= kMostNumbered; ++number) {
      const std::string target = number == 1 ? base + ".pdf" : base + " (" + std::to_string(number) + ").pdf";
      const int failure = link_to(target);
      // The link attempt is itself the test for a free name, so two processes cannot both claim
      // one. With "Report.pdf" and "Report (2).pdf" present, the third round creates "Report
      // (3).pdf".
      if (failure == EEXIST) continue;
      if (failure != 0) {
        errno = failure;
        error = reason(("cannot name the document " + target).c_str());
        return false;
      }
      if (close(std::exchange(fd, -1)) != 0) {
        error = reason("cannot write the document");
        unlink(target.c_str());
        return false;
      }
      receipt.path = target;
      receipt.id = next_file_job++;
      return true;
    }
    error = "too many documents of that name in " + directory;
    return false;
  }

  bool deliver_to_cups(JobReceipt& receipt) {
    const ZemCupsModule* cups = cups_module();
    if (!cups) {
      error = "the printing system cannot be reached";
      return false;
    }
    // Held in a local because the document struct only borrows its pointers, which must last
    // through submit.
    const std::string utf8_title = cp850_to_utf8(title);
    const ZemCupsDocument document{queue.name.c_str(), utf8_title.c_str(), fd,
                                   static_cast<int>(properties.copies), properties.media.c_str()};
    char why[256] = "";
    const int id = cups->submit(&document, why, sizeof why);
    if (id <= 0) {
      error = why;
      return false;
    }
    receipt.id = static_cast<ULONG>(id);
    return true;
  }
};

PrintJob* job_open(const char* queue, const DRIVDATA* driv, const char* title, std::string* error) {
  try {
    auto job = std::make_unique<PrintJob>();
    if (!find_queue(queue, job->queue)) {
      if (error) *error = std::string("no print queue named ") + (queue ? queue : "(none)");
      return nullptr;
    }
    if (!read_drivdata(driv, job->properties)) job->properties = default_properties(job->queue);
    job->title = title ? title : "";
    const bool to_file = !job->queue.from_cups;
    // A PDF job spools in its final directory because a hard link cannot cross file systems.
    job->directory = to_file ? pdf_directory() : spool_directory();
    if (!job->make_spool_file(job->directory, to_file)) {
      if (error) *error = job->error;
      return nullptr;
    }
    return job.release();
  } catch (...) {
    if (error) *error = "out of memory";
    return nullptr;
  }
}

const JobProperties& job_properties(const PrintJob* job) { return job->properties; }

bool job_write(PrintJob* job, const void* data, size_t size) {
  if (job->failed) return false;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // May take fewer bytes than asked: if 6 of 10 are written, the next round starts 6 bytes on
    // with 4 left.
    const ssize_t written = write(job->fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A zero return sets no errno, so one is supplied for the message.
      if (written == 0) errno = ENOSPC;
      job->failed = true;
      try {  // called from the PDF writer's C code: nothing may be thrown through it
        job->error = reason("cannot write the document");
      } catch (...) {
      }
      return false;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool job_finish(PrintJob* job, JobReceipt* receipt) {
  const std::unique_ptr<PrintJob> owned(job);
  JobReceipt local;
  JobReceipt& out = receipt ? *receipt : local;
  out = JobReceipt{};
  bool delivered = false;
  try {
    delivered = !job->failed && (job->queue.from_cups ? job->deliver_to_cups(out) : job->deliver_file(out));
  } catch (...) {
    job->error = "out of memory";
  }
  if (!delivered) out.error = job->error;
  return delivered;
}

void job_abort(PrintJob* job) { delete job; }

}  // namespace pm::print
