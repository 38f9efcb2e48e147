// The two tools by which another plug-in's settings of a project in the open group are read and changed, through its
// service. Main thread only, as registration is; the bodies run on the call's worker thread.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"

#include <functional>

namespace Kelm::Mcp {

/// Reaches the plug-in's service `TConfig` on the main thread, and tells when it is missing.
template <typename TConfig>
using TSettingsCall = TMcpToolResult (*)(const std::function<std::string(TConfig&)>& ACall);

/// Adds the tool that reads the settings (read-only), answered by the service's GetConfig, and then the one that
/// changes them (idempotent). Both answer JSON, and AShownError reads the plug-in's English errors back for the Kelm
/// tab.
template <typename TConfig, typename TSetArgs>
void AddSettingsTools(TToolRegistry& ARegistry, TSettingsCall<TConfig> ACall, TMcpToolInfo AGet, TMcpToolInfo ASet,
                      TMcpToolResult (*ASetBody)(const TSetArgs&), Loc::TBilingual (*AShownError)(std::string_view))
{
    AGet.Annotations = {.ReadOnly = true, .Idempotent = true};
    AGet.ReturnType = mrtJson;
    ARegistry.Add(std::move(AGet),
                  [ACall](const TGroupProjectArgs& AArgs) {
                      const auto project = RequireGroupProject(AArgs.Project);
                      return ACall([&](TConfig& AConfig) { return AConfig.GetConfig(project); });
                  },
                  {.ShownError = AShownError});
    ASet.Annotations = {.Idempotent = true};
    ASet.ReturnType = mrtJson;
    ARegistry.Add(std::move(ASet), ASetBody, {.ShownError = AShownError});
}

} // namespace Kelm::Mcp
