#include "mcp/tools/ide/Kelm.MCP.Ide.WindowWordings.h"

namespace Kelm::Mcp {

Loc::TBilingual IdeWindowErrorText(std::string_view AEnglish)
{
    return Loc::ReadBack(IdeWindowErrors::All, AEnglish);
}

} // namespace Kelm::Mcp
