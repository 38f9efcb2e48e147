// The commands of the IDE's main action list, by component name. Main thread only.
#pragma once

#include <string_view>

namespace Kelm {
class TCustomAction;
struct IOTAToDoServices;
} // namespace Kelm

namespace Kelm::Mcp {

/// Ignores case; null if there is no such action.
TCustomAction* FindIdeAction(std::string_view AName);
/// False if there is no such action.
bool ExecuteIdeAction(std::string_view AName);

/// The IDE's own to-do list is only kept up to date once its window exists.
void RefreshIdeToDoList(IOTAToDoServices& AToDoServices);

} // namespace Kelm::Mcp
