#pragma once

#include <array>
#include <cstdint>

namespace loomik {

/// A pseudo-random generator owned by whoever draws from it, giving exactly
/// the sequence glibc's rand() gives after srand(seed): the additive
/// feedback generator r[i] = r[i-31] + r[i-3] (mod 2^32) over 31 words seeded
/// by the minimal standard generator, the first 310 outputs discarded, each
/// output the sum shifted right by one. Loomik's runs drew their height
/// directions from rand(); a generator of their own keeps those directions
/// while two runs in one process no longer share one.
class SeededRandom {
 public:
  explicit SeededRandom(unsigned seed) {
    // As glibc: the seed as a 32-bit signed word, 0 taken as 1.
    std::int64_t word = std::int32_t(seed);
    if (word == 0) word = 1;
    state_[0] = std::uint32_t(word);
    for (int i = 1; i < kWords; ++i) {
      // 16807 * word mod (2^31 - 1) without overflow (Schrage's method).
      const std::int64_t hi = word / 127773, lo = word % 127773;
      word = 16807 * lo - 2836 * hi;
      if (word < 0) word += 2147483647;
      state_[i] = std::uint32_t(word);
    }
    for (int i = 0; i < 310; ++i) Next();
  }

  /// The next value, in [0, 2^31 - 1] as rand() gives it.
  int Next() {
    const std::uint32_t sum = state_[front_] += state_[rear_];
    front_ = (front_ + 1) % kWords;
    rear_ = (rear_ + 1) % kWords;
    return int(sum >> 1);
  }

 private:
  static constexpr int kWords = 31;
  std::array<std::uint32_t, kWords> state_{};
  int front_ = 3;  ///< r[i-3] before the step, where r[i] is stored
  int rear_ = 0;   ///< r[i-31]
};

}  // namespace loomik
