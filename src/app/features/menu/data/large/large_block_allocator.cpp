#include "features/menu/data/large/large_block_allocator.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vel {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Below one huge page a block stays on the heap.
constexpr size_t kOwnMapping = kHugePage;

size_t blockRounded(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

}  // namespace

void* largeBlockAllocate(size_t bytes)
{
#ifdef __linux__
  if (bytes >= kOwnMapping) {
    const size_t size = blockRounded(bytes);
    // Mapped one huge page longer, then cut to a huge-page boundary.
    void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    const std::uintptr_t tail = aligned + size;
    const std::uintptr_t end = start + size + kHugePage;
    if (end > tail) ::munmap(reinterpret_cast<void*>(tail), end - tail);
    void* p = reinterpret_cast<void*>(aligned);
    // Whole huge pages within what was asked for; the rest stays in small
    // pages, touched only as far as it is used.
    if (const size_t whole = bytes & ~(kHugePage - 1)) ::madvise(p, whole, MADV_HUGEPAGE);
    return p;
  }
#endif
  void* p = std::malloc(bytes ? bytes : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

void largeBlockFree(void* p, size_t bytes) noexcept
{
  if (!p) return;
#ifdef __linux__
  if (bytes >= kOwnMapping) {
    ::munmap(p, blockRounded(bytes));
    return;
  }
#endif
  std::free(p);
}

}  // namespace vel
