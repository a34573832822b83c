// The standard string resources: the library's own texts, exactly as its built-in defaults have them,
// the buttons of the file dialogs, and the faces that stand for the portable font families.
#include <array>
#include <cstddef>

#include "app/standard_resources/standard_resources.h"
#include "window/strings/library_texts.h"

namespace zem {
namespace {

constexpr LibraryText kOwnTexts[] = {
    {STR_FILE_OPEN_BUTTON, "~Open"},
    {STR_FILE_SAVE_BUTTON, "~Save"},
    // Faces searched first, and for each family the face that stands for it.
    {STR_FACE_PREFIX, "Liberation"},
    {STR_FACE_COURIER, "Liberation Mono"},
    {STR_FACE_FIXED, "Liberation Mono"},
    {STR_FACE_HELVETICA, "Liberation Sans"},
    {STR_FACE_SYSTEM, "Liberation Sans"},
    {STR_FACE_TIMES, "Liberation Serif"},
};

constexpr size_t kLibraryCount = std::size(kLibraryTexts);
constexpr size_t kOwnCount = std::size(kOwnTexts);

constexpr PM_RESOURCE string_resource(const LibraryText& t) {
  return {RT_STRING, static_cast<ULONG>(t.id), t.text, 0};
}

constexpr std::array<PM_RESOURCE, kLibraryCount + kOwnCount> kTable = [] {
  std::array<PM_RESOURCE, kLibraryCount + kOwnCount> table{};
  for (size_t i = 0; i < kLibraryCount; ++i) table[i] = string_resource(kLibraryTexts[i]);
  for (size_t i = 0; i < kOwnCount; ++i) table[kLibraryCount + i] = string_resource(kOwnTexts[i]);
  return table;
}();

}  // namespace

const std::span<const PM_RESOURCE> kStandardStrings{kTable};

}  // namespace zem
