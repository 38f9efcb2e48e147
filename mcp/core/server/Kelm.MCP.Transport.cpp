#include "mcp/core/server/Kelm.MCP.Transport.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/server/Kelm.MCP.FileLog.h"
#include "mcp/transport/Kelm.MCP.DLL.LogLines.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/MainThread.h"

namespace Kelm::Mcp {

namespace {

TModule LoadModule(const std::string& AFolder)
{
    const auto name = "Kelm_McpTransport" + std::string(ModuleExtension);
    const auto beside = CombinePath(AFolder, name);
    return TModule(FileExists(beside) ? beside : name);
}

void BindExports(TTransport& ATransport)
{
    const auto optional = [&]<typename TExport>(TExport*& AExport, const char* AName) {
        AExport = ATransport.Module.Find<TExport>(AName);
    };
    const auto required = [&](auto& AExport, const char* AName) {
        optional(AExport, AName);
        if (!AExport) {
            // The English goes on into mcp.log.
            const auto missing =
                Loc::FormatBoth("Server.ExportMissing", R"(Kelm_McpTransport.dll: export "%s" not found)", AName);
            throw Exception(missing.English, Loc::GermanOf(missing));
        }
    };
    required(ATransport.McpInit, "McpInit");
    required(ATransport.McpAddTool, "McpAddTool");
    required(ATransport.McpAddResource, "McpAddResource");
    required(ATransport.McpRemoveResource, "McpRemoveResource");
    required(ATransport.McpStartServer, "McpStartServer");
    required(ATransport.McpStopServer, "McpStopServer");
    required(ATransport.McpIsRunning, "McpIsRunning");
    required(ATransport.McpBroadcast, "McpBroadcast");
    required(ATransport.McpClear, "McpClear");
    required(ATransport.McpRegisterExtension, "McpRegisterExtension");
    required(ATransport.McpAddMethod, "McpAddMethod");
    required(ATransport.McpSetServerVersion, "McpSetServerVersion");
    optional(ATransport.McpSetInstructions, "McpSetInstructions");
    optional(ATransport.McpActiveCalls, "McpActiveCalls");
    optional(ATransport.McpShutdown, "McpShutdown");
    optional(ATransport.McpSessionProtocol, "McpSessionProtocol");
    optional(ATransport.McpCanUnload, "McpCanUnload");
}

/// The file keeps the transport's English line, the window shows it in its language.
TMcpLogSinks LogSinks()
{
    const auto prefixed = [](void (*ALog)(const Loc::TBilingual&)) {
        return [ALog](const std::string& ALine) {
            constexpr std::string_view Prefix = "[Kelm_McpTransport] ";
            ALog({std::string(Prefix) + Loc::TextOf(TransportLines::All, ALine), std::string(Prefix) + ALine});
        };
    };
    return {prefixed(LogServerDebug), prefixed(LogServerInfo), prefixed(LogServerWarning), prefixed(LogServerError)};
}

} // namespace

std::shared_ptr<const TTransport> TTransport::Load(const std::string& AFolder)
{
    const auto transport = std::make_shared<TTransport>();
    try {
        transport->Module = LoadModule(AFolder);
        BindExports(*transport);
        if (transport->McpInit(LogSinks(), McpContractVersion)) {
            LogServerInfo(
                Loc::FormatBoth("Server.Loaded", "Kelm_McpTransport.dll loaded (contract v%d)", McpContractVersion));
            return transport;
        }
        LogServerError(Loc::FormatBoth("Server.AbiMismatch",
                                       "Kelm_McpTransport.dll ABI mismatch (contract v%d expected) - server disabled. "
                                       "Rebuild the DLL and the BPL together with the same RAD Studio version.",
                                       McpContractVersion));
    } catch (const std::exception& error) {
        LogServerError(
            transport->Module
                ? Loc::FormatBoth("Server.InitError", "Kelm_McpTransport.dll init error: %s", Loc::ErrorText(error))
                : Loc::FormatBoth("Server.LoadFailed", "Could not load Kelm_McpTransport.dll (%s)",
                                  Loc::ErrorText(error)));
    }
    return nullptr;
}

bool TTransport::Drain(std::chrono::milliseconds ALimit) const
{
    const auto start = TickCount();
    while (McpCanUnload ? !McpCanUnload() : McpActiveCalls && McpActiveCalls() > 0) {
        if (std::chrono::milliseconds(TickCount() - start) > ALimit)
            return false;
        MainThread::Pump(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace Kelm::Mcp
