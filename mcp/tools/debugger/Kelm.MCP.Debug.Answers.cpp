#include "mcp/tools/debugger/Kelm.MCP.Debug.Answers.h"

namespace Kelm::Mcp {

TMcpToolFunc WithBareErrors(TMcpToolFunc AWork)
{
    return [work = std::move(AWork)] {
        try {
            return work();
        } catch (const EArgumentException&) {
            throw;
        } catch (const std::exception& error) {
            return JsonErrorResult(error.what());
        }
    };
}

TJson PidJson(uint32_t APid)
{
    return APid != 0 ? TJson(APid) : TJson();
}

} // namespace Kelm::Mcp
