#include "sbom/plugin/SBOM.IdeFiles.h"

#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/ide/EditorSubView.h"
#include "platform/ide/Module.h"
#include "sbom/engine/log/SbomLog.h"

namespace Kelm::Sbom {
namespace {

constexpr char SbomEditorView[] = "KelmSBOMEditorSubView";

} // namespace

bool OpenFileInIde(const std::string& AFileName)
{
    const auto actions = GetHostService<IOTAActionServices>();
    if (!actions) {
        LOG.Log("Not opened in the IDE - the IDE does not provide IOTAActionServices: " + AFileName, llError);
        return false;
    }
    return actions->OpenFile(AFileName);
}

bool OpenInSbomEditor(const std::string& AFileName)
{
    if (!OpenFileInIde(AFileName))
        return false;
    if (const auto views = GetHostService<IOTAEditorViewServices>())
        views->ShowSubView(AFileName, SbomEditorView);
    return true;
}

void CloseDeletedFileInIde(const std::string& AFileName)
{
    const auto modules = GetHostService<IOTAModuleServices>();
    if (!modules)
        return;
    if (const auto module = modules->FindModule(AFileName))
        module->CloseModule(true);
}

} // namespace Kelm::Sbom
