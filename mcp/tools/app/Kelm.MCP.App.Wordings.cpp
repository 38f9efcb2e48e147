/*
 * Turns an agent's English error back into its bilingual form by looking it up in AppErrors::All.
 */
#include "mcp/tools/app/Kelm.MCP.App.Wordings.h"

namespace Kelm::Mcp {

Loc::TBilingual AppErrorText(std::string_view AEnglish)
{
    return Loc::ReadBack(AppErrors::All, AEnglish);
}

} // namespace Kelm::Mcp
