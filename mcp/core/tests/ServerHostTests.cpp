/*
 * Starts a real server on a free port, with the transport library loaded from the plugin folder,
 * and talks to it through a client as an outside program would. Tests fill the catalog first where
 * they need tools or resources, then start the server, send requests, and stop it. After that they
 * look at the log, at the reason kept for the stop and at whether the library is still mapped into
 * the process. That last point depends on calls still running inside the library: stopping waits
 * for them, but not without limit.
 */
#include "host/tests/support/TestHost.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/core/server/Kelm.MCP.FileLog.h"
#include "mcp/core/server/Kelm.MCP.ServerHost.h"
#include "mcp/core/server/Kelm.MCP.SessionContext.h"
#include "platform/mcp/testing/McpClient.h"
#include "platform/os/Module.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/TimeLimits.h"
#include "tests/support/ShownText.h"

#include <gmock/gmock.h>

#include <latch>

namespace Kelm::Mcp {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::HasSubstr;
using Testing::ShownFormat;
using Testing::ShownFormatUpTo;
using Testing::ShownText;
using Testing::TMcpClient;

// The order of the members matters: the settings need the folder, the server needs the settings,
// and the catalog is a reference into the server. Destruction runs the other way, so the server
// goes first.
class ServerHost : public testing::Test
{
protected:
    // Asks the process itself, not the server, so it shows whether the library was really
    // unloaded.
    static bool TransportIsMapped() { return IsModuleMapped(Testing::BinPath("Plugins/Kelm_McpTransport.so")); }

    Testing::TTestHost Host;
    THandOverScope HandOver;
    Testing::TScratchFolder Folder;
    TConfig Settings{Folder.Path("mcp-config.json"), {fmt::format("--kelm-mcp-port:{}", Testing::FreePort())}};
    TMCPServer Server{Settings, Testing::BinPath("Plugins")};
    TCatalog& Catalog = Server.Catalog();
};

TEST_F(ServerHost, ServesTheCatalogAndUnloadsTheTransportWhenStopped)
{
    // The blank before and the line break after the text are trimmed: the greeting starts with "Be
    // careful." and one empty line before the list of skills.
    Testing::WriteBytes(TResourceRegistry::ResourcePath("ref/instructions.md"), " Be careful.\n");
    Testing::WriteBytes(TResourceRegistry::ResourcePath("ref/s.md"), "# Skill");
    Catalog.Tools.Add({{.Name = "who", .Description = "Tells who calls. Not Delphi."}, {}, CurrentClientName});
    // The first sentence decides about the prefix "Delphi IDE: ". This one names RAD Studio there
    // and stays as it is; "who" mentions Delphi only in its second sentence and gets the prefix.
    Catalog.Tools.Add({{.Name = "other", .Description = "Asks RAD Studio. Really."}});
    Catalog.Resources.Add({{.Name = "s", .URI = "x://s", .Description = "Does it"}, "ref/s.md", {}, true});
    // An exception in a method must come back as an error of that request, with the method's name,
    // the exception's class and its message.
    const TMCPMethodDef failing{"x/fail", [](auto&&...) -> TMcpMethodResult { throw EConvertError("no"); }};
    // Without a condition an extension is declared once the server runs; the next one has a
    // condition that says no. Stopping takes the declaration back.
    Catalog.Extensions.RegisterExtension("x/on", "{}", nullptr, {failing});
    Catalog.Extensions.RegisterExtension("x/off", "{}", [] { return false; }, {});
    Server.Start();

    TMcpClient client(Server.Port());
    EXPECT_THAT(
        client.Greeting()["instructions"].AsString(),
        AllOf(testing::StartsWith("Be careful.\r\n\r\nAvailable skills."), HasSubstr("\r\n- s: Does it (x://s)")));
    const auto tools = client.List("tools/list", "tools");
    EXPECT_EQ(tools[0]["description"], "Delphi IDE: Tells who calls. Not Delphi.");
    EXPECT_EQ(tools[1]["description"], "Asks RAD Studio. Really.");
    EXPECT_EQ(client.CallTool("who").Text, "kelm-tests");
    EXPECT_EQ(Sessions().GetOrCreate(client.SessionId())->ProtocolVersion(),
              client.Greeting()["protocolVersion"].AsString());
    EXPECT_EQ(client.ReadResource("x://s"), "# Skill");
    EXPECT_EQ(client.Request("x/fail").ErrorMessage(), "x/fail failed: EConvertError: no");
    EXPECT_TRUE(Catalog.Extensions.FindExtension("x/on")->Declared);
    EXPECT_FALSE(Catalog.Extensions.FindExtension("x/off")->Declared);

    Server.Stop(Loc::FormatBoth("Server.StopReason.User", "user"));
    EXPECT_FALSE(TransportIsMapped());
    EXPECT_FALSE(Catalog.Extensions.FindExtension("x/on")->Declared);
    EXPECT_EQ(LastStopReason()->Text, "user");
}

TEST_F(ServerHost, AGermanWindowShowsTheLinesOfTheServerAndItsTransportInGermanWhileTheFileKeepsThemEnglish)
{
    Loc::SetGerman(true);
    // The language is shared by the whole process, so it is set back even if the test fails
    // halfway.
    const TScopeGuard english([] { Loc::SetGerman(false); });
    // Gives the transport a tool to register, which produces the line about "who" checked below.
    Catalog.Tools.Add({{.Name = "who", .Description = "Tells who calls."}, {}, CurrentClientName});
    Server.Start();
    const auto port = std::to_string(Server.Port());
    Server.Stop(Loc::FormatBoth("Server.StopReason.User", "user"));

    EXPECT_THAT(Host.Log(), Contains(HasSubstr("] Server gestartet auf http://localhost:" + port +
                                               "/mcp (Port aus der Kommandozeile)")));
    EXPECT_THAT(Host.Log(), Contains(HasSubstr("[Kelm_McpTransport] Server gestartet auf Port " + port + "/mcp")));
    EXPECT_THAT(Host.Log(), Contains(HasSubstr("[Kelm_McpTransport] Tool angemeldet: who")));
    EXPECT_THAT(Host.Log(), Contains(HasSubstr("] Server wird gestoppt (vom Benutzer)")));
    const auto file = Testing::ReadBytes(LogFilePath());
    EXPECT_THAT(file, HasSubstr("Server started on http://localhost:" + port + "/mcp (port from cmdline)"));
    EXPECT_THAT(file, HasSubstr("[Kelm_McpTransport] Server started on port " + port + "/mcp"));
    EXPECT_THAT(file, HasSubstr("Stopping server (user)"));
    // The file must hold no German line at all, so a line written in both languages would fail
    // here too.
    EXPECT_THAT(file, testing::Not(HasSubstr("gestartet")));
    EXPECT_EQ(LastStopReason()->Text, "user");
}

TEST_F(ServerHost, NotifiesListenersAndPullClientsAlsoOnANewPort)
{
    Server.NotifyManager().Subscribe("puller");
    // Sent before the server has ever started, to a client that fetches its notifications itself.
    Server.NotifyResourceUpdated("x://while-stopped");
    Server.Start();
    // Changes the port while the server runs; the client below connects to the new one.
    Server.SetPort(Testing::FreePort());
    EXPECT_EQ(Settings.Port(), Server.Port());

    TMcpClient client(Server.Port());
    // Opened before the message is sent, so that there is a listener to receive it.
    auto stream = client.Listen();
    Server.SendLogMessage("info", "hello");
    EXPECT_EQ(stream.WaitFor("notifications/message")["data"], "hello");
    EXPECT_EQ(Server.NotifyManager().FetchClient("puller")->size(), 1u);
}

TEST_F(ServerHost, SaysWhyItCouldNotStart)
{
    // The scratch folder holds no transport library, so loading has to fail.
    TMCPServer withoutTransport(Settings, Folder.Path());
    withoutTransport.Start();
    // A second attempt repeats the line about the aborted start, but not the reason for the failed
    // load.
    withoutTransport.Start();
    EXPECT_FALSE(withoutTransport.Running());
    EXPECT_THAT(Host.Log(), Contains(HasSubstr(ShownFormatUpTo("Server.LoadFailed",
                                                               "Could not load Kelm_McpTransport.dll (%s)", "(%s)")))
                                .Times(1));
    EXPECT_THAT(Host.Log(),
                Contains(HasSubstr(ShownText("Server.StartAborted",
                                             "Start aborted - Kelm_McpTransport.dll not available or incompatible")))
                    .Times(2));

    // "x" is no port number, so this server refuses to start instead of falling back to another
    // port.
    TConfig noPort(Folder.Path("other.json"), {"--kelm-mcp-port:x"});
    TMCPServer(noPort, Testing::BinPath("Plugins")).Start();
    EXPECT_THAT(LastServerError()->Text, HasSubstr("Start refused"));
}

TEST_F(ServerHost, StoppingLetsAReadThatWaitsForTheMainThreadFinish)
{
    std::latch reading(1);
    bool finished = false;
    Catalog.Resources.Add({{.Name = "r", .URI = "x://r"}, {}, [&](const std::string&) {
                               reading.count_down();
                               // Needs the main thread, which is inside `Stop` by then. `Stop`
                               // must therefore serve the queue while it waits, or both would wait
                               // for each other.
                               SyncOnMainThread([&] { finished = true; });
                               return TMcpResourceResult("text");
                           }});
    Server.Start();
    const auto read = TMcpClient(Server.Port()).StartRequest("resources/read", R"({"uri":"x://r"})");
    reading.wait();
    // Asks for the removal, with the URI in another case, while the handler is still running; the
    // handler must be able to finish all the same.
    Catalog.Resources.Remove("X://R");
    Server.Stop();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(TransportIsMapped());
}

TEST_F(ServerHost, AStuckCallKeepsTheTransportLoadedAndTheServerRestartable)
{
    TFakeClock clock(CurrentTime());
    std::latch entered(1);
    std::atomic<bool> released = false;
    // Each millisecond of real sleep moves the clock by a second, so the limit for draining passes
    // quickly. The body uses locals of the test, so it has to be released before the test ends.
    Catalog.Tools.Add({{.Name = "stuck"}, {}, [&] {
                           entered.count_down();
                           for (; !released; std::this_thread::sleep_for(1ms))
                               clock.Advance(1s);
                           return TMcpToolResult();
                       }});
    Server.Start();
    const auto call = TMcpClient(Server.Port()).StartTool("stuck");
    entered.wait();
    // Gives up once the limit has passed and leaves the library loaded, as the stuck call still
    // runs code in it.
    Server.Stop();
    EXPECT_THAT(
        Host.Log(),
        Contains(HasSubstr(ShownFormat("Server.NotUnloaded",
                                       "Kelm_McpTransport.dll NOT unloaded: after %d ms there were still %d tool calls "
                                       "running inside the DLL. FreeLibrary would have crashed.",
                                       TimeLimits::Mcp::Drain.Value().count(), 1))));
    // False means that the library could not be unloaded yet.
    EXPECT_FALSE(Server.Shutdown());

    Server.Start();
    EXPECT_TRUE(Server.Running());
    // Has to come before the last `Shutdown`, which can succeed only after the old call has left
    // the library.
    released = true;
    EXPECT_TRUE(Server.Shutdown());
    EXPECT_FALSE(TransportIsMapped());
}

} // namespace
} // namespace Kelm::Mcp
