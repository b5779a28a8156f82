#include "platform/data/row_arena.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace kapro::data {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::size_t kKeptBlocks = 4096;  // 256 MiB

// Set when the spare blocks are freed with the program's (or the library's) statics; a data
// set destroyed after them frees its blocks instead of keeping them. A plain flag outlives
// every static object.
constinit bool sparesGone = false;

struct SpareBlocks {
  std::mutex mutex;
  std::vector<std::unique_ptr<std::byte[]>> blocks;
  ~SpareBlocks() { sparesGone = true; }
};

// Freed at exit, or when a library holding it is unloaded, not kept beyond it.
SpareBlocks& Spares() {
  static SpareBlocks spares;
  return spares;
}

std::unique_ptr<std::byte[]> NewBlock(std::size_t size) {
  if (size == kBlockSize && !sparesGone) {
    SpareBlocks& spares = Spares();
    std::lock_guard lock(spares.mutex);
    if (!spares.blocks.empty()) {
      std::unique_ptr<std::byte[]> block = std::move(spares.blocks.back());
      spares.blocks.pop_back();
      return block;
    }
  }
  return std::make_unique_for_overwrite<std::byte[]>(size);
}

}  // namespace

RowArena::~RowArena() {
  Release();
}

void* RowArena::do_allocate(std::size_t bytes, std::size_t alignment) {
  const std::size_t start = (used_ + alignment - 1) & ~(alignment - 1);
  if (blocks_.empty() || start + bytes > blocks_.back().size ||
      alignment > alignof(std::max_align_t))
    return AllocateInNewBlock(bytes, alignment);
  used_ = start + bytes;
  return blocks_.back().data.get() + start;
}

void* RowArena::AllocateInNewBlock(std::size_t bytes, std::size_t alignment) {
  if (alignment > alignof(std::max_align_t)) throw std::bad_alloc();
  std::size_t size = std::max(kBlockSize, bytes);
  blocks_.push_back({NewBlock(size), size});
  used_ = bytes;
  return blocks_.back().data.get();
}

void RowArena::Release() {
  if (!blocks_.empty() && !sparesGone) {
    SpareBlocks& spares = Spares();
    std::lock_guard lock(spares.mutex);
    for (Block& block : blocks_)
      if (block.size == kBlockSize && spares.blocks.size() < kKeptBlocks)
        spares.blocks.push_back(std::move(block.data));
  }
  blocks_.clear();
  used_ = 0;
}

}  // namespace kapro::data
