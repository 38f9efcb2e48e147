#include "platform/os/Heap.h"

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
// GCC ships the runtime without its header.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace Kelm {

std::size_t AllocatedHeapBytes()
{
#ifdef __SANITIZE_ADDRESS__
    return __sanitizer_get_current_allocated_bytes();
#else
    // A large block is mapped on its own and not counted among the heap's blocks in use, until the allocator's
    // threshold has risen above its size and the same block comes from the heap instead.
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

void ReturnFreeHeap()
{
    malloc_trim(0);
}

void PreferHugeHeapPages()
{
    // Address space only: a page is backed when it is first touched.
    constexpr std::size_t Reserve = std::size_t(4) << 30;
    // The first stretch keeps small pages, so that a small job stays small.
    constexpr std::uintptr_t HugePage = 2 << 20;
    const auto start = (reinterpret_cast<std::uintptr_t>(sbrk(0)) / HugePage + 2) * HugePage;

    // Another allocator, such as a sanitizer's, refuses the option.
    if (mallopt(M_TRIM_THRESHOLD, -1) != 1)
        return;
    // Large blocks come from the heap too, where freed ones are used again instead of being mapped and cleared anew.
    mallopt(M_MMAP_MAX, 0);
    void* volatile growth = std::malloc(Reserve);
    std::free(growth);

    if (const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0)); end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

} // namespace Kelm
