// The source picture, PCX or PNG, recognised by the PNG signature whatever
// its name.
#pragma once

#include "pc_adapter.h"
#include "pcx_reader.h"
#include "run_record.h"

namespace quadtone {

// Reads record.SourceFile as ReadPcx or ReadPng does; a file that cannot be
// opened is NotFound; one that is not a regular file (whose end is unknown)
// throws IoFailure.
ReadStatus ReadPicture(RunRecord& record, PcAdapter& pc);

}  // namespace quadtone
