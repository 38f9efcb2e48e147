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

/// The error that a tool answers when another add-on refused its build: "Error: " and the reason in English. The
/// reason as the IDE's windows show it is kept for the call's line in the Kelm tab.
std::string AddOnRefusalError(const TOTABuildRefusal& ARefusal);

} // namespace Kelm::Mcp
