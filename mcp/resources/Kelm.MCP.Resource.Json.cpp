/*
 * Turns a function that builds a JSON text into a resource, with a loader that answers exceptions
 * with an error document.
 */
#include "mcp/resources/Kelm.MCP.Resource.Json.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "platform/runtime/Text.h"

namespace Kelm::Mcp {

TResourceDef JsonResource(std::string AName, std::string AUri, std::string ADescription, TDocumentBuilder ABuild)
{
    TResourceDef resource{
        {.Name = std::move(AName), .Description = std::move(ADescription), .MimeType = "application/json"}};
    (Contains(AUri, "{") ? resource.URITemplate : resource.URI) = AUri;
    resource.Loader = [build = std::move(ABuild)](const std::string& ARequested) -> TMcpResourceResult {
        try {
            return build(ARequested);
        } catch (const EToolRefusal& refusal) {
            // Caught first so that a refusal keeps its bare message, while other exceptions pass
            // through DescribeException below.
            return JsonErrorResult(refusal.what()).Text;
        } catch (const std::exception& error) {
            return JsonErrorResult(DescribeException(error)).Text;
        }
    };
    return resource;
}

} // namespace Kelm::Mcp
