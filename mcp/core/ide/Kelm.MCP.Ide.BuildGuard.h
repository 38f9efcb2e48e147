// A build must neither write a settings file that only a person changes nor compile one: the compiler's messages
// quote what they read. Main thread only.
#pragma once

#include "platform/ide/Compile.h"

#include <string>

namespace Kelm {
struct IOTAProject;
}

namespace Kelm::Mcp {

/// Empty unless a build of the project's active configuration and platform in that mode would write such a file, make
/// a folder in its place, or read one as a source or through an include directive; the refusal names the file.
std::string BuildGuardRefusal(IOTAProject& AProject, TOTACompileMode AMode);

} // namespace Kelm::Mcp
