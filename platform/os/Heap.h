// Tuning of the process's heap.
#pragma once

#include <cstddef>

namespace Kelm {

/// Gives the free memory of every arena back to the system. Freed large blocks stay with the heap otherwise, up to
/// tens of MiB for each thread that has used them. It walks the whole heap, so it is for after a large job. Any thread.
void ReturnFreeHeap();

/// What the process has allocated and not yet freed, also under the address sanitizer, whose allocator counts it.
std::size_t AllocatedHeapBytes();

/// For main() of a short-lived program, before any thread starts; never for a library.
/// Lets the heap grow in huge pages where the system offers them, and never shrink. A program that builds one large
/// tree and ends spends about half of its time in page faults otherwise.
void PreferHugeHeapPages();

} // namespace Kelm
