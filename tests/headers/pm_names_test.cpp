// The libraries include the toolkit's headers and the platform's together: their names must not
// collide (a macro of one would silently rewrite a name of the other).
#include <gtest/gtest.h>

#include "pm/clipboard.h"
#include "pm/controls.h"
#include "pm/dev.h"
#include "pm/dialogs.h"
#include "pm/frame.h"
#include "pm/gpi.h"
#include "pm/prf.h"
#include "pm/shell.h"
#include "pm/spl.h"
#include "pm/testing.h"
#include "pm/text.h"
#include "pm/win.h"
#include "zem/base.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/palet.h"
#include "zem/pict.h"
#include "zem/print.h"

namespace {

// The toolkit's scroll actions and window types stand beside the platform's system commands and
// classes with their own values.
TEST(PmNames, ToolkitAndPlatformNamesKeepTheirValues) {
  EXPECT_EQ(SC_NONE, 0);
  EXPECT_EQ(SC_THUMBTRACK, 6);
  EXPECT_EQ(SC_MINIMIZE, 0x8002);
  EXPECT_EQ(WC_PUSHBUTTON, 11);
  EXPECT_EQ(PM_CLASS_INDEX(WC_BUTTON), 3);
  EXPECT_EQ(TRUE, 1);
}

}  // namespace
