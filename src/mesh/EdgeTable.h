#pragma once

#include <cstdint>
#include <vector>

namespace loomik {

/// Hash map from a sorted vertex pair to an edge id, with open addressing.
/// The reader looks up every triangle side here; an ordered map would give
/// the same ids but costs a tree walk per lookup on million-edge meshes.
class EdgeTable {
 public:
  /// Makes room for n pairs without rehashing.
  void Reserve(std::size_t n) {
    if (2 * n > keys_.size()) Rehash(2 * n);
  }

  /// Returns the id stored for (a, b), or inserts newId and returns -1.
  int FindOrInsert(int a, int b, int newId) {
    if (2 * (size_ + 1) > keys_.size()) Rehash(2 * (size_ + 1));
    const std::uint64_t key = Key(a, b);
    for (std::size_t i = Slot(key);; i = (i + 1) & mask_) {
      if (keys_[i] == kEmpty) {
        keys_[i] = key;
        ids_[i] = newId;
        ++size_;
        return -1;
      }
      if (keys_[i] == key) return ids_[i];
    }
  }

 private:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t(0);

  static std::uint64_t Key(int a, int b) {
    return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
  }
  std::size_t Slot(std::uint64_t key) const {
    // Fibonacci hashing spreads the consecutive ids of neighbouring vertices.
    return std::size_t((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  /// Moves every pair into a table of at least minCapacity slots (a power of 2).
  void Rehash(std::size_t minCapacity) {
    std::vector<std::uint64_t> oldKeys = std::move(keys_);
    std::vector<int> oldIds = std::move(ids_);
    std::size_t capacity = 1024;
    while (capacity < minCapacity) capacity *= 2;
    keys_.assign(capacity, kEmpty);
    ids_.assign(capacity, 0);
    mask_ = capacity - 1;
    shift_ = 64;
    for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
    for (std::size_t i = 0; i < oldKeys.size(); ++i) {
      if (oldKeys[i] == kEmpty) continue;
      std::size_t j = Slot(oldKeys[i]);
      while (keys_[j] != kEmpty) j = (j + 1) & mask_;
      keys_[j] = oldKeys[i];
      ids_[j] = oldIds[i];
    }
  }

  std::vector<std::uint64_t> keys_;
  std::vector<int> ids_;
  std::size_t size_ = 0;
  std::size_t mask_ = 0;
  int shift_ = 64;
};

}  // namespace loomik
