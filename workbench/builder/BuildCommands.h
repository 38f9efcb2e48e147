// The builder's face: the commands of the Project menu and the project manager, and its dialogs. Main thread only.
#pragma once

#include "platform/ide/Compile.h"
#include "workbench/app/Feature.h"
#include "workbench/builder/BuildProgress.h"
#include "workbench/builder/IdeInstallation.h"
#include "workbench/builder/SelectionBar.h"

namespace Kelm::Workbench {

class TBuildCommands : public TFeature, private TBuildView
{
public:
    explicit TBuildCommands(TWorkbench& AWorkbench);
    ~TBuildCommands() override;

    void Started() override;

private:
    void AddMenuCommands();
    void AddVerbs();
    bool CanBuild() const;
    /// A build may not replace the files of a program that is being debugged: the user may end its session first.
    /// False when the session goes on.
    bool EndDebugSession();
    /// Runs ABuild once no debug session is in the way.
    std::function<void()> AfterDebugSession(std::function<void()> ABuild);

    bool AskToTrust(const std::string& AProjectFile, const TStringArray& ACommands) override;
    void Watch(TBuildProgress& AProgress, bool AWait) override;
    /// After a failure, as IDEs do: the editor at the first error that has a place, with the line marked.
    void ShowFirstError();
    void RemoveErrorMark();

    TWorkbench& FWorkbench;
    TIdeInstallation FInstallation;
    std::optional<TSelectionBar> FSelectionBar;
    /// The file whose line the last failure marked.
    std::string FMarkedFile;
};

} // namespace Kelm::Workbench
