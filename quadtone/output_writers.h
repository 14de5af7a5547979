// The tile data file and the optional tile map file, as raw bytes, RGBDS or
// TASM assembler source, or GBDK C source.
#pragma once

#include <optional>
#include <string>

#include "command_line.h"
#include "pc/dos_file.h"
#include "run_record.h"

namespace quadtone {

// The bytes of each file in record.OutputFormat.
std::string TileFileContents(const RunRecord& record);
std::string MapFileContents(const RunRecord& record);

// The tile file and, when MapFileName is not empty, the map file, open for
// writing from construction: a name that cannot be written throws IoFailure
// ("NAME: cannot write: reason") at once, before anything is shown.
class OutputFiles {
 public:
  explicit OutputFiles(const RunRecord& record);

  // Writes both files from the record. Both are complete before either
  // replaces its target; a failure throws IoFailure and leaves the targets
  // as they were.
  void Write();

 private:
  const RunRecord& record_;
  pc::dos::SafeWriter tiles_;
  std::optional<pc::dos::SafeWriter> map_;
};

}  // namespace quadtone
