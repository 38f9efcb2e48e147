// Builds the workspace's projects, one at a time. The compiler is watched by a thread of its own, so that the main
// thread can serve its queue and its windows. Main thread only.
#pragma once

#include "platform/ide/Compile.h"
#include "workbench/core/NotifierList.h"

#include <optional>
#include <set>
#include <string>

namespace Kelm::Workbench {

class TBuildLog;
class TBuildView;
class TMessageList;
class TProject;
class TWorkspace;
struct TBuildRequest;

class TBuilder : public TInterfacedObject<IOTACompileServices>
{
public:
    TBuilder(TWorkspace& AWorkspace, TMessageList& AMessages) : FWorkspace(AWorkspace), FMessages(AMessages) {}

    /// Without a view nothing is shown and nothing is asked.
    void SetView(TBuildView* AView) { FView = AView; }
    bool IsBusy() const { return FIsBusy; }
    /// All open projects in their order, up to the first that fails.
    bool CompileAll(TOTACompileMode AMode);
    /// Called before the add-ons are unloaded.
    void ReleaseNotifiers() { FNotifiers.Clear(); }

    int AddNotifier(TRef<IOTACompileNotifier> ANotifier) override { return FNotifiers.Add(std::move(ANotifier)); }
    void RemoveNotifier(int AIndex) override { FNotifiers.Remove(AIndex); }
    bool CompileProject(IOTAProject& AProject, TOTACompileMode AMode, bool AWait, bool AClearMessages) override;
    TOTABuildEnd LastBuildEnd() const override { return FLastEnd; }
    TOTABuildFiles BuildFiles(IOTAProject& AProject, TOTACompileMode AMode) override;

private:
    void RequireIdle() const;
    /// Why an add-on objects, if one does.
    std::optional<TOTABuildRefusal> AnnounceStart(TProject& AProject, TOTACompileMode AMode);
    std::optional<TOTABuildRefusal> AnnounceClean(TProject& AProject);
    /// The first add-on that refuses says why; the others are asked all the same.
    std::optional<TOTABuildRefusal> AskToRefuse(TProject& AProject, TOTACompileMode AMode);
    void AnnounceFinish(TProject& AProject, bool ASucceeded);
    /// Nothing, with the reason in the log, when there will be no build.
    /// ARefusal is set when a file that it compiles cannot be saved.
    std::optional<TBuildRequest> Prepare(TProject& AProject, TBuildLog& ALog,
                                         std::optional<TOTABuildRefusal>& ARefusal);
    /// Saves what it compiles; the refusal names the first file that could not be saved.
    std::optional<TOTABuildRefusal> UnsavedFile(const TProject& AProject, const TBuildRequest& ARequest);
    bool IsTrusted(const TProject& AProject, const TBuildRequest& ARequest);
    void Run(const std::optional<TBuildRequest>& ARequest, TBuildLog& ALog, bool AWait);

    TWorkspace& FWorkspace;
    TMessageList& FMessages;
    TBuildView* FView = nullptr;
    TNotifierList<IOTACompileNotifier> FNotifiers;
    /// A project and the build-event commands that the person trusted it with; other commands ask again.
    std::set<std::pair<std::string, TStringArray>> FTrustedEvents;
    bool FIsBusy = false;
    TOTABuildEnd FLastEnd;
};

} // namespace Kelm::Workbench
