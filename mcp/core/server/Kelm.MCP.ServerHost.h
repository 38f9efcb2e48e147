// The plug-in's side of the server: it loads the transport for each run, tells it what to offer and unloads it again.
// Failures are logged, never thrown; `Running` tells the outcome. Getters and notifications are for any thread, the
// rest for the main thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/server/Kelm.MCP.Catalog.h"
#include "mcp/core/server/Kelm.MCP.Notifies.h"
#include "platform/runtime/Json.h"

namespace Kelm::Mcp {

class TConfig;

class TMCPServer
{
public:
    /// The transport is looked for in ATransportFolder first.
    TMCPServer(TConfig& AConfig, std::string ATransportFolder);
    ~TMCPServer();

    TCatalog& Catalog() { return FCatalog; }
    TMCPNotifyManager& NotifyManager() { return FNotifyManager; }

    void Start();
    /// Waits up to ten seconds for running calls; if they outlast that, the transport stays loaded.
    /// The reason goes into the log, and in English into the status that agents read.
    void Stop(const Loc::TBilingual& AReason = {});
    /// Stops for good. False if a call still runs, in which case this module must stay loaded too.
    bool Shutdown();

    bool Running() const;
    std::string ServerUrl() const;
    std::optional<TTimePoint> StartTime() const;
    size_t ToolCount() const { return FCatalog.Tools.Count(); }
    /// -1 when the transport cannot tell.
    int ActiveCalls() const;
    std::string SessionProtocolVersion(const std::string& ASessionId) const;

    // The setters save the configuration, and throw if they cannot. A new address restarts a running server.
    int Port() const;
    void SetPort(int AValue);
    /// The port to give clients: this run's, or the saved one when a port switch named no port and none is used.
    int ClientPort() const;
    std::string Endpoint() const;
    void SetEndpoint(const std::string& AValue);

    /// These two tell a running server of a change that the caller makes in the catalog; false if none runs.
    bool AddResourceLive(const TResourceRef& AResource);
    bool RemoveResourceLive(const std::string& AUri);

    /// To every session and pull client, while the server runs.
    void BroadcastNotification(const std::string& AMethod, const TJson& AParams = {});
    void SendLogMessage(std::string_view ALevel, std::string_view AMessage);
    void NotifyResourceUpdated(std::string_view AUri);

private:
    using TTransportRef = std::shared_ptr<const TTransport>;

    /// What other threads may ask for while the main thread changes it.
    struct TState
    {
        TTransportRef Transport;
        int Port = 0;
        std::string Endpoint;
        std::optional<TTimePoint> StartTime;
    };

    TState State() const;
    void ChangeState(const std::function<void(TState&)>& AChange);
    TTransportRef RunningTransport() const;
    TTransportRef EnsureLoaded();
    void Listen(const TTransport& ATransport);
    void Unload(const TTransportRef& ATransport);
    void ChangeAddress(const std::function<void(TState&)>& AChange);

    TConfig& FConfig;
    const std::string FTransportFolder;
    TCatalog FCatalog;
    TMCPNotifyManager FNotifyManager;

    mutable std::mutex FLock;
    TState FState;
    bool FLoadFailed = false;
    /// `Stop` serves the main-thread queue while it waits, so a queued click could reach `Start` meanwhile.
    bool FStopping = false;
    /// A stopped transport in which calls were still running.
    TTransportRef FLeftLoaded;
};

} // namespace Kelm::Mcp
