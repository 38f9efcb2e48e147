/*
 * Makes the requested project the active one, stores its run parameters and runs the IDE's Run
 * command, turning whatever goes wrong into fields of one outcome. StartProgram leads through
 * these steps in order: refusals are thrown as exceptions and end up in `Error`, whereas a failure
 * inside the command itself becomes only a warning. A compile notifier, registered just for the
 * time of the command, tells whether the build failed.
 */
#include "mcp/tools/debugger/Kelm.MCP.Debug.Start.h"

#include "common/ide/Kelm.OTAHelper.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Actions.h"
#include "mcp/core/ide/Kelm.MCP.Ide.BuildGuard.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Debugger.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Wordings.h"
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Configurations.h"
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Evaluation.h"
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Writer.h"
#include "platform/ide/Compile.h"
#include "platform/ide/IdeServices.h"
#include "platform/runtime/Failure.h"

namespace Kelm::Mcp {

namespace {

class TRunBuildWatch : public TNotifierObject<IOTACompileNotifier>
{
public:
    // The flag stays set once one compile has failed, so a later success of another project in the
    // same build does not clear it.
    void ProjectCompileFinished(IOTAProject&, TOTACompileResult AResult) override { Failed |= AResult == crOTAFailed; }

    bool Failed = false;
};

TRef<IOTAProject> ActivateProject(const std::string& AText)
{
    // Both refusals come before SetActiveProject, so a refused call leaves the active project as
    // it was.
    if (IsDebuggerActive())
        throw EToolRefusal(std::string(DebuggerErrors::AlreadyActive.English));
    const auto project = RequireOpenProject(AText);
    if (IsHostPackageFile(project->GetFileName()))
        throw EToolRefusal(std::string(DebuggerErrors::HostPackage.English));
    if (const auto group = RequireModuleServices()->GetMainProjectGroup())
        group->SetActiveProject(*project);
    return project;
}

/// Returns the parameters that the program will get.
std::string ApplyRunParameters(IOTAProject& AProject, const std::string& AParameters)
{
    const auto* option = FindProjectOption("runParams");
    if (!option)
        throw EToolRefusal(std::string(DebuggerErrors::NoRunParams.English));
    const auto configurations = ProjectConfigurations(AProject);
    const auto active = configurations ? configurations->GetActiveConfiguration() : nullptr;
    // Without an active configuration, empty parameters ask for no change, so the run may go on;
    // given ones would have nowhere to be stored.
    if (!active && AParameters.empty())
        return {};
    if (!active)
        throw EToolRefusal(std::string(DebuggerErrors::NoActiveConfiguration.English));

    const auto platform = AProject.GetCurrentPlatform();
    if (!AParameters.empty())
        ApplyProjectOption(*ResolveBuildConfiguration(*configurations, active->GetName(), platform), *option, omReplace,
                           AParameters);
    return ResolveOptionValue(*active, platform, *option);
}

void ExecuteRunCommand(TRunOutcome& AOutcome)
{
    const auto watch = MakeRef<TRunBuildWatch>();
    // Has to be in place before the command and stay until its end, or a failed build would go
    // unseen.
    const auto watching = AddServiceNotifier<IOTACompileServices>(watch);

    AOutcome.StartsBefore = DebuggeeRunCount();
    bool found = true;
    // `found` starts as true, so a command that throws gives a warning and is not also reported as
    // a missing action.
    if (const auto failure = CatchFailure([&] { found = ExecuteIdeAction("RunRunCommand"); }))
        AOutcome.StartWarning = failure->Message;
    if (!found)
        AOutcome.Error = std::string(DebuggerErrors::NoRunAction.English);
    AOutcome.BuildFailed = watch->Failed;
    // An add-on that refused the build said why, and a person's Cancel is no failure of the compiler either.
    if (const auto services = IdeService<IOTACompileServices>(); services && watch->Failed) {
        const auto end = services->LastBuildEnd();
        if (end.Stop == bstRefused)
            AOutcome.Error = AddOnRefusalError(end.Refusal);
        AOutcome.BuildCancelled = end.Stop == bstCancelled;
    }
}

} // namespace

TRunOutcome StartProgram(const TRunRequest& ARequest)
{
    TRunOutcome outcome;
    const auto failure = CatchFailure([&] {
        const auto project = ActivateProject(ARequest.Project);
        // The IDE's build before the run is called off by the guard as well, but then only the log would say why.
        if (auto refusal = BuildGuardRefusal(*project, cmOTAMake); !refusal.empty())
            throw EToolRefusal(refusal);
        // Comes after the guard, so a refused build leaves the stored parameters unchanged.
        outcome.EffectiveParameters = ApplyRunParameters(*project, ARequest.Parameters);
        ExecuteRunCommand(outcome);
    });
    if (failure)
        outcome.Error = failure->Message;
    return outcome;
}

} // namespace Kelm::Mcp
