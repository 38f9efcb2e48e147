// project_compile. A build is never cancelled: one that outlasts the call keeps the IDE reserved and reports to the
// log.
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.BuildGuard.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Debugger.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/server/Kelm.MCP.Main.Intf.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wait.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"
#include "mcp/tools/project/builds/Kelm.MCP.Inkseal.Helper.h"
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Configurations.h"
#include "platform/ide/Compile.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/TimeLimits.h"

namespace Kelm::Mcp {

namespace {

// The same 100 stands in Description, where no assertion checks it, so change both together. The
// counts and messagesTotal come from the full list.
constexpr size_t MessageCap = 100;

// Stops the compilation if the default limit moves away from the "240 s" written in the text
// below. The still-running answer takes its number from the limit itself.
static_assert(TimeLimits::Mcp::Build.Default() == std::chrono::seconds(240), "Description names this limit");
constexpr char Description[] =
    "Compiles the given Delphi project and returns success status, error/warning/hint counts AND the "
    "detailed compiler messages (type, file, line, column, text) inline - no separate "
    "project_list_compiler_messages call needed. Messages are capped at 100 entries "
    "(messagesTruncated/messagesTotal flag the overflow; use project_list_compiler_messages for the full "
    "uncapped list). Set includeMessages=false for counts only, includeBuildLog=true to also embed the raw "
    "MSBuild log (large - prefer project_get_build_log for paging). The IDE shows its compile progress "
    "dialog meanwhile; when the build fails the tool acknowledges it itself. The answer comes within 240 s. "
    "A longer build is not cancelled: it keeps running and keeps the IDE reserved until it ends (calls that "
    "need the IDE answer busy), the answer says so (stillRunning), and the outcome is written to the Kelm "
    "tab of the IDE message window - call project_compile with mode=make afterwards to get it as an answer. "
    "If the IDE asks a question during the build - e.g. whether a project with build events may be trusted "
    "(asked again after every IDE restart) - the answer comes at once with dialogOpen, the question, its "
    "buttons and handle; nothing is answered for you. Answer it with ide_click_dialog, the build then "
    "continues. The same goes for a window a plugin first showed as running work and then left waiting for "
    "an answer (markWithdrawn: true - code signing that failed, its button now reads \"Close\"); other tools "
    "report it as an open dialog too, not as busy. When the Inkseal plugin signs the output after the build, "
    "the answer carries inksealing (outcome, file, reason, unattended). Because this call started the build, "
    "the signing dialog closes itself after a failure, and a signing that did not succeed makes the call an "
    "error (isError) even when the compile succeeded - \"success\" stays the result of the compiler. The "
    "\"project\" parameter is required - pass it explicitly (name or path); the active project is NOT used "
    "as a fallback. mode=make (default) compiles what changed, mode=build recompiles every unit - use build "
    "for a release or when a stale DCU is suspected. Without platform/configuration it builds the ACTIVE "
    "ones (see project_get_config). With them it builds exactly that combination and afterwards switches the "
    "project back to the combination that was active before - the build does not move the target of later "
    "calls (debug_run, project_clean); to change it for good use project_set_config. Building a combination "
    "the project has never been built for makes the IDE create its configuration node (as when it is picked "
    "in the IDE), and the IDE saves that node into the .dproj with the next save. The answer names the "
    "platform and configuration it actually built, so a wrong target shows up in the result instead of in "
    "the output directory days later. Compiling a base/runtime package the running plugin depends on relinks "
    "it under the live IDE and crashes it.";

// Added as soon as one message contains F2084, whichever form the error has; the text itself tells
// the two forms apart.
constexpr char InternalErrorHint[] =
    "F2084 is an internal error of the compiler. In one known form - an access violation inside the compiler "
    "(\"AV\" in the message) - it is not caused by the code: the same code builds after another project has "
    "been compiled. Compile any other project first (project_compile), then this one again. An F2084 that "
    "repeats at the same place after that is a compiler defect triggered by that code.";

constexpr char StaleResourcesHint[] =
    "These resource scripts are newer than the .res built from them, so the binary still carries the OLD "
    "resource. A make does not notice: dcc32 does not treat a .rc as a dependency, so changing only the .rc "
    "gives the build nothing to do and the resource step never runs. Rebuild with mode=build (or "
    "project_clean first) - both give the build actual work, which is all the resource step needs.";

// The arguments as plain values. The struct is copied into the posted work, which may still run
// after the call has returned, so it must own its strings.
struct TCompileRequest
{
    std::string Project;
    /// Each is empty for the active one.
    std::string Platform;
    std::string Configuration;
    bool IncludeMessages = true;
    bool IncludeBuildLog = false;
    TOTACompileMode Mode = cmOTAMake;

    std::string_view ModeName() const { return Mode == cmOTABuild ? "build" : "make"; }
};

// What one run of the builder came to. Built is the target in force during the build, Switched
// tells whether the project had to be moved to it, and Resaved whether the project file was saved
// again after moving back.
struct TBuildOutcome
{
    bool Success = false;
    /// Called off rather than failed.
    bool Cancelled = false;
    TBuildTarget Built;
    bool Switched = false;
    bool Resaved = false;
};

constexpr char CancelledNote[] =
    "The build was cancelled before it ended: in its progress dialog, or when the IDE asked whether its build events "
    "may run. The counts cover only what it reached. Call project_compile again to build.";

/// For the log, should the call have returned before the build ends.
struct TBuildSummary
{
    // Stays empty until Summarize has run; LogLateOutcome then falls back to the text of the
    // result.
    std::string Text;
    // Starts as true, so work that ends before Summarize is logged as a failure.
    bool Failed = true;
};

struct TCompileArgs
{
    TPathArg Project = OpenProjectArg();
    TArg<bool> IncludeMessages{
        "includeMessages",
        "Embed the detailed compiler messages (type/file/line/column/text) in the result. Default: true."};
    TArg<bool> IncludeBuildLog{
        "includeBuildLog",
        "Embed the raw MSBuild log in the result. Large output - default: false. Use project_get_build_log for "
        "paged access."};
    TArg<std::string> Mode{"mode",
                           "make (default) compiles what changed. build recompiles every unit regardless of "
                           "timestamps - use it for a release, and to catch a stale DCU a make would reuse. Both "
                           "report through the same messages."};
    TArg<std::string> Platform{
        "platform", "Platform to build, e.g. Win32 or Win64 (case-insensitive). It must be enabled in the "
                    "project; otherwise nothing is built and the answer lists the enabled ones. Omitted = the "
                    "active platform. Only this build uses it: the active platform is restored afterwards."};
    TNameArg Configuration{"configuration",
                           "Configuration to build, e.g. Debug or Release (case-insensitive). An unknown name is "
                           "rejected with the list of the project's configurations and nothing is built. Omitted = "
                           "the active configuration. Only this build uses it: the active configuration is restored "
                           "afterwards."};
};

// An omitted mode reads as empty, which the list lets through and the last line turns into make.
// Another word is refused here, before any work is posted to the main thread.
TOTACompileMode ModeArgument(const TCompileArgs& AArgs)
{
    const auto mode = Trim(ArgString(AArgs.Mode));
    if (!MatchText(mode, {"", "make", "build"}))
        throw EToolRefusal(Format(ProjectErrors::UnknownBuildMode, mode));
    return SameText(mode, "build") ? cmOTABuild : cmOTAMake;
}

// Trimming makes a blank platform or configuration count as omitted, which later means the active
// one.
TCompileRequest ReadRequest(const TCompileArgs& AArgs)
{
    return {.Project = ArgString(AArgs.Project),
            .Platform = Trim(ArgString(AArgs.Platform)),
            .Configuration = Trim(ArgString(AArgs.Configuration)),
            .IncludeMessages = ArgBool(AArgs.IncludeMessages, true),
            .IncludeBuildLog = ArgBool(AArgs.IncludeBuildLog),
            .Mode = ModeArgument(AArgs)};
}

/// A save during the build has stored the target that was meant for that build only. True if this had to be undone.
bool RestoreTarget(IOTAProject& AProject, const TBuildTarget& ATarget, std::optional<TFileTime> AWrittenBefore)
{
    // Has to come first, so that the save below writes the former target and not the one of this
    // build.
    SwitchBuildTarget(AProject, ATarget);
    const auto written = FileModifiedTime(AProject.GetFileName());
    // Saves only if the file's time differs from the one taken before the switch, that is, if
    // something wrote the file in between. With an unchanged or unreadable time the file is left
    // alone. A save that fails also gives false.
    return written && written != AWrittenBefore && AProject.Save(false, true);
}

// Builds ATarget and puts the former target back after a guard refusal, an exception from the
// builder and a normal end. The order matters: the former target and the file time are read before
// the switch, the built target before the restore.
TBuildOutcome BuildTarget(IOTAProject& AProject, IOTAProjectBuilder& ABuilder, const TBuildTarget& ATarget,
                          TOTACompileMode AMode)
{
    const auto active = ActiveBuildTarget(AProject);
    const auto written = FileModifiedTime(AProject.GetFileName());
    TBuildOutcome outcome{.Switched = SwitchBuildTarget(AProject, ATarget)};
    // Does nothing when no switch was made, so building the active target causes no save here.
    const auto restore = [&] { outcome.Resaved = outcome.Switched && RestoreTarget(AProject, active, written); };
    // What the build writes and reads depends on the target, so it is asked once that is set.
    if (auto refusal = BuildGuardRefusal(AProject, AMode); !refusal.empty()) {
        restore();
        throw EToolRefusal(refusal);
    }
    try {
        outcome.Success = ABuilder.BuildProject(AMode, false, true);
    } catch (...) {
        // Without this, a builder that throws would leave the project on the target meant for this
        // build only.
        restore();
        throw;
    }
    const auto services = IdeService<IOTACompileServices>();
    // How the build ended is asked only after a failure. After a success, or without the service,
    // a default TOTABuildEnd stands in, so its Stop must be neither bstCancelled nor bstRefused.
    const auto end = services && !outcome.Success ? services->LastBuildEnd() : TOTABuildEnd();
    outcome.Cancelled = end.Stop == bstCancelled;
    // Has to be read before restore(), after which the active target is the former one again.
    outcome.Built = ActiveBuildTarget(AProject);
    restore();
    // Another add-on than the guard may refuse the build, and says why; nothing was built then.
    if (end.Stop == bstRefused)
        throw EToolRefusal(AddOnRefusalError(end.Refusal));
    return outcome;
}

// Looks for .rc files newer than the .res of the same name beside them. It is called after the
// build, so a .res that the build has just renewed counts with its new time. A script without a
// .res is left out, and so is one whose own time cannot be read, because an empty optional never
// compares as greater.
TStringArray StaleResourceScripts(const IOTAProject& AProject)
{
    TStringArray stale;
    for (const auto& file : AProject.GetCompleteFileList()) {
        if (!HasExtension(file, ".rc"))
            continue;
        const auto compiled = FileModifiedTime(ResolvePathCase(ChangeFileExt(file, ".res")));
        // App.rc from 10:05 beside App.res from 10:00 is listed; with equal times it is not.
        if (compiled && FileModifiedTime(file) > compiled)
            stale.push_back(ExtractFileName(file));
    }
    return stale;
}

// Summarize reads these fields back by name, so renaming one here also changes the log summary.
// The counts are taken from the full message list, not from the capped one.
TJson DescribeOutcome(const IOTAProject& AProject, const TCompileRequest& ARequest, const TBuildOutcome& AOutcome,
                      const TBuildMessages& AMessages)
{
    auto answer = TJson::Object({{"success", AOutcome.Success},
                                 {"project", ProjectFileName(AProject)},
                                 {"mode", ARequest.ModeName()},
                                 {"platform", AOutcome.Built.Platform},
                                 {"configuration", AOutcome.Built.Configuration}});
    if (AOutcome.Cancelled)
        answer.Add("cancelled", true).Add("cancelledNote", CancelledNote);
    if (AOutcome.Switched) {
        // The project is back on its former target by now, so this is what later calls will meet,
        // not what was built.
        const auto active = ActiveBuildTarget(AProject);
        answer.Add("activeAfterBuild",
                   TJson::Object({{"platform", active.Platform}, {"configuration", active.Configuration}}));
        answer.Add("projectResaved", AOutcome.Resaved);
    }
    // A std::string, since the key is formed by appending: "error" is counted under "errors".
    for (const std::string type : {"error", "warning", "hint"})
        answer.Add(type + "s", CountBuildMessages(AMessages, type));
    return answer;
}

// With 250 messages the list is cut at 100 and messagesTotal says 250; with exactly 100 neither
// extra field is added.
void AddMessages(TJson& AAnswer, const TBuildMessages& AMessages)
{
    AAnswer.Add("messages", BuildMessagesToJson(AMessages, MessageCap));
    if (AMessages.size() > MessageCap)
        AAnswer.Add("messagesTruncated", true).Add("messagesTotal", AMessages.size());
}

// Searches the messages themselves, not the answer, so the hints come even with
// includeMessages=false.
void AddHints(TJson& AAnswer, const IOTAProject& AProject, const TBuildMessages& AMessages)
{
    if (std::ranges::any_of(AMessages, [](const auto& AMessage) { return Contains(AMessage.Message, "F2084"); }))
        AAnswer.Add("hint", InternalErrorHint);
    if (const auto stale = StaleResourceScripts(AProject); !stale.empty())
        AAnswer.Add("staleResources", TJson::ArrayOf(stale)).Add("staleResourcesHint", StaleResourcesHint);
}

/// The line of a build's answer in one of the summary's wordings.
template <const Loc::TWording& Wording>
std::string SummaryLine(const TJson& AAnswer)
{
    // The values come from the finished answer, so the log line cannot disagree with what the
    // caller would have got.
    const auto field = [&](std::string_view AName) { return AAnswer[AName].Text(); };
    return Format(Wording, field("project"), field("mode"), field("platform"), field("configuration"), field("errors"),
                  field("warnings"), field("hints"));
}

/// ASigningFailure: the signing's outcome and its reason.
TBuildSummary Summarize(const TJson& AAnswer, const std::optional<std::pair<std::string, std::string>>& ASigningFailure)
{
    const auto succeeded = AAnswer["success"].AsBool();
    const auto text = succeeded ? SummaryLine<ProjectErrors::BuildSummarySucceeded>(AAnswer)
                                : SummaryLine<ProjectErrors::BuildSummaryFailed>(AAnswer);
    // The order decides: a cancelled build is reported as cancelled even if a signing failure is
    // there too. Both cases count as failed, the second even when the compiler succeeded. The
    // field is present only after a cancellation, so a missing one has to read as false.
    if (AAnswer["cancelled"].AsBool())
        return {Format(ProjectErrors::BuildSummaryCancelled, text), true};
    if (ASigningFailure)
        return {Format(ProjectErrors::BuildSummarySigning, text, ASigningFailure->first, ASigningFailure->second),
                true};
    return {text, !succeeded};
}

// Does the whole build in one go and fills ASummary as its last step before returning. Refusals
// are thrown; a compile that fails is not, it gives an ordinary answer.
TMcpToolResult CompileOnMainThread(const TCompileRequest& ARequest, TBuildSummary& ASummary)
{
    const auto project = RequireOpenProject(ARequest.Project);
    // Refused before anything else is looked at: relinking a package that the running plug-in
    // depends on would crash the live IDE.
    if (IsHostPackageFile(project->GetFileName()))
        throw EToolRefusal(Format(ProjectErrors::CompileHost));
    const auto builder = project->GetProjectBuilder();
    if (!builder)
        throw EToolRefusal(Format(ProjectErrors::BareNoBuilder));
    // Resolved before the build data are cleared, so a request for an unknown target leaves the
    // last build's messages in place.
    const auto target =
        RequireBuildTarget(*project, {ARequest.Configuration, ARequest.Platform}, &ProjectErrors::NothingBuilt);

    // A build that is called off before it starts must not be answered with the messages of the one before.
    const auto main = MainInstance();
    if (main)
        main->ClearBuildData();
    // Has to exist before the build starts, since it watches for the signing that this run brings
    // about. The run is named by the project file without its extension.
    const TInksealOutcomeCollector signing(ExtractFileStem(project->GetFileName()));
    const auto outcome = BuildTarget(*project, *builder, target, ARequest.Mode);
    // Without a main instance the counts are 0, and neither messages nor buildLog is added to the
    // answer.
    const auto messages = main ? main->GetBuildMessages() : TBuildMessages();

    auto answer = DescribeOutcome(*project, ARequest, outcome, messages);
    const bool signingFailed = signing.AddTo(answer);
    if (main && ARequest.IncludeMessages)
        AddMessages(answer, messages);
    AddHints(answer, *project, messages);
    if (main && ARequest.IncludeBuildLog)
        answer.Add("buildLog", main->GetBuildLog());
    ASummary = Summarize(answer, signing.Failure());
    // The signing alone decides the error flag; a failed compile shows as success=false in the
    // answer.
    return {answer.Format(), signingFailed};
}

/// A build's answer is long JSON: the log gets its summary, a warning when the build failed.
void LogLateOutcome(const TBuildSummary& ASummary, const TMcpToolResult& AResult)
{
    LogLateResult({ASummary.Text.empty() ? AResult.Text : ASummary.Text, ASummary.Failed});
}

// Made from the request alone, since the work still runs and its resolved target is not at hand.
// The project stands as the caller wrote it, and platform and configuration are named only if they
// were given.
TMcpToolResult CompileStillRunningResult(const TCompileRequest& ARequest)
{
    auto details =
        TJson::Object({{"stillRunning", true}, {"project", ARequest.Project}, {"mode", ARequest.ModeName()}});
    if (!ARequest.Platform.empty())
        details.Add("platform", ARequest.Platform);
    if (!ARequest.Configuration.empty())
        details.Add("configuration", ARequest.Configuration);
    return JsonErrorResultWith(Format(ProjectErrors::BuildStillRunning, TimeLimits::Mcp::Build.SecondsText()), details);
}

// Reads the arguments, waits for the debugger to be idle and asks about unsaved settings; only
// then is the build posted to the main thread. Each of these steps can end the call, so a refused
// call has started nothing.
TMcpToolResult CompileProject(const TCompileArgs& AArgs)
{
    // Taken before the checks, so that it covers them as well as the posting of the work.
    const TIdeLock lock;
    const auto request = ReadRequest(AArgs);
    if (const auto session = WaitForNoDebugSession(); session.State != dssNone)
        return JsonErrorResult("Error: " + DebugSessionRefusal(session));
    if (auto refusal = SyncOnMainThread(UnsavedSettingsRefusal); !refusal.empty())
        return JsonErrorResult(refusal);

    // Shared by the work, which fills it, and the late-result callback, which reads it. Both may
    // run after this function has returned, so they must not refer to its locals; request is
    // copied for the same reason.
    const auto summary = std::make_shared<TBuildSummary>();
    const auto waiter =
        PostToolWork([request, summary] { return CompileOnMainThread(request, *summary); },
                     {.OnLateResult = [summary](const TMcpToolResult& AResult) { LogLateOutcome(*summary, AResult); }});
    const auto wait = WaitForToolWork(*waiter, TimeLimits::Mcp::Build.Value());
    // An open dialog ends the wait but not the build, so the question reaches the caller at once.
    // After a timeout the work goes on too, and its result goes to the callback above instead of
    // the caller.
    if (wait.Outcome == woDialog)
        return DialogWaitResult(wait.Dialog, request.Project);
    return wait.Outcome == woTimedOut ? CompileStillRunningResult(request) : waiter->GetResult();
}

} // namespace

void RegisterCompileTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, CompileErrorText);
    // Registered with the same dispatch as project_clean, since both keep the IDE busy with a
    // build.
    ARegistry.Add({.Name = "project_compile", .Description = Description, .ReturnType = mrtJson}, CompileProject,
                  BuildingToolDispatch());
}

} // namespace Kelm::Mcp
