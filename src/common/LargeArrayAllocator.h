#pragma once

// An allocator for the large arrays that are read at random (search
// records, graph arcs): an array of some megabytes is placed on 2 MiB
// boundaries and, on Linux, the kernel is asked to back it with huge pages,
// so that it costs a page fault per 2 MiB instead of per 4 KiB and far
// fewer address translation misses. Smaller arrays are allocated as usual.
// With ArrayFill::kUnset, elements made without a value are left unset (an
// array whose entries are written before they are read then never touches
// the memory of entries it does not use). With ArrayFill::kZero they are
// all bits zero without being written: the memory comes zeroed from the
// system, so the pages of entries never used are never touched either.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace loomik {

/// How the elements of a large array made without a value start out.
enum class ArrayFill {
  kValue,  ///< value-initialised, as in a plain vector
  kUnset,  ///< left as the memory was
  kZero,   ///< all bits zero (the memory is asked for zeroed)
};

template <class T, ArrayFill kFill = ArrayFill::kValue>
struct LargeArrayAllocator {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = LargeArrayAllocator<U, kFill>;
  };

  LargeArrayAllocator() = default;
  template <class U>
  LargeArrayAllocator(const LargeArrayAllocator<U, kFill>&) noexcept {}

  static constexpr std::size_t kHugePage = std::size_t(2) << 20;
  /// Arrays of at least this many bytes go on huge pages.
  static constexpr std::size_t kLarge = 2 * kHugePage;
  static constexpr std::size_t Rounded(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if constexpr (kFill == ArrayFill::kZero) {
      if (bytes < kLarge) {
        void* at = std::calloc(n == 0 ? 1 : n, sizeof(T));
        if (!at) throw std::bad_alloc();
        return static_cast<T*>(at);
      }
    }
    if (bytes < kLarge) return std::allocator<T>().allocate(n);
    const std::size_t rounded = Rounded(bytes);
#if defined(__linux__)
    if constexpr (kFill == ArrayFill::kZero) {
      // A private anonymous mapping is zeroed page by page as it is first
      // touched. One huge page more is mapped and the ends outside the
      // aligned range given back.
      void* mapped = mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (mapped == MAP_FAILED) throw std::bad_alloc();
      const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(mapped);
      const std::uintptr_t aligned = (base + kHugePage - 1) / kHugePage * kHugePage;
      if (aligned > base) munmap(mapped, aligned - base);
      if (const std::uintptr_t tail = base + kHugePage - aligned; tail > 0)
        munmap(reinterpret_cast<void*>(aligned + rounded), tail);
      void* at = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
      madvise(at, rounded, MADV_HUGEPAGE);
#endif
      return static_cast<T*>(at);
    }
#endif
    void* at = std::aligned_alloc(kHugePage, rounded);
    if (!at) throw std::bad_alloc();
    if constexpr (kFill == ArrayFill::kZero) std::memset(at, 0, rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(at, rounded, MADV_HUGEPAGE);  // a hint: without it the array works the same
#endif
    return static_cast<T*>(at);
  }
  void deallocate(T* at, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLarge) {
      if constexpr (kFill == ArrayFill::kZero)
        std::free(at);
      else
        std::allocator<T>().deallocate(at, n);
      return;
    }
#if defined(__linux__)
    if constexpr (kFill == ArrayFill::kZero) {
      munmap(at, Rounded(bytes));
      return;
    }
#endif
    std::free(at);
  }

  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    if constexpr (kFill == ArrayFill::kZero && sizeof...(Args) == 0) {
      // The memory is zero already: an array is only ever made at its size
      // (grown within its capacity it would keep what shrinking left).
      static_assert(std::is_trivially_default_constructible_v<U>, "zero bits must be a valid element");
      (void)at;
    } else if constexpr (kFill == ArrayFill::kUnset && sizeof...(Args) == 0) {
      ::new (static_cast<void*>(at)) U;
    } else {
      ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
  }

  template <class U>
  bool operator==(const LargeArrayAllocator<U, kFill>&) const noexcept {
    return true;
  }
  template <class U>
  bool operator!=(const LargeArrayAllocator<U, kFill>&) const noexcept {
    return false;
  }
};

/// A large array read at random.
template <class T>
using LargeArray = std::vector<T, LargeArrayAllocator<T>>;
/// A large array whose entries are set before they are read: growing it
/// leaves the new entries unset.
template <class T>
using UnsetLargeArray = std::vector<T, LargeArrayAllocator<T, ArrayFill::kUnset>>;
/// A large array that starts all bits zero, its memory touched only where
/// entries are used; it must not be grown after it was shrunk.
template <class T>
using ZeroedLargeArray = std::vector<T, LargeArrayAllocator<T, ArrayFill::kZero>>;

}  // namespace loomik
