// Finds and loads the window module: ../lib/tiletools/ from the running
// binary (an installed tree, and the build tree alike), else the binary's own
// folder.
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>

#include "window/window.h"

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
void* LoadModule(std::string* error) {
  const std::vector<fs::path> places = ModulePlaces(error);
  std::string first_reason;
  std::string folders;
  for (const fs::path& place : places) {
    folders += (folders.empty() ? "" : ", ") + place.parent_path().string();
    // Never unloaded: SDL keeps its state there between windows, and leak
    // reports need its symbols.
    void* module = dlopen(place.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (module != nullptr) {
      return module;
    }
    const std::string reason = dlerror();
    if (fs::exists(place)) {
      *error = reason;
      return nullptr;
    }
    if (first_reason.empty()) {
      first_reason = reason;
    }
  }
  if (!first_reason.empty()) {
    *error = std::string(TILETOOLS_WINDOW_MODULE) + " not found in " + folders + " (" +
             first_reason + ")";
  }
  return nullptr;
}

// The module, loaded the first time it is asked for.
void* Module(std::string* error) {
  static void* module = nullptr;
  if (module == nullptr) {
    module = LoadModule(error);
  }
  return module;
}

template <typename Entry>
Entry ModuleEntry(const char* name, std::string* error) {
  void* module = Module(error);
  if (module == nullptr) {
    return nullptr;
  }
  if (void* entry = dlsym(module, name)) {
    return reinterpret_cast<Entry>(entry);
  }
  *error = std::string("no ") + name + " in the window module";
  return nullptr;
}

}  // namespace

std::unique_ptr<Window> OpenWindow(const std::string& title, std::string* error) {
  const auto open = ModuleEntry<OpenWindowEntry>(kOpenWindowEntry, error);
  std::unique_ptr<Window> window;
  if (open != nullptr) {
    open(title, window, *error);
  }
  return window;
}

bool DisplayAvailable(std::string* error) {
  const auto check = ModuleEntry<CheckDisplayEntry>(kCheckDisplayEntry, error);
  return check != nullptr && check(*error);
}

}  // namespace pc::detail
