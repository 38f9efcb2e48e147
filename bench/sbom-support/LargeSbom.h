// SBOMs of any size for the benchmarks: valid CycloneDX 1.7, about 600 bytes a component.
#pragma once

#include <string>

namespace Kelm::Bench {

// Streams the file, so that the benchmark's own memory stays small.
void WriteLargeSbom(const std::string& APath, int AComponents);

} // namespace Kelm::Bench
