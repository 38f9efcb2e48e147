/*
 * Finds the wording behind an English error text, for the tab's language.
 */
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"

namespace Kelm::Mcp {

Loc::TBilingual DesignerErrorText(std::string_view AEnglish)
{
    return Loc::ReadBack(DesignerErrors::All, AEnglish);
}

} // namespace Kelm::Mcp
