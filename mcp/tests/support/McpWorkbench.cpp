#include "mcp/tests/support/McpWorkbench.h"

#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/core/server/Kelm.MCP.Resources.Reg.h"
#include "platform/os/FileWrite.h"
#include "platform/runtime/MainThread.h"
#include "platform/ui/Application.h"
#include "tests/support/ShownText.h"
#include "workbench/core/Texts.h"
#include "workbench/testing/MainMenu.h"

#include <gtest/gtest.h>

#include <future>
#include <ranges>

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
    if (AStartup.Package.empty())
        AStartup.Package = HostPackage();
    return AStartup;
}

void CancelModalForms()
{
    for (TForm* form : Screen::Forms())
        if (form->IsModal() && form->ModalResult() == mrNone)
            form->SetModalResult(mrCancel);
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

TToolReply AnswerWhileTheIdeIsBusy(TPendingCall& ACall)
{
    if (!SleepUntil([&] { return ACall.IsAnswered(); }, 1min)) {
        ADD_FAILURE() << "the call was not answered while the IDE was busy";
        return {};
    }
    return ACall.AwaitTool();
}

TRivalAtWrite::TRivalAtWrite(TMcpClient& ARival, std::string APathEnd, std::string ATool, TJson AArguments)
    : FHook([&ARival, this, pathEnd = std::move(APathEnd), tool = std::move(ATool),
             arguments = std::move(AArguments)](TWriteStep AStep, const std::string& APath) {
          if (AStep != TWriteStep::wsCreate || !APath.ends_with(pathEnd) || FStarted.test_and_set())
              return 0;
          FCall.emplace(ARival.StartTool(tool, arguments));
          // The write goes on either way; the rival's answer and the file tell what happened.
          static_cast<void>(SleepUntil([&] { return FCall->IsAnswered(); }, 1s));
          return 0;
      })
{}

TToolReply TRivalAtWrite::Await()
{
    if (!FCall) {
        ADD_FAILURE() << "no write began that the rival's call could race";
        return {};
    }
    return FCall->AwaitTool();
}

bool TMcpWorkbenchTest::AwaitLogLine(std::string_view AText)
{
    return PumpUntil([&] { return Contains(Join(Ide.MessageLines("Kelm"), "\n"), AText); }, 2min);
}

bool TMcpWorkbenchTest::AwaitLateResult(std::string_view ATool, std::string_view AResult)
{
    return AwaitLogLine(
        ShownFormat("Server.LateResult", "%s finished after the call had returned: %s", std::string(ATool), AResult));
}

void TMcpWorkbenchTest::ExpectShownErrors(const std::vector<TShownErrorCase>& ACases)
{
    for (const auto& [tool, arguments, english, shown] : ACases) {
        const auto line = FailedCallLine(tool, arguments, english);
        EXPECT_TRUE(Contains(line, shown) && !Contains(line, english))
            << tool << " " << arguments.ToString() << ": the line shows \"" << line << "\", not \"" << shown
            << "\" in place of \"" << english << "\"";
    }
}

namespace {

/// The Kelm tab's lines of the failed calls of ATool, oldest first.
TStringArray FailedCallLines(TTestWorkbench& AIde, std::string_view ATool)
{
    const auto call = std::string(ATool) + " (";
    TStringArray lines;
    for (auto& line : AIde.MessageLines("Kelm"))
        if (Contains(line, call) && Contains(line, "ms) - "))
            lines.push_back(std::move(line));
    return lines;
}

} // namespace

std::string TMcpWorkbenchTest::FailedCallLine(std::string_view ATool, const TJsonArgument& AArguments,
                                              std::string_view AEnglish)
{
    const auto before = FailedCallLines(Ide, ATool).size();
    const auto reply = Fail(ATool, AArguments);
    const auto json = TJson::TryParse(reply.Text).value_or(nullptr);
    const auto error = json["error"].IsString() ? json["error"].AsString() : reply.Text;
    EXPECT_TRUE(Contains(error, AEnglish)) << ATool << " answered: " << error;
    const auto lines = [&] { return FailedCallLines(Ide, ATool); };
    EXPECT_TRUE(PumpUntil([&] { return lines().size() > before; }, 2min))
        << ATool << ": no line of the failed call; the tab holds:\n"
        << Join(Ide.MessageLines("Kelm"), "\n");
    const auto after = lines();
    return after.size() > before ? after[before] : std::string();
}

TForm& ServerWindow(const std::string& AMenuEntry)
{
    ClickMenuEntry(!AMenuEntry.empty() ? AMenuEntry : Workbench::Tr("MCP Server", "MCP-Server"));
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
        // A dialog that a failed step left open would hold this thread in its loop, and the test with it.
        if (::testing::Test::HasFailure())
            MainThread::Queue(CancelModalForms);
    });
    EXPECT_TRUE(PumpUntil([&] { return agent.wait_for(0s) == std::future_status::ready; }, 4min));
    agent.get();
}

} // namespace Kelm::Testing
