// The loaded transport module and its exports.
#pragma once

#include "mcp/transport/Kelm.MCP.HostContract.h"
#include "platform/os/Module.h"

#include <chrono>
#include <memory>

namespace Kelm::Mcp {

struct TTransport
{
    /// Loads the module from the folder, else from the system's search path, and agrees on the contract version.
    /// Logs the reason and returns nothing on failure.
    static std::shared_ptr<const TTransport> Load(const std::string& AFolder);

    /// Main thread only. Serves the main-thread queue, for which calls may be waiting, until no request of any kind
    /// runs any more; false if the time is up first.
    bool Drain(std::chrono::milliseconds ALimit) const;

    TModule Module;

    TMcpInit* McpInit = nullptr;
    TMcpAddTool* McpAddTool = nullptr;
    TMcpAddResource* McpAddResource = nullptr;
    TMcpRemoveResource* McpRemoveResource = nullptr;
    TMcpStartServer* McpStartServer = nullptr;
    TMcpStopServer* McpStopServer = nullptr;
    TMcpIsRunning* McpIsRunning = nullptr;
    TMcpBroadcast* McpBroadcast = nullptr;
    TMcpClear* McpClear = nullptr;
    TMcpRegisterExtension* McpRegisterExtension = nullptr;
    TMcpAddMethod* McpAddMethod = nullptr;
    TMcpSetServerVersion* McpSetServerVersion = nullptr;

    // Null where the module lacks them.
    TMcpSetInstructions* McpSetInstructions = nullptr;
    TMcpActiveCalls* McpActiveCalls = nullptr;
    TMcpShutdown* McpShutdown = nullptr;
    TMcpSessionProtocol* McpSessionProtocol = nullptr;
    TMcpCanUnload* McpCanUnload = nullptr;
};

} // namespace Kelm::Mcp
