// The job properties of the one driver, and the paper sizes it knows.
#include "platform/print/job_properties.h"

#include <strings.h>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace pm::print {
namespace {

constexpr uint32_t kMagic = 0x31504A5A;  // "ZJP1"
constexpr size_t kMediaBytes = 44;
// The 20 bytes are the five 32-bit fields before the media name, at offsets 0, 4, 8, 12 and 16.
constexpr size_t kGeneralBytes = 20 + kMediaBytes;
constexpr const char* kDefaultMedia = "iso_a4_210x297mm";
constexpr LONG kLargestPaper = 32767;  // capabilities are read as 16-bit values

struct ShortName {
  const char* name;
  double width_mm;
  double height_mm;
};

constexpr ShortName kShortNames[] = {
    {"A3", 297, 420}, {"A4", 210, 297},         {"A5", 148, 210},
    {"B5", 176, 250}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6},
};

// Rounds to the nearest dot: 210 mm is 2480.3 dots, giving 2480, and 297 mm is 3507.9, giving
// 3508.
LONG dots(double millimetres) { return static_cast<LONG>(std::lround(millimetres * kDotsPerInch / 25.4)); }

// Working byte by byte fixes the order as little-endian on any host and lets the address be
// unaligned; get32 is its mirror.
void put32(BYTE* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(value >> (8 * i));
}

uint32_t get32(const BYTE* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// "210x297mm" or "8.5x11in", the last part of a PWG name.
bool parse_dimensions(const char* text, LONG& width, LONG& height) {
  char* end = nullptr;
  const double w = std::strtod(text, &end);
  if (end == text || *end != 'x') return false;
  const char* second = end + 1;
  const double h = std::strtod(second, &end);
  if (end == second || w <= 0 || h <= 0) return false;
  double scale;
  // The unit must be the whole rest of the text, so trailing characters make the name fail.
  if (std::strcmp(end, "mm") == 0) {
    scale = 1;
  } else if (std::strcmp(end, "in") == 0) {
    // Inches pass through millimetres: 8.5x11in becomes 215.9 by 279.4 mm, then 2550 by 3300 dots.
    scale = 25.4;
  } else {
    return false;
  }
  width = dots(w * scale);
  height = dots(h * scale);
  // Width and height are already written when this range test fails, so they mean something only
  // when the result is true.
  return width > 0 && height > 0 && width <= kLargestPaper && height <= kLargestPaper;
}

}  // namespace

LONG drivdata_size() { return static_cast<LONG>(PM_DRIVDATA_HEADER_SIZE + kGeneralBytes); }

const char* device_name(const Queue& queue) { return queue.from_cups ? "IPP" : "PDF"; }

// Short names are tried first, ignoring case. Otherwise the part after the last underscore is
// parsed, so "iso_a4_210x297mm" yields "210x297mm", and a name without an underscore is unknown.
bool media_size(const std::string& media, LONG& width, LONG& height) {
  for (const ShortName& known : kShortNames) {
    if (strcasecmp(media.c_str(), known.name) == 0) {
      width = dots(known.width_mm);
      height = dots(known.height_mm);
      return true;
    }
  }
  const size_t underscore = media.rfind('_');
  return underscore != std::string::npos && parse_dimensions(media.c_str() + underscore + 1, width, height);
}

JobProperties default_properties(const Queue& queue) {
  JobProperties properties;
  properties.media = queue.media;
  // A name of 44 characters or more would leave no room for its NUL in the DRIVDATA, so it is
  // replaced like one whose size is unknown. The second media_size call also overwrites any size
  // left by a failed first one.
  if (properties.media.size() >= kMediaBytes ||
      !media_size(properties.media, properties.width, properties.height)) {
    properties.media = kDefaultMedia;
    media_size(properties.media, properties.width, properties.height);
  }
  return properties;
}

void write_drivdata(const JobProperties& properties, const Queue& queue, void* out) {
  const LONG size = drivdata_size();
  BYTE* const header = static_cast<BYTE*>(out);
  // Clearing the whole block first supplies the NUL after both strncpy calls, which copy at most
  // one byte less than their fields hold.
  std::memset(header, 0, static_cast<size_t>(size));
  put32(header, static_cast<uint32_t>(size));
  put32(header + 4, static_cast<uint32_t>(kDriverVersion));
  std::strncpy(reinterpret_cast<char*>(header + offsetof(DRIVDATA, szDeviceName)), device_name(queue),
               sizeof(DRIVDATA::szDeviceName) - 1);
  BYTE* const general = header + PM_DRIVDATA_HEADER_SIZE;
  put32(general, kMagic);
  put32(general + 4, static_cast<uint32_t>(properties.width));
  put32(general + 8, static_cast<uint32_t>(properties.height));
  put32(general + 12, properties.landscape ? 1u : 0u);
  put32(general + 16, static_cast<uint32_t>(properties.copies));
  std::strncpy(reinterpret_cast<char*>(general + 20), properties.media.c_str(), kMediaBytes - 1);
}

// The caller must supply as many readable bytes as the first field claims, since that field is the
// only length known here.
bool read_drivdata(const void* data, JobProperties& out) {
  if (!data) return false;
  const BYTE* const header = static_cast<const BYTE*>(data);
  // The size is tested before anything past the header is read. A larger block passes, and its
  // extra bytes are ignored.
  if (static_cast<LONG>(get32(header)) < drivdata_size() || get32(header + 4) != kDriverVersion) return false;
  const BYTE* const general = header + PM_DRIVDATA_HEADER_SIZE;
  if (get32(general) != kMagic) return false;
  // Fields are collected in a local and moved to out only after the checks pass, which keeps out
  // untouched on failure.
  JobProperties read;
  read.width = static_cast<LONG>(get32(general + 4));
  read.height = static_cast<LONG>(get32(general + 8));
  const uint32_t orientation = get32(general + 12);
  read.copies = static_cast<LONG>(get32(general + 16));
  const char* media = reinterpret_cast<const char*>(general + 20);
  // strnlen stops at the field's end, so a name without a NUL comes out 44 long, the length that
  // the range test below rejects.
  read.media.assign(media, strnlen(media, kMediaBytes));
  if (read.width <= 0 || read.height <= 0 || read.width > kLargestPaper || read.height > kLargestPaper ||
      orientation > 1 || read.copies < 1 || read.copies > kMaxCopies || read.media.size() == kMediaBytes) {
    return false;
  }
  read.landscape = orientation == 1;
  out = std::move(read);
  return true;
}

}  // namespace pm::print
