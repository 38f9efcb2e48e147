// code_probe: how the code-insight managers answer at one place, and whether asking them moves the cursor.
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/insight/Kelm.MCP.CodeIntel.Helper.h"
#include "mcp/tools/insight/Kelm.MCP.Insight.Wordings.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/runtime/Exceptions.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

// E1 to E6 are the prefixes of the answer's members, such as e1_managers and e2_sync; E3 has two,
// e3_async for the dispatch and e3_asyncResults for the outcome. Keep the text and the keys in
// step.
constexpr char Description[] =
    "DIAGNOSTIC, TEMPORARY. Probes what the IDE-owned Code Insight managers actually answer at runtime, so the real "
    "navigation tools (goto definition, hover) can be built on measured behaviour instead of on assumptions. Reports, "
    "for one position in one open file: which managers the IDE hands out and what each supports (E1), whether the "
    "SYNCHRONOUS GotoDefinition/GetHintText answer at all (E2), whether the ASYNCHRONOUS ones answer, how long they "
    "take and in which thread the callback lands (E3), which error/preview/help interfaces the module exposes (E4), "
    "whether the editor cursor moved as a side effect (E5, decides whether the real tools may declare themselves "
    "read-only), and how the whole thing behaves without an edit view (E6). A timeout is reported as a timeout - "
    "never as \"nothing found\". This tool will be removed once the navigation tools exist; do not build on it.";

struct TProbeArgs
{
    TPathArg File = InsightFileArg();
    // When omitted, line and character reach StageOne as 0, which then takes them from the cursor.
    TArg<int> Line{"line", "Line to probe, 1-based. Defaults to the current cursor line."};
    TArg<int> Character{"character", "Column to probe, 1-based. Defaults to the current cursor column."};
    TArg<int> Timeout{"timeout", "Milliseconds to wait for each async callback (default 5000, max 30000)."};
};

/// Runs one measured call; its failure is a member of its own.
void Measure(TJson& AObject, const char* AName, const std::function<void()>& ACall)
{
    // Members that ACall added before it threw stay in AObject, beside the error under AName. The
    // probe goes on with its next measurement.
    try {
        ACall();
    } catch (const std::exception& error) {
        AObject.Add(AName, DescribeException(error));
    }
}

std::string EditorCursorText(const TRef<IOTAEditView>& AView)
{
    if (!AView)
        return "-";
    const auto cursor = AView->GetCursorPos();
    return fmt::format("{}:{}", cursor.Line, cursor.Col);
}

// Carries the probe through its three steps: StageOne on the main thread, the waiting on the
// worker thread, StageTwo on the main thread. It needs no lock, because the worker stands still
// while either stage runs, and the call-backs write to the waiters and not to this struct.
struct TProbe
{
    std::string File;
    int Line = 0;
    int Character = 0;
    TJson Answer = TJson::Object();
    // Why StageOne failed. When it is set, nothing is waited for and the call answers with this
    // error alone.
    std::string Fatal;
    // True from setting the query context until StageTwo has cleared it.
    bool ContextSet = false;
    std::string CursorBefore = "-";
    std::string CursorAfter = "-";
    // Kept beyond StageOne because StageTwo cancels unanswered requests through it.
    TRef<IOTAAsyncCodeInsightManager> Async;
    // Empty when the request was not made or its dispatch failed; AsyncResult then reports "not
    // dispatched".
    TRef<ICodeIntelWaiter> GotoWaiter;
    TRef<ICodeIntelWaiter> HintWaiter;
    std::uint32_t MainThreadId = 0;
};

TJson DescribeManagers(const TRef<IOTACodeInsightServices>& AServices, const std::string& AFileName)
{
    auto managers = TJson::Array();
    for (int i = 0; AServices && i < AServices->GetCodeInsightManagerCount(); ++i) {
        auto entry = TJson::Object({{"index", i}});
        const auto manager = AServices->GetCodeInsightManager(i);
        if (!manager) {
            // An empty slot is still listed under its index, so the array's length matches the
            // number of managers the IDE reports.
            managers.Append(entry.Add("manager", "nil"));
            continue;
        }
        managers.Append(entry.Add("name", manager->GetName())
                            .Add("idString", manager->GetIDString())
                            .Add("enabled", manager->GetEnabled())
                            .Add("handlesFile", manager->HandlesFile(AFileName))
                            .Add("isAsync", Supports<IOTAAsyncCodeInsightManager>(manager) != nullptr)
                            .Add("isAsync290", Supports<IOTAAsyncCodeInsightManager290>(manager) != nullptr)
                            .Add("hasUIOverride", false));
    }
    return managers;
}

TJson DescribeModule(const TRef<IOTAModule>& AModule)
{
    auto module = TJson::Object();
    // The error count is added only if the module offers the interface, so a missing
    // errorCountDirect differs from a count of 0.
    const auto errors = Supports<IOTAModuleErrors>(AModule);
    module.Add("moduleErrorsDirect", errors != nullptr);
    if (errors)
        module.Add("errorCountDirect", errors->GetErrors(AModule->GetFileName()).size());
    // The workbench offers no code-browse preview.
    return module.Add("codeBrowsePreview", false);
}

/// The members of the answer that report one asynchronous request's dispatch.
struct TDispatchKeys
{
    const char* OperationId;
    const char* Exception;
};

/// Arms a waiter for one asynchronous request and dispatches it. The request's operation id, or the exception of its
/// dispatch, goes into AAsync under the given keys; a failed one leaves no waiter.
TRef<ICodeIntelWaiter> DispatchAwaited(TJson& AAsync, TDispatchKeys AKeys,
                                       const std::function<int(ICodeIntelWaiter&)>& ADispatch)
{
    auto waiter = NewCodeIntelWaiter();
    // Armed before the dispatch, because the call-back may arrive before ADispatch returns.
    waiter->Arm();
    try {
        const int id = ADispatch(*waiter);
        // The id is known only after the dispatch. StageTwo needs it to cancel the request.
        waiter->SetOperationId(id);
        AAsync.Add(AKeys.OperationId, id);
        return waiter;
    } catch (const std::exception& error) {
        // No call-back is expected after a failed dispatch, so the waiter's reference on itself
        // has to be dropped here.
        waiter->Disarm();
        AAsync.Add(AKeys.Exception, DescribeException(error));
        return nullptr;
    }
}

// Only starts the requests; nothing here waits. Goto needs the 290 interface and the hint the
// plain one, so a manager with just the plain one gets a hint request while goto ends up as "not
// dispatched".
void Dispatch(TProbe& AProbe, const TRef<IOTACodeInsightManager>& AManager, const std::string& AFileName)
{
    auto async = TJson::Object();
    AProbe.Async = Supports<IOTAAsyncCodeInsightManager>(AManager);
    const auto async290 = Supports<IOTAAsyncCodeInsightManager290>(AManager);
    async.Add("supportsAsync", AProbe.Async != nullptr).Add("supportsAsync290", async290 != nullptr);
    if (AProbe.Async)
        Measure(async, "canInvokeException", [&] {
            // All three values are read before any is added: if one call throws, the answer holds
            // canInvokeException and none of them.
            const auto enabled = AProbe.Async->AsyncEnabled();
            const auto browse = AProbe.Async->AsyncCanInvoke(ikBrowse);
            const auto hint = AProbe.Async->AsyncCanInvoke(ikHint);
            async.Add("asyncEnabled", enabled).Add("canInvokeBrowse", browse).Add("canInvokeHint", hint);
        });
    if (async290)
        AProbe.GotoWaiter =
            DispatchAwaited(async, {"gotoOperationId", "gotoDispatchException"}, [&](ICodeIntelWaiter& AWaiter) {
                // Goto takes a character index counted from 0: column 5 goes out as 4, and
                // AsyncResult adds the 1 back to the answer.
                return async290->AsyncGotoDefinition(AFileName, AProbe.Line, AProbe.Character - 1,
                                                     AWaiter.GotoCallback());
            });
    if (AProbe.Async)
        AProbe.HintWaiter =
            DispatchAwaited(async, {"hintOperationId", "hintDispatchException"}, [&](ICodeIntelWaiter& AWaiter) {
                return AProbe.Async->AsyncGetHintText(AFileName, AProbe.Line, AProbe.Character, AWaiter.HintCallback());
            });
    AProbe.Answer.Add("e3_async", std::move(async));
}

// Collects everything that can be had at once and starts the asynchronous requests. An exception
// leaves it half done, with the query context possibly set; Probe therefore runs StageTwo in any
// case.
void StageOne(TProbe& AProbe)
{
    // This runs on the main thread, so its id is the one to compare the call-backs' threads with.
    AProbe.MainThreadId = static_cast<std::uint32_t>(CurrentThreadId());
    const auto editor = FindFileSourceEditor(AProbe.File);
    const auto module = editor->GetModule();
    // The unit's own editor: a module whose form shows its text bears the form file's name meanwhile.
    const auto fileName = editor->GetFileName();
    if (AProbe.Line > editor->GetLinesInBuffer())
        throw EToolRefusal(Format(InsightErrors::LinePastEnd.English, AProbe.Line, ExtractFileName(fileName),
                                  editor->GetLinesInBuffer()));
    auto& answer = AProbe.Answer;
    answer.Add("file", fileName);
    const auto view = FirstEditView(*editor);
    // Must come before any manager is asked, or a cursor movement they cause would go unseen in
    // e5_sideEffects.
    AProbe.CursorBefore = EditorCursorText(view);
    const auto cursor = view ? view->GetCursorPos() : TOTAEditPos{};
    if (AProbe.Line < 1)
        AProbe.Line = view ? cursor.Line : 1;
    if (AProbe.Character < 1)
        AProbe.Character = view ? cursor.Col : 1;
    AProbe.Line = std::max(AProbe.Line, 1);
    AProbe.Character = std::max(AProbe.Character, 1);
    answer.Add("probedLine", AProbe.Line).Add("probedColumn", AProbe.Character);

    const auto services = IdeService<IOTACodeInsightServices>();
    answer.Add("e1_managers", DescribeManagers(services, fileName));
    answer.Add("e4_moduleInterfaces", DescribeModule(module));
    answer.Add("e6_context", TJson::Object({{"editViewCount", editor->GetEditViewCount()},
                                            {"hasEditView", view != nullptr},
                                            {"fileExtension", LowerCase(ExtractFileExt(fileName))}}));

    const auto manager = FindCodeInsightManager(fileName);
    // Not an error: the members gathered so far are still answered, and with no waiters both
    // asynchronous results read "not dispatched".
    if (!manager) {
        answer.Add("managerUsed", "none").Add("note", "No code insight manager claims this file - E2/E3 skipped.");
        return;
    }
    answer.Add("managerUsed", manager->GetName());
    if (services) {
        // Set before the manager is asked anything. The context outlives this stage, since the
        // asynchronous requests are still running; the flag tells StageTwo to clear it.
        services->SetQueryContext(view, manager);
        AProbe.ContextSet = true;
    }
    auto sync = TJson::Object();
    Measure(sync, "gotoDefinitionException", [&] {
        std::string target;
        int line = 0;
        const bool returned = manager->GotoDefinition(target, line, -1);
        // The outputs are reported even when the call returned false, so the answer shows what the
        // manager left in them.
        sync.Add("gotoDefinitionReturned", returned).Add("gotoFileName", target).Add("gotoLine", line);
    });
    Measure(sync, "hintTextException",
            [&] { sync.Add("hintText", manager->GetHintText(AProbe.Line, AProbe.Character)); });
    answer.Add("e2_sync", std::move(sync));
    Dispatch(AProbe, manager, fileName);
}

/// Also after a failed first stage: nothing that it set up may stay behind.
void StageTwo(TProbe& AProbe)
{
    try {
        // Only requests still without an answer are cancelled. The waiters are then disarmed
        // without a check, which does nothing where the call-back has already come.
        if (AProbe.Async)
            for (const auto& waiter : {AProbe.GotoWaiter, AProbe.HintWaiter})
                if (waiter && !waiter->Snapshot().Received)
                    AProbe.Async->CancelRequest(waiter->OperationId());
        // A cancelled request never calls back, so its reference goes here.
        for (const auto& waiter : {AProbe.GotoWaiter, AProbe.HintWaiter})
            if (waiter)
                waiter->Disarm();
        if (AProbe.ContextSet) {
            if (const auto services = IdeService<IOTACodeInsightServices>())
                services->SetQueryContext(nullptr, nullptr);
            // Reached only if clearing did not throw; otherwise queryContextCleared is answered as
            // false.
            AProbe.ContextSet = false;
        }
        // Caught separately, so a file closed during the wait leaves CursorAfter at "-" and does
        // not count as a failed cleanup.
        try {
            AProbe.CursorAfter = EditorCursorText(FirstEditView(*FindFileSourceEditor(AProbe.File)));
        } catch (const EToolRefusal&) { // Closed meanwhile: no cursor.
        }
    } catch (const std::exception& error) {
        // A failed cleanup is reported in the cursor's place and not thrown, so the measurements
        // taken before it still reach the caller.
        AProbe.CursorAfter = "cleanup failed: " + DescribeException(error);
    }
}

TJson AsyncResult(const TRef<ICodeIntelWaiter>& AWaiter, bool AAnswered, int ATimeout, std::uint32_t AMainThread,
                  bool AIsGoto)
{
    if (!AWaiter)
        return TJson::Object({{"state", "not dispatched"}});
    // Goes by the outcome of the wait, not by the snapshot: an answer that arrives after the time
    // ran out is still reported as a timeout.
    if (!AAnswered)
        return TJson::Object({{"state", "timeout"}, {"waitedMs", ATimeout}});
    const auto result = AWaiter->Snapshot();
    auto answer = TJson::Object({{"state", "answered"},
                                 {"elapsedMs", result.ElapsedMs},
                                 {"callbackThreadId", result.ThreadId},
                                 {"inMainThread", result.ThreadId == AMainThread}});
    // rawCharIndex is the index as the manager gave it, column the same place counted from 1:
    // index 4 becomes column 5.
    if (AIsGoto)
        answer.Add("fileName", result.FileName)
            .Add("line", result.Line)
            .Add("column", result.CharIndex + 1)
            .Add("rawCharIndex", result.CharIndex);
    else
        answer.Add("hint", result.Hint);
    return answer.Add("error", result.IsError).Add("message", result.Message);
}

// The work is split in two stages so that the main thread is free during the wait. A call-back
// delivered there could never arrive if the waiting blocked it.
TMcpToolResult Probe(const TProbeArgs& AArgs)
{
    TProbe probe{.File = InsightFile(AArgs.File)};
    // The default of 0 lies below the smallest value accepted from the caller, so StageOne can
    // tell an omitted argument from a given one.
    probe.Line = ArgInt(AArgs.Line, 0, 1);
    probe.Character = ArgInt(AArgs.Character, 0, 1);
    const int timeout = ArgInt(AArgs.Timeout, 5000, 1, 30000);

    SyncOnMainThread([&] {
        // Caught inside the main-thread work, because an exception leaving it would skip StageTwo
        // and its cleanup.
        try {
            StageOne(probe);
        } catch (const EToolRefusal& refusal) {
            probe.Fatal = refusal.what();
        } catch (const std::exception& error) {
            probe.Fatal = DescribeException(error);
        }
    });
    bool gotoAnswered = false;
    bool hintAnswered = false;
    if (probe.Fatal.empty()) {
        // The waits follow one another, each with the full timeout: at 5000 ms the call can take
        // about ten seconds if neither request answers. The hint request runs on during the first
        // wait.
        if (probe.GotoWaiter)
            gotoAnswered = probe.GotoWaiter->WaitSignaled(std::chrono::milliseconds(timeout));
        if (probe.HintWaiter)
            hintAnswered = probe.HintWaiter->WaitSignaled(std::chrono::milliseconds(timeout));
    }
    SyncOnMainThread([&] { StageTwo(probe); });
    // Looked at only after StageTwo, so that a failed probe has been cleaned up too.
    if (!probe.Fatal.empty())
        return JsonErrorResult(probe.Fatal);

    probe.Answer.Add(
        "e3_asyncResults",
        TJson::Object(
            {{"gotoDefinition", AsyncResult(probe.GotoWaiter, gotoAnswered, timeout, probe.MainThreadId, true)},
             {"hintText", AsyncResult(probe.HintWaiter, hintAnswered, timeout, probe.MainThreadId, false)}}));
    probe.Answer.Add("e5_sideEffects", TJson::Object({{"cursorBefore", probe.CursorBefore},
                                                      {"cursorAfter", probe.CursorAfter},
                                                      {"cursorMoved", probe.CursorBefore != probe.CursorAfter},
                                                      {"queryContextCleared", !probe.ContextSet}}));
    probe.Answer.Add("mainThreadId", probe.MainThreadId);
    return JsonResult(probe.Answer);
}

} // namespace

void RegisterCodeProbeTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, InsightErrorText);
    // Declared idempotent but not read-only, since whether asking the managers moves the cursor is
    // one of the things measured.
    ARegistry.Add(
        {.Name = "code_probe", .Description = Description, .Annotations = {.Idempotent = true}, .ReturnType = mrtJson},
        Probe);
}

} // namespace Kelm::Mcp
