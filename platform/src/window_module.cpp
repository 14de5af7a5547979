// Finds and loads the window module: ../lib/tiletools/ from the running
// binary (an installed tree, and the build tree alike), else the binary's own
// folder.
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>

#include "window.h"

namespace pc::detail {

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> ModulePlaces(std::string* error) {
  std::error_code failure;
  const fs::path binary = fs::read_symlink("/proc/self/exe", failure);
  if (failure) {
    *error = "cannot find the running program (/proc/self/exe): " + failure.message();
    return {};
  }
  const fs::path folder = binary.parent_path();
  return {(folder / TILETOOLS_WINDOW_MODULE_DIR / TILETOOLS_WINDOW_MODULE).lexically_normal(),
          folder / TILETOOLS_WINDOW_MODULE};
}

// The first place that loads. A module that is there but does not load
// (SDL2 missing, say) gives its own reason; none found, every folder
// searched and the loader's reason for the first.
OpenWindowEntry LoadModule(std::string* error) {
  const std::vector<fs::path> places = ModulePlaces(error);
  std::string first_reason;
  std::string folders;
  for (const fs::path& place : places) {
    folders += (folders.empty() ? "" : ", ") + place.parent_path().string();
    // Never unloaded: SDL keeps its state there between windows, and leak
    // reports need its symbols.
    void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const std::string reason = dlerror();
      if (fs::exists(place)) {
        *error = reason;
        return nullptr;
      }
      if (first_reason.empty()) {
        first_reason = reason;
      }
      continue;
    }
    if (void* entry = dlsym(module, kOpenWindowEntry)) {
      return reinterpret_cast<OpenWindowEntry>(entry);
    }
    *error = place.string() + ": no " + kOpenWindowEntry + " in the window module";
    return nullptr;
  }
  if (!first_reason.empty()) {
    *error = std::string(TILETOOLS_WINDOW_MODULE) + " not found in " + folders + " (" +
             first_reason + ")";
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<Window> OpenWindow(const std::string& title, std::string* error) {
  static OpenWindowEntry open = nullptr;
  if (open == nullptr) {
    open = LoadModule(error);
    if (open == nullptr) {
      return nullptr;
    }
  }
  std::unique_ptr<Window> window;
  open(title, window, *error);
  return window;
}

}  // namespace pc::detail
