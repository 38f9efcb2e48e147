/*
 * Finds files of Free Pascal's source tree, below FPCDIR or else below the folder named after the
 * version that fpc reports.
 */
#include "tests/support/FreePascalSource.h"

#include "platform/os/Environment.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/runtime/Text.h"

namespace Kelm::Testing {

std::string FreePascalSource(std::string_view ARelative)
{
    // Worked out once per process; a later change of FPCDIR has no effect.
    static const std::string root = [] {
        if (auto folder = GetEnvironmentVariable("FPCDIR"); !folder.empty())
            return folder;
        return "/usr/share/fpcsrc/" + Trim(RunAndCapture({.Program = "fpc", .Arguments = {"-iV"}}).Output);
    }();
    return CombinePath(root, std::string(ARelative));
}

} // namespace Kelm::Testing
