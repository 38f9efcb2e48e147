// Tuning of the process's heap. For main() of a short-lived program, before any thread starts; never for a library.
#pragma once

namespace Kelm {

/// Lets the heap grow in huge pages where the system offers them, and never shrink. A program that builds one large
/// tree and ends spends about half of its time in page faults otherwise.
void PreferHugeHeapPages();

} // namespace Kelm
