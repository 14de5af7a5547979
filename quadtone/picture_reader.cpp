#include "picture_reader.h"

#include "io_failure.h"
#include "pc/dos_file.h"
#include "pc/png_picture.h"
#include "png_reader.h"

namespace quadtone {

ReadStatus ReadPicture(RunRecord& record, PcAdapter& pc) {
  pc::dos::InputFile file(record.SourceFile);
  if (!file.IsOpen()) {
    return ReadStatus::NotFound;
  }
  const std::optional<std::uint64_t> size = file.RegularSize();
  if (!size) {
    throw IoFailure(record.SourceFile, "cannot read: not a regular file");
  }
  if (pc::png::StartsWithSignature(file)) {
    return ReadPng(file, record, pc);
  }
  return ReadPcx(file, *size, record, pc);
}

}  // namespace quadtone
