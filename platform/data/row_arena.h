#pragma once
// Storage of the rows a data set reads: bump allocation in blocks, all given back at once by
// Release (a row freed earlier keeps its room until then). Blocks given back are kept, up to a
// limit, for the next rows read by any data set, so that reading a large result again does not
// fault its memory in afresh.
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

namespace kapro::data {

class RowArena final : public std::pmr::memory_resource {
 public:
  RowArena() = default;
  ~RowArena() override;
  RowArena(const RowArena&) = delete;
  RowArena& operator=(const RowArena&) = delete;
  void Release();

 private:
  struct Block {
    std::unique_ptr<std::byte[]> data;
    std::size_t size = 0;
  };
  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  // Kept apart, so that taking room from the current block stays a few instructions.
  [[gnu::noinline]] void* AllocateInNewBlock(std::size_t bytes, std::size_t alignment);
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }

  std::vector<Block> blocks_;
  std::size_t used_ = 0;  // bytes taken from the last block
};

}  // namespace kapro::data
