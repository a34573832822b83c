// The file name that a document's title gives.
#pragma once

#include <string>
#include <string_view>

namespace pm::print {

// The longest name that safe_file_name gives, in bytes; room is left for " (9999).pdf".
inline constexpr size_t kLongestName = 200;

// A title (code page 850) made into a file name without extension, in UTF-8: it never names a
// directory (every "/" and "\" and each character that other systems refuse becomes "_"), never starts
// with a dot or ends in a dot or space, is no device name of other systems ("CON" becomes "_CON"), is
// never empty ("Untitled"), and is at most kLongestName bytes, cut between characters. A title ending
// in ".pdf" loses it, since the file gets that extension anyway.
std::string safe_file_name(std::string_view title);

}  // namespace pm::print
