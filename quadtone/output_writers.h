// The tile data file and the optional tile map file, as raw bytes, RGBDS or
// TASM assembler source, or GBDK C source.
#pragma once

#include <string>

#include "command_line.h"
#include "run_record.h"

namespace quadtone {

// The bytes of each file in record.OutputFormat.
std::string TileFileContents(const RunRecord& record);
std::string MapFileContents(const RunRecord& record);

// Writes the tile file, then the map file when MapFileName is not empty.
// Both are complete before either replaces its target; a failure throws
// IoFailure and leaves the targets as they were.
void WriteOutputFiles(const RunRecord& record);

}  // namespace quadtone
