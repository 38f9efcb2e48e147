/*
 * Reaches the IDE through its host services, each of which may be absent. Opening needs the action
 * service and reports its absence; switching to the SBOM view and closing a module are simply
 * skipped when their service is missing.
 */
#include "sbom/plugin/SBOM.IdeFiles.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/ide/EditorSubView.h"
#include "platform/ide/Module.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/log/SbomLog.h"

namespace Kelm::Sbom {
namespace {

constexpr char SbomEditorView[] = "KelmSBOMEditorSubView";
// Matches the end of the whole name: "App.cdx.json" gets the SBOM view, "App.json" stays on the
// code.
constexpr char SbomExtension[] = ".cdx.json";

} // namespace

bool OpenFileInIde(const std::string& AFileName)
{
    const auto actions = GetHostService<IOTAActionServices>();
    if (!actions) {
        LOG.Log(Loc::FormatBoth("Log.NoActionServices",
                                "Not opened in the IDE - the IDE does not provide IOTAActionServices: %s", AFileName),
                llError);
        return false;
    }
    // A refusal by the IDE itself is passed on without a log line, unlike the missing service
    // above.
    if (!actions->OpenFile(AFileName))
        return false;
    // The editor opens on the code; an SBOM is meant for its graphical editor, wherever it is opened from.
    if (const auto views = GetHostService<IOTAEditorViewServices>(); views && EndsWithText(AFileName, SbomExtension))
        views->ShowSubView(AFileName, SbomEditorView);
    return true;
}

void CloseDeletedFileInIde(const std::string& AFileName)
{
    const auto modules = GetHostService<IOTAModuleServices>();
    if (!modules)
        return;
    // A file that the IDE does not have open gives no module, and nothing happens.
    if (const auto module = modules->FindModule(AFileName))
        module->CloseModule(true);
}

} // namespace Kelm::Sbom
