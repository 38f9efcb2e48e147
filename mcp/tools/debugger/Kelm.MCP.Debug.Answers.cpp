/*
 * Turns a numeric id into the JSON value for an answer.
 */
#include "mcp/tools/debugger/Kelm.MCP.Debug.Answers.h"

namespace Kelm::Mcp {

TJson PidJson(uint32_t APid)
{
    return APid != 0 ? TJson(APid) : TJson();
}

} // namespace Kelm::Mcp
