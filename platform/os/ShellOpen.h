// Opening an address or a file with the program the desktop chooses for it, as the shell's "open" verb does. Any
// thread.
#pragma once

#include <string_view>

namespace Kelm {

/// Starts the desktop's opener (xdg-open) in a session of its own, so that it outlives the caller, and returns at
/// once. As the Windows shell reports it: above 32 when it started, else an error number (2: no opener).
int ShellOpen(std::string_view ATarget);

} // namespace Kelm
