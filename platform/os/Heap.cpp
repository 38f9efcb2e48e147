#include "platform/os/Heap.h"

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace Kelm {

void PreferHugeHeapPages()
{
    // Address space only: a page is backed when it is first touched.
    constexpr int Reserve = 1 << 30;
    constexpr int UsualPadding = 128 << 10;
    // The first stretch keeps small pages, so that a small job stays small.
    constexpr std::uintptr_t HugePage = 2 << 20;
    const auto start = (reinterpret_cast<std::uintptr_t>(sbrk(0)) / HugePage + 2) * HugePage;

    mallopt(M_TRIM_THRESHOLD, -1);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, Reserve);
    void* volatile growth = std::malloc(HugePage);
    std::free(growth);
    mallopt(M_TOP_PAD, UsualPadding);

    if (const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0)); end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

} // namespace Kelm
