// Print jobs of the queue "PDF": the names their files get, delivery without replacing anything, and
// jobs that are aborted or fail, which leave nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/print/print_job.h"
#include "platform/print/safe_name.h"
#include "pm/dev.h"
#include "print_support.h"

namespace zem::test {
namespace {

using pm::print::job_abort;
using pm::print::job_finish;
using pm::print::job_open;
using pm::print::job_write;
using pm::print::JobReceipt;
using pm::print::PrintJob;

// Checks printing to PDF files at three levels: the file name made from a title, a PrintJob that
// is opened, written and then finished or aborted, and a printer device context that turns a
// document into such a job. PdfJob sends the files to a scratch directory through ZEM_PDF_DIR, so
// a test can compare the whole directory with what should be left. PrinterDc adds opening a
// context and reading its properties. A file takes its name in that directory when the job ends
// successfully; aborted and failed jobs leave nothing there.
TEST(PrintFileName, IsNeverAPathADeviceOrEmpty) {
  struct Case {
    std::string title;
    std::string name;
  };
  // Leading dots and spaces go, and separators become underscores: "../x" loses its dots and turns
  // into "_x", while dots further in stay. A device name gets an underscore in front even with an
  // extension, but CONSOLE merely starts like one. A trailing .PDF is dropped in either case, as
  // delivery adds its own.
  const Case cases[] = {
      {"Report", "Report"},
      {"../x", "_x"},
      {"a/b", "a_b"},
      {"..\\..\\etc\\passwd", "_.._etc_passwd"},
      {"/etc/passwd", "_etc_passwd"},
      {"CON", "_CON"},
      {"lpt1.txt", "_lpt1.txt"},
      {"CONSOLE", "CONSOLE"},
      {"", "Untitled"},
      {" . ..", "Untitled"},
      {".hidden", "hidden"},
      {"tab\there", "tab_here"},
      {"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
      {"\x81"
       "ber M\x84rz",
       "\xC3\xBC"
       "ber M\xC3\xA4rz"},  // code page 850 in, UTF-8 out
      {"Letter.PDF", "Letter"},
      {std::string(300, 'a'), std::string(pm::print::kLongestName, 'a')},
      // Cut between characters: each of these is two bytes in UTF-8.
      {"a" + std::string(150, '\x81'), "a" +
                                           [] {
                                             std::string s;
                                             // One byte for the "a" and 99 x 2 for the rest make
                                             // 199. A hundredth character would end at byte 201,
                                             // past the limit, so it is dropped whole instead of
                                             // leaving half of it.
                                             for (int i = 0; i < 99; ++i) s += "\xC3\xBC";
                                             return s;
                                           }()},
  };
  for (const Case& c : cases) EXPECT_EQ(pm::print::safe_file_name(c.title), c.name) << c.title;
}

// Makes the disk refuse writes past size bytes of a file, as a full one would.
class FileSizeLimit {
 public:
  // The limit holds for the whole process, so it should span just the writes that are meant to
  // fail.
  explicit FileSizeLimit(rlim_t size) {
    struct sigaction ignore {};
    // By default SIGXFSZ would kill the test; ignored, it lets the write return an error instead.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old_action_);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit small = saved_;
    // Lowers the soft limit alone. The hard limit stays, so the destructor can raise the soft one
    // again without privileges.
    small.rlim_cur = size;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    // The limit goes back before the signal action, so the small limit is never in force while the
    // signal could kill.
    setrlimit(RLIMIT_FSIZE, &saved_);
    sigaction(SIGXFSZ, &old_action_, nullptr);
  }

 private:
  struct sigaction old_action_ {};
  rlimit saved_{};
};

class PdfJob : public testing::Test {
 protected:
  ScratchDir dir;
  // Declared after dir, because it is initialised from dir's path.
  ScopedEnv target{"ZEM_PDF_DIR", dir.path().c_str()};
  ScopedEnv server{"CUPS_SERVER", kNoCupsServer};

  // A job of "PDF" holding bytes, finished; the receipt's path, or "" when it failed.
  std::string print(const char* title, const std::string& bytes) {
    PrintJob* job = job_open("PDF", nullptr, title);
    if (!job) return "";
    if (!job_write(job, bytes.data(), bytes.size())) {
      // A job whose write failed still has to be ended, here by aborting it.
      job_abort(job);
      return "";
    }
    JobReceipt receipt;
    return job_finish(job, &receipt) ? receipt.path : "";
  }
};

// The number goes up until a name is free: Report.pdf is taken, so the first job gets (2) and the
// next (3). "../Report" becomes "_Report", a different name, and needs no number.
TEST_F(PdfJob, NeverReplacesAFileOfTheSameName) {
  write_file(dir.file("Report.pdf"), "mine");
  EXPECT_EQ(print("Report", "first"), dir.file("Report (2).pdf"));
  EXPECT_EQ(print("Report", "second"), dir.file("Report (3).pdf"));
  EXPECT_EQ(print("../Report", "third"), dir.file("_Report.pdf"));
  EXPECT_EQ(read_file(dir.file("Report.pdf")), "mine");
  EXPECT_EQ(read_file(dir.file("Report (2).pdf")), "first");
  EXPECT_EQ(read_file(dir.file("Report (3).pdf")), "second");
  // Names compare by character code: the space before "(2)" sorts ahead of the dot, and the
  // underscore after the capital letters.
  EXPECT_EQ(dir.names(),
            (std::vector<std::string>{"Report (2).pdf", "Report (3).pdf", "Report.pdf", "_Report.pdf"}));
}

TEST_F(PdfJob, AbortedJobLeavesNothing) {
  PrintJob* job = job_open("PDF", nullptr, "Draft");
  ASSERT_NE(job, nullptr);
  ASSERT_TRUE(job_write(job, "%PDF-1.5", 8));
  job_abort(job);
  EXPECT_TRUE(dir.names().empty());
}

TEST_F(PdfJob, FailedWriteFailsTheJobAndLeavesNothing) {
  const FileSizeLimit limit(1000);
  PrintJob* job = job_open("PDF", nullptr, "Big");
  ASSERT_NE(job, nullptr);
  const std::string block(800, 'x');
  EXPECT_TRUE(job_write(job, block.data(), block.size()));
  // The first block ends at 800 bytes, within the limit of 1000; the second would end at 1600.
  EXPECT_FALSE(job_write(job, block.data(), block.size()));
  EXPECT_FALSE(job_write(job, "x", 1));  // failed for good
  JobReceipt receipt;
  // Finishing a failed job reports failure with a reason and delivers no file.
  EXPECT_FALSE(job_finish(job, &receipt));
  EXPECT_NE(receipt.error, "");
  EXPECT_TRUE(dir.names().empty());
}

// /dev/full exists but is a device, and the other path does not exist. Both are refused when the
// job is opened, with a reason, before anything is written.
TEST_F(PdfJob, UnwritableOrMissingDirectoryOpensNoJob) {
  for (const char* place : {"/dev/full", "/nonexistent/zem"}) {
    // Replaces the fixture's directory for one pass of the loop.
    const ScopedEnv elsewhere("ZEM_PDF_DIR", place);
    std::string error;
    EXPECT_EQ(job_open("PDF", nullptr, "x", &error), nullptr) << place;
    EXPECT_NE(error, "");
  }
  EXPECT_EQ(job_open("NoSuchQueue", nullptr, "x"), nullptr);
}

// ---- Through the device context ----

std::string pdf_pages(const std::string& path) {
  const std::string command = "pdfinfo '" + path + "' 2>&1";
  // The pointer closes the pipe on each way out, and does not call pclose when popen has failed.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char line[512];
  while (pipe && fgets(line, sizeof line, pipe.get())) {
    if (std::string(line).rfind("Pages:", 0) == 0) out = line;
  }
  // Skips the six characters of "Pages:" and the blanks behind them. The line break stays, so two
  // pages give "2\n". If no such line came, out is empty and the search finds nothing.
  const size_t count = out.find_first_not_of(' ', 6);
  return count == std::string::npos ? "(no page count: " + command + ")" : out.substr(count);
}

class PrinterDc : public PdfJob {
 protected:
  // Without driver data the context uses the defaults of the queue, which is A4 upright.
  HDC open(const DRIVDATA* driv = nullptr) {
    const DEVOPENSTRUC data{"PDF", "ZEMPDF", driv, "PM_Q_STD"};
    return DevOpenDC(0, OD_QUEUED, "*", 4, &data, 0);
  }
  std::vector<BYTE> properties() {
    std::vector<BYTE> driv(DevPostDeviceModes(0, nullptr, "ZEMPDF", "PDF", "PDF", DPDM_QUERYJOBPROP));
    // cb must state the room before the second call, which refuses a buffer that is too small.
    reinterpret_cast<DRIVDATA*>(driv.data())->cb = static_cast<LONG>(driv.size());
    EXPECT_EQ(DevPostDeviceModes(0, reinterpret_cast<DRIVDATA*>(driv.data()), "ZEMPDF", "PDF", "PDF",
                                 DPDM_QUERYJOBPROP),
              DEV_OK);
    return driv;
  }
};

TEST_F(PrinterDc, DocumentOfTwoPagesBecomesAPdfFileWhenItEnds) {
  const HDC hdc = open();
  ASSERT_NE(hdc, DEV_ERROR);
  ASSERT_EQ(DevEscape(hdc, DEVESC_STARTDOC, 6, "Letter", nullptr, nullptr), DEV_OK);
  EXPECT_NE(pm::print::printer_dc_surface(hdc), nullptr);
  RECTL band{};
  // Carries the room for the band on the way in.
  LONG cb = sizeof band;
  EXPECT_EQ(DevEscape(hdc, DEVESC_NEXTBAND, 0, nullptr, &cb, &band), DEV_OK);
  // A4 is 210 x 297 mm; at 300 dots per inch that rounds to 2480 x 3508.
  EXPECT_EQ(band.xRight, 2480);
  EXPECT_EQ(band.yTop, 3508);
  EXPECT_EQ(DevEscape(hdc, DEVESC_NEWFRAME, 0, nullptr, nullptr, nullptr), DEV_OK);
  EXPECT_TRUE(dir.names().empty());  // nothing shows before the end
  USHORT id = 0;
  cb = sizeof id;
  ASSERT_EQ(DevEscape(hdc, DEVESC_ENDDOC, 0, nullptr, &cb, &id), DEV_OK);
  EXPECT_EQ(cb, 2);
  EXPECT_NE(id, 0);
  EXPECT_EQ(pm::print::printer_dc_surface(hdc), nullptr);
  // The document has ended, so there is nothing left to end, though the context itself is still
  // open.
  EXPECT_EQ(DevEscape(hdc, DEVESC_ENDDOC, 0, nullptr, nullptr, nullptr), DEVESC_ERROR);
  EXPECT_TRUE(DevCloseDC(hdc));
  EXPECT_FALSE(DevCloseDC(hdc));  // stale now
  ASSERT_EQ(dir.names(), std::vector<std::string>{"Letter.pdf"});
  // One NEWFRAME makes two pages, because ENDDOC ejects the page that is current.
  EXPECT_EQ(pdf_pages(dir.file("Letter.pdf")), "2\n");  // the last page was ejected
}

TEST_F(PrinterDc, AbortedOrUnendedDocumentsLeaveNothing) {
  const HDC aborted = open();
  ASSERT_EQ(DevEscape(aborted, DEVESC_STARTDOC, 1, "a", nullptr, nullptr), DEV_OK);
  EXPECT_EQ(DevEscape(aborted, DEVESC_ABORTDOC, 0, nullptr, nullptr, nullptr), DEV_OK);
  // After the abort no document is open, so a new page is refused; the context can still be
  // closed.
  EXPECT_EQ(DevEscape(aborted, DEVESC_NEWFRAME, 0, nullptr, nullptr, nullptr), DEVESC_ERROR);
  EXPECT_TRUE(DevCloseDC(aborted));
  const HDC closed = open();
  ASSERT_EQ(DevEscape(closed, DEVESC_STARTDOC, 1, "b", nullptr, nullptr), DEV_OK);
  // Closing the context without ENDDOC discards the document.
  EXPECT_TRUE(DevCloseDC(closed));
  EXPECT_TRUE(dir.names().empty());
}

TEST_F(PrinterDc, DocumentThatCannotBeWrittenFailsToEnd) {
  const HDC hdc = open();
  ASSERT_EQ(DevEscape(hdc, DEVESC_STARTDOC, 4, "Full", nullptr, nullptr), DEV_OK);
  {
    // Set after STARTDOC, so that the failure falls on ENDDOC, and lifted before the context is
    // closed.
    const FileSizeLimit limit(100);
    EXPECT_EQ(DevEscape(hdc, DEVESC_ENDDOC, 0, nullptr, nullptr, nullptr), DEVESC_ERROR);
  }
  EXPECT_TRUE(DevCloseDC(hdc));
  EXPECT_TRUE(dir.names().empty());
}

TEST_F(PrinterDc, CapabilitiesFollowTheJobProperties) {
  std::vector<BYTE> driv = properties();
  // The general data's orientation: landscape.
  driv[PM_DRIVDATA_HEADER_SIZE + 12] = 1;
  for (const bool landscape : {false, true}) {
    // The first pass gives no driver data and gets the upright default; the second passes the
    // landscape data, which swaps width and height.
    const HDC hdc = open(landscape ? reinterpret_cast<const DRIVDATA*>(driv.data()) : nullptr);
    ASSERT_NE(hdc, DEV_ERROR);
    LONG caps[CAPS_COUNT] = {};
    ASSERT_TRUE(DevQueryCaps(hdc, 0, CAPS_COUNT, caps));
    EXPECT_EQ(caps[CAPS_WIDTH], landscape ? 3508 : 2480);
    EXPECT_EQ(caps[CAPS_HEIGHT], landscape ? 2480 : 3508);
    EXPECT_EQ(caps[CAPS_HORIZONTAL_FONT_RES], 300);
    // Dots per metre: 300 / 0.0254 is 11811.
    EXPECT_EQ(caps[CAPS_VERTICAL_RESOLUTION], 11811);
    LONG one = -1;
    // One index past the last capability and one before the first are both refused, and the output
    // keeps its -1.
    EXPECT_FALSE(DevQueryCaps(hdc, CAPS_COUNT, 1, &one));
    EXPECT_FALSE(DevQueryCaps(hdc, -1, 1, &one));
    EXPECT_EQ(one, -1);
    EXPECT_TRUE(DevCloseDC(hdc));
  }
}

TEST_F(PrinterDc, JobPropertiesNeedRoomAndAKnownPrinter) {
  const LONG size = DevPostDeviceModes(0, nullptr, "ZEMPDF", "PDF", "PDF", DPDM_QUERYJOBPROP);
  ASSERT_GT(size, PM_DRIVDATA_HEADER_SIZE);
  // The filler shows whether the call writes: cb claims one byte less than needed, so the call
  // must fail and leave the last byte at 0xEE.
  std::vector<BYTE> driv(size, 0xEE);
  reinterpret_cast<DRIVDATA*>(driv.data())->cb = size - 1;
  EXPECT_EQ(DevPostDeviceModes(0, reinterpret_cast<DRIVDATA*>(driv.data()), "ZEMPDF", "PDF", "PDF",
                               DPDM_QUERYJOBPROP),
            DPDM_ERROR);
  EXPECT_EQ(driv.back(), 0xEE);
  EXPECT_EQ(DevPostDeviceModes(0, nullptr, "ZEMPDF", "PDF", "NoSuchPrinter", DPDM_QUERYJOBPROP), DPDM_ERROR);
  const std::vector<BYTE> filled = properties();
  EXPECT_STREQ(reinterpret_cast<const DRIVDATA*>(filled.data())->szDeviceName, "PDF");
}

using PrintThreads = PrinterDc;

TEST_F(PrintThreads, ContextBelongsToTheThreadThatOpenedIt) {
  const HDC hdc = open();
  ASSERT_NE(hdc, DEV_ERROR);
  LONG width = 0, escape = DEV_OK;
  // These start as the opposite of what is expected, so each check below depends on the other
  // thread's call having been refused.
  BOOL queried = TRUE, closed = TRUE;
  std::thread([&] {
    queried = DevQueryCaps(hdc, CAPS_WIDTH, 1, &width);
    escape = DevEscape(hdc, DEVESC_STARTDOC, 1, "x", nullptr, nullptr);
    closed = DevCloseDC(hdc);
  }).join();
  EXPECT_FALSE(queried);
  EXPECT_EQ(escape, DEVESC_ERROR);
  EXPECT_FALSE(closed);
  // The refused close did not harm the context: its own thread can still close it.
  EXPECT_TRUE(DevCloseDC(hdc));
}

TEST_F(PrintThreads, DocumentsOfOneTitleEndingTogetherGetAFileEach) {
  constexpr int kThreads = 6;
  std::vector<std::thread> threads;
  // Each thread writes just its own element, so no lock is needed, and a thread that never gets to
  // ENDDOC leaves an error behind.
  std::vector<LONG> ended(kThreads, DEVESC_ERROR);
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([this, i, &ended] {
      // A context works on the thread that opened it, so each thread opens, uses and closes its
      // own.
      const HDC hdc = open();
      if (DevEscape(hdc, DEVESC_STARTDOC, 4, "Same", nullptr, nullptr) == DEV_OK) {
        ended[i] = DevEscape(hdc, DEVESC_ENDDOC, 0, nullptr, nullptr, nullptr);
      }
      DevCloseDC(hdc);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(ended, std::vector<LONG>(kThreads, DEV_OK));
  // Six documents must take Same.pdf and then (2) to (6) without a gap or a lost file, whichever
  // thread ends first. Sorting moves Same.pdf to the end, as a space comes before a dot.
  std::vector<std::string> expected{"Same.pdf"};
  for (int i = 2; i <= kThreads; ++i) expected.push_back("Same (" + std::to_string(i) + ").pdf");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.names(), expected);
}

}  // namespace
}  // namespace zem::test
