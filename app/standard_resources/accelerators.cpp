// The accelerators of every frame: the Edit commands on the keys that the standard menu bar shows for
// them, and on the Ctrl+Insert and Shift+Insert of the common keyboard. A command whose item is missing
// from the window's menu, or disabled there, is dropped.
#include "app/standard_resources/resource_bytes.h"
#include "app/standard_resources/standard_resources.h"
#include "pm/win.h"
#include "zem/app.h"
#include "zem/menu.h"

namespace zem {
namespace {

using standard::le16;

constexpr ACCEL kKeys[] = {
    {AF_CHAR | AF_CONTROL, 'x', EDIT_CMD_CUT},
    {AF_CHAR | AF_CONTROL, 'c', EDIT_CMD_COPY},
    {AF_CHAR | AF_CONTROL, 'v', EDIT_CMD_PASTE},
    {AF_VIRTUALKEY | AF_CONTROL, VK_INSERT, EDIT_CMD_COPY},
    {AF_VIRTUALKEY | AF_SHIFT, VK_INSERT, EDIT_CMD_PASTE},
};

struct AcceleratorBuild {
  static constexpr void write(auto& out) {
    le16(out, static_cast<unsigned>(std::size(kKeys)));
    le16(out, 0);  // code page 850
    for (const ACCEL& a : kKeys) {
      le16(out, a.fs);
      le16(out, a.key);
      le16(out, a.cmd);
    }
  }
};

constexpr auto kBytes = standard::build_bytes<AcceleratorBuild>();

constexpr PM_RESOURCE kTable[] = {
    {RT_ACCELTABLE, RID_APP_FRAME, kBytes.data(), kBytes.size()},
};

}  // namespace

const std::span<const PM_RESOURCE> kStandardAccelerators{kTable};

}  // namespace zem
