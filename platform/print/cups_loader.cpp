// Finding and loading the CUPS module, once for the process.
#include "platform/print/cups_loader.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace pm::print {
namespace {

// The directory of the object that holds this code: libZEMPM.so, or a program linked with it.
std::string own_directory() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&own_directory), &info) || !info.dli_fname) return {};
  const std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

void* open_module() {
  const std::string beside = own_directory();
  if (!beside.empty()) {
    if (void* handle = dlopen((beside + ZEM_CUPS_MODULE_FILE).c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
  }
  return dlopen(ZEM_CUPS_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
}

const ZemCupsModule* load() {
  void* handle = open_module();
  if (!handle) return nullptr;
  const auto entry = reinterpret_cast<ZemCupsModuleEntry>(dlsym(handle, ZEM_CUPS_MODULE_ENTRY));
  const ZemCupsModule* module = entry ? entry() : nullptr;
  if (!module || module->version != ZEM_CUPS_MODULE_VERSION) {
    dlclose(handle);
    return nullptr;
  }
  return module;  // stays loaded for the run of the process
}

}  // namespace

const ZemCupsModule* cups_module() {
  static std::once_flag once;
  static const ZemCupsModule* module = nullptr;
  std::call_once(once, [] { module = load(); });
  return module;
}

}  // namespace pm::print
