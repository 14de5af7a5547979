#include "pc/cleared_block.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace pc {

namespace {

std::uint8_t* MapFreshPages(std::size_t size) {
  void* const pages =
      mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) {
    throw std::bad_alloc();
  }
  return static_cast<std::uint8_t*>(pages);
}

}  // namespace

void ClearedBlock::Unmap::operator()(std::uint8_t* bytes) const {
  munmap(bytes, size);
}

ClearedBlock::ClearedBlock(std::size_t size) : bytes_(MapFreshPages(size), Unmap{size}) {}

ClearedBlock::ClearedBlock(const ClearedBlock& other) : ClearedBlock(other.Bytes().size()) {
  std::ranges::copy(other.Bytes(), Bytes().begin());
}

ClearedBlock& ClearedBlock::operator=(const ClearedBlock& other) {
  if (this != &other) {
    *this = ClearedBlock(other);
  }
  return *this;
}

}  // namespace pc
