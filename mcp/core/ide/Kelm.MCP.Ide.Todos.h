// The way to the to-do plug-in, and the checks that keep agents from writing to the wrong list or over each other's
// changes. Main thread only unless noted.
#pragma once

#include "mcp/transport/Kelm.MCP.HostContract.h"
#include "todo/contract/Kelm.Drav.Intf.h"

namespace Kelm::Mcp {

/// Any thread. Empty when the to-do plug-in is not loaded.
TRef<Drav::IDravService> GetDravService();
void ShowDravWindow();
TMcpToolResult DravNotLoadedResult();
TMcpToolResult DravJsonResult(std::string AJson);

/// Any thread. The service always works on the active project, so the agent must name that one: throws
/// `EToolRefusal` otherwise. Returns the active project's file.
std::string RequireActiveProject(std::string_view AProject);
/// Main thread. Refuses as `RequireActiveProject` does unless AProjectFile, which the call named, is still the active
/// project: another agent or the person may have switched it since.
void RequireProjectStillActive(std::string_view AProject, const std::string& AProjectFile);

/// A fingerprint of a to-do's JSON that does not depend on where the project lies.
std::string TodoRevisionOf(std::string_view ATodoJson);
/// Empty if the to-do cannot be read.
std::string CurrentTodoRevision(Drav::IDravService& AService, const std::string& AId);
/// Throws `EToolRefusal` if a revision is expected and the to-do has another.
void CheckTodoRevision(Drav::IDravService& AService, const std::string& AId, std::string_view AExpectedRevision);
/// A successful result with the to-do's "revision" added.
TMcpToolResult WithTodoRevision(Drav::IDravService& AService, const std::string& AId, TMcpToolResult AResult);

} // namespace Kelm::Mcp
