#include "platform/os/DebugOutput.h"

#include <fmt/format.h>

#include <cstdlib>

namespace Kelm {

void OutputDebugString(std::string_view AText)
{
    if (std::getenv("KELM_DEBUG_OUTPUT"))
        fmt::print(stderr, "{}\n", AText);
}

} // namespace Kelm
