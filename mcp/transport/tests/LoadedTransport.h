// The built transport module, loaded and bound as the plug-in does it.
#pragma once

#include "mcp/transport/Kelm.MCP.HostContract.h"
#include "platform/os/Module.h"
#include "tests/support/TestSupport.h"

namespace Kelm::Mcp {

// The members below are plain function pointers into the module. They dangle once it is unmapped,
// so after Module.Unload() none of them may be called.
struct TLoadedTransport
{
    static std::string Path() { return Testing::BinPath("Plugins/Kelm_McpTransport.so"); }

    // Has to stay the first member: members are initialised in the order of declaration, and each
    // pointer below is looked up through this one.
    TModule Module{Path()};
    // The compiler cannot compare the type given here with what the string finds in the module, so
    // type and name have to be changed together, here and in the export's declaration.
    TMcpInit* Init = Module.Find<TMcpInit>("McpInit");
    TMcpAddTool* AddTool = Module.Find<TMcpAddTool>("McpAddTool");
    TMcpAddResource* AddResource = Module.Find<TMcpAddResource>("McpAddResource");
    TMcpRemoveResource* RemoveResource = Module.Find<TMcpRemoveResource>("McpRemoveResource");
    TMcpStartServer* StartServer = Module.Find<TMcpStartServer>("McpStartServer");
    TMcpStopServer* StopServer = Module.Find<TMcpStopServer>("McpStopServer");
    TMcpIsRunning* IsRunning = Module.Find<TMcpIsRunning>("McpIsRunning");
    TMcpBroadcast* Broadcast = Module.Find<TMcpBroadcast>("McpBroadcast");
    TMcpClear* Clear = Module.Find<TMcpClear>("McpClear");
    TMcpSetInstructions* SetInstructions = Module.Find<TMcpSetInstructions>("McpSetInstructions");
    TMcpSetServerVersion* SetServerVersion = Module.Find<TMcpSetServerVersion>("McpSetServerVersion");
    TMcpActiveCalls* ActiveCalls = Module.Find<TMcpActiveCalls>("McpActiveCalls");
    TMcpShutdown* Shutdown = Module.Find<TMcpShutdown>("McpShutdown");
    TMcpSessionProtocol* SessionProtocol = Module.Find<TMcpSessionProtocol>("McpSessionProtocol");
    TMcpRegisterExtension* RegisterExtension = Module.Find<TMcpRegisterExtension>("McpRegisterExtension");
    TMcpAddMethod* AddMethod = Module.Find<TMcpAddMethod>("McpAddMethod");
    // The answer comes from the module's own code, so it has to be asked before the module is
    // unloaded.
    TMcpCanUnload* CanUnload = Module.Find<TMcpCanUnload>("McpCanUnload");

    /// Starts on a free port and returns it.
    int Start() const;
};

} // namespace Kelm::Mcp
