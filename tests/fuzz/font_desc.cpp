// Feeds any bytes to the native descriptor parser, exactly as long as they are; a descriptor that reads
// is written and read again, and must give the same members.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/fonts/font_desc.h"
#include "zem/mem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<char> bytes(data, data + size);  // no NUL after them: a read past the end is caught
  FONT_DESC_REC d;
  if (!zem::font_desc_parse_bytes(bytes.data(), bytes.size(), &d)) return 0;
  char* text = zem::font_desc_format(&d);
  if (!text) return 0;
  FONT_DESC_REC back;
  if (!zem::font_desc_parse(text, &back)) std::abort();
  // Names read back up to their first NUL; what the text held beyond one is not written.
  if (back.fm.sNominalPointSize != d.fm.sNominalPointSize || back.fm.fsSelection != d.fm.fsSelection ||
      back.fa.fsType != d.fa.fsType || back.box_height != d.box_height ||
      strncmp(back.fm.szFamilyname, d.fm.szFamilyname, sizeof d.fm.szFamilyname) != 0) {
    std::abort();
  }
  zemv_mem_free(text);
  return 0;
}
