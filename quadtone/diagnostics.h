// What went wrong, on standard error: one line per error in the form
// "quadtone: NAME: reason", and a hint line for the usual picture mistakes.
// Standard output keeps the message blocks alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pcx_reader.h"
#include "run_record.h"

namespace quadtone {

void ReportError(std::string_view name, std::string_view reason);
void ReportHint(std::string_view text);

// Why the parameters were not accepted: their count, or a name given twice.
void ReportRejectedParameters(const std::vector<std::string>& parameters, const RunRecord& record);
// The format or the mode that was not recognised.
void ReportUnrecognisedParameters(const std::vector<std::string>& parameters,
                                  const RunRecord& record);
// What the source file holds that the reader refused, read from its header.
void ReportRejectedPicture(ReadStatus status, const std::string& file);
// A PNG of more than 256 colours.
void ReportPngColours(const std::string& file, int colours);
void ReportTooManyTiles(const RunRecord& record);
// Output names whose labels the chosen assembler will not take.
void WarnLabelsAssemblersRefuse(const RunRecord& record);
// When a map is written for more than 256 tiles: its entries hold the tile
// number modulo 256.
void HintWrappedTileNumbers(const RunRecord& record);

}  // namespace quadtone
