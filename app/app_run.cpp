// The start-up call of every application: its resources, the interface version and the callbacks
// through which the core library reaches the text edits and converts fonts.
#include "app/app_run.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "app/standard_resources/standard_resources.h"
#include "pm/resources.h"
#include "zem/font.h"
#include "zem/tx.h"

namespace zem {

static_assert(ZEM_RT_POINTER == RT_POINTER && ZEM_RT_BITMAP == RT_BITMAP && ZEM_RT_MENU == RT_MENU &&
              ZEM_RT_DIALOG == RT_DIALOG && ZEM_RT_STRING == RT_STRING &&
              ZEM_RT_ACCELTABLE == RT_ACCELTABLE && ZEM_RT_RCDATA == RT_RCDATA);

namespace {

// The application's resources as the platform takes them, all of its tables in one, in their order.
// The platform copies the entries but keeps this address to remove them by.
std::vector<PM_RESOURCE>* g_own = nullptr;

bool install_own(const ZEM_RESOURCES* own) try {
  auto table = std::make_unique<std::vector<PM_RESOURCE>>();
  for (const ZEM_RESOURCES* r = own; r; r = r->next) {
    if (!r->table && r->count) continue;
    for (uint32_t i = 0; i < r->count; ++i) {
      const ZEM_RESOURCE& e = r->table[i];
      table->push_back({e.type, e.id, e.data, e.size});
    }
  }
  if (!pm_resources_install(table->data(), static_cast<ULONG>(table->size()))) return false;
  g_own = table.release();
  return true;
} catch (const std::bad_alloc&) {
  return false;
}

}  // namespace

bool app_install_resources(const ZEM_RESOURCES* own) {
  app_remove_resources();
  size_t installed = 0;
  for (const std::span<const PM_RESOURCE> table : standard_tables()) {
    if (!pm_resources_install(table.data(), static_cast<ULONG>(table.size()))) break;
    ++installed;
  }
  if (installed == standard_tables().size() && install_own(own)) return true;
  for (size_t i = 0; i < installed; ++i) pm_resources_remove(standard_tables()[i].data());
  return false;
}

void app_remove_resources() {
  for (const std::span<const PM_RESOURCE> table : standard_tables()) pm_resources_remove(table.data());
  if (!g_own) return;
  pm_resources_remove(g_own->data());
  delete g_own;
  g_own = nullptr;
}

void app_convert_font(ZEM_FONT* font, ZEM_FONT** field) {
  static ZEM_FONT* converted = nullptr;  // kept for the life of the process
  if (!field || !zemv_font_is_valid(font)) return;
  if (!converted) converted = zemv_font_create();
  if (!converted) return;
  zemv_font_copy(converted, font, FONT_COPY_ALL);
  if (const WINDOW window = zemv_font_get_win(font))
    zemv_font_map(converted, window);
  else
    zemv_font_map_using_default(converted);
  *field = converted;
}

const APP_CALLBACKS kAppCallbacks = {zemv_tx_create_def, zemv_tx_get_tx, app_convert_font};

const API_VERSION kAppVersion = {
    {ZEM_API_VERSION_MAJOR, ZEM_API_VERSION_MINOR, ZEM_API_VERSION_PATCH},
    {ZEM_API_VERSION_MAJOR, ZEM_API_VERSION_MINOR, ZEM_API_VERSION_PATCH},
};

}  // namespace zem

void zem_app_run(int argc, char** argv, EVENT_HANDLER task_handler, APP_CONFIG* config,
                 const ZEM_RESOURCES* own) {
  if (!config) {
    std::fputs("zem_app_run: the application gave no configuration\n", stderr);
    std::exit(1);
  }
  if (!zem::app_install_resources(own)) {
    std::fputs("zem_app_run: not enough memory for the application's resources\n", stderr);
    std::exit(1);
  }
  APP_CONFIG copy = *config;
  if (copy.menu_bar == 0) copy.menu_bar = RID_STANDARD_MENU_BAR;
  zemk_app_dllmain(argc, argv, &zem::kAppCallbacks, &zem::kAppVersion, 0, task_handler, &copy);
}
