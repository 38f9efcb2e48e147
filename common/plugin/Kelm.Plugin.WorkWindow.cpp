#include "common/plugin/Kelm.Plugin.WorkWindow.h"

namespace Kelm {
namespace {

constexpr char WorkMark[] = "Kelm.WorkWindow";
constexpr char WithdrawnMark[] = "Kelm.WorkWindow.Withdrawn";

} // namespace

void MarkWorkWindow(TWindowHandle AWnd, bool AActive)
{
    // In this order an observer on another thread never finds the window unmarked.
    WindowRegistry::SetProp(AWnd, AActive ? WorkMark : WithdrawnMark, 1);
    WindowRegistry::RemoveProp(AWnd, AActive ? WithdrawnMark : WorkMark);
}

void UnmarkWorkWindow(TWindowHandle AWnd)
{
    WindowRegistry::RemoveProp(AWnd, WorkMark);
    WindowRegistry::RemoveProp(AWnd, WithdrawnMark);
}

bool IsWorkWindow(TWindowHandle AWnd)
{
    return WindowRegistry::GetProp(AWnd, WorkMark).value_or(0) != 0;
}

bool IsWithdrawnWorkWindow(TWindowHandle AWnd)
{
    return WindowRegistry::GetProp(AWnd, WithdrawnMark).value_or(0) != 0;
}

} // namespace Kelm
