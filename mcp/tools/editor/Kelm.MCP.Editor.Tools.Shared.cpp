#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.Shared.h"

namespace Kelm::Mcp {

TPathArg EditorFileArg()
{
    return {"file", "Full path or unit name of the target file (must be open in the IDE). Required.",
            RequiredWordedByTool};
}

std::string FileArg(const TArg<std::string>& AFile)
{
    return NonBlankArg(AFile, "Error: file is required");
}

TRef<IOTAEditView> RequireEditView(const TRef<IOTASourceEditor>& AEditor, const std::string& ARefusal)
{
    if (auto view = AEditor->GetEditView(0))
        return view;
    throw EToolRefusal(ARefusal);
}

void SaveModuleConfirmed(const TRef<IOTAModule>& AModule)
{
    if (auto refusal = SettingsModuleRefusal(AModule); !refusal.empty())
        throw EToolRefusal(refusal);
    if (!AModule->Save(false, true))
        throw Exception("The save was called off");
    if (ModuleHasModifiedEditor(AModule))
        throw Exception("The IDE did not save all changes");
}

} // namespace Kelm::Mcp
