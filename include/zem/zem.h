/* ZEM: the whole interface of the core library, one header a family. */
#ifndef ZEM_ZEM_H
#define ZEM_ZEM_H

#include "zem/app.h"
#include "zem/base.h"
#include "zem/cb.h"
#include "zem/ctl.h"
#include "zem/dlg.h"
#include "zem/dm.h"
#include "zem/dwin.h"
#include "zem/errmsg.h"
#include "zem/fmap.h"
#include "zem/font.h"
#include "zem/list.h"
#include "zem/mem.h"
#include "zem/menu.h"
#include "zem/palet.h"
#include "zem/pict.h"
#include "zem/pmap.h"
#include "zem/print.h"
#include "zem/res.h"
#include "zem/sbar.h"
#include "zem/scr.h"
#include "zem/timer.h"
#include "zem/tx.h"
#include "zem/vobj.h"
#include "zem/win.h"

#endif
