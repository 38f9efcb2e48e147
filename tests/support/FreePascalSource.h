// Free Pascal's own sources, its example programs and packages, for tests that try what the suite does with them.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::Testing {

/// A file of the installed compiler's source package, relative to the root of that tree
/// ("packages/fcl-base/examples/cachetest.pp"). FPCDIR names another tree, as it does for the compiler.
std::string FreePascalSource(std::string_view ARelative);

} // namespace Kelm::Testing
