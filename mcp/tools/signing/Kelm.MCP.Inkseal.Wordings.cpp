#include "mcp/tools/signing/Kelm.MCP.Inkseal.Wordings.h"

#include "signing/core/Kelm.Inkseal.ConfigWordings.h"

namespace Kelm::Mcp {

Loc::TBilingual InksealToolErrorText(std::string_view AEnglish)
{
    if (auto own = Loc::ReadBack(InksealToolErrors::Own, AEnglish); own.Shown != own.English)
        return own;
    return Inkseal::ConfigErrorText(AEnglish);
}

} // namespace Kelm::Mcp
