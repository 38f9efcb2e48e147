/*
 * Watches the debugger through one notifier and passes on what happens as server notifications and
 * resource updates. The notifier is registered with the debugger service; when a process appears
 * it adds itself to that process and its threads, and from then on exceptions and faults reach it
 * through the threads. Process start and end also switch the window observer's standing rule and
 * note the debuggee's process id. An exception is told from the newest matching line of the event
 * log, parsed into members of the event. The debugger state can also be read on demand as a
 * resource.
 */
#include "mcp/tools/debugger/Kelm.MCP.DebuggerEvents.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/server/Kelm.MCP.ServerHost.h"
#include "mcp/core/windows/Kelm.MCP.Window.Observer.h"
#include "mcp/resources/Kelm.MCP.Resource.IdeLogs.h"
#include "mcp/resources/Kelm.MCP.Resource.Json.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Answers.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.EventLog.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/Path.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Regex.h"

namespace Kelm::Mcp {

namespace {

constexpr char StatusUri[] = "delphi-ide://debugger-status";
constexpr char StatusDescription[] =
    "Current Delphi debugger state: running flag; while a process runs also pid (null while the OS process "
    "id cannot be confirmed, e.g. right at the start), exe and process state. Push: resources/updated fires "
    "on debugger process start/stop.";
constexpr size_t SearchedLogLines = 5;

TJson DebuggerStatusJson()
{
    const auto debugger = IdeService<IOTADebuggerServices>();
    const auto lookup = LookupDebugProcess(debugger.Get(), false);
    auto status = TJson::Object();
    if (debugger)
        status.Add("processCount", debugger->GetProcessCount());
    // Candidates count even if none could be chosen: two of them without a `Process` give running
    // = true and no pid, exe or state.
    status.Add("running", lookup.Process || lookup.Candidates > 0);
    if (lookup.FromList)
        status.Add("currentProcessDropped", true);
    if (lookup.Process)
        status.Add("pid", PidJson(ValidatedOSProcessId(lookup.Process.Get())))
            .Add("exe", lookup.Process->GetExeName())
            .Add("state", ProcessStateIdentifier(lookup.Process->GetProcessState()));
    return status;
}

/// No failure goes back into the IDE.
void Guarded(std::string_view AWhere, const TProc& AWork)
{
    if (const auto failure = CatchFailure(AWork))
        PluginLogError(Loc::FormatBoth("DebugLog.Failed", "Debug %s: %s", AWhere, failure->Message));
}

/// Our registrations with the debugger's processes, or with its threads.
template <typename TSubject>
class TRegistrations
{
public:
    void Add(TSubject& ASubject, auto* ANotifier)
    {
        // A thread can come in through `Watch` and again through ThreadCreated. Removing first
        // keeps it at one registration, so that an exception is not counted twice.
        Remove(ASubject);
        // The TRef keeps the subject alive while it is listed, so its address, the key, cannot
        // pass to another object.
        FEntries[&ASubject] = {&ASubject, ASubject.AddNotifier(ANotifier)};
    }

    void Remove(TSubject& ASubject)
    {
        // The entry leaves the map before the call, so it is gone even if RemoveNotifier fails,
        // and the loop in `Clear` comes to an end.
        if (const auto entry = FEntries.extract(&ASubject))
            CatchFailure([&] { ASubject.RemoveNotifier(entry.mapped().second); });
    }

    void Clear()
    {
        while (!FEntries.empty())
            Remove(*FEntries.begin()->first);
    }

private:
    std::map<TSubject*, std::pair<TRef<TSubject>, int>> FEntries;
};

} // namespace

void RegisterDebuggerStatusResource(TResourceRegistry& AResources)
{
    // The callback does not build the status itself but has the main thread do it, where the
    // debugger may be asked.
    AResources.Add(JsonResource("debugger-status", StatusUri, StatusDescription,
                                [](const std::string&) { return SyncOnMainThread(DebuggerStatusJson).ToString(); }));
}

namespace {

// Goes up and is not set back here, so a caller learns of new exceptions by comparing two
// readings.
int ExceptionCount = 0;

} // namespace

int ReportedExceptions()
{
    return ExceptionCount;
}

std::string LastEventLogException()
{
    const auto lines = ReadEventLogTree().Lines;
    // With three lines the search covers all three, with twenty the last five. An exception
    // further back counts as too old and gives an empty result.
    const auto oldest = lines.rbegin() + std::min(SearchedLogLines, lines.size());
    const auto found =
        std::find_if(lines.rbegin(), oldest, [](const std::string& ALine) { return ContainsText(ALine, "Exception"); });
    return found == oldest ? "" : *found;
}

void AddExceptionFacts(TJson& AEvent, const std::string& ALine)
{
    // Greedy, because the message may hold apostrophes, and may itself speak of a process.
    static const TRegex Process(R"(.*(?:Prozess|Process)\s+\S+\s+\((\d+)\))", {.IgnoreCase = true});
    // For "Exception class EDemo with message 'can't open'. Process Demo.exe (1234)" this takes
    // EDemo and can't open, up to the last apostrophe, and the pattern above takes 1234.
    static const TRegex Raised(
        R"((?:Exception-Klasse|Exception class)\s+(\S+)\s+(?:mit\s+Meldung|with\s+message)\s+'(.*)')",
        {.IgnoreCase = true});
    if (const auto match = Process.Match(ALine))
        AEvent.Add("processId", TryStrToInt64(match->Group(1)).value_or(0));
    if (const auto match = Raised.Match(ALine))
        AEvent.Add("exceptionClass", match->Group(1)).Add("exceptionMessage", match->Group(2));
    if (!ALine.empty())
        AEvent.Add("raw", ALine);
}

class TDebuggerEventRelay::TNotifier
    : public TNotifierObject<IOTADebuggerNotifier, IOTAProcessNotifier, IOTAThreadNotifier>
{
public:
    explicit TNotifier(TMCPServer& AServer) : FServer(AServer) {}

    void Watch(IOTAProcess& AProcess)
    {
        FProcesses.Add(AProcess, this);
        for (const auto& thread : ProcessThreads(AProcess))
            FThreads.Add(*thread, this);
    }

    // The notifier is reference-counted and may outlive the relay, so the relay's destructor ends
    // these registrations itself.
    void LetGo()
    {
        FThreads.Clear();
        FProcesses.Clear();
    }

    void ProcessCreated(IOTAProcess& AProcess) override
    {
        ActivateStandingRule();
        Guarded("ProcessCreated (resource updates)", [&] { NotifyResources(); });
        const auto pid = ValidatedOSProcessId(&AProcess);
        NoteDebuggeeStarted(pid);

        // Stays empty when the exe name cannot be read yet; the event is sent all the same.
        std::string name;
        if (const auto failure = CatchFailure([&] { name = ExtractFileName(AProcess.GetExeName()); }))
            PluginLogDebug(Loc::FormatBoth("DebugLog.NoExeName", "Debug ProcessCreated (exe, transient - expected): %s",
                                           failure->Message));
        Guarded("ProcessCreated (event)", [&] {
            auto event = TJson::Object({{"event", "process_created"}, {"process", name}});
            FServer.BroadcastNotification("debugger/process", pid != 0 ? event.Add("processId", pid) : event);
        });
        // Guarded apart from the broadcast, so that a failed notification still leaves the process
        // watched.
        Guarded("ProcessCreated (notifier)", [&] {
            Watch(AProcess);
            PluginLogDebug(Loc::FormatBoth("DebugLog.ProcessCreated", "Debug: Process created - %s", name));
        });
    }

    void ProcessDestroyed(IOTAProcess& AProcess) override
    {
        Guarded("ProcessDestroyed", [&] {
            // Stands first, so that a failure further down cannot leave the rule active after the
            // process has ended.
            ClearStandingRule();
            auto event = TJson::Object({{"event", "process_destroyed"}});
            if (const auto pid = AProcess.GetOSProcessId()) {
                NoteDebuggeeEnded(pid);
                event.Add("processId", pid);
            }
            FProcesses.Remove(AProcess);
            FServer.BroadcastNotification("debugger/process",
                                          event.Add("process", ExtractFileName(AProcess.GetExeName())));
            NotifyResources();
            PluginLogDebug(Loc::FormatBoth("DebugLog.ProcessDestroyed", "Debug: Process destroyed"));
        });
    }

    void ThreadCreated(IOTAThread& AThread) override
    {
        Guarded("ThreadCreated", [&] { FThreads.Add(AThread, this); });
    }
    void ThreadDestroyed(IOTAThread& AThread) override
    {
        Guarded("ThreadDestroyed", [&] { FThreads.Remove(AThread); });
    }

    void ThreadNotify(TOTANotifyReason AReason) override
    {
        if (AReason == nrException || AReason == nrFault) {
            // Counted before the broadcast, so a failure there does not lose the exception.
            ++ExceptionCount;
            Guarded("BroadcastException", [&] { BroadcastException(); });
        }
    }

private:
    void NotifyResources()
    {
        for (const std::string& uri : {IdeLogUri("events"), std::string(IdeLogCatalogUri), std::string(StatusUri)})
            FServer.NotifyResourceUpdated(uri);
    }

    void BroadcastException()
    {
        const auto line = LastEventLogException();
        auto event = TJson::Object({{"event", "exception"}});
        if (const auto process = RequireDebugger()->GetCurrentProcess())
            event.Add("process", ExtractFileName(process->GetExeName()));
        AddExceptionFacts(event, line);
        FServer.BroadcastNotification("debugger/exception", event);
        FServer.NotifyResourceUpdated(IdeLogUri("events"));
        PluginLogInfo(Loc::FormatBoth("DebugLog.Exception", "Debug: Exception - %s", line));
    }

    TMCPServer& FServer;
    TRegistrations<IOTAProcess> FProcesses;
    TRegistrations<IOTAThread> FThreads;
};

// The notifier is made first because its registration needs it; on destruction the members go in
// reverse, so the registration ends first.
TDebuggerEventRelay::TDebuggerEventRelay(TMCPServer& AServer)
    : FNotifier(MakeRef<TNotifier>(AServer)), FRegistration(AddServiceNotifier<IOTADebuggerServices>(FNotifier))
{}

TDebuggerEventRelay::~TDebuggerEventRelay()
{
    FNotifier->LetGo();
}

} // namespace Kelm::Mcp
