#pragma once
// The lot of each title key of a return file: open addressing in one array, so that the file's
// keys go in without a node each (the keys are positive; 0 marks a free slot).
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace kapro {

class LotesDasChaves {
 public:
  void clear() {
    slots_.clear();
    size_ = 0;
  }
  size_t size() const { return size_; }
  void reserve(size_t n) {
    if (2 * n > slots_.size()) Rehash(std::bit_ceil(2 * n));
  }
  // Keeps `lote` for a key not kept yet; false when it is kept already (or not positive).
  bool try_emplace(double chave, size_t lote) {
    if (!(chave > 0)) return false;
    reserve(size_ + 1);
    Slot& s = Find(chave);
    if (s.chave != 0) return false;
    s = {chave, lote};
    ++size_;
    return true;
  }
  // The lot of the key; nullptr when it has none.
  const size_t* find(double chave) const {
    if (!(chave > 0) || slots_.empty()) return nullptr;
    const Slot& s = const_cast<LotesDasChaves*>(this)->Find(chave);
    return s.chave != 0 ? &s.lote : nullptr;
  }

 private:
  struct Slot {
    double chave = 0;
    size_t lote = 0;
  };
  // The key's slot, or the free one it would take (the table is never full).
  Slot& Find(double chave) {
    uint64_t h = std::bit_cast<uint64_t>(chave);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    const size_t mascara = slots_.size() - 1;
    for (size_t i = h & mascara;; i = (i + 1) & mascara)
      if (slots_[i].chave == chave || slots_[i].chave == 0) return slots_[i];
  }
  void Rehash(size_t capacidade) {
    std::vector<Slot> antigos(capacidade);
    antigos.swap(slots_);
    for (const Slot& s : antigos)
      if (s.chave != 0) Find(s.chave) = s;
  }
  std::vector<Slot> slots_;
  size_t size_ = 0;
};

}  // namespace kapro
