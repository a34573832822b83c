// The cache of loaded resources of the binary resource file: menus, definitions, tables, texts and the
// extension texts of menu items, definition items and images.
//
// Each getter gives the resource from the cache, loading it first when it is not there; NULL when it
// cannot be loaded (reported as the loader reports it). What a getter gives belongs to the cache: the
// caller must not free or change it, and it stays valid until its entry is dropped. Entries are
// dropped oldest first (a hit does not make an entry younger) when a new one needs room under the
// cache's byte limit, and all of them when the file is closed. A resource larger than the whole limit
// is kept alone until the next one arrives. The bytes of an entry are those of the resource's own
// allocations. GUI thread only.
#pragma once

#include <cstdint>

#include "core/resources/loaders.h"
#include "zem/res.h"

namespace zem {

MENU_ITEM* res_cache_get_menu(int32_t menu_id);
WIN_DEF* res_cache_get_win_def(int32_t win_id);
WIN_DEF* res_cache_get_dlg_def(int32_t dlg_id);
ResTable* res_cache_get_table(int32_t table_id);
// A text of type RES_TYPE_STRING; a missing one is reported.
const char* res_cache_get_string(int32_t string_id);
// A text of type RES_TYPE_STRING_QUIET; a missing one gives NULL without a report.
const char* res_cache_get_quiet_string(int32_t string_id);

// The extension texts, found as zemv_res_get_menu_data, zemv_res_get_win_data, zemv_res_get_dlg_data
// and zemv_res_get_image_data find them.
const char* res_cache_get_menu_data(int32_t menu_id, int32_t item_tag, int32_t data_tag);
const char* res_cache_get_win_data(int32_t win_id, int32_t ctrl_id, int32_t tag);
const char* res_cache_get_dlg_data(int32_t dlg_id, int32_t ctrl_id, int32_t tag);
const char* res_cache_get_image_data(int32_t image_id, int32_t tag);

// Drops every entry. Called when the file is closed.
void res_cache_empty();

}  // namespace zem
