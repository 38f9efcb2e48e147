#include "mcp/tests/support/McpWorkbench.h"

#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/core/server/Kelm.MCP.Resources.Reg.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Services.h"
#include "platform/os/FileWrite.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"

#include <future>

namespace Kelm::Testing {

using namespace std::chrono_literals;

namespace {

/// Returns the port.
int PrepareUserFolders(TJson ASettings)
{
    const int port = FreePort();
    WriteBytes(Mcp::ConfigDir() + "/mcp-config.json", ASettings.Set("port", port).ToString());
    CopyTree(SourcePath("mcp/ref"), Mcp::TResourceRegistry::ResourcePath("ref"));
    return port;
}

Workbench::TStartup WithHost(Workbench::TStartup AStartup)
{
    AStartup.Package = HostPackage();
    return AStartup;
}

} // namespace

TMcpWorkbenchTest::TMcpWorkbenchTest(TJson ASettings, Workbench::TStartup AStartup)
    : Port(PrepareUserFolders(std::move(ASettings))), Ide(WithHost(std::move(AStartup))), Client(Connect())
{}

TMcpClient TMcpWorkbenchTest::Connect() const
{
    return TMcpClient(Port, {.OnWait = [] { Application().ProcessMessages(); }});
}

TToolReply TMcpWorkbenchTest::Succeed(std::string_view ATool, const TJsonArgument& AArguments)
{
    auto reply = Client.CallTool(ATool, AArguments);
    EXPECT_FALSE(reply.IsError) << ATool << " " << AArguments.Value.ToString() << ": " << reply.Text;
    return reply;
}

TToolReply TMcpWorkbenchTest::Fail(std::string_view ATool, const TJsonArgument& AArguments)
{
    auto reply = Client.CallTool(ATool, AArguments);
    EXPECT_TRUE(reply.IsError) << ATool << " " << AArguments.Value.ToString() << ": " << reply.Text;
    return reply;
}

void ClickMenuEntry(std::string_view ACaptionPart)
{
    for (const TMenuItem* menu : IdeService<INTAServices>()->GetMainMenu()->Items().Items())
        for (TMenuItem* item : menu->Items())
            if (Contains(item->Caption(), ACaptionPart))
                return item->Click();
    FAIL() << "no menu entry " << ACaptionPart;
}

TForm& ServerWindow()
{
    ClickMenuEntry("MCP Server");
    Pump();
    for (TForm* form : Screen::Forms())
        if (form->Caption().starts_with("MCP"))
            return *form;
    throw std::runtime_error("no server window");
}

void RunAgent(int APort, const std::function<void(TMcpClient&)>& ASteps)
{
    auto agent = std::async(std::launch::async, [&] {
        TMcpClient client(APort);
        ASteps(client);
    });
    EXPECT_TRUE(PumpUntil([&] { return agent.wait_for(0s) == std::future_status::ready; }, 4min));
    agent.get();
}

} // namespace Kelm::Testing
