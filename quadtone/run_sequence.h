// The command line, the order of the stages, and the texts on the console:
// banner, usage, error blocks and the closing report.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc_adapter.h"
#include "run_record.h"

namespace quadtone {

// The usage text after the banner and the separator, line by line.
std::span<const std::string_view> UsageLines();

// Only the letters a to z change.
std::string UpperCase(std::string_view text);

// Reads the parameters (without the program name) into the record; false
// when the mode or the format is unrecognised.
bool ReadParameters(const std::vector<std::string>& parameters, RunRecord& record);
// Whether the parameters ask for a conversion: four with two different
// names, or five with three.
bool ParametersAccepted(const std::vector<std::string>& parameters, const RunRecord& record);

// The whole run; the exit status. An I/O failure throws IoFailure.
int RunQuadtone(const std::vector<std::string>& parameters, PcAdapter& pc);

}  // namespace quadtone
