/*
 * Asks for a path, writes the skeleton there and opens it; a cancelled prompt or a save that
 * reports false opens nothing.
 */
#include "sbom/plugin/Wizard.NewSBOMFile.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ui/Dialogs.h"
#include "sbom/engine/newfile/Tools.NewFile.h"
#include "sbom/plugin/SBOM.IdeFiles.h"

namespace Kelm::Sbom {

void NewSBOMFileCommand()
{
    const auto chosen = PromptSaveFile({.Title = Loc::Text("NewFile.Title", "Create new SBOM file"),
                                        .Filter = "CycloneDX JSON (*.cdx.json)|*.cdx.json",
                                        .DefaultExt = "cdx.json",
                                        .OverwritePrompt = true});
    if (!chosen)
        return;
    // There is no check for an existing file here, because the prompt has already asked about
    // replacing one.
    const TSBOMNewFile file(*chosen);
    if (file.Save())
        OpenFileInIde(file.FilePath());
}

} // namespace Kelm::Sbom
