/*
 * These helpers serve the tools of the editor family: they declare and check the file argument,
 * fetch a view, save a module and translate error texts. Those that fetch or save throw when they
 * cannot deliver, so callers need no check of a result.
 */
#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.Shared.h"

#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Wordings.h"

namespace Kelm::Mcp {

TPathArg EditorFileArg()
{
    return {"file", "Full path or unit name of the target file (must be open in the IDE). Required.",
            RequiredWordedByTool};
}

std::string FileArg(const TArg<std::string>& AFile)
{
    return NonBlankArg(AFile, EditorErrors::FileRequired.English);
}

TRef<IOTAEditView> RequireEditView(const TRef<IOTASourceEditor>& AEditor, std::string_view ARefusal)
{
    if (auto view = AEditor->GetEditView(0))
        return view;
    throw EToolRefusal(std::string(ARefusal));
}

Loc::TBilingual EditorErrorText(std::string_view AEnglish)
{
    // The server's wordings last, so that the family's texts read inside its frames too.
    static constexpr auto wordings = Loc::Joined(EditorErrors::All, RefusalWordings::All);
    return Loc::ReadBack(wordings, AEnglish);
}

void SaveModuleConfirmed(const TRef<IOTAModule>& AModule)
{
    if (auto refusal = SettingsModuleRefusal(AModule); !refusal.empty())
        throw EToolRefusal(refusal);
    if (!AModule->Save(false, true))
        throw Exception(Format(EditorErrors::SaveCalledOff));
    // A true result from Save is not enough, because an editor of the module that is still
    // modified means that some changes did not reach disk.
    if (ModuleHasModifiedEditor(AModule))
        throw Exception(Format(EditorErrors::NotAllSaved));
}

} // namespace Kelm::Mcp
