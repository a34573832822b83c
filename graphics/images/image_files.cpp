// Reading image files by name or open file, and telling their format from their first bytes.
#include <cstdio>

#include "core/base/report.h"
#include "graphics/images/images.h"

namespace {

using namespace zem;

// Loads images from named or already open files, and picks the reader for a name by probing the
// file's contents. Each route ends in read_file, which wraps the open file in a stream and passes
// it to the reader of one format. Whoever opens a file closes it: read_named closes what it
// opened, while the functions that take a FILE leave it open. Sniffing uses a handle of its own,
// so the chosen reader opens the file again and starts from its beginning.
constexpr Unit kUnit{"vimage"};
constexpr Report kReadNotFound = kUnit.error(kFileNotFound, 825);
constexpr Report kReadNoFormat = kUnit.error(0x520000, 829);
constexpr Report kBmpNotFound = kUnit.error(kFileNotFound, 862);
constexpr Report kMacpictNotFound = kUnit.error(kFileNotFound, 942);
constexpr Report kXbmNotFound = kUnit.error(kFileNotFound, 1023);
constexpr Report kXpmNotFound = kUnit.error(kFileNotFound, 1105);
constexpr Report kBmpNoStream = kUnit.error(0x510000, 903);
constexpr Report kMacpictNoStream = kUnit.error(0x510000, 984);
constexpr Report kXbmNoStream = kUnit.error(0x510000, 1065);
constexpr Report kXpmNoStream = kUnit.error(0x510000, 1147);

// The last three values keep the failures apart, because a file that cannot be opened gets a
// different report from one whose format is not recognised.
enum class Sniffed { kBmp, kXbm, kXpm, kNoFormat, kNotOpened, kNoStream };

// The stream reaches the file through the four stdio functions below, so it works on the FILE's
// own position. The file must stay open while the stream is read.
ZEM_IOSTR* file_stream(FILE* file) {
  return zemv_iostr_create_fread(file, image_stdio_fread, image_stdio_fgets, image_stdio_fseek,
                                 image_stdio_ftell);
}

Sniffed image_sniff_file(const char* name) {
  FILE* file = std::fopen(name, "rb");
  if (!file) return Sniffed::kNotOpened;
  ZEM_IOSTR* stream = file_stream(file);
  Sniffed result = Sniffed::kNoStream;
  if (stream) {
    // A probe moves the file position, so the file is rewound before each later one; without that,
    // the XBM and XPM probes would start in the middle. The first match wins.
    if (image_probe_bmp(stream)) {
      result = Sniffed::kBmp;
    } else if (std::rewind(file), image_probe_xbm(stream)) {
      result = Sniffed::kXbm;
    } else if (std::rewind(file), image_probe_xpm(stream)) {
      result = Sniffed::kXpm;
    } else {
      result = Sniffed::kNoFormat;
    }
  }
  std::fclose(file);
  zemv_iostr_destroy(stream);
  return result;
}

using StreamReader = ZEM_IMAGE* (*)(ZEM_IOSTR*);

// Destroys the stream whether or not the reader gave an image, and leaves the file to the caller.
ZEM_IMAGE* read_file(FILE* file, StreamReader reader, const Report& no_stream) {
  ZEM_IOSTR* stream = file_stream(file);
  if (!stream) return fail(no_stream);
  ZEM_IMAGE* image = reader(stream);
  zemv_iostr_destroy(stream);
  return image;
}

ZEM_IMAGE* read_named(const char* name, const char* mode, ZEM_IMAGE* (*from_fp)(FILE*),
                      const Report& not_found) {
  FILE* file = std::fopen(name, mode);
  if (!file) return fail(not_found);
  ZEM_IMAGE* image = from_fp(file);
  // Closed on success and failure alike; the image must not depend on the file after this.
  std::fclose(file);
  return image;
}

}  // namespace

// These four give the stdio calls the void pointer signatures that the stream takes; the pointer
// must be the FILE given to file_stream.
size_t image_stdio_fread(void* buf, size_t size, size_t count, void* file) {
  return std::fread(buf, size, count, static_cast<FILE*>(file));
}
char* image_stdio_fgets(char* buf, int n, void* file) { return std::fgets(buf, n, static_cast<FILE*>(file)); }
int image_stdio_fseek(void* file, long offset, int whence) {
  return std::fseek(static_cast<FILE*>(file), offset, whence);
}
long image_stdio_ftell(void* file) { return std::ftell(static_cast<FILE*>(file)); }

// Macintosh pictures are not probed for, so such a file ends as an unknown format here unless
// another probe accepts it.
ZEM_IMAGE* zemv_image_read(const char* name) {
  switch (image_sniff_file(name)) {
    case Sniffed::kBmp:
      return zemv_image_read_bmp_from_fn(name);
    case Sniffed::kXbm:
      return zemv_image_read_xbm_from_fn(name);
    case Sniffed::kXpm:
      return zemv_image_read_xpm_from_fn(name);
    case Sniffed::kNotOpened:
      return fail(kReadNotFound);
    // A stream that could not be made is reported just like an unknown format.
    case Sniffed::kNoFormat:
    case Sniffed::kNoStream:
      break;
  }
  return fail(kReadNoFormat);
}

ZEM_IMAGE* zemv_image_read_bmp_from_fp(FILE* file) {
  return read_file(file, zemv_image_read_bmp, kBmpNoStream);
}
ZEM_IMAGE* zemv_image_read_xbm_from_fp(FILE* file) {
  return read_file(file, zemv_image_read_xbm, kXbmNoStream);
}
ZEM_IMAGE* zemv_image_read_xpm_from_fp(FILE* file) {
  return read_file(file, zemv_image_read_xpm, kXpmNoStream);
}
// The reader behind this returns null for any stream, so no image comes of it even when the file
// opens.
ZEM_IMAGE* zemv_image_read_macpict_from_fp(FILE* file) {
  return read_file(file, zemv_image_read_macpict, kMacpictNoStream);
}

ZEM_IMAGE* zemv_image_read_bmp_from_fn(const char* name) {
  return read_named(name, "rb", zemv_image_read_bmp_from_fp, kBmpNotFound);
}
ZEM_IMAGE* zemv_image_read_xbm_from_fn(const char* name) {
  // XBM and XPM are text and open in text mode, where the C library may translate line ends; BMP
  // and picture files are binary and need "rb" to arrive unaltered.
  return read_named(name, "r", zemv_image_read_xbm_from_fp, kXbmNotFound);
}
ZEM_IMAGE* zemv_image_read_xpm_from_fn(const char* name) {
  return read_named(name, "r", zemv_image_read_xpm_from_fp, kXpmNotFound);
}
ZEM_IMAGE* zemv_image_read_macpict_from_fn(const char* name) {
  return read_named(name, "rb", zemv_image_read_macpict_from_fp, kMacpictNotFound);
}
