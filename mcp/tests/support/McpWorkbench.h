// The whole product inside a test's process: the workbench, the host with every built plug-in, a private copy of the
// example, and an MCP client connected over HTTP. A test calls tools as an agent would and can then look at the IDE.
#pragma once

#include "platform/mcp/testing/McpClient.h"
#include "platform/os/WriteSeam.h"
#include "platform/ui/testing/UiTest.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/TestWorkbench.h"

#include <atomic>
#include <optional>

namespace Kelm::Testing {

class TMcpWorkbenchTest : public TUiTest
{
protected:
    /// ASettings are further members of "mcp-config.json". No project is open yet. The host with every built plug-in
    /// unless AStartup names another package.
    explicit TMcpWorkbenchTest(TJson ASettings = TJson::Object(), Workbench::TStartup AStartup = {});

    /// Another agent, with a session of its own. The IDE keeps running while a client waits.
    TMcpClient Connect() const;

    /// Each fails the test, and shows the answer, if the call ends the other way.
    TToolReply Succeed(std::string_view ATool, const TJsonArgument& AArguments = {});
    TToolReply Fail(std::string_view ATool, const TJsonArgument& AArguments = {});
    /// Handles events until a line of the Kelm tab holds the text; false after two minutes.
    [[nodiscard]] bool AwaitLogLine(std::string_view AText);
    /// The same for the line that a tool writes when it ends after its call has returned, in the run's language.
    [[nodiscard]] bool AwaitLateResult(std::string_view ATool, std::string_view AResult);

    /// A call that fails: its answer's error (the "error" member of a JSON answer) holds English, and the tool's line
    /// in the Kelm tab holds Shown in its place.
    struct TShownErrorCase
    {
        std::string Tool;
        TJson Arguments;
        std::string English;
        std::string Shown;
    };
    /// Makes each call, in order, and checks both texts of each.
    void ExpectShownErrors(const std::vector<TShownErrorCase>& ACases);
    /// Makes a call that fails, checks that its answer's error holds AEnglish, and returns the Kelm tab's line of that
    /// call once it is there; never the line of an earlier call.
    std::string FailedCallLine(std::string_view ATool, const TJsonArgument& AArguments, std::string_view AEnglish);

    const int Port;
    TExample Example;
    TTestWorkbench Ide;
    TMcpClient Client;
};

/// Keeps this thread, the IDE's main thread, from serving its queue until the call is answered, as a long operation
/// of the IDE would. Fails the test if no answer comes within a minute.
TToolReply AnswerWhileTheIdeIsBusy(TPendingCall& ACall);

/// Another agent's call, made when a write of a file whose path ends with APathEnd is about to begin. That write waits
/// until the call has been answered, for a second at most: unless the writer holds what it has read until it has
/// written, the rival's call runs in between.
class TRivalAtWrite
{
public:
    TRivalAtWrite(TMcpClient& ARival, std::string APathEnd, std::string ATool, TJson AArguments);

    /// Fails the test if no such write began.
    TToolReply Await();

private:
    std::atomic_flag FStarted;
    std::optional<TPendingCall> FCall;
    TScopedWriteHook FHook;
};

/// Opens the server's window through its menu entry, by default the one of the workbench's language.
TForm& ServerWindow(const std::string& AMenuEntry = {});

/// Runs an agent's steps on a thread of their own while this one runs the IDE. Needed when a modal dialog opens in
/// between, because its loop does not return to the test until the agent has answered it.
void RunAgent(int APort, const std::function<void(TMcpClient&)>& ASteps);

} // namespace Kelm::Testing
