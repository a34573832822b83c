// The parser and the writer of native font descriptors.
#include "graphics/fonts/font_desc.h"

#include <cstdio>
#include <cstring>

#include "core/base/memory.h"

namespace zem {
namespace {

// Turns a native font descriptor, a line of fields separated by slashes, into a FONT_DESC_REC and
// back. Parsing splits off one field at a time, checks the platform name first, then lets the rule
// at the same position in kFieldRules decide how the field is read and where it is stored. Names,
// numbers and flag lists each have their own reader, and flag lists reuse the field splitter with
// a hyphen as separator. The writer must keep the order of the rules, since a field is known by
// its position alone.
constexpr FlagName kTypeNames[] = {{"FM_TYPE_FIXED", FM_TYPE_FIXED},
                                   {"FM_TYPE_LICENSED", FM_TYPE_LICENSED},
                                   {"FM_TYPE_KERNING", FM_TYPE_KERNING},
                                   {"FM_TYPE_DBCS", FM_TYPE_DBCS},
                                   {"FM_TYPE_MBCS", FM_TYPE_MBCS}};
constexpr FlagName kDefnNames[] = {{"FM_DEFN_OUTLINE", FM_DEFN_OUTLINE},
                                   {"FM_DEFN_IFI", FM_DEFN_IFI},
                                   {"FM_DEFN_WIN", FM_DEFN_WIN},
                                   {"FM_DEFN_GENERIC", FM_DEFN_GENERIC}};
constexpr FlagName kSelectionNames[] = {
    {"FM_SEL_ITALIC", FM_SEL_ITALIC},       {"FM_SEL_UNDERSCORE", FM_SEL_UNDERSCORE},
    {"FM_SEL_NEGATIVE", FM_SEL_NEGATIVE},   {"FM_SEL_OUTLINE", FM_SEL_OUTLINE},
    {"FM_SEL_STRIKEOUT", FM_SEL_STRIKEOUT}, {"FM_SEL_BOLD", FM_SEL_BOLD}};
// The names differ from those of the metrics selection: FM_SEL_BOLD in this field matches no
// entry, is then tried as a number and makes the parse fail.
constexpr FlagName kAttrSelectionNames[] = {{"FATTR_SEL_ITALIC", FATTR_SEL_ITALIC},
                                            {"FATTR_SEL_UNDERSCORE", FATTR_SEL_UNDERSCORE},
                                            {"FATTR_SEL_OUTLINE", FATTR_SEL_OUTLINE},
                                            {"FATTR_SEL_STRIKEOUT", FATTR_SEL_STRIKEOUT},
                                            {"FATTR_SEL_BOLD", FATTR_SEL_BOLD}};
constexpr FlagName kAttrTypeNames[] = {{"FATTR_TYPE_KERNING", FATTR_TYPE_KERNING},
                                       {"FATTR_TYPE_DBCS", FATTR_TYPE_DBCS},
                                       {"FATTR_TYPE_MBCS", FATTR_TYPE_MBCS},
                                       {"FATTR_TYPE_ANTIALIASED", FATTR_TYPE_ANTIALIASED}};

// How a field is read, and where it goes.
enum class Kind { kName, kNumber, kFlags, kBox };
// For a name field store is null, because read_field copies the characters itself; every other
// kind needs a store function. names is used by kFlags only.
struct FieldRule {
  Kind kind;
  int16_t* (*wild)(FONT_DESC_REC*);
  void (*store)(FONT_DESC_REC*, int32_t);
  std::span<const FlagName> names;
};

template <int M>
int16_t* fm_wild(FONT_DESC_REC* d) {
  return &d->fm_wild[M];
}
template <int M>
int16_t* fa_wild(FONT_DESC_REC* d) {
  return &d->fa_wild[M];
}
int16_t* box_width_wild(FONT_DESC_REC* d) { return &d->box_width_wild; }
int16_t* box_height_wild(FONT_DESC_REC* d) { return &d->box_height_wild; }

// Numbers are kept in the member's own width.
#define ZEM_STORE(member, type) [](FONT_DESC_REC* d, int32_t v) { d->member = static_cast<type>(v); }

// Entry i describes the field i + 1 of the text, as the platform name has no rule. Entries 0 and 1
// must stay the family and face name: read_field tells them apart by index.
const FieldRule kFieldRules[kDescFields - 1] = {
    {Kind::kName, fm_wild<kFmFamilyname>, nullptr, {}},
    {Kind::kName, fm_wild<kFmFacename>, nullptr, {}},
    {Kind::kNumber, fm_wild<kFmIdRegistry>, ZEM_STORE(fm.idRegistry, USHORT), {}},
    {Kind::kNumber, fm_wild<kFmCodePage>, ZEM_STORE(fm.usCodePage, USHORT), {}},
    {Kind::kNumber, fm_wild<kFmCharSlope>, ZEM_STORE(fm.sCharSlope, SHORT), {}},
    {Kind::kNumber, fm_wild<kFmCharRot>, ZEM_STORE(fm.sCharRot, SHORT), {}},
    {Kind::kNumber, fm_wild<kFmWeightClass>, ZEM_STORE(fm.usWeightClass, USHORT), {}},
    {Kind::kNumber, fm_wild<kFmWidthClass>, ZEM_STORE(fm.usWidthClass, USHORT), {}},
    {Kind::kNumber, fm_wild<kFmXDeviceRes>, ZEM_STORE(fm.sXDeviceRes, SHORT), {}},
    {Kind::kNumber, fm_wild<kFmYDeviceRes>, ZEM_STORE(fm.sYDeviceRes, SHORT), {}},
    {Kind::kNumber, fm_wild<kFmNominalPointSize>, ZEM_STORE(fm.sNominalPointSize, SHORT), {}},
    {Kind::kFlags, fm_wild<kFmType>, ZEM_STORE(fm.fsType, USHORT), kTypeNames},
    {Kind::kFlags, fm_wild<kFmDefn>, ZEM_STORE(fm.fsDefn, USHORT), kDefnNames},
    {Kind::kFlags, fm_wild<kFmSelection>, ZEM_STORE(fm.fsSelection, USHORT), kSelectionNames},
    {Kind::kNumber, fm_wild<kFmCapabilities>, ZEM_STORE(fm.fsCapabilities, USHORT), {}},
    {Kind::kFlags, fa_wild<kFaSelection>, ZEM_STORE(fa.fsSelection, USHORT), kAttrSelectionNames},
    {Kind::kNumber, fa_wild<kFaCodePage>, ZEM_STORE(fa.usCodePage, USHORT), {}},
    {Kind::kFlags, fa_wild<kFaType>, ZEM_STORE(fa.fsType, USHORT), kAttrTypeNames},
    {Kind::kBox, box_width_wild, ZEM_STORE(box_width, FIXED), {}},
    {Kind::kBox, box_height_wild, ZEM_STORE(box_height, FIXED), {}},
};

#undef ZEM_STORE

// A name field keeps at most the 32 characters of its member, which then holds no terminator.
void copy_name(std::string_view field, CHAR (&out)[32]) {
  // A shorter name gets its terminator from the zeroed record: for a name of 4 characters, 4 bytes
  // are copied and the other 28 stay zero.
  std::memcpy(out, field.data(), field.size() < sizeof out ? field.size() : sizeof out);
}

bool read_field(const FieldRule& rule, int index, std::string_view field, FONT_DESC_REC* d) {
  // Only the first character is looked at, so any field that begins with an asterisk is a
  // wildcard. The value itself stays zero.
  if (!field.empty() && field[0] == '*') {
    *rule.wild(d) = 1;
    return true;
  }
  BOOLEAN ok = TRUE;
  switch (rule.kind) {
    case Kind::kName:
      copy_name(field, index == 0 ? d->fm.szFamilyname : d->fm.szFacename);
      return true;
    case Kind::kFlags:
      rule.store(d, font_desc_parse_flags(field, rule.names, &ok));
      return ok;
    case Kind::kNumber:
    case Kind::kBox:
      // The value is stored even when the parse failed, so a refused record can hold a 0 here.
      rule.store(d, font_desc_parse_number(field, &ok));
      return ok;
  }
  return false;
}

}  // namespace

// done is set when the last field is handed out, not on the call after it, so a caller can tell at
// once that nothing follows. "a/" gives "a", then an empty field, and empty text gives one empty
// field.
bool font_desc_next_field(DescFields& fields, std::string_view& field) {
  if (fields.done) return false;
  const size_t slash = fields.text.find(fields.separator, fields.next);
  if (slash == std::string_view::npos) {
    field = fields.text.substr(fields.next);
    fields.done = true;
  } else {
    field = fields.text.substr(fields.next, slash - fields.next);
    fields.next = slash + 1;
  }
  return true;
}

// ok is only ever cleared, so the caller sets it to TRUE first and can collect several results in
// it. An empty field or a lone minus sign reads as 0.
int32_t font_desc_parse_number(std::string_view field, BOOLEAN* ok) {
  const bool negative = !field.empty() && field[0] == '-';
  uint32_t value = 0;
  for (size_t i = negative ? 1 : 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c < '0' || c > '9') {
      *ok = FALSE;
      return 0;
    }
    // Unsigned arithmetic wraps instead of overflowing. A box width of -65536 is written as
    // 4294901760 and comes back here as -65536.
    value = value * 10u + static_cast<uint32_t>(c - '0');
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

int32_t font_desc_parse_flags(std::string_view field, std::span<const FlagName> table, BOOLEAN* ok) {
  uint32_t value = 0;
  DescFields parts{field, 0, false, '-'};
  for (std::string_view part; font_desc_next_field(parts, part);) {
    const FlagName* named = nullptr;
    for (const FlagName& f : table) {
      // A part may be an abbreviation, and the first entry it begins wins, so table order matters:
      // FM_SEL_ gives FM_SEL_ITALIC, FM_SEL_O gives FM_SEL_OUTLINE.
      if (std::string_view(f.name).starts_with(part)) {
        named = &f;
        break;
      }
    }
    // Digits begin no flag name, so the decimal flags that font_desc_format writes are read here.
    // Parts are combined with OR: "1-4" gives 5.
    value |= named ? named->value : static_cast<uint32_t>(font_desc_parse_number(part, ok));
  }
  return static_cast<int32_t>(value);
}

// The bytes need no terminator; the text ends at the first NUL or at length. Without a record the
// text is only checked. On failure a given record is left zeroed or partly filled, except that
// null bytes leave it untouched.
BOOLEAN font_desc_parse_bytes(const char* bytes, size_t length, FONT_DESC_REC* record) {
  if (!bytes) return FALSE;
  const void* nul = std::memchr(bytes, '\0', length);
  const std::string_view text(bytes, nul ? static_cast<const char*>(nul) - bytes : length);
  FONT_DESC_REC scratch;
  FONT_DESC_REC* d = record ? record : &scratch;
  std::memset(d, 0, sizeof *d);
  DescFields fields{text};
  std::string_view field;
  if (!font_desc_next_field(fields, field) || field != kPlatformName) return FALSE;
  for (int i = 0; i < kDescFields - 1; ++i) {
    if (!font_desc_next_field(fields, field) || !read_field(kFieldRules[i], i, field, d)) return FALSE;
  }
  // Text with fields left over is refused, as is text with too few in the loop above.
  return fields.done ? TRUE : FALSE;
}

BOOLEAN font_desc_parse(const char* text, FONT_DESC_REC* record) {
  return text ? font_desc_parse_bytes(text, std::strlen(text), record) : FALSE;
}

// Wildcard marks are not written: a wildcard field comes out as its stored value. The caller owns
// the text, which is null when memory runs out.
char* font_desc_format(const FONT_DESC_REC* d) {
  Owned<char> text = allocate_zeroed<char>(kDescTextSize);
  if (!text) return nullptr;
  const FONTMETRICS& m = d->fm;
  // The precision of 32 stops the read of a name that fills its member and has no terminator.
  // Flags are printed unsigned, as a minus sign would be taken for a separator when read back.
  std::snprintf(text.get(), kDescTextSize,
                "%s/%.32s/%.32s/%hu/%hu/%hd/%hd/%hu/%hu/%hd/%hd/%hd/%hu/%hu/%hu/%hu/%hu/%hu/%hu/%lu/%lu",
                kPlatformName, m.szFamilyname, m.szFacename, m.idRegistry, m.usCodePage, m.sCharSlope,
                m.sCharRot, m.usWeightClass, m.usWidthClass, m.sXDeviceRes, m.sYDeviceRes,
                m.sNominalPointSize, m.fsType, m.fsDefn, m.fsSelection, m.fsCapabilities, d->fa.fsSelection,
                d->fa.usCodePage, d->fa.fsType,
                static_cast<unsigned long>(static_cast<uint32_t>(d->box_width)),
                static_cast<unsigned long>(static_cast<uint32_t>(d->box_height)));
  return text.release();
}

const char* font_desc_all_wildcards() { return "PM_01/*/*/*/*/*/*/*/*/*/*/*/*/*/*/*/*/*/*/*/*"; }

}  // namespace zem

const char* zemk_font_get_plat_name(WINDOW) { return zem::kPlatformName; }
