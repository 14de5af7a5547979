// What a file dialog could not do, on standard error: one line in the form
// "mozaiq: NAME: reason". The screen shows only the dialog's own message.
#pragma once

#include <string_view>

namespace mozaiq {

void ReportFileError(std::string_view name, std::string_view reason);
// Why a load found nothing to read: no name, the system's reason, or an
// empty file.
void ReportLoadFailure(std::string_view name);

}  // namespace mozaiq
