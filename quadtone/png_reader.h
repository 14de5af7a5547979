// PNG pictures under the size rules of the PCX reader: at most 320x200, at
// most 256 colours, the palette padded with black to 256 entries.
#pragma once

#include "pc/dos_file.h"
#include "pc_adapter.h"
#include "pcx_reader.h"
#include "run_record.h"

namespace quadtone {

// Reads the PNG in `file`, which is at its start, as ReadPcx reads a PCX:
// with ReadOk the display is in graphics mode with every palette entry
// black and Canvas, Palette and PictureBuffer hold the picture. TooBig for
// a picture beyond 320x200; PngRefused, after saying why on standard error,
// for more than 256 colours or damaged data. A read error throws IoFailure.
ReadStatus ReadPng(pc::dos::InputFile& file, RunRecord& record, PcAdapter& pc);

}  // namespace quadtone
