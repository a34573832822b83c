/*
 * Checks the reading of a resource file from the bottom up: the stream that joins numbered blocks
 * into one run of bytes, the file with its header and sorted index on top of it, and the mapping
 * of file codes to interface values. Most stream and file tests build their bytes in memory,
 * install them through InstalledFile and read them back. Index lookups, seeks and extension
 * searches share one open stream, so a read continues wherever the previous call left the
 * position. Failures are checked both by the returned value and by the report that was made.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/resources/resource_file.h"
#include "core/resources/resource_stream.h"
#include "tests/core/resource_file_support.h"
#include "zem/ctl.h"
#include "zem/dlg.h"
#include "zem/mem.h"
#include "zem/win.h"

namespace zem {
namespace {

using test::Bytes;
using test::Entry;
using test::file_of;
using test::InstalledFile;
using test::Reports;

// A file of 1000 bytes whose byte at p is p mod 251, in blocks of 256 from id 10001.
Bytes counting_bytes(size_t n) {
  // 251 is no divisor of the block sizes, so equal offsets in neighbouring blocks hold different
  // values and a byte taken from the wrong block shows up. In blocks of 256, offset 0 holds 0 in
  // the first and 256 % 251 = 5 in the second.
  Bytes bytes;
  for (size_t p = 0; p < n; ++p) bytes.u8(p % 251);
  return bytes;
}

TEST(ResourceStream, AReadCrossesBlocksAtTheirBoundaries) {
  InstalledFile file(counting_bytes(1000), 256);
  RESREAD_STREAM* s = resread_open();
  ASSERT_NE(s, nullptr);
  uint8_t out[100];
  // Block 10002 holds positions 256 to 511, so the read starts at its offset 244 and has to load
  // 10003, which begins at 512.
  resread_seek(s, 500, 0);
  ASSERT_EQ(resread_read(out, 1, 100, s), 100);
  for (size_t i = 0; i < 100; ++i) ASSERT_EQ(out[i], (500 + i) % 251) << i;
  // Its last bytes came from the fourth block: 12 from 10002, 88 from 10003.
  EXPECT_EQ(s->loaded_block, 10003);
  EXPECT_EQ(s->position, 600);
  // Position 700 lies in 512 to 767, the range of the block already loaded, so the block number
  // stays the same.
  resread_seek(s, 700, 0);
  ASSERT_EQ(resread_read(out, 1, 1, s), 1);
  EXPECT_EQ(out[0], 700 % 251);
  EXPECT_EQ(s->loaded_block, 10003);
  // Whole items only: 10 of 4 bytes leave 2 bytes short at the end.
  resread_seek(s, -38, 2);
  // From 38 bytes before the end, nine items take 36 bytes and the last 2 do not make a tenth. The
  // result counts items, not bytes.
  uint8_t items[40];
  EXPECT_EQ(resread_read(items, 4, 10, s), 9);
  resread_close(s);
}

TEST(ResourceStream, AShortBlockEndsTheReadInsteadOfGivingOldBytes) {
  Bytes bytes = counting_bytes(40);
  InstalledFile file(bytes, 16);
  // Block 10002 gives only 5 of its 16 bytes, after 10001 has filled the buffer.
  const PM_RESOURCE shorter[1] = {{RT_RCDATA, 10002, bytes.b.data() + 16, 5}};
  // Installed after the file's own table, this one takes precedence for id 10002, while the other
  // blocks still come from the first table.
  ASSERT_TRUE(pm_resources_install(shorter, 1));
  RESREAD_STREAM* s = resread_open();
  ASSERT_NE(s, nullptr);
  uint8_t out[40] = {};
  // 16 bytes from the first block and 5 from the short one. The read does not go on to block
  // 10003, since that would close up the gap and shift the data.
  EXPECT_EQ(resread_read(out, 1, 40, s), 21);
  EXPECT_EQ(out[20], 20);
  // The zero from the initializer is untouched. A stale buffer would have given 5, the byte at
  // offset 5 of block 10001.
  EXPECT_EQ(out[21], 0);
  resread_close(s);
  pm_resources_remove(shorter);
}

TEST(ResourceStream, ReadingStopsAtTheFilesLengthAndAtAMissingBlock) {
  Bytes bytes = counting_bytes(64);
  {
    InstalledFile file(bytes, 16, 20);  // the blocks hold more than the length says
    RESREAD_STREAM* s = resread_open();
    uint8_t out[64];
    EXPECT_EQ(resread_read(out, 1, 64, s), 20);
    resread_close(s);
  }
  // The description gives the total length, the id of the first block and the block size. Its
  // resource size includes the terminating null.
  const char info[] = "64 10001 16";
  // Id 10003 is left out, so positions 32 to 47 have no data.
  const PM_RESOURCE gap[] = {
      {RT_RCDATA, 10000, info, sizeof info},
      {RT_RCDATA, 10001, bytes.b.data(), 16},
      {RT_RCDATA, 10002, bytes.b.data() + 16, 16},
      {RT_RCDATA, 10004, bytes.b.data() + 48, 16},
  };
  ASSERT_TRUE(pm_resources_install(gap, 4));
  RESREAD_STREAM* s = resread_open();
  ASSERT_NE(s, nullptr);
  uint8_t out[64];
  EXPECT_EQ(resread_read(out, 1, 64, s), 32);
  // A read that failed at the gap does not spoil the stream: after a seek past it, block 10004 is
  // read normally.
  resread_seek(s, 48, 0);
  EXPECT_EQ(resread_read(out, 1, 16, s), 16);
  resread_close(s);
  pm_resources_remove(gap);
}

TEST(ResourceStream, ADescriptionWithoutThreeSoundNumbersIsRefused) {
  // Besides text that is no number and missing numbers, the cases cover a block size of zero or
  // less, a negative length, a first block of 0, an id of 70000 that does not fit 16 bits, a block
  // size of 40000 above 32767, and a length too large for any integer type.
  const char* const cases[] = {
      "",
      "abc",
      "1000 10001",
      "1000 10001 0",
      "1000 10001 -16",
      "-1 10001 16",
      "1000 0 16",
      "1000 70000 16",
      "1000 10001 40000",
      "99999999999999999999999 10001 16",
  };
  for (const char* info : cases) {
    const PM_RESOURCE table[1] = {{RT_RCDATA, 10000, info, static_cast<ULONG>(std::strlen(info) + 1)}};
    ASSERT_TRUE(pm_resources_install(table, 1));
    EXPECT_EQ(resread_open(), nullptr) << '"' << info << '"';
    // Created after resread_open, so it sees only what resfile_open reports. Refusing the
    // description is silent in the stream and becomes a report in the file layer.
    Reports reports;
    EXPECT_FALSE(resfile_open()) << info;
    EXPECT_EQ(reports.last().id, 0x1540001u);
    EXPECT_EQ(reports.last().line, 801);
    EXPECT_EQ(reports.last().unit, "vfrlin");
    pm_resources_remove(table);
  }
}

TEST(ResourceFile, OpensVersion4WithItsMagicAndVersion3WithAWarning) {
  struct Case {
    uint16_t version;
    uint32_t magic;
    bool opens;
    uint32_t report;
    int32_t line;
    int32_t severity;
  };
  // Version 3 opens with a different magic and a warning of severity 1, while version 4 is refused
  // when the magic is off by one. An unknown version is refused with the same report as a wrong
  // magic. The zeros in the first row stand for no report.
  const Case cases[] = {
      {4, 0xDEADC0DE, true, 0, 0, 0},
      {3, 0x12345678, true, 0x577919, 819, 1},
      {4, 0xDEADC0DF, false, 0x1570001, 824, 2},
      {5, 0xDEADC0DE, false, 0x1570001, 824, 2},
  };
  for (const Case& c : cases) {
    InstalledFile file(file_of({}, c.version, c.magic));
    Reports reports;
    EXPECT_EQ(file.open(), c.opens) << c.version;
    EXPECT_EQ(reports.last().id, c.report) << c.version;
    EXPECT_EQ(reports.last().line, c.line) << c.version;
    EXPECT_EQ(reports.last().severity, c.severity) << c.version;
    EXPECT_EQ(resfile_get_stream() != nullptr, c.opens);
  }
}

TEST(ResourceFile, AHeaderCutShortIsRefused) {
  Bytes header = file_of({});
  // The header takes 12 bytes: magic 4, version 2, entry count 2 and index offset 4. Ten bytes cut
  // the offset in half.
  header.b.resize(10);
  InstalledFile file(header);
  Reports reports;
  EXPECT_FALSE(file.open());
  EXPECT_EQ(reports.last().id, 0x1510001u);
  EXPECT_EQ(reports.last().line, 807);
  EXPECT_EQ(resfile_get_stream(), nullptr);
}

TEST(ResourceFile, AnIndexOf300EntriesIsSearchedInTwoBlocks) {
  std::vector<Entry> entries;
  for (uint16_t i = 0; i < 300; ++i)
    entries.push_back({6, static_cast<uint16_t>(100 + i), Bytes().u8(i % 256)});
  // Index entries are 12 bytes long and start at 12, so some of them straddle the 512-byte blocks
  // and are read in two pieces.
  InstalledFile file(file_of(entries), 512);
  ASSERT_TRUE(file.open());
  const RESFILE_INDEX_ENTRY* entry = resfile_find_entry(6, 100 + 280);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->size, 1u);
  // The header, 300 index entries and 280 one-byte resources come before it: 12 + 3600 + 280 =
  // 3892.
  EXPECT_EQ(entry->offset, 12u + 300 * 12 + 280);
  RESFILE_STATE* state = resfile_state();
  ASSERT_EQ(state->block_count, 2);
  // An index block holds up to 256 entries, so 300 split into 256 and 44. Entry 280 is in the
  // second block, which is therefore the one left loaded.
  EXPECT_EQ(state->block_table[0].entries, 256);
  EXPECT_EQ(state->block_table[1].entries, 44);
  EXPECT_EQ(state->loaded_block, 1);
  // Every entry is found, in either block, and keys between or beyond them are not.
  for (uint16_t i = 0; i < 300; ++i) ASSERT_NE(resfile_find_entry(6, 100 + i), nullptr) << i;
  EXPECT_EQ(resfile_find_entry(6, 99), nullptr);
  EXPECT_EQ(resfile_find_entry(6, 400), nullptr);
  // Id 100 exists, but under type 6: both parts of the key must match.
  EXPECT_EQ(resfile_find_entry(5, 100), nullptr);
  // An id beyond 16 bits is accepted as an argument and simply not found.
  EXPECT_EQ(resfile_find_entry(6, 70000), nullptr);
  // The seek moves the shared stream to the start of the resource's data, where resfile_read goes
  // on. The last entry holds 299 % 256 = 43.
  ASSERT_TRUE(resfile_seek(6, 100 + 299));
  uint8_t byte = 0;
  EXPECT_EQ(resfile_read(1, &byte), 1);
  EXPECT_EQ(byte, 299 % 256);
}

TEST(ResourceFile, AnEmptyIndexFindsNothing) {
  InstalledFile file(file_of({}));
  ASSERT_TRUE(file.open());
  EXPECT_EQ(resfile_find_entry(0, 0), nullptr);
  // The index has no entry 0, so the call fails although none of the three outputs is wanted.
  EXPECT_FALSE(resfile_get_entry(0, nullptr, nullptr, nullptr));
}

TEST(ResourceFile, TheFirstExtensionOfATagIsFound) {
  const Bytes list = Bytes().u16(3).u16(7).str("first").u16(9).str("nine").u16(7).str("second");
  InstalledFile file(file_of({{0, 1, list}}));
  ASSERT_TRUE(file.open());
  struct Case {
    uint16_t tag;
    const char* text;
  };
  for (const Case c : {Case{7, "first"}, Case{9, "nine"}, Case{8, nullptr}}) {
    // Needed in each round, because the search reads from the current position and leaves the
    // stream somewhere inside or after the list.
    ASSERT_TRUE(resfile_seek(0, 1));
    char* text = resfile_find_extension(c.tag);
    if (c.text) {
      ASSERT_NE(text, nullptr);
      EXPECT_STREQ(text, c.text);
    } else {
      EXPECT_EQ(text, nullptr);
    }
    zemv_mem_free(text);
  }
}

TEST(ResourceFile, AnExtensionCutShortGivesNothing) {
  // The extension announces 50 bytes, but only 5 follow: the 2 of a length and the 3 of "abc". The
  // result is null rather than a partial text.
  const Bytes list = Bytes().u16(2).u16(7).u16(50).str("abc");
  InstalledFile file(file_of({{0, 1, list}}));
  ASSERT_TRUE(file.open());
  ASSERT_TRUE(resfile_seek(0, 1));
  EXPECT_EQ(resfile_find_extension(7), nullptr);
}

TEST(ResourceFile, ALayoutReadsItsStepsAndReportsABrokenOne) {
  struct Record {
    uint32_t a;
    uint16_t b;
    uint8_t c;
    char* text;
  };
  // Steps run in order, each taking its bytes from the stream: the skip passes over 0xFFFF, the
  // string skip over "skipped", and the extension skip over a count of 1, tag 3 and "x". Steps
  // that store write at the given offset in the record.
  const RESFILE_LAYOUT layout[] = {
      {kOpU32, offsetof(Record, a)},  {kOpSkip, 2},       {kOpU16, offsetof(Record, b)},
      {kOpByte, offsetof(Record, c)}, {kOpSkipString, 0}, {kOpString, offsetof(Record, text)},
      {kOpSkipExtensions, 0},         {kOpBroken, 0},     {kOpEnd, 0},
  };
  const Bytes data = Bytes()
                         .u32(0x01020304)
                         .u16(0xFFFF)
                         .u16(0xBEEF)
                         .u8(0x7F)
                         .str("skipped")
                         .str("kept")
                         .u16(1)
                         .u16(3)
                         .str("x");
  InstalledFile file(file_of({{0, 1, data}}));
  ASSERT_TRUE(file.open());
  ASSERT_TRUE(resfile_seek(0, 1));
  Record record{};
  Reports reports;
  // The broken step makes a report of severity 3 but does not fail the record, so the result is
  // still true.
  ASSERT_TRUE(resfile_read_record(resfile_get_stream(), &record, layout));
  EXPECT_EQ(record.a, 0x01020304u);
  EXPECT_EQ(record.b, 0xBEEF);
  EXPECT_EQ(record.c, 0x7F);
  EXPECT_STREQ(record.text, "kept");
  // A string step allocates its text, and whoever asked for the record frees it.
  zemv_mem_free(record.text);
  EXPECT_EQ(reports.last().id, 0x1570001u);
  EXPECT_EQ(reports.last().severity, 3);
  EXPECT_EQ(reports.last().line, 430);
  // Nothing more is there: the same layout falls short.
  record = Record{};
  // The resource is the only one in the file, so the stream stands at the end and the very first
  // step finds no bytes.
  EXPECT_FALSE(resfile_read_record(resfile_get_stream(), &record, layout));
}

// Each file bit becomes its own interface bit, whatever the other bits; bits that no row names drop out.
TEST(ResourceFlags, EachFileBitBecomesItsInterfaceBit) {
  struct Case {
    const char* kind;
    uint32_t (*map)(uint32_t);
    uint32_t file_bit;
    uint32_t interface_bit;
  };
  // An expected 0 means the bit is dropped, as for 0x1000 of a window or 0x4000 of a control. Bits
  // need not keep their place or order: control bit 0x800 becomes 0x1000 while 0x1000 becomes
  // 0x80. The version 3 font style is narrower than the later one and already drops 0x10.
  const Case cases[] = {
      {"window", resfile_map_win_flags, 0x1, WIN_FLAG_SIZABLE},
      {"window", resfile_map_win_flags, 0x2, WIN_FLAG_SYSMENU},
      {"window", resfile_map_win_flags, 0x4, WIN_FLAG_HSCROLL},
      {"window", resfile_map_win_flags, 0x8, WIN_FLAG_VSCROLL},
      {"window", resfile_map_win_flags, 0x10, WIN_FLAG_INVISIBLE},
      {"window", resfile_map_win_flags, 0x20, WIN_FLAG_DISABLED},
      {"window", resfile_map_win_flags, 0x40, 0x40},
      {"window", resfile_map_win_flags, 0x80, WIN_FLAG_ICONIZABLE},
      {"window", resfile_map_win_flags, 0x100, WIN_FLAG_MINIMIZED},
      {"window", resfile_map_win_flags, 0x200, 0x200},
      {"window", resfile_map_win_flags, 0x400, WIN_FLAG_NO_MENU},
      {"window", resfile_map_win_flags, 0x800, WIN_FLAG_MAXIMIZED},
      {"window", resfile_map_win_flags, 0x1000, 0},
      {"dialog", resfile_map_dlg_flags, 0x1, DLG_FLAG_INVISIBLE},
      {"dialog", resfile_map_dlg_flags, 0x2, DLG_FLAG_DISABLED},
      {"dialog", resfile_map_dlg_flags, 0x4, 0},
      {"control", resfile_map_ctl_flags, 0x1, CTL_FLAG_DISABLED},
      {"control", resfile_map_ctl_flags, 0x2, 0x4},
      {"control", resfile_map_ctl_flags, 0x4, CTL_FLAG_DEFAULT},
      {"control", resfile_map_ctl_flags, 0x8, CTL_FLAG_INVISIBLE},
      {"control", resfile_map_ctl_flags, 0x10, CTL_FLAG_GROUP},
      {"control", resfile_map_ctl_flags, 0x20, 0x200},
      {"control", resfile_map_ctl_flags, 0x40, CTL_FLAG_MULTIPLE},
      {"control", resfile_map_ctl_flags, 0x80, 0x2000},
      {"control", resfile_map_ctl_flags, 0x100, CTL_FLAG_CENTER},
      {"control", resfile_map_ctl_flags, 0x200, CTL_FLAG_RIGHT},
      {"control", resfile_map_ctl_flags, 0x400, CTL_FLAG_SYSTEM_ICON},
      {"control", resfile_map_ctl_flags, 0x800, 0x1000},
      {"control", resfile_map_ctl_flags, 0x1000, 0x80},
      {"control", resfile_map_ctl_flags, 0x2000, 0x100},
      {"control", resfile_map_ctl_flags, 0x4000, 0},
      {"v3 font style", resfile_map_v3_font_style, 0x8, 0x8},
      {"v3 font style", resfile_map_v3_font_style, 0x10, 0},
      {"font style", resfile_map_font_style, 0x200, 0x200},
      {"font style", resfile_map_font_style, 0x400, 0},
      {"font style", resfile_map_font_style, 0x8000, 0x8000},
      {"font style", resfile_map_font_style, 0x80000, 0x80000},
      {"font style", resfile_map_font_style, 0x100000, 0},
      {"font style", resfile_map_font_style, 0x2000000, 0x2000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.map(c.file_bit), c.interface_bit) << c.kind << " bit " << std::hex << c.file_bit;
  }
  // The low 14 bits pass through unchanged even when all are set together; the next one up is
  // dropped.
  EXPECT_EQ(resfile_map_tx_attr(0x3FFF), 0x3FFF);
  EXPECT_EQ(resfile_map_tx_attr(0x4000), 0);
  EXPECT_EQ(resfile_map_table_flags(0x1), 0x40);
  EXPECT_EQ(resfile_map_table_flags(0x2), 0x80);
  EXPECT_EQ(resfile_map_table_flags(0x4), 0x100);
  EXPECT_EQ(resfile_map_table_flags(0x8), 0);
}

TEST(ResourceFlags, UnitsAndItemCodesOutsideTheFormatAreNamedAsSuch) {
  EXPECT_EQ(resfile_map_units(0), U_PIXELS);
  EXPECT_EQ(resfile_map_units(1), U_CHARS);
  EXPECT_EQ(resfile_map_units(2), U_SEMICHARS);
  EXPECT_EQ(resfile_map_units(3), -1);
  // Item codes are translated, not passed on: 20 becomes 25. It is followed by 21, the first code
  // past the range, which gives W_NONE, just as unit 3 gives -1 and family 4 gives null.
  EXPECT_EQ(resfile_map_item_code(14), WO_TE);
  EXPECT_EQ(resfile_map_item_code(20), 25);
  EXPECT_EQ(resfile_map_item_code(21), W_NONE);
  EXPECT_STREQ(resfile_family_name(2), "times");
  EXPECT_EQ(resfile_family_name(4), nullptr);
}

}  // namespace
}  // namespace zem
