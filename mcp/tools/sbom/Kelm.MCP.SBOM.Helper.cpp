#include "mcp/tools/sbom/Kelm.MCP.SBOM.Helper.h"

#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"

namespace Kelm::Mcp {

TMcpToolResult CallSbomConfig(const std::function<std::string(Sbom::ISBOMProjectConfig&)>& ACall)
{
    std::string failure;
    std::string answer;
    bool available = false;
    SyncToolOnMainThread([&] {
        try {
            if (const auto config = GetHostService<Sbom::ISBOMProjectConfig>()) {
                available = true;
                answer = ACall(*config);
            }
        } catch (const std::exception& error) {
            failure = ExceptionClassName(error) + ": " + error.what();
        }
    });
    if (!failure.empty())
        return JsonErrorResult(failure);
    if (available)
        return ServiceJsonResult("SBOM", answer);
    return JsonErrorResult(
        "The Kelm SBOM plugin does not offer its project settings (ISBOMProjectConfig): it is not "
        "loaded in this IDE, or it is older than this MCP server - rebuild and reload both plugins.");
}

} // namespace Kelm::Mcp
