// A load of readers beside build-profile runs, on a workbench in a process of its own.
#pragma once

#include <chrono>

namespace Kelm::Bench {

/// Fails the running test when resident memory grows with the calls or stays up after them.
void RunReaderSoak(std::chrono::milliseconds ADuration);

} // namespace Kelm::Bench
