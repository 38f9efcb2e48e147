// How this process ends. Any thread.
#pragma once

namespace Kelm {

/// Lets the process end, with its exit code, as soon as main() has returned, without destroying the static objects that
/// exist now. For when a thread that cannot be stopped may still use them.
void SkipCleanUpAtExit();

} // namespace Kelm
