// The services through which add-ons reach modules, projects and editors. Main thread only.
#pragma once

#include "platform/ide/CodeEditor.h"
#include "platform/ide/Creators.h"
#include "platform/ide/EditView.h"
#include "platform/ide/Module.h"

#include <functional>

namespace Kelm::Workbench {

class TMessageList;
class TModuleList;
class TWorkspace;

// One object implements all five service interfaces over the same workspace, so that they agree on
// what is open and which editor is in front.
class TModuleServices : public TInterfacedObject<IOTAModuleServices, IOTAActionServices, IOTAEditorServices,
                                                 INTACodeEditorServices, IOTAPlatformServices>
{
public:
    // Both arguments are kept by reference and must outlive this object.
    TModuleServices(TWorkspace& AWorkspace, TMessageList& AMessages);

    int GetModuleCount() const override;
    TRef<IOTAModule> GetModule(int AIndex) const override;
    // Needs a full path; a relative one gives null.
    TRef<IOTAModule> FindModule(const std::string& AFileName) const override;
    TRef<IOTAModule> CurrentModule() const override;
    TRef<IOTAProject> GetActiveProject() const override;
    TRef<IOTAProjectGroup> GetMainProjectGroup() const override;
    bool CloseAll() override;
    TRef<IOTAModule> CreateModule(const TRef<IOTACreator>& ACreator) override;

    // False means that the reason was put in the message list.
    bool OpenFile(const std::string& AFileName) override;
    bool OpenProject(const std::string& AFileName, bool ANewGroup) override;
    bool ReloadFile(const std::string& AFileName) override;

    // Null when no editor is in front or the one in front has no view.
    TRef<IOTAEditView> GetTopView() const override;
    std::vector<TRef<IOTASourceEditor>> GetEditBuffers() const override;
    TRef<INTACodeEditorState> GetEditorState(IOTAEditView& AView) const override;

    /// Free Pascal builds for Linux64 and Win64; Win32 is only known.
    TStringArray GetAllPlatforms() const override;
    bool IsPlatformInstalled(const std::string& APlatform) const override;

private:
    // Runs the work and returns true, or reports its exception and returns false.
    bool Attempt(const std::function<void()>& AWork);

    TWorkspace& FWorkspace;
    // The workspace's own list, not a second one.
    TModuleList& FModules;
    TMessageList& FMessages;
};

} // namespace Kelm::Workbench
