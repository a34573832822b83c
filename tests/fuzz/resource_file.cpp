// Feeds any bytes to the binary resource file as the application's resources, then asks every getter
// for every id that its index names. Whatever the bytes, a getter gives its resource or its failure.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/scope.h"
#include "core/resources/resource_file.h"
#include "pm/resources.h"
#include "zem/font.h"
#include "zem/image.h"
#include "zem/mem.h"
#include "zem/res.h"
#include "zem/slist.h"

namespace {

// Installs the bytes as the file, in blocks of 64 bytes; removes them again at the end.
class Installed {
 public:
  explicit Installed(const uint8_t* data, size_t size) : bytes_(data, data + size) {
    info_ = std::to_string(size) + " 10001 64";
    table_.push_back({RT_RCDATA, 10000, info_.c_str(), static_cast<ULONG>(info_.size() + 1)});
    for (size_t at = 0, id = 10001; at < size; at += 64, ++id) {
      table_.push_back({RT_RCDATA, static_cast<ULONG>(id), bytes_.data() + at,
                        static_cast<ULONG>(std::min<size_t>(64, size - at))});
    }
    pm_resources_install(table_.data(), static_cast<ULONG>(table_.size()));
  }
  ~Installed() {
    zem::resfile_close();
    pm_resources_remove(table_.data());
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

 private:
  std::vector<uint8_t> bytes_;
  std::string info_;
  std::vector<PM_RESOURCE> table_;
};

void ask_for(int32_t id) {
  zemv_res_free_menu_tree(zemv_res_get_menu(id));
  zemv_res_free_win_def(zemv_res_get_win_def(id));
  zemv_res_free_win_def(zemv_res_get_dlg_def(id));
  zemv_font_destroy(zemv_res_get_font(id));
  zemv_image_destroy(zemv_res_get_image(id));
  char text[64];
  zemv_res_get_str(id, text, sizeof text);
  zemv_slist_destroy(zemv_res_get_str_list(id, id + 3));
  for (int32_t tag : {0, 1, 2, 100}) {
    zemv_mem_free(zemv_res_get_menu_data(id, tag, tag));
    zemv_mem_free(zemv_res_get_win_data(id, tag, tag));
    zemv_mem_free(zemv_res_get_dlg_data(id, tag, tag));
    zemv_mem_free(zemv_res_get_image_data(id, tag));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zem::ErrorFrame frame;
  frame.push(zem::swallow_report);
  const Installed file(data, size);
  if (!zem::resfile_open()) return 0;
  const uint16_t entries = zem::resfile_get_entry_count();
  for (uint16_t i = 0; i < entries && i < 64; ++i) {
    uint32_t bytes = 0;
    uint16_t type = 0, id = 0;
    if (zem::resfile_get_entry(i, &bytes, &type, &id)) ask_for(id);
  }
  return 0;
}
