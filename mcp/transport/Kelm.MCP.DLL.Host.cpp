/*
 * Sets up the MCP server, fills its catalog with what the plug-in registers, and starts and stops
 * it. Callables are wrapped by the adapters before they enter the catalog, and requests pass the
 * access check and the client probe through the events that ServerOptions builds. All of these
 * share one log, which drops its lines until Init gives it sinks. Starting, stopping, broadcasting
 * and the registration of extensions and methods run through Attempt, which turns exceptions into
 * log lines.
 */
#include "mcp/transport/Kelm.MCP.DLL.Host.h"

#include "mcp/transport/Kelm.MCP.DLL.Access.h"
#include "mcp/transport/Kelm.MCP.DLL.Adapters.h"
#include "mcp/transport/Kelm.MCP.DLL.LogLines.h"
#include "mcp/transport/Kelm.MCP.DLL.Probe.h"
#include "platform/runtime/Text.h"

#include <fmt/core.h>

namespace Kelm::Mcp {
namespace {

constexpr char ServerName[] = "Kelm RAD Studio MCP";
// Reported until SetServerVersion receives a text that is not blank.
constexpr char UnknownVersion[] = "unknown";
constexpr std::size_t PageSize = 200;
// Stays in force until SetInstructions receives a text that is not empty.
constexpr char DefaultInstructions[] =
    "This MCP server (\"delphi-ide\") drives the running Delphi / RAD Studio IDE: read and edit source code and forms, "
    "manage project todos (drav), compile, run and debug, and inspect the IDE."
    "\r\n\r\n"
    "Critical rules: never edit Delphi sources with tools that bypass the IDE - use this server's tools (editor_*, "
    "file_write, text_replace); for files open in the IDE prefer editor_* over file_*, and save before text_search; "
    "pass the project argument to project tools explicitly; never compile the MCP plugin's own host package."
    "\r\n\r\n"
    "Domain guidance lives in the skill resources (corvane://skill/<name>). Call resources/list to see which skills "
    "this server registers, then read the relevant SKILL.md before starting domain work.";

// The events share what they use instead of referring to the host, which running requests outlive.
TMcpServerOptions ServerOptions(const TSharedLog& ALog)
{
    // The probe is held by a shared pointer because a std::function must be copyable and the
    // probe, with its mutex, is not. Copies of the event therefore work on the same session
    // states.
    return {
        .Name = ServerName,
        .PageSize = PageSize,
        .OnAccess = [ALog](const TMcpHttpRequest& ARequest) { return CheckAccess(ARequest, *ALog); },
        .OnMessage =
            [probe = std::make_shared<TClientProbe>(ALog)](TMcpRequestContext& AContext, const TMcpMessage& AMessage) {
                // The tool adapter later reads the name from the context and hands it to the
                // callable.
                AContext.ClientName = probe->Observe(AContext.SessionId, AMessage);
            },
        .OnConnectionEnded =
            [ALog](const std::string& AReason) {
                ALog->Info(Format(TransportLines::ConnectionEnded.English, AReason));
            },
        .OnError =
            [ALog](const std::string& AMessage) { ALog->Error(Format(TransportLines::ServerError.English, AMessage)); },
    };
}

// Null for any other text.
TJson ObjectIn(const std::string& AText)
{
    auto json = TJson::TryParse(AText);
    // Both "[1]" and a broken text give null. RegisterExtension refuses that, while Broadcast
    // sends it on.
    return json && json->IsObject() ? std::move(*json) : TJson();
}

// Runs AAction; an exception is logged after AFailure and goes no further.
/// AFailure words the error's message for the log.
bool Attempt(const TTransportLog& ALog, const std::function<std::string(const char*)>& AFailure,
             const std::function<void()>& AAction)
{
    try {
        AAction();
        return true;
    } catch (const std::exception& error) {
        // Only exceptions derived from std::exception end here; others pass through to the caller.
        ALog.Error(AFailure(error.what()));
        return false;
    }
}

/// Words the failure of a step that names no subject.
auto FailureOf(TFormatPattern<const char*> AWording)
{
    // The wording is captured by value, since the returned function outlives this call's
    // parameter.
    return [AWording](const char* AError) { return Format(AWording, AError); };
}

} // namespace

// FLog must be built before FServer, whose events capture it. The order in which the class
// declares the two members ensures this, so it must not be swapped.
TMcpHost::TMcpHost() : FLog(std::make_shared<TTransportLog>()), FServer(ServerOptions(FLog))
{
    FServer.Catalog().SetVersion(UnknownVersion);
    FServer.Catalog().SetInstructions(DefaultInstructions);
}

bool TMcpHost::Init(const TMcpLogSinks& ALog, std::int32_t AContractVersion)
{
    // The sinks are set before the version is compared, so that a mismatch can be logged. A caller
    // with version 13 gets the line "host=14 caller=13" and false.
    FLog->SetSinks(ALog);
    if (AContractVersion != McpContractVersion) {
        FLog->Error(Format(TransportLines::ContractMismatch.English, McpContractVersion, AContractVersion));
        return false;
    }
    FLog->Info(Format(TransportLines::Initialized.English, McpContractVersion));
    return true;
}

void TMcpHost::AddTool(const TMcpToolDef& ADef)
{
    // Not wrapped in Attempt: an exception from the catalog reaches the caller, and the line below
    // is not written.
    FServer.Catalog().AddTool({ADef, MakeToolMethod(ADef, FLog)});
    FLog->Debug(Format(TransportLines::RegisteredTool.English, ADef.Name));
}

void TMcpHost::AddResource(const TMcpResourceDef& ADef)
{
    FServer.Catalog().AddResource({ADef, MakeResourceMethod(ADef.Loader, FLog)});
    FLog->Debug(Format(TransportLines::RegisteredResource.English, ADef.Name));
}

bool TMcpHost::RemoveResource(const std::string& AUri)
{
    // When the catalog removes nothing, the caller learns it from the result alone; no line is
    // logged.
    if (!FServer.Catalog().RemoveResource(AUri))
        return false;
    FLog->Debug(Format(TransportLines::RemovedResource.English, AUri));
    return true;
}

void TMcpHost::RegisterExtension(const std::string& AId, const std::string& AConfigJson)
{
    if (AId.empty())
        return FLog->Error(std::string(TransportLines::ExtensionWithoutId.English));
    const auto failure = [&](const char* AError) {
        return Format(TransportLines::ExtensionNotDeclared.English, AId, AError);
    };
    Attempt(*FLog, failure, [&] {
        // An empty configuration is declared as an empty object. A text such as "[]" becomes null
        // and throws, so Attempt logs the reason and the catalog is left alone.
        auto configuration = AConfigJson.empty() ? TJson::Object() : ObjectIn(AConfigJson);
        if (configuration.IsNull())
            throw EArgumentException("the configuration is no JSON object");
        FServer.Catalog().SetExtension(AId, std::move(configuration));
        FLog->Debug(Format(TransportLines::DeclaredExtension.English, AId));
    });
}

void TMcpHost::AddMethod(const std::string& AMethod, const TMcpMethodFunc& AFunc)
{
    // An empty function is refused here, because it would otherwise throw only when a request
    // calls it.
    if (AMethod.empty() || !AFunc)
        return FLog->Error(std::string(TransportLines::MethodWithoutName.English));
    const auto failure = [&](const char* AError) {
        return Format(TransportLines::MethodNotRegistered.English, AMethod, AError);
    };
    Attempt(*FLog, failure, [&] {
        FServer.Catalog().SetMethod(AMethod, MakeMethodHandler(AMethod, AFunc, FLog));
        FLog->Debug(Format(TransportLines::RegisteredMethod.English, AMethod));
    });
}

void TMcpHost::SetInstructions(const std::string& AInstructions)
{
    if (!AInstructions.empty())
        FServer.Catalog().SetInstructions(AInstructions);
}

void TMcpHost::SetServerVersion(const std::string& AVersion)
{
    // A version of blanks counts as none: it causes the warning and sets "unknown", even over a
    // version set earlier.
    const auto version = Trim(AVersion);
    if (version.empty())
        FLog->Warning(std::string(TransportLines::NoServerVersion.English));
    FServer.Catalog().SetVersion(version.empty() ? UnknownVersion : version);
}

void TMcpHost::Clear()
{
    // The server stops before its catalog is emptied. If stopping throws, the exception reaches
    // the caller and the catalog keeps its entries.
    FServer.Stop();
    FServer.Catalog().Clear();
}

bool TMcpHost::StartServer(std::int32_t APort, const std::string& AEndpoint)
{
    return Attempt(*FLog, FailureOf(TransportLines::StartFailed), [&] {
        FServer.Start(APort, AEndpoint);
        // Logs the port that the server reports once it has started, not the one requested. Port
        // 8080 and endpoint "/mcp" are written as "8080/mcp".
        FLog->Info(Format(TransportLines::Started.English, std::to_string(FServer.Port()) + AEndpoint));
    });
}

void TMcpHost::StopServer()
{
    Attempt(*FLog, FailureOf(TransportLines::StopFailed), [&] { FServer.Stop(); });
}

void TMcpHost::Broadcast(const std::string& AMethod, const std::string& AParamsJson) const
{
    Attempt(*FLog, FailureOf(TransportLines::BroadcastFailed),
            [&] { FServer.Broadcast(AMethod, ObjectIn(AParamsJson)); });
}

void TMcpHost::Shutdown()
{
    try {
        // StopServer logs a standard exception itself, so the module is held even after a failed
        // stop. The handler below thus mainly serves HoldModule.
        StopServer();
        FServer.HoldModule(ServerName);
    } catch (const std::exception& error) {
        FLog->Error(Format(TransportLines::ShutdownFailed.English, DescribeException(error)));
    }
}

} // namespace Kelm::Mcp
