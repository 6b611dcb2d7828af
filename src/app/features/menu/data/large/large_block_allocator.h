#pragma once
// Storage for the large catalog's big blocks (the packed rows, their folded
// names, the index tables, the log text being read): blocks of a few
// mebibytes and up are mapped on their own and asked to sit on huge pages
// where the system offers them, so that filling one costs a page fault every
// 2 MiB rather than every 4 KiB. Each block is first touched on a load or a
// sync: on a till that has just started, those faults are most of what a
// first load costs. Only whole huge pages inside the size asked for are
// advised, so a block holds no more memory than it was asked for.
//
// Smaller blocks, and other systems, use the ordinary heap.
#include <cstddef>
#include <string>
#include <vector>

namespace vel {

void* largeBlockAllocate(size_t bytes);
void largeBlockFree(void* p, size_t bytes) noexcept;

template <typename T>
struct LargeBlockAllocator {
  using value_type = T;
  LargeBlockAllocator() noexcept = default;
  template <typename U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept
  {
  }
  T* allocate(size_t n) { return static_cast<T*>(largeBlockAllocate(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { largeBlockFree(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const LargeBlockAllocator<U>&) const noexcept
  {
    return true;
  }
};

using LargeBytes = std::basic_string<char, std::char_traits<char>, LargeBlockAllocator<char>>;
using LargeUnits = std::basic_string<char16_t, std::char_traits<char16_t>, LargeBlockAllocator<char16_t>>;
template <typename T>
using LargeVector = std::vector<T, LargeBlockAllocator<T>>;

}  // namespace vel
