// Native font descriptors: "PM_01" and twenty more slash-separated fields that name one platform font
// exactly, or leave any of them open with "*". Applications store them, so the parser takes counted
// bytes and never reads past them, whatever they hold.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "graphics/fonts/font_kernel.h"
#include "pm/gpi.h"

namespace zem {

// The members of FONTMETRICS, in the record's order; a descriptor keeps one wildcard flag for each.
enum FontMetricsMember {
  kFmFamilyname,
  kFmFacename,
  kFmIdRegistry,
  kFmCodePage,
  kFmEmHeight,
  kFmXHeight,
  kFmMaxAscender,
  kFmMaxDescender,
  kFmInternalLeading,
  kFmExternalLeading,
  kFmAveCharWidth,
  kFmMaxCharInc,
  kFmEmInc,
  kFmMaxBaselineExt,
  kFmCharSlope,
  kFmCharRot,
  kFmWeightClass,
  kFmWidthClass,
  kFmXDeviceRes,
  kFmYDeviceRes,
  kFmNominalPointSize,
  kFmMinimumPointSize,
  kFmMaximumPointSize,
  kFmType,
  kFmDefn,
  kFmSelection,
  kFmCapabilities,
  kFmUnderscoreSize,
  kFmUnderscorePosition,
  kFmStrikeoutSize,
  kFmStrikeoutPosition,
  kFmMatch,
  kFontMetricsMembers
};

// The members of FATTRS, in the record's order.
enum FattrsMember {
  kFaRecordLength,
  kFaSelection,
  kFaMatch,
  kFaFacename,
  kFaIdRegistry,
  kFaCodePage,
  kFaMaxBaselineExt,
  kFaAveCharWidth,
  kFaType,
  kFaFontUse,
  kFattrsMembers
};

constexpr char kPlatformName[] = "PM_01";
constexpr int32_t kDescFields = 21;
constexpr size_t kDescTextSize = 512;  // a written descriptor and its NUL fit

}  // namespace zem

// A parsed descriptor: the members its fields name, and a flag of 1 for each member left open. The
// parser clears the whole record first, so members that no field names read 0 and are not open.
struct font_desc_rec {
  int16_t fm_wild[zem::kFontMetricsMembers];
  FONTMETRICS fm;
  int16_t fa_wild[zem::kFattrsMembers];
  FATTRS fa;
  int16_t box_width_wild;
  int16_t box_height_wild;
  FIXED box_width;
  FIXED box_height;
};

namespace zem {

// One name of a flag field and its value.
struct FlagName {
  const char* name;
  uint16_t value;
};

// As font_desc_parse, over length bytes (the text ends at the first NUL among them, if any): TRUE when
// they are a descriptor of this platform; the fields go into record when it is given.
BOOLEAN font_desc_parse_bytes(const char* bytes, size_t length, FONT_DESC_REC* record);

// A number field: decimal digits, the first of which may be "-"; empty reads as 0. ok is cleared, and
// 0 given, for anything else. Values wrap to 32 bits.
int32_t font_desc_parse_number(std::string_view field, BOOLEAN* ok);

// A flag field: parts separated by "-", each the prefix of a name of the table (the first that fits;
// an empty part takes the first name) or a number; their values ORed. ok is cleared when a part is
// neither.
int32_t font_desc_parse_flags(std::string_view field, std::span<const FlagName> table, BOOLEAN* ok);

// The fields of a descriptor text, one after the other.
struct DescFields {
  std::string_view text;
  size_t next = 0;    // where the next field starts
  bool done = false;  // the last field was taken
  char separator = '/';
};

// The next field, up to the next separator or the end of the text, into field; FALSE when none is left.
bool font_desc_next_field(DescFields& fields, std::string_view& field);

// The descriptor text of record, which describes one platform font: a new string of at most 511
// characters that the caller frees with zemv_mem_free; NULL when memory cannot be had. Wildcard flags
// are not looked at; flags are written as numbers.
char* font_desc_format(const FONT_DESC_REC* record);

// The descriptor with every field open.
const char* font_desc_all_wildcards();

}  // namespace zem
