#include "platform/os/Exit.h"

#include <cstdio>
#include <cstdlib>

namespace Kelm {

void SkipCleanUpAtExit()
{
    // Exit handlers and destructors run newest first.
    on_exit(
        [](int AExitCode, void*) {
            std::fflush(nullptr);
            std::_Exit(AExitCode);
        },
        nullptr);
}

} // namespace Kelm
