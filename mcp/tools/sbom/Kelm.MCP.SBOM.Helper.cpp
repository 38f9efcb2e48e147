/*
 * Runs a caller's function against the SBOM plug-in's settings service and returns its answer, or
 * a JSON error if no service gave one.
 */
#include "mcp/tools/sbom/Kelm.MCP.SBOM.Helper.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.ServiceCall.h"

namespace Kelm::Mcp {

TMcpToolResult CallSbomConfig(const std::function<std::string(Sbom::ISBOMProjectConfig&)>& ACall)
{
    if (auto result = CallHostService(ACall).Result("SBOM"))
        return std::move(*result);
    return JsonErrorResult(
        "The Kelm SBOM plugin does not offer its project settings (ISBOMProjectConfig): it is not "
        "loaded in this IDE, or it is older than this MCP server - rebuild and reload both plugins.");
}

} // namespace Kelm::Mcp
