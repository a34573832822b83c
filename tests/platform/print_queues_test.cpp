// The spooler's queues and the profile's default queue, on a machine whose CUPS has no queue and on one
// where every queue is hidden.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pm/dev.h"
#include "pm/prf.h"
#include "pm/spl.h"
#include "print_support.h"

namespace zem::test {
namespace {

// Checks what the spooler calls and the profile report about print queues when the PDF queue is
// the only one and when none is shown. Environment variables guarded by ScopedEnv choose the
// situation, and each call then reads it afresh into a local buffer. profile_queue and
// level0_names turn the raw buffers into strings; the first keeps a failed query, length 0, apart
// from an empty value, whose length of 1 is its NUL. The last test covers the profile calls alone,
// with a key of its own.
std::string profile_queue() {
  char buffer[256];
  const ULONG length = PrfQueryProfileString(HINI_PROFILE, "PM_SPOOLER", "QUEUE", "", buffer, sizeof buffer);
  return length ? std::string(buffer, length - 1) : "(failed)";
}

// Level 0 packs the names one after another, each with its NUL. The walk steps over them and must
// end exactly at the size reported in needed, which is 0 for an empty list.
std::vector<std::string> level0_names() {
  char buffer[512];
  // Starting values no correct answer would have, so a count the call failed to write shows up.
  ULONG returned = 99, total = 99, needed = 0;
  EXPECT_EQ(SplEnumQueue(nullptr, 0, buffer, sizeof buffer, &returned, &total, &needed), ULONG{NO_ERROR});
  EXPECT_EQ(returned, total);
  std::vector<std::string> names;
  const char* at = buffer;
  for (ULONG i = 0; i < returned; ++i, at += std::strlen(at) + 1) names.emplace_back(at);
  EXPECT_EQ(ULONG(at - buffer), needed);
  return names;
}

TEST(PrintQueues, WithoutCupsOnlyPdfIsThereAndIsTheDefault) {
  // With an unreachable server, asking for all queues has to give the same answer as asking for
  // the PDF queue alone.
  for (const char* setting : {"all", "pdf"}) {
    SCOPED_TRACE(setting);
    const ScopedEnv shown("ZEM_PRINT_QUEUES", setting);
    const ScopedEnv server("CUPS_SERVER", kNoCupsServer);
    EXPECT_EQ(level0_names(), std::vector<std::string>{"PDF"});
    EXPECT_EQ(profile_queue(), "PDF;");
  }
}

TEST(PrintQueues, Level3DescribesPdfWithItsJobProperties) {
  const ScopedEnv server("CUPS_SERVER", kNoCupsServer);
  ULONG needed = 0;
  // The usual pair of calls: the first, without a buffer, only learns the size, and the second
  // fills a buffer of that size.
  ASSERT_EQ(SplQueryQueue(nullptr, "PDF", 3, nullptr, 0, &needed), ULONG{ERROR_MORE_DATA});
  // One byte more than needed, so that the record can start at an odd address and still fit.
  std::vector<char> buffer(needed + 1);
  char* const odd = buffer.data() + 1;  // print records keep it at any offset
  ASSERT_EQ(SplQueryQueue(nullptr, "PDF", 3, odd, needed, nullptr), ULONG{NO_ERROR});
  PRQINFO3 info;
  // Copied out because the record is misaligned; reading its fields in place would be undefined
  // behaviour.
  std::memcpy(&info, odd, sizeof info);
  EXPECT_STREQ(info.pszName, "PDF");
  EXPECT_STREQ(info.pszPrinters, "PDF");
  EXPECT_STREQ(info.pszDriverName, "ZEMPDF.PDF");
  EXPECT_GT(std::strlen(info.pszComment), 0u);
  // Everything lies inside the buffer.
  for (const char* p : {info.pszName, info.pszSepFile, info.pszPrProc, info.pszParms, info.pszComment,
                        info.pszPrinters, info.pszDriverName}) {
    EXPECT_TRUE(p >= odd && p < odd + needed);
  }
  LONG cb;
  // The driver data begins with its own length. It is the last item in the buffer, so its start
  // plus that length must meet the end of the needed bytes.
  std::memcpy(&cb, info.pDriverData, sizeof cb);
  EXPECT_EQ(static_cast<char*>(info.pDriverData) + cb, odd + needed);
  // Without a buffer, DevPostDeviceModes returns the size of the job properties, which has to
  // agree with the queue's copy.
  EXPECT_EQ(cb, DevPostDeviceModes(0, nullptr, "ZEMPDF", "PDF", "PDF", DPDM_QUERYJOBPROP));
}

TEST(PrintQueues, ShortBuffersGiveMoreDataAndWriteNothing) {
  const ScopedEnv server("CUPS_SERVER", kNoCupsServer);
  char buffer[44];
  // A known filling, so that even a partly written record would be noticed in the comparisons
  // below.
  std::memset(buffer, 'x', sizeof buffer);
  ULONG needed = 0;
  EXPECT_EQ(SplQueryQueue(nullptr, "PDF", 3, buffer, sizeof buffer, &needed), ULONG{ERROR_MORE_DATA});
  EXPECT_GT(needed, sizeof buffer);
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x'));

  ULONG returned = 9, total = 0;
  EXPECT_EQ(SplEnumQueue(nullptr, 3, buffer, sizeof buffer, &returned, &total, &needed),
            ULONG{ERROR_MORE_DATA});
  // Nothing was returned, yet total still tells the caller that one queue exists.
  EXPECT_EQ(returned, 0u);
  EXPECT_EQ(total, 1u);
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x'));
  EXPECT_EQ(SplEnumQueue(nullptr, 0, nullptr, 0, &returned, &total, &needed), ULONG{ERROR_MORE_DATA});
  EXPECT_EQ(needed, 4u);  // "PDF" and its NUL
}

TEST(PrintQueues, UnknownQueuesAndLevelsAreRefused) {
  const ScopedEnv server("CUPS_SERVER", kNoCupsServer);
  char buffer[4096];
  EXPECT_EQ(SplQueryQueue(nullptr, "NoSuchQueue", 3, buffer, sizeof buffer, nullptr), ULONG{NERR_QNOTFOUND});
  // Queue names are matched by case, so the lower-case spelling is unknown.
  EXPECT_EQ(SplQueryQueue(nullptr, "pdf", 3, buffer, sizeof buffer, nullptr), ULONG{NERR_QNOTFOUND});
  EXPECT_EQ(SplQueryQueue(nullptr, nullptr, 3, buffer, sizeof buffer, nullptr), ULONG{NERR_QNOTFOUND});
  // The name is valid here, so the refusal can only come from the level.
  EXPECT_EQ(SplQueryQueue(nullptr, "PDF", 1, buffer, sizeof buffer, nullptr), ULONG{NERR_INVALIDLEVEL});
  EXPECT_EQ(SplEnumQueue(nullptr, 2, buffer, sizeof buffer, nullptr, nullptr, nullptr),
            ULONG{NERR_INVALIDLEVEL});
}

TEST(PrintQueues, HiddenQueuesLeaveNoQueueAndNoDefault) {
  const ScopedEnv shown("ZEM_PRINT_QUEUES", "none");
  char buffer[256];
  ULONG returned = 9, total = 9, needed = 9;
  EXPECT_EQ(SplEnumQueue(nullptr, 3, buffer, sizeof buffer, &returned, &total, &needed), ULONG{NO_ERROR});
  // The three counters began at 9, so a sum of 0 shows that the call cleared them.
  EXPECT_EQ(returned + total + needed, 0u);
  EXPECT_EQ(SplQueryQueue(nullptr, "PDF", 3, buffer, sizeof buffer, nullptr), ULONG{NERR_QNOTFOUND});
  // An empty string and not "(failed)": the query succeeds and simply finds no default.
  EXPECT_EQ(profile_queue(), "");
  const DEVOPENSTRUC pdf{"PDF", "ZEMPDF", nullptr, "PM_Q_STD"};
  // Hiding the queue also closes the way to its device: neither a context nor job properties can
  // be had by naming it directly.
  EXPECT_EQ(DevOpenDC(0, OD_QUEUED, "*", 4, &pdf, 0), DEV_ERROR);
  EXPECT_EQ(DevPostDeviceModes(0, nullptr, "ZEMPDF", "PDF", "PDF", DPDM_QUERYJOBPROP), DPDM_ERROR);
}

TEST(PrintProfile, KeepsWrittenValuesCutToTheBufferAndRemovesThem) {
  char buffer[8];
  // The key does not exist yet, so the default is copied; the length counts the NUL, 4 + 1 = 5. A
  // null default in the next query acts as an empty one and gives 1.
  EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "Test", "Key", "dflt", buffer, sizeof buffer), 5u);
  EXPECT_STREQ(buffer, "dflt");
  EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "Test", "Key", nullptr, buffer, sizeof buffer), 1u);
  ASSERT_TRUE(PrfWriteProfileString(HINI_PROFILE, "Test", "Key", "a long value"));
  // Eight bytes hold seven characters and the NUL, so "a long value" is cut to "a long " and the
  // result is the length stored, not the full one.
  EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "Test", "Key", "", buffer, sizeof buffer), 8u);
  EXPECT_STREQ(buffer, "a long ");
  // A null value removes the key, which also keeps the written value from reaching later tests.
  ASSERT_TRUE(PrfWriteProfileString(HINI_PROFILE, "Test", "Key", nullptr));
  EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "Test", "Key", "gone", buffer, sizeof buffer), 5u);
  EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "Test", "Key", "", buffer, 0), 0u);
  EXPECT_EQ(PrfQueryProfileString(0, "Test", "Key", "", buffer, sizeof buffer), 0u);
}

}  // namespace
}  // namespace zem::test
