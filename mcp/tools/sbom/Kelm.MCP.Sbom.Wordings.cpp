/*
 * Pairs an English SBOM tool error with its translation, trying the tools' own and the shared IDE
 * wordings before the plug-in's.
 */
#include "mcp/tools/sbom/Kelm.MCP.Sbom.Wordings.h"

#include "mcp/core/ide/Kelm.MCP.Ide.Wordings.h"
#include "sbom/plugin/SBOM.ConfigWordings.h"

namespace Kelm::Mcp {

Loc::TBilingual SbomToolErrorText(std::string_view AEnglish)
{
    static constexpr auto wordings = Loc::Joined(SbomToolErrors::Own, IdeErrors::All);
    // Equal texts count as not found here, so the error goes on to the plug-in's wordings.
    if (auto own = Loc::ReadBack(wordings, AEnglish); own.Shown != own.English)
        return own;
    return Sbom::ConfigErrorText(AEnglish);
}

} // namespace Kelm::Mcp
