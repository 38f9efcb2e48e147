/*
 * Passes add-on requests on to the workspace and the module list, and keeps nothing but references
 * to them and to the message list. Opening and reloading run through Attempt, which turns an
 * exception into an entry in the message list and a false result; the other calls let exceptions
 * through to the caller.
 */
#include "workbench/modules/ModuleServices.h"

#include "workbench/configurations/PlatformList.h"
#include "workbench/core/IndexedItem.h"
#include "workbench/core/Texts.h"
#include "workbench/messages/MessageList.h"
#include "workbench/modules/EditView.h"
#include "workbench/projects/Creation.h"
#include "workbench/projects/Workspace.h"

namespace Kelm::Workbench {

TModuleServices::TModuleServices(TWorkspace& AWorkspace, TMessageList& AMessages)
    : FWorkspace(AWorkspace), FModules(AWorkspace.Modules()), FMessages(AMessages)
{}

int TModuleServices::GetModuleCount() const
{
    return static_cast<int>(FModules.All().size());
}

TRef<IOTAModule> TModuleServices::GetModule(int AIndex) const
{
    return ItemAt(FModules.All(), AIndex);
}

TRef<IOTAModule> TModuleServices::FindModule(const std::string& AFileName) const
{
    return FModules.Find(AFileName);
}

TRef<IOTAModule> TModuleServices::CurrentModule() const
{
    const auto* editor = FModules.CurrentEditor();
    return editor ? editor->GetModule() : nullptr;
}

TRef<IOTAProject> TModuleServices::GetActiveProject() const
{
    return FWorkspace.ActiveProject();
}

TRef<IOTAProjectGroup> TModuleServices::GetMainProjectGroup() const
{
    return FWorkspace.Group();
}

bool TModuleServices::CloseAll()
{
    // Without force, unsaved changes are put to the user, and a false result leaves the modules
    // open.
    return FModules.Close(FModules.All(), false);
}

TRef<IOTAModule> TModuleServices::CreateModule(const TRef<IOTACreator>& ACreator)
{
    return ACreator ? CreateFromCreator(FWorkspace, *ACreator) : nullptr;
}

TStringArray TModuleServices::GetAllPlatforms() const
{
    return {Win32Platform, Win64Platform, Linux64Platform};
}

bool TModuleServices::IsPlatformInstalled(const std::string& APlatform) const
{
    // Win32 is listed by GetAllPlatforms but missing here, so it is known without counting as
    // installed.
    return MatchText(APlatform, {Win64Platform, Linux64Platform});
}

bool TModuleServices::OpenFile(const std::string& AFileName)
{
    return Attempt([&] { FWorkspace.Open(AFileName); });
}

bool TModuleServices::OpenProject(const std::string& AFileName, bool ANewGroup)
{
    return Attempt([&] { FWorkspace.OpenProject(AFileName, ANewGroup); });
}

bool TModuleServices::ReloadFile(const std::string& AFileName)
{
    const auto module = FindModule(AFileName);
    // Forced, so unsaved changes are given up for what is on disk. A file that is not open gives
    // false and leaves no message.
    return module && Attempt([&] { module->Refresh(true); });
}

TRef<IOTAEditView> TModuleServices::GetTopView() const
{
    const auto* editor = FModules.CurrentEditor();
    return editor ? editor->View() : nullptr;
}

std::vector<TRef<IOTASourceEditor>> TModuleServices::GetEditBuffers() const
{
    std::vector<TRef<IOTASourceEditor>> buffers;
    // Editors without an open view are listed, too, and one module may add several.
    for (const auto& module : FModules.All())
        for (auto* editor : module->SourceEditors())
            buffers.emplace_back(editor);
    return buffers;
}

TRef<INTACodeEditorState> TModuleServices::GetEditorState(IOTAEditView& AView) const
{
    return Supports<INTACodeEditorState>(AView.GetBuffer());
}

bool TModuleServices::Attempt(const std::function<void()>& AWork)
{
    // Only exceptions derived from Exception become a message; others pass through to the caller.
    try {
        AWork();
        return true;
    } catch (const Exception& error) {
        FMessages.AddProblem(ShownMessage(error));
        return false;
    }
}

} // namespace Kelm::Workbench
