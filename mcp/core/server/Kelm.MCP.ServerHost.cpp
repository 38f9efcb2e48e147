/*
 * Drives the transport through its life: `Start` loads it, pushes the catalog and listens; `Stop`
 * halts it, clears it, waits for running calls and lets go of it. What other threads may ask for
 * sits in `FState`, which is read as a copy and changed only under `FLock`. The copy includes a
 * shared reference, so a transport in use by one thread outlives its removal from the state by
 * another. Notifications go both to the transport's sessions and to the queues of
 * `TMCPNotifyManager`.
 */
#include "mcp/core/server/Kelm.MCP.ServerHost.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/core/server/Kelm.MCP.FileLog.h"
#include "mcp/core/server/Kelm.MCP.Transport.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/TimeLimits.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

// Turns an exception from AAction into a logged error that names the step. What does not derive
// from `std::exception` passes through.
void LogFailure(const Loc::TBilingual& AWhat, const auto& AAction)
{
    try {
        AAction();
    } catch (const std::exception& error) {
        LogServerError(Loc::FormatBoth("Server.Failed", "%s failed: %s", AWhat, Loc::ErrorText(error)));
    }
}

} // namespace

// `EffectivePort` may give 0 for an unusable port switch; that is stored as it is, and `Start`
// refuses it.
TMCPServer::TMCPServer(TConfig& AConfig, std::string ATransportFolder)
    : FConfig(AConfig), FTransportFolder(std::move(ATransportFolder)), FState{.Port = AConfig.EffectivePort(),
                                                                              .Endpoint = AConfig.Endpoint()}
{}

TMCPServer::~TMCPServer()
{
    Shutdown();
}

void TMCPServer::Start()
{
    if (Running() || FStopping)
        return;
    if (Port() == 0)
        return LogServerError(Loc::FormatBoth("Server.PortRefused",
                                              "Start refused: the command line switch --kelm-mcp-port:\"%s\" is not "
                                              "a port in 1..65535. Correct the switch and restart the IDE.",
                                              FConfig.CmdLinePortText()));
    if (const auto transport = EnsureLoaded())
        LogFailure(Loc::FormatBoth("Server.Step.Start", "Start"), [&] { Listen(*transport); });
    else
        LogServerError(Loc::FormatBoth("Server.StartAborted",
                                       "Start aborted - Kelm_McpTransport.dll not available or incompatible"));
}

// Reuses a transport that is still loaded, for example after a start that found its port taken. A
// failed load is remembered in `FLoadFailed`, so later starts do not try again.
TMCPServer::TTransportRef TMCPServer::EnsureLoaded()
{
    auto transport = State().Transport;
    if (!transport && !FLoadFailed) {
        transport = TTransport::Load(FTransportFolder);
        FLoadFailed = !transport;
        ChangeState([&](TState& AState) { AState.Transport = transport; });
    }
    return transport;
}

void TMCPServer::Listen(const TTransport& ATransport)
{
    // The catalog goes in before the port opens, so that the first client already finds everything
    // on offer.
    PushCatalog(FCatalog, ATransport);
    if (!ATransport.McpStartServer(Port(), Endpoint()))
        return LogServerError(Loc::FormatBoth(
            "Server.PortInUse",
            "McpStartServer -> False: port %d (from %s) is probably in use by another program or another IDE", Port(),
            Loc::FormatBoth("Server.PortSource." + FConfig.PortSource(), RuntimePattern(FConfig.PortSource()))));
    // Set only once the server listens. `Stop` does not clear it, so on its own it does not show
    // that the server runs.
    ChangeState([](TState& AState) { AState.StartTime = CurrentTime(); });
    const auto source = FConfig.PortSource();
    LogServerInfo(Loc::FormatBoth("Server.Started", "Server started on %s (port from %s)", ServerUrl(),
                                  Loc::FormatBoth("Server.PortSource." + source, RuntimePattern(source))));
}

// Acts on any loaded transport, even one that never got to listen. The local reference keeps the
// transport usable after `Unload` has removed it from the state.
void TMCPServer::Stop(const Loc::TBilingual& AReason)
{
    const auto transport = State().Transport;
    if (!transport || FStopping)
        return;
    // Blocks a nested `Start` or `Stop` until this call returns, and is reset even if a step
    // fails.
    const TScopedValue stopping(FStopping, true);
    RecordStopReason(AReason.English);
    LogServerInfo(AReason.English.empty() ? Loc::FormatBoth("Server.Stopping", "Stopping server")
                                          : Loc::FormatBoth("Server.StoppingFor", "Stopping server (%s)", AReason));
    // A step that throws skips the rest, `Unload` included. The transport then stays in the state,
    // and a later `Stop` can try again.
    LogFailure(Loc::FormatBoth("Server.Step.Stop", "Stop/Unload"), [&] {
        transport->McpStopServer();
        transport->McpClear();
        // This entry point is optional, hence the test; `McpActiveCalls` and `McpSessionProtocol`
        // are tested in the same way.
        if (transport->McpShutdown)
            transport->McpShutdown();
        Unload(transport);
    });
}

void TMCPServer::Unload(const TTransportRef& ATransport)
{
    const auto limit = TimeLimits::Mcp::Drain.Value();
    if (ATransport->Drain(limit)) {
        FLeftLoaded = nullptr;
        LogServerInfo(Loc::FormatBoth("Server.Unloaded", "Kelm_McpTransport.dll unloaded (FreeLibrary)"));
    } else {
        // Holding this reference keeps the transport loaded under the calls still running in it,
        // and lets `Shutdown` wait for them once more.
        FLeftLoaded = ATransport;
        LogServerWarning(
            Loc::FormatBoth("Server.NotUnloaded",
                            "Kelm_McpTransport.dll NOT unloaded: after %d ms there were still %d tool calls "
                            "running inside the DLL. FreeLibrary would have crashed.",
                            limit.count(), ActiveCalls()));
    }
    // Must come after the warning above, because `ActiveCalls` reads the transport from the state
    // and would give -1 once it is gone.
    ChangeState([](TState& AState) { AState.Transport = nullptr; });
    // The next run starts with an empty transport, which has to be told of the extensions again.
    for (auto& extension : FCatalog.Extensions.ExtensionList())
        extension.Declared = false;
}

// With nothing loaded, it gives a transport left over from an earlier `Stop` another chance to
// drain. The destructor calls this too, so after a False it can wait a second time.
bool TMCPServer::Shutdown()
{
    if (State().Transport)
        Stop(Loc::FormatBoth("Server.StopReason.Shutdown", "plugin shutdown"));
    else if (FLeftLoaded && FLeftLoaded->Drain(TimeLimits::Mcp::Drain.Value()))
        FLeftLoaded = nullptr;
    return !FLeftLoaded;
}

TMCPServer::TState TMCPServer::State() const
{
    const std::lock_guard lock(FLock);
    return FState;
}

// AChange runs with `FLock` held, so it must not call `State` or a getter built on it, such as
// `Port`: the mutex is not recursive.
void TMCPServer::ChangeState(const std::function<void(TState&)>& AChange)
{
    const std::lock_guard lock(FLock);
    AChange(FState);
}

// Asks the transport outside the lock. The server may stop right after the answer, but the
// returned reference stays valid.
TMCPServer::TTransportRef TMCPServer::RunningTransport() const
{
    auto transport = State().Transport;
    return transport && transport->McpIsRunning() ? transport : nullptr;
}

bool TMCPServer::Running() const
{
    return RunningTransport() != nullptr;
}

std::string TMCPServer::ServerUrl() const
{
    const auto state = State();
    return fmt::format("http://localhost:{}{}", state.Port, state.Endpoint);
}

std::optional<TTimePoint> TMCPServer::StartTime() const
{
    return State().StartTime;
}

int TMCPServer::ActiveCalls() const
{
    const auto transport = State().Transport;
    return transport && transport->McpActiveCalls ? transport->McpActiveCalls() : -1;
}

std::string TMCPServer::SessionProtocolVersion(const std::string& ASessionId) const
{
    const auto transport = State().Transport;
    return transport && transport->McpSessionProtocol ? transport->McpSessionProtocol(ASessionId) : "";
}

int TMCPServer::Port() const
{
    return State().Port;
}

void TMCPServer::SetPort(int AValue)
{
    if (AValue == Port())
        return;
    // Saved first: if that throws, neither the state nor a running server has been touched.
    // `SetEndpoint` keeps the same order.
    FConfig.SetPort(AValue);
    ChangeAddress([&](TState& AState) { AState.Port = AValue; });
}

int TMCPServer::ClientPort() const
{
    const int port = Port();
    return port != 0 ? port : FConfig.Port();
}

std::string TMCPServer::Endpoint() const
{
    return State().Endpoint;
}

void TMCPServer::SetEndpoint(const std::string& AValue)
{
    if (AValue == Endpoint())
        return;
    FConfig.SetEndpoint(AValue);
    ChangeAddress([&](TState& AState) { AState.Endpoint = AValue; });
}

// The address changes between `Stop` and `Start`, since `Listen` reads it from the state. A server
// that was not running stays stopped and uses the new address at its next start.
void TMCPServer::ChangeAddress(const std::function<void(TState&)>& AChange)
{
    const bool wasRunning = Running();
    if (wasRunning)
        Stop();
    ChangeState(AChange);
    if (wasRunning)
        Start();
}

bool TMCPServer::AddResourceLive(const TResourceRef& AResource)
{
    const auto transport = RunningTransport();
    if (!transport || !AResource)
        return false;
    transport->McpAddResource(ToTransportResource(AResource));
    return true;
}

bool TMCPServer::RemoveResourceLive(const std::string& AUri)
{
    const auto transport = RunningTransport();
    // False may also be the transport's own answer, not just a sign that no server runs.
    return transport && !AUri.empty() && transport->McpRemoveResource(AUri);
}

void TMCPServer::BroadcastNotification(const std::string& AMethod, const TJson& AParams)
{
    const auto transport = RunningTransport();
    if (!transport)
        return;
    LogFailure(Loc::FormatBoth("Server.Step.Broadcast", "Broadcast"), [&] {
        // Null parameters become an empty string, not the JSON text "null".
        const auto params = AParams.IsNull() ? "" : AParams.ToString();
        transport->McpBroadcast(AMethod, params);
        // Queued only after the transport has taken the message; if that throws, pull clients do
        // not get it either.
        FNotifyManager.Broadcast(AMethod, params);
        LogServerDebug(
            Loc::FormatBoth("Server.Broadcast", "Broadcast: %s", AMethod + (params.empty() ? "" : " ") + params));
    });
}

void TMCPServer::SendLogMessage(std::string_view ALevel, std::string_view AMessage)
{
    BroadcastNotification("notifications/message", TJson::Object({{"level", ALevel}, {"data", AMessage}}));
}

void TMCPServer::NotifyResourceUpdated(std::string_view AUri)
{
    BroadcastNotification("notifications/resources/updated", TJson::Object({{"uri", AUri}}));
}

} // namespace Kelm::Mcp
