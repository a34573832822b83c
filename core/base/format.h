// The one bounded formatter. Texts that come from outside (the message text file, string resources)
// are used as patterns, so a pattern never decides what is read: each conversion takes the next
// argument that the caller supplied, and only when its kind fits; any other conversion is shown as the
// plain text it is. The result is always cut to the buffer and terminated.
//
//   char out[64];
//   format(out, sizeof out, pattern_from_file, name, count);
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace zem {

// One argument of a formatted text, by kind.
struct FormatArg {
  enum Kind : uint8_t { kSigned, kUnsigned, kString, kPointer } kind;
  uint8_t bits;  // the width of an integer as the caller held it
  union {
    long long i;
    unsigned long long u;
    const char* s;
    const void* p;
  };

  template <class T>
  requires std::is_integral_v<T> || std::is_enum_v<T> FormatArg(T v) : bits(sizeof(T) * 8) {
    if constexpr (std::is_enum_v<T>) {
      kind = kSigned;
      i = static_cast<long long>(v);
    } else if constexpr (std::is_signed_v<T>) {
      kind = kSigned;
      i = v;
    } else {
      kind = kUnsigned;
      u = v;
    }
  }
  FormatArg(const char* v) : kind(kString), bits(0), s(v) {}
  FormatArg(char* v) : kind(kString), bits(0), s(v) {}
  FormatArg(const void* v) : kind(kPointer), bits(0), p(v) {}
};

namespace format_detail {

// Appends to a bounded buffer, counting what fits.
class Sink {
 public:
  Sink(char* out, size_t cap) : out_(out), cap_(cap) {}
  void put(const char* s, size_t n) {
    if (cap_ == 0) return;
    const size_t room = cap_ - 1 - len_;
    if (n > room) n = room;
    std::memcpy(out_ + len_, s, n);
    len_ += n;
  }
  size_t finish() {
    if (cap_ != 0) out_[len_] = '\0';
    return len_;
  }

 private:
  char* out_;
  size_t cap_;
  size_t len_ = 0;
};

inline bool is_flag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Formats one conversion with the C library, given a spec without length modifiers.
inline void put_converted(Sink& sink, const char* flags, size_t flags_len, char conv, const FormatArg& arg) {
  char spec[40];
  char piece[512];
  const size_t n = flags_len < 30 ? flags_len : 30;
  spec[0] = '%';
  std::memcpy(spec + 1, flags, n);
  size_t at = 1 + n;
  int written = 0;
  switch (conv) {
    case 'd':
    case 'i': {
      spec[at++] = 'l';
      spec[at++] = 'l';
      spec[at++] = 'd';
      spec[at] = '\0';
      const long long v = arg.kind == FormatArg::kSigned ? arg.i : static_cast<long long>(arg.u);
      written = std::snprintf(piece, sizeof piece, spec, v);
      break;
    }
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
      spec[at++] = 'l';
      spec[at++] = 'l';
      spec[at++] = conv;
      spec[at] = '\0';
      unsigned long long v = arg.kind == FormatArg::kSigned ? static_cast<unsigned long long>(arg.i) : arg.u;
      // A negative value shows as the unsigned number of its own width, as a 32-bit value would.
      if (arg.bits < 64) v &= (1ull << arg.bits) - 1;
      written = std::snprintf(piece, sizeof piece, spec, v);
      break;
    }
    case 'c': {
      spec[at++] = 'c';
      spec[at] = '\0';
      written = std::snprintf(piece, sizeof piece, spec, static_cast<int>(static_cast<unsigned char>(arg.i)));
      break;
    }
    case 's': {
      spec[at++] = 's';
      spec[at] = '\0';
      written = std::snprintf(piece, sizeof piece, spec, arg.s ? arg.s : "");
      break;
    }
    case 'p': {
      spec[at++] = 'p';
      spec[at] = '\0';
      written = std::snprintf(piece, sizeof piece, spec, arg.p);
      break;
    }
    default:
      break;
  }
  if (written > 0) {
    const size_t len =
        static_cast<size_t>(written) < sizeof piece ? static_cast<size_t>(written) : sizeof piece - 1;
    // A string longer than the scratch piece goes straight through.
    if (conv == 's' && arg.s && static_cast<size_t>(written) >= sizeof piece && flags_len == 0) {
      sink.put(arg.s, std::strlen(arg.s));
    } else {
      sink.put(piece, len);
    }
  }
}

inline bool fits(char conv, const FormatArg& arg) {
  switch (conv) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
    case 'c':
      return arg.kind == FormatArg::kSigned || arg.kind == FormatArg::kUnsigned;
    case 's':
      return arg.kind == FormatArg::kString;
    case 'p':
      return arg.kind == FormatArg::kPointer;
    default:
      return false;
  }
}

}  // namespace format_detail

// Formats pattern with args into out (cap bytes, terminated); gives the length written.
inline size_t vformat(char* out, size_t cap, const char* pattern, const FormatArg* args, size_t count) {
  using namespace format_detail;
  Sink sink(out, cap);
  size_t next = 0;
  const char* p = pattern ? pattern : "";
  while (*p) {
    const char* percent = std::strchr(p, '%');
    if (!percent) {
      sink.put(p, std::strlen(p));
      break;
    }
    sink.put(p, static_cast<size_t>(percent - p));
    if (percent[1] == '%') {
      sink.put("%", 1);
      p = percent + 2;
      continue;
    }
    // flags, width, precision, then length modifiers, then the conversion
    const char* q = percent + 1;
    const char* flags = q;
    while (is_flag(*q)) ++q;
    while (is_digit(*q)) ++q;
    if (*q == '.') {
      ++q;
      while (is_digit(*q)) ++q;
    }
    const size_t flags_len = static_cast<size_t>(q - flags);
    while (*q == 'h' || *q == 'l' || *q == 'L' || *q == 'z' || *q == 'j' || *q == 't' || *q == 'q') ++q;
    const char conv = *q;
    if (conv != '\0' && next < count && fits(conv, args[next])) {
      put_converted(sink, flags, flags_len, conv, args[next++]);
      p = q + 1;
    } else {
      // Not ours to fill: the conversion stands as text.
      const char* end = conv != '\0' ? q + 1 : q;
      sink.put(percent, static_cast<size_t>(end - percent));
      p = end;
    }
  }
  return sink.finish();
}

template <class... Args>
size_t format(char* out, size_t cap, const char* pattern, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return vformat(out, cap, pattern, nullptr, 0);
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return vformat(out, cap, pattern, list, sizeof...(Args));
  }
}

}  // namespace zem
