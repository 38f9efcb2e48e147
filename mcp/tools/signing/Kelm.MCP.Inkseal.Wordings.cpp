/*
 * Gives a signing tool's English error in both languages, from the tools' and the IDE's wordings
 * or else from the plug-in's.
 */
#include "mcp/tools/signing/Kelm.MCP.Inkseal.Wordings.h"

#include "mcp/core/ide/Kelm.MCP.Ide.Wordings.h"
#include "signing/core/Kelm.Inkseal.ConfigWordings.h"

namespace Kelm::Mcp {

Loc::TBilingual InksealToolErrorText(std::string_view AEnglish)
{
    static constexpr auto wordings = Loc::Joined(InksealToolErrors::Own, IdeErrors::All);
    // Equal texts count as not found, so the plug-in's wordings get their turn.
    if (auto own = Loc::ReadBack(wordings, AEnglish); own.Shown != own.English)
        return own;
    return Inkseal::ConfigErrorText(AEnglish);
}

} // namespace Kelm::Mcp
