/*
 * Prints file errors to standard error, finding a failed load's reason by opening the file again.
 */
#include "files_and_menus/diagnostics.h"

#include <cstdio>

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
  const pc::dos::InputFile file(name);
  ReportFileError(name, file.IsOpen() ? "empty file" : file.Error());
}

}  // namespace mozaiq
