#include "files_and_menus/diagnostics.h"

#include <cstdio>
#include <optional>

#include "pc/dos_file.h"

namespace mozaiq {

void ReportFileError(std::string_view name, std::string_view reason) {
  // Sends pending standard output first, so the two streams keep their order on a shared terminal.
  std::fflush(stdout);
  std::fprintf(stderr, "mozaiq: %.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
               static_cast<int>(reason.size()), reason.data());
}

void ReportLoadFailure(std::string_view name) {
  if (name.empty()) {
    ReportFileError("(no name)", "no file name was typed");
    return;
  }
  // Opened only when it is a regular file, which never waits for a writer.
  const std::optional<std::uintmax_t> size = pc::dos::Size(name);
  if (!size && pc::dos::Exists(name)) {
    ReportFileError(name, "not a regular file");
  } else if (size == 0u) {
    ReportFileError(name, "empty file");
  } else {
    ReportFileError(name, pc::dos::InputFile(name).Error());
  }
}

}  // namespace mozaiq
