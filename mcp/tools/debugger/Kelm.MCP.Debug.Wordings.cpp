/*
 * Matches an English error against the joined list of debugger wordings.
 */
#include "mcp/tools/debugger/Kelm.MCP.Debug.Wordings.h"

namespace Kelm::Mcp {

Loc::TBilingual DebuggerErrorText(std::string_view AEnglish)
{
    return Loc::ReadBack(DebuggerErrors::All, AEnglish);
}

} // namespace Kelm::Mcp
