// Jobs handed to a real CUPS server: a cupsd of the test's own, every folder of it in a scratch
// directory, listening on a socket there, with queues that print to /dev/null.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/print/print_job.h"
#include "pm/dev.h"
#include "pm/prf.h"
#include "pm/spl.h"
#include "print_support.h"

namespace zem::test {
namespace {

// Runs a private cupsd for the whole suite and checks what printing leaves in its spool directory.
// CupsServer owns the process and its folders, and CUPS_SERVER points both the CUPS client library
// and the lpadmin commands at its socket. A test creates a queue with lpadmin, prints through the
// Dev calls or the job functions, then reads the spooled files directly. The tests share one
// server, so each deletes the queues it made, and spool counts are compared before and after
// rather than with zero.
constexpr const char* kCupsd = "/usr/sbin/cupsd";

class CupsServer {
 public:
  CupsServer() {
    // The folders must exist before the server starts, since both configuration files refer to
    // this directory.
    for (const char* sub : {"spool", "tmp", "cache", "state", "log"}) mkdir(dir_.file(sub).c_str(), 0755);
    chmod(dir_.path().c_str(), 0755);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // fork. PreserveJobFiles keeps a document after its job has printed, and DirtyCleanInterval 0
    // has job attributes written without the usual delay; the tests read both.
    std::ofstream(dir_.file("cupsd.conf"))
        << "Listen " << socket() << "\n"
        << "Browsing No\nLogLevel warn\nPreserveJobFiles Yes\nDirtyCleanInterval 0\n"
        << "DefaultAuthType None\n"
        << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        << "<Policy default>\n  <Limit All>\n    Order allow,deny\n"
        << "    Allow all\n  </Limit>\n</Policy>\n";
    std::ofstream(dir_.file("cups-files.conf"))
        << "ServerRoot " << dir_.path() << "\nRequestRoot " << spool() << "\nTempDir " << dir_.file("tmp")
        << "\nCacheDir " << dir_.file("cache") << "\nStateDir " << dir_.file("state") << "\nErrorLog "
        << dir_.file("log/error_log") << "\nAccessLog " << dir_.file("log/access_log") << "\nPageLog "
        << dir_.file("log/page_log") << "\nFileDevice Yes\n";
    const std::string conf = dir_.file("cupsd.conf"), files = dir_.file("cups-files.conf");
    // With -f the server stays in the foreground, so pid_ remains the server's own process and the
    // destructor can end it.
    const char* argv[] = {kCupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // The server ends with the test, however the test ends.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      // If the test died between fork and prctl, the death signal would never come. The child then
      // has another parent, so it skips the exec and exits.
      if (getppid() == parent) execv(kCupsd, const_cast<char**>(argv));
      // _exit leaves the exit handlers and buffered output copied from the test process alone.
      _exit(127);
    }
    // A failed fork gives -1; turned into 0 it skips the wait below.
    if (pid_ < 0) pid_ = 0;
    // Waits at most 200 x 25 ms, 5 seconds, for the socket to appear. A timeout is not reported
    // here: running() tells SetUp.
    for (int i = 0; pid_ && i < 200 && access(socket().c_str(), F_OK) != 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;
  // The body runs before dir_ is destroyed, so the server has ended and been reaped while its
  // folders still exist.
  ~CupsServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool running() const { return pid_ > 0 && access(socket().c_str(), F_OK) == 0; }
  std::string socket() const { return dir_.file("sock"); }
  std::string spool() const { return dir_.file("spool"); }
  // The first document of a job: job 7 is spooled as /d00007-001.
  std::string spooled(ULONG job) const {
    char name[32];
    std::snprintf(name, sizeof name, "/d%05u-001", unsigned(job));
    return spool() + name;
  }
  // The control file of a job, its attributes as the server keeps them, once the server has written it
  // whole: it reads the same twice in a row, a moment apart.
  std::string control(ULONG job) const {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "c%05u", unsigned(job));
    std::string last;
    // Gives up after 400 x 25 ms, 10 seconds, and returns the latest reading, so that the caller's
    // own checks fail on it.
    for (int i = 0; i < 400; ++i) {
      std::string now;
      for (const std::string& name : names_in(spool())) {
        if (name.rfind(prefix, 0) == 0) now = read_file(spool() + "/" + name);
      }
      // Without the test for empty, two readings before the file exists would count as a match.
      if (!now.empty() && now == last) return now;
      last = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return last;
  }

 private:
  ScratchDir dir_;
  pid_t pid_ = 0;
};

// Runs a CUPS command line; its exit status.
int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// An IPP integer attribute as it is encoded: tag, name length, name, value length, value.
std::string ipp_integer(const std::string& name, int value) {
  // Both lengths take two bytes, high byte first. For copies = 2 this gives 21 00 06, the six
  // letters, 00 04, then 00 00 00 02. The high bytes are fixed at zero, so the name and the value
  // must each fit in one byte.
  std::string bytes{'\x21', '\0', static_cast<char>(name.size())};
  bytes += name;
  bytes += std::string{'\0', '\x04', '\0', '\0', '\0', static_cast<char>(value)};
  return bytes;
}

std::vector<std::string> queue_names() {
  char buffer[1024];
  ULONG returned = 0;
  EXPECT_EQ(SplEnumQueue(nullptr, 0, buffer, sizeof buffer, &returned, nullptr, nullptr), ULONG{NO_ERROR});
  std::vector<std::string> names;
  const char* at = buffer;
  // The names lie back to back in the buffer, each ended by a zero byte, so the next one starts a
  // byte past the end of this one.
  for (ULONG i = 0; i < returned; ++i, at += std::strlen(at) + 1) names.emplace_back(at);
  return names;
}

class CupsPrinting : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new CupsServer;
    // Set after the server exists, because the value is its socket path. Child processes started
    // by run() and popen inherit it.
    setenv("CUPS_SERVER", server_->socket().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete server_;
    unsetenv("CUPS_SERVER");
  }
  // A missing or dead server fails each test here, before its body uses the server.
  void SetUp() override {
    ASSERT_EQ(access(kCupsd, X_OK), 0) << "cupsd is not installed (./dev installs it)";
    ASSERT_TRUE(server_->running()) << "cupsd did not start";
  }

  static CupsServer* server_;
  ScopedEnv all_queues_{"ZEM_PRINT_QUEUES", nullptr};
};

CupsServer* CupsPrinting::server_ = nullptr;

// Without a default queue PDF leads the list. Once beta is the default it moves to the front and
// PDF goes to the end.
TEST_F(CupsPrinting, QueuesOfTheServerJoinPdfAndItsDefaultComesFirst) {
  ASSERT_EQ(run("lpadmin -p alpha -E -v file:///dev/null -D 'First floor'"), 0);
  ASSERT_EQ(run("lpadmin -p beta -E -v file:///dev/null"), 0);
  EXPECT_EQ(queue_names(), (std::vector<std::string>{"PDF", "alpha", "beta"}));

  ASSERT_EQ(run("lpadmin -d beta"), 0);
  EXPECT_EQ(queue_names(), (std::vector<std::string>{"beta", "alpha", "PDF"}));
  char value[64];
  PrfQueryProfileString(HINI_PROFILE, "PM_SPOOLER", "QUEUE", "", value, sizeof value);
  EXPECT_STREQ(value, "beta;");

  std::vector<char> info(4096);
  ASSERT_EQ(SplQueryQueue(nullptr, "alpha", 3, info.data(), info.size(), nullptr), ULONG{NO_ERROR});
  PRQINFO3 alpha;
  std::memcpy(&alpha, info.data(), sizeof alpha);
  // The text given to lpadmin with -D comes back as the comment of the queue.
  EXPECT_STREQ(alpha.pszComment, "First floor");
  EXPECT_STREQ(alpha.pszDriverName, "ZEMPDF.IPP");
  run("lpadmin -x alpha");
  run("lpadmin -x beta");
}

TEST_F(CupsPrinting, DocumentReachesTheServerWithItsCopies) {
  ASSERT_EQ(run("lpadmin -p office -E -v file:///dev/null"), 0);
  // With no buffer the call returns the size that the driver data needs.
  const LONG size = DevPostDeviceModes(0, nullptr, "ZEMPDF", "IPP", "office", DPDM_QUERYJOBPROP);
  // Guarantees that the byte for the copies, at offset 16 behind the header, lies inside the
  // buffer.
  ASSERT_GT(size, PM_DRIVDATA_HEADER_SIZE + 20);
  std::vector<BYTE> driv(size);
  reinterpret_cast<DRIVDATA*>(driv.data())->cb = static_cast<LONG>(driv.size());
  ASSERT_EQ(DevPostDeviceModes(0, reinterpret_cast<DRIVDATA*>(driv.data()), "ZEMPDF", "IPP", "office",
                               DPDM_QUERYJOBPROP),
            DEV_OK);
  driv[PM_DRIVDATA_HEADER_SIZE + 16] = 2;  // copies
  const DEVOPENSTRUC data{"office", "ZEMPDF", reinterpret_cast<const DRIVDATA*>(driv.data()), "PM_Q_STD"};
  const HDC hdc = DevOpenDC(0, OD_QUEUED, "*", 4, &data, 0);
  ASSERT_NE(hdc, DEV_ERROR);
  ASSERT_EQ(DevEscape(hdc, DEVESC_STARTDOC, 9, "Quarterly", nullptr, nullptr), DEV_OK);
  // Ends page one; ENDDOC ejects page two, hence the page count of 2 below.
  ASSERT_EQ(DevEscape(hdc, DEVESC_NEWFRAME, 0, nullptr, nullptr, nullptr), DEV_OK);
  USHORT id = 0;
  LONG cb = sizeof id;
  ASSERT_EQ(DevEscape(hdc, DEVESC_ENDDOC, 0, nullptr, &cb, &id), DEV_OK);
  EXPECT_TRUE(DevCloseDC(hdc));

  const std::string document = read_file(server_->spooled(id));
  EXPECT_EQ(document.rfind("%PDF-", 0), 0u) << server_->spooled(id);
  EXPECT_NE(document.find("/Count 2"), std::string::npos);  // both pages
  const std::string attributes = server_->control(id);
  // The control file is binary, so the attribute is sought as its encoded bytes.
  EXPECT_NE(attributes.find(ipp_integer("copies", 2)), std::string::npos);
  EXPECT_NE(attributes.find("Quarterly"), std::string::npos);
  run("lpadmin -x office");
}

TEST_F(CupsPrinting, RefusedOrAbortedJobsSubmitNothing) {
  ASSERT_EQ(run("lpadmin -p closed -E -v file:///dev/null"), 0);
  // Documents of earlier tests may still be in the spool, so the count is taken relative to this
  // moment.
  const size_t before = names_in(server_->spool()).size();

  pm::print::PrintJob* aborted = pm::print::job_open("closed", nullptr, "Never");
  ASSERT_NE(aborted, nullptr);
  ASSERT_TRUE(pm::print::job_write(aborted, "%PDF-1.5\n", 9));
  pm::print::job_abort(aborted);

  // The queue still exists, so opening and writing succeed; the refusal shows when job_finish
  // submits the job.
  ASSERT_EQ(run("cupsreject closed"), 0);
  pm::print::PrintJob* refused = pm::print::job_open("closed", nullptr, "Refused");
  ASSERT_NE(refused, nullptr);
  ASSERT_TRUE(pm::print::job_write(refused, "%PDF-1.5\n", 9));
  pm::print::JobReceipt receipt;
  EXPECT_FALSE(pm::print::job_finish(refused, &receipt));
  EXPECT_NE(receipt.error, "");

  EXPECT_EQ(names_in(server_->spool()).size(), before);
  run("lpadmin -x closed");
}

// The queues that the program at path lists, as print_queues prints them.
std::string queues_listed_by(const std::string& program) {
  std::string listed;
  FILE* out = popen(("'" + program + "'").c_str(), "r");
  // The message stands in for the list, so a failed start shows up in the comparison.
  if (!out) return "(could not run " + program + ")";
  char line[1024];
  while (std::fgets(line, sizeof line, out)) listed += line;
  pclose(out);
  if (!listed.empty() && listed.back() == '\n') listed.pop_back();
  return listed;
}

// The program and its copy run against the same live server with the same environment. Where the
// program file lies is what differs, so the missing solo comes from the module that the copy
// cannot load.
TEST_F(CupsPrinting, WithoutTheModuleOnlyPdfExists) {
  ASSERT_EQ(run("lpadmin -p solo -E -v file:///dev/null"), 0);
  const std::string lister = ZEM_PRINT_QUEUES_TOOL;
  EXPECT_EQ(queues_listed_by(lister), "PDF,solo");
  // A copy far from the module, which it therefore cannot load.
  ScratchDir elsewhere;
  const std::string copy = elsewhere.file("print_queues");
  std::filesystem::copy_file(lister, copy);
  EXPECT_EQ(queues_listed_by(copy), "PDF");
  run("lpadmin -x solo");
}

}  // namespace
}  // namespace zem::test
