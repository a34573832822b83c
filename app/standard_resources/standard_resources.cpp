// The table of every kind of standard resource.
#include "app/standard_resources/standard_resources.h"

#include <array>

namespace zem {

std::span<const std::span<const PM_RESOURCE>> standard_tables() {
  // Built on first use: the kinds live in files of their own.
  static const std::array<std::span<const PM_RESOURCE>, 7> tables = {
      kStandardStrings,      kStandardDialogs, kStandardBitmaps,      kStandardPointers,
      kStandardAccelerators, kStandardMenus,   kStandardResourceFile,
  };
  return tables;
}

}  // namespace zem
