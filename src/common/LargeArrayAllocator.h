#pragma once

// An allocator for the large arrays that are read at random (search
// records, graph arcs): an array of some megabytes is placed on 2 MiB
// boundaries and, on Linux, the kernel is asked to back it with huge pages,
// so that it costs a page fault per 2 MiB instead of per 4 KiB and far
// fewer address translation misses. Smaller arrays are allocated as usual.
// With kUnset, elements made without a value are left unset (an array
// whose entries are written before they are read then never touches the
// memory of entries it does not use).

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace loomik {

template <class T, bool kUnset = false>
struct LargeArrayAllocator {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = LargeArrayAllocator<U, kUnset>;
  };

  LargeArrayAllocator() = default;
  template <class U>
  LargeArrayAllocator(const LargeArrayAllocator<U, kUnset>&) noexcept {}

  static constexpr std::size_t kHugePage = std::size_t(2) << 20;
  /// Arrays of at least this many bytes go on huge pages.
  static constexpr std::size_t kLarge = 2 * kHugePage;

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLarge) return std::allocator<T>().allocate(n);
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* at = std::aligned_alloc(kHugePage, rounded);
    if (!at) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(at, rounded, MADV_HUGEPAGE);  // a hint: without it the array works the same
#endif
    return static_cast<T*>(at);
  }
  void deallocate(T* at, std::size_t n) noexcept {
    if (n * sizeof(T) < kLarge)
      std::allocator<T>().deallocate(at, n);
    else
      std::free(at);
  }

  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    if constexpr (kUnset && sizeof...(Args) == 0)
      ::new (static_cast<void*>(at)) U;
    else
      ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const LargeArrayAllocator<U, kUnset>&) const noexcept {
    return true;
  }
  template <class U>
  bool operator!=(const LargeArrayAllocator<U, kUnset>&) const noexcept {
    return false;
  }
};

/// A large array read at random.
template <class T>
using LargeArray = std::vector<T, LargeArrayAllocator<T>>;
/// A large array whose entries are set before they are read: growing it
/// leaves the new entries unset.
template <class T>
using UnsetLargeArray = std::vector<T, LargeArrayAllocator<T, true>>;

}  // namespace loomik
