// The game binary loads the front end from the module beside it, once, on first use. The module
// stays loaded until the process ends: its code runs in every later frame.
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app/front_end/front_end.hpp"
#include "platform/util/log.hpp"

namespace {

std::filesystem::path moduleFile() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path(kFrontEndFile) : self.parent_path() / kFrontEndFile;
}

const FrontEndEntries* load() {
  const std::filesystem::path file = moduleFile();
  const std::string what = "cannot load the window, sound and network code " + file.string();
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    Log::error(what + ": " + dlerror());
    return nullptr;
  }
  using Entry = const FrontEndEntries* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(module, kFrontEndEntryPoint));
  const FrontEndEntries* entries = entry ? entry() : nullptr;
  if (!entries || entries->version != kFrontEndVersion) {
    Log::error(what + ": the file belongs to another build of the game");
    return nullptr;
  }
  return entries;
}

}  // namespace

const FrontEndEntries* frontEnd() {
  static const FrontEndEntries* const entries = load();
  return entries;
}
