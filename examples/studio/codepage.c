/* Text files are UTF-8; the libraries hold text in code page 850. These two conversions are exact
 * where both sides have the character, and say so where one side lacks it, so that a document is
 * never changed behind the user's back. */
#include <stdint.h>
#include <string.h>

#include "studio.h"

/* The characters 128 to 255 of code page 850. */
static const uint16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

/* The code point that starts at utf8[*at], moving *at past it; -1 for a malformed sequence. */
static int32_t next_code_point(const unsigned char* utf8, size_t length, size_t* at) {
  const unsigned char lead = utf8[*at];
  /* Leads 0xC0 and 0xC1 could start nothing but overlong forms, and those from 0xF0 up lie beyond
     any character in kHigh, so they are refused along with stray continuation bytes. */
  int extra = lead < 0x80 ? 0 : lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2 : -1;
  /* The last byte of the sequence must lie inside length: a two-byte lead at offset 4 of 5 bytes
     is refused. */
  if (extra < 0 || *at + (size_t)extra >= length) return -1;
  int32_t code = extra == 0 ? lead : lead & (extra == 1 ? 0x1F : 0x0F);
  for (int i = 1; i <= extra; ++i) {
    const unsigned char c = utf8[*at + (size_t)i];
    if ((c & 0xC0) != 0x80) return -1;
    /* Each continuation byte adds six bits: 0xC3 0xA9 gives 3, then 3 * 64 + 0x29 = 0xE9, which
       kHigh holds at index 2, so it becomes byte 0x82. */
    code = (code << 6) | (c & 0x3F);
  }
  if (extra == 2 && code < 0x800) return -1; /* an overlong form would not be written back */
  *at += (size_t)extra + 1;
  return code;
}

/* Gives the number of bytes written without the NUL, or -1 for malformed text, a character without
   a counterpart or a full buffer. After -1 the output is partial and has no terminator. */
int32_t studio_utf8_to_cp850(const char* utf8, size_t length, char* out, size_t size) {
  const unsigned char* in = (const unsigned char*)utf8;
  size_t written = 0;
  for (size_t at = 0; at < length;) {
    const int32_t code = next_code_point(in, length, &at);
    int found = code >= 0 && code < 0x80 ? code : -1;
    for (int i = 0; found < 0 && code >= 0x80 && i < 128; ++i)
      if (kHigh[i] == code) found = 0x80 + i;
    /* Keeps one byte free for the NUL: a size of 4 takes 3 characters. */
    if (found < 0 || written + 1 >= size) return -1;
    out[written++] = (char)found;
  }
  if (size) out[written] = '\0';
  return (int32_t)written;
}

int32_t studio_cp850_to_utf8(const char* text, size_t length, char* out, size_t size) {
  size_t written = 0;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = (unsigned char)text[i];
    const uint16_t code = c < 0x80 ? c : kHigh[c - 0x80];
    /* Three bytes are enough, since no value in kHigh exceeds 0xFFFF. Byte 0xB0 maps to 0x2591 and
       is written as 0xE2 0x96 0x91. */
    const size_t bytes = code < 0x80 ? 1 : code < 0x800 ? 2 : 3;
    /* Tests the whole sequence at once, so a character is never cut in the middle, and leaves room
       for the NUL. */
    if (written + bytes >= size) return -1;
    if (bytes == 1) {
      out[written++] = (char)code;
    } else if (bytes == 2) {
      out[written++] = (char)(0xC0 | (code >> 6));
      out[written++] = (char)(0x80 | (code & 0x3F));
    } else {
      out[written++] = (char)(0xE0 | (code >> 12));
      out[written++] = (char)(0x80 | ((code >> 6) & 0x3F));
      out[written++] = (char)(0x80 | (code & 0x3F));
    }
  }
  if (size) out[written] = '\0';
  return (int32_t)written;
}

/* Returns NULL when the text can be edited and written back unchanged, otherwise a phrase for a
   message that gives the reason. */
const char* studio_text_problem(const char* bytes, size_t length) {
  if (memchr(bytes, '\0', length)) return "it holds a NUL character, which a text edit cannot hold";
  if (memchr(bytes, '\r', length))
    return "its lines end in carriage returns, which would not be written back";
  /* The converted text is discarded; the buffer's size is what limits a line, to STUDIO_LINE_MAX
     characters after conversion. */
  static char line[STUDIO_LINE_MAX + 1];
  const char* end = bytes + length;
  for (const char* at = bytes;;) {
    const char* stop = memchr(at, '\n', (size_t)(end - at));
    if (!stop) stop = end;
    if (studio_utf8_to_cp850(at, (size_t)(stop - at), line, sizeof line) < 0)
      return "it holds a character outside code page 850, or a line too long for a text edit";
    /* A text that ends in a newline gets one more pass over an empty last line, which converts to
       0 bytes and ends here. */
    if (stop == end) return NULL;
    at = stop + 1;
  }
}
