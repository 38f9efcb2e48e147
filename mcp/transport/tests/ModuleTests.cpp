/*
 * Drives the built module through its exports while clients talk to it over local connections, so
 * that calls, protocol answers and log lines are checked together. The fixture loads the module,
 * initialises it with sinks that write into one guarded string, and on the way out shuts it down
 * and waits until it can be unloaded. TakeLog empties that string, so a test compares only what
 * was logged since its last look. The last tests are about lifetime: unloading during a read,
 * without a shutdown, and again and again under traffic.
 */
#include "mcp/transport/tests/LoadedTransport.h"
#include "platform/mcp/Server.h"
#include "platform/mcp/testing/McpClient.h"
#include "platform/runtime/MainThread.h"

#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using testing::HasSubstr;
using testing::StartsWith;

// Clients with these options work without a session, so handlers see an empty session id for them.
const TMcpClientOptions Stateless{.ProtocolVersion = std::string(McpStatelessVersion)};

// Deriving from TLoadedTransport lets the tests call the exports by their bare names. The base,
// and with it the module, is destroyed after FLog and FSinks, so the destructor has to silence the
// module before its members go.
class McpTransport : public testing::Test, protected TLoadedTransport
{
protected:
    McpTransport()
    {
        FSinks = {Recorder("debug"), Recorder("info"), Recorder("warning"), Recorder("error")};
        Init(FSinks, McpContractVersion);
    }

    ~McpTransport() override
    {
        // A test that has unloaded the module leaves Module empty, and the function pointers then
        // lead to code that may be gone.
        if (!Module)
            return;
        Shutdown();
        // Shutdown can return while a request is still ending, so the module is polled until it
        // lets go.
        EXPECT_TRUE(WaitUntil(CanUnload));
    }

    TMcpLogMsgProc Recorder(const std::string& ALevel)
    {
        return [this, ALevel](const std::string& ALine) {
            // Lines arrive from the server's threads as well as from the test's own.
            const std::lock_guard lock(FLock);
            FLog += ALevel + ": " + ALine + "\n";
        };
    }

    std::string TakeLog()
    {
        const std::lock_guard lock(FLock);
        return std::exchange(FLog, {});
    }

    std::mutex FLock;
    std::string FLog;
    TMcpLogSinks FSinks;
};

TEST_F(McpTransport, AcceptsOnlyItsContractVersion)
{
    // This line comes from the Init in the fixture's constructor.
    EXPECT_EQ(TakeLog(), "info: Kelm_McpTransport.dll initialized (contract v14)\n");
    // A caller one version behind is refused, not served in some older way.
    EXPECT_FALSE(Init(FSinks, 13));
    EXPECT_EQ(TakeLog(), "error: Contract version mismatch: host=14 caller=13 - DLL unusable\n");
}

TEST_F(McpTransport, QueriesNeedNoHostAndCreateNone)
{
    // Drops the host that the fixture's Init created. The fixture shuts down a second time at the
    // end, which then finds nothing to do.
    Shutdown();
    EXPECT_FALSE(IsRunning());
    EXPECT_FALSE(RemoveResource("x://a"));
    EXPECT_EQ(SessionProtocol("s"), "");
    Broadcast("note", "");
    StopServer();
    Clear();
    // This is the proof that none of the calls above created a host: CanUnload is false as long as
    // there is one.
    EXPECT_TRUE(CanUnload());
}

TEST_F(McpTransport, StartsStopsAndReportsATakenPort)
{
    const int port = Start();
    EXPECT_TRUE(IsRunning());
    EXPECT_THAT(TakeLog(), HasSubstr(fmt::format("info: Server started on port {}/mcp\n", port)));
    // The connection itself is local, so it is the Origin header that earns the 403.
    const auto foreign =
        TRawConnection(port).Exchange(FormatRequest("POST", "/mcp", {{"Origin", "https://a.example"}}));
    EXPECT_EQ(std::pair(foreign.Status, foreign.Body), std::pair(403, std::string("Forbidden")));
    EXPECT_EQ(TakeLog(), "warning: Access denied (not local): Origin=https://a.example /mcp\n");
    StopServer();

    TMcpHttpServer rival({.Name = "rival"});
    // Port 0 lets the system choose a free port. The rival lives to the end of the test, so its
    // port is taken when StartServer tries it.
    rival.Start(0, "/");
    EXPECT_FALSE(StartServer(rival.Port(), "/mcp"));
    EXPECT_FALSE(IsRunning());
    EXPECT_THAT(TakeLog(), StartsWith("error: Start failed: "));
}

TEST_F(McpTransport, IntroducesItselfWithWhatItWasGiven)
{
    // Discards the line from Init, so that the comparison below can be exact.
    TakeLog();
    // A blank version counts as not set and is warned about. Empty instructions log nothing and
    // leave the built-in text in place, as the greeting below shows.
    SetServerVersion("  ");
    SetInstructions("");
    // An extension needs an identifier, and its configuration has to be a JSON object. An empty
    // configuration is accepted and declared as {}.
    RegisterExtension("", "{}");
    RegisterExtension("a/list", "[]");
    RegisterExtension("a/plain", "");
    EXPECT_EQ(TakeLog(), "warning: Server version not set by the plugin; serverInfo.version reads \"unknown\"\n"
                         "error: Extension without an identifier ignored\n"
                         "error: Extension a/list not declared: the configuration is no JSON object\n"
                         "debug: Declared extension: a/plain\n");
    const auto before = TMcpClient(Start()).Greeting();
    EXPECT_EQ(before["serverInfo"].ToString(), R"({"name":"Kelm RAD Studio MCP","version":"unknown"})");
    EXPECT_EQ(before["capabilities"]["extensions"].ToString(), R"({"a/plain":{}})");
    EXPECT_THAT(before["instructions"].AsString(), HasSubstr("inspect the IDE.\r\n\r\nCritical rules"));

    // Both values are set before Clear and still appear in the next greeting, the version without
    // its blanks. Clear stops the server and forgets the extensions but keeps these two.
    SetServerVersion(" 1.2 ");
    SetInstructions("Be brief.");
    Clear();
    EXPECT_FALSE(IsRunning());
    const auto after = TMcpClient(Start()).Greeting();
    EXPECT_EQ(after["serverInfo"]["version"], "1.2");
    EXPECT_EQ(after["instructions"], "Be brief.");
    EXPECT_FALSE(after["capabilities"].Has("extensions"));
}

TEST_F(McpTransport, ListsToolsWithTheirSchemas)
{
    TMcpToolDef tool{
        {.Name = "t", .Description = "D", .Title = "T", .Annotations = {.ReadOnly = true, .OpenWorld = true}}};
    // One parameter for each type, named by the number of the type. As mptInteger is 0, a type is
    // also the index of its parameter, which the next lines rely on.
    for (int type = mptInteger; type <= mptArrayOfBooleans; ++type)
        tool.Params.push_back({.Name = std::to_string(type), .ParamType = static_cast<TMcpParamType>(type)});
    // The same text "1" becomes the number 1 in the schema of an integer and stays a string in the
    // items of a string array.
    tool.Params[mptInteger].EnumValues = tool.Params[mptArrayOfStrings].EnumValues = {"1"};
    // Replaces the whole entry and keeps its name, "1". It is the only required parameter, and its
    // values keep the order b, a instead of being sorted.
    tool.Params[mptString] = {"1", "P", mptString, true, {"b", "a"}};
    AddTool(tool);

    EXPECT_EQ(TMcpClient(Start()).List("tools/list", "tools"), TJson::Parse(R"([{
        "name": "t", "title": "T", "description": "D",
        "inputSchema": {"type": "object", "properties": {
            "0": {"type": "integer", "enum": [1]},
            "1": {"type": "string", "enum": ["b", "a"], "description": "P"},
            "2": {"type": "number"}, "3": {"type": "boolean"}, "4": {"type": "string", "format": "date-time"},
            "5": {}, "6": {"type": "object"},
            "7": {"type": "array", "items": {"type": "object"}},
            "8": {"type": "array", "items": {"type": "string", "enum": ["1"]}},
            "9": {"type": "array", "items": {"type": "integer"}},
            "10": {"type": "array", "items": {"type": "number"}},
            "11": {"type": "array", "items": {"type": "boolean"}}}, "required": ["1"]},
        "annotations": {"readOnlyHint": true, "destructiveHint": false, "idempotentHint": false, "openWorldHint": true}
    }])"));
}

TEST_F(McpTransport, AToolLearnsItsCallerAndIsCounted)
{
    // The tool calls two exports from inside its own call. ActiveCalls gives 1 because the running
    // call counts itself.
    AddTool({{.Name = "who"}, [this](const auto& AArgs, const auto& ASession, const auto& AClient) {
                 return fmt::format("{}|{}|{}|{}|{}", AArgs, ASession, SessionProtocol(ASession), AClient,
                                    ActiveCalls());
             }});
    const int port = Start();
    // Asks for a particular version, to show that SessionProtocol returns the one this session
    // uses.
    TMcpClient client(port, {.ProtocolVersion = "2025-06-18"});
    // A call without arguments reaches the tool as "{}", not as empty text.
    EXPECT_EQ(client.CallTool("who", TJson()).Text, "{}|" + client.SessionId() + "|2025-06-18|kelm-tests|1");
    // The arguments arrive in the client's order, b before a. Session id and protocol are empty
    // for a stateless client, but its name is known.
    EXPECT_EQ(TMcpClient(port, Stateless).CallTool("who", R"({"b":1,"a":2})").Text, R"({"b":1,"a":2}|||kelm-tests|1)");
    EXPECT_THAT(TakeLog(), HasSubstr("client probe [" + client.SessionId() + "] first message: method=initialize"));
}

TEST_F(McpTransport, ShapesToolResults)
{
    const auto text = [](std::string AText, bool AIsError = false) {
        return [=](const auto&...) { return TMcpToolResult(AText, AIsError); };
    };
    // The text of an answer handed over with its tree is not parsed again: the tree is what the client gets.
    const auto built = [](std::string AText, TJson AAnswer) {
        // Text and tree differ on purpose in the case below, to show that the content comes from
        // the text and structuredContent from the tree.
        return [=](const auto&...) {
            TMcpToolResult result(AText);
            result.Json = AAnswer;
            return result;
        };
    };
    // The byte FF is not valid UTF-8 and becomes the replacement character EF BF BD. A JSON list
    // goes into the content only, since structuredContent is given for objects. Text that is no
    // JSON turns into an error object, although the tool itself reported success.
    const struct
    {
        TMcpToolDef Tool;
        // Rest is what follows the content array in the result. It is compared as text, so the
        // order of the members counts too.
        std::string Content, Rest;
    } cases[] = {
        {{{.Name = "bytes"}, text("a\xFF", true)}, "a\xEF\xBF\xBD", R"("isError":true)"},
        {{{.Name = "list", .ReturnType = mrtJson}, text("[1, 2]")}, "[1,2]", R"("isError":false)"},
        {{{.Name = "object", .ReturnType = mrtJson}, text("{}", true)},
         "{}",
         R"("structuredContent":{},"isError":true)"},
        {{{.Name = "built", .ReturnType = mrtJson}, built(R"({"a":1})", TJson::Object({{"b", 2}}))},
         R"({"a":1})",
         R"("structuredContent":{"b":2},"isError":false)"},
        {{{.Name = "prose", .ReturnType = mrtJson}, text("abc")},
         R"({"error":"tool prose returned a non-JSON payload"})",
         R"("structuredContent":{"error":"tool prose returned a non-JSON payload"},"isError":true)"},
        {{{.Name = "raises"}, [](const auto&...) -> TMcpToolResult { throw Exception("no"); }},
         "no",
         R"("isError":true)"},
    };
    TMcpClient client(Start());
    for (const auto& [tool, content, rest] : cases) {
        // Each tool is added while the server runs and the client is connected, and can be called
        // at once.
        AddTool(tool);
        EXPECT_EQ(client.Request("tools/call", TJson::Object({{"name", tool.Name}})).Result().ToString(),
                  fmt::format(R"({{"content":[{{"type":"text","text":{}}}],{}}})", QuoteJson(content), rest));
    }
    // The call that ended with an exception has been counted down as well.
    EXPECT_EQ(ActiveCalls(), 0);
    EXPECT_THAT(TakeLog(), testing::AllOf(HasSubstr("error: Tool prose returned an unparsable JSON payload\n"),
                                          HasSubstr("error: Tool raises failed: no\n")));
}

TEST_F(McpTransport, ServesResourcesAndTheirErrors)
{
    const int port = Start();
    // Without a loader the resource reads as empty text. A size of 0 is listed like any other size
    // and not taken for an unknown one.
    AddResource({{.Name = "e", .URI = "x://empty", .MimeType = "text/plain", .Title = "T", .Size = 0}});
    AddResource({{.Name = "t", .URITemplate = "x://t/{how}"}, [](const std::string& AUri) {
                     // An int is not a std::exception, so there is no message to pass on and the
                     // client gets a general one instead.
                     if (AUri == "x://t/raise")
                         throw 1;
                     return AUri == "x://t/blob" ? TMcpResourceResult("AAE=", mrkBlob)
                                                 : TMcpResourceResult::FromError(McpErrorResourceNotFound, "gone");
                 }});
    TMcpClient client(port), stateless(port, Stateless);
    const auto read = [](TMcpClient& AClient, const char* AUri) {
        const auto reply = AClient.Request("resources/read", TJson::Object({{"uri", AUri}}));
        return reply.ErrorCode() ? fmt::format("{} {}", reply.ErrorCode(), reply.ErrorMessage())
                                 : reply.Result()["contents"].ToString();
    };
    // The template is missing here: this list holds resources with a fixed URI.
    EXPECT_EQ(client.List("resources/list", "resources").ToString(),
              R"([{"uri":"x://empty","name":"e","title":"T","mimeType":"text/plain","size":0}])");
    EXPECT_EQ(read(client, "x://empty"), R"([{"uri":"x://empty","mimeType":"text/plain","text":""}])");
    EXPECT_EQ(read(client, "x://t/blob"), R"([{"uri":"x://t/blob","blob":"AAE="}])");
    EXPECT_EQ(read(client, "x://t/gone"), "-32002 gone");
    // The same error of the same loader carries another code for a stateless client: -32602 in
    // place of -32002, with the message unchanged.
    EXPECT_EQ(read(stateless, "x://t/gone"), "-32602 gone");
    EXPECT_EQ(read(stateless, "x://t/raise"),
              "-32004 Resource could not be read: x://t/raise (the loader raised an exception)");

    // A template cannot be removed by its pattern; the call finds nothing and returns false.
    EXPECT_FALSE(RemoveResource("x://t/{how}"));
    EXPECT_TRUE(RemoveResource("x://empty"));
    EXPECT_EQ(read(client, "x://empty"), "-32002 Resource not found: x://empty");
}

TEST_F(McpTransport, ServesCustomMethodsUntilCleared)
{
    // The handler's own error passes unchanged. A result that is no object and an exception of
    // whatever type both become -32603, with a message that names the method.
    const std::pair<TMcpMethodFunc, const char*> cases[] = {
        {[](const auto&...) { return TMcpMethodResult::FromError(-32002, "no"); }, "-32002 no"},
        {[](const auto&...) { return TMcpMethodResult::FromJson("[]"); }, "-32603 Method m returned no JSON object"},
        {[](const auto&...) -> TMcpMethodResult { throw 1; },
         "-32603 Method m failed (the handler raised an exception)"},
    };
    TMcpClient client(Start());
    for (const auto& [func, expected] : cases) {
        // Adding a method under a name in use replaces the handler, so each round meets the new
        // one.
        AddMethod("m", func);
        const auto reply = client.Request("m");
        EXPECT_EQ(fmt::format("{} {}", reply.ErrorCode(), reply.ErrorMessage()), expected);
    }
    // The session id serves as the member name, so one comparison checks the session, the
    // parameters and the count.
    AddMethod("m", [this](const std::string& AParams, const std::string& ASession) {
        return TMcpMethodResult::FromJson(TJson::Object({{ASession, AParams}, {"calls", ActiveCalls()}}).ToString());
    });
    EXPECT_EQ(client.Request("m", TJson()).Result(), TJson::Object({{client.SessionId(), "{}"}, {"calls", 1}}));

    // Clear also stops the server, so the check needs a new start and a new client.
    Clear();
    EXPECT_EQ(TMcpClient(Start()).Request("m").ErrorMessage(), "Method not found: m");
}

TEST_F(McpTransport, BroadcastsOnlyAnObjectAsParameters)
{
    // The stream outlives the temporary client that opened it. It is open before the broadcasts,
    // so that both can reach it.
    auto stream = TMcpClient(Start()).Listen();
    // An array is not accepted as parameters, but the message is still sent, without params.
    Broadcast("a", "[1]");
    Broadcast("b", "{\n\"x\": 1}");
    EXPECT_EQ(stream.Next().ToString(), R"({"jsonrpc":"2.0","method":"a"})");
    // WaitFor yields the parameters alone, here in compact form without the line break they were
    // given with.
    EXPECT_EQ(stream.WaitFor("b").ToString(), R"({"x":1})");
}

TEST_F(McpTransport, NothingIsFreedOrUnloadedUnderARunningRead)
{
    std::atomic<bool> reading = false;
    // The loader owns its text. At 100 characters it exceeds the usual small-string buffer and
    // lies on the heap, so a loader freed too early would not go unnoticed.
    AddResource({{.Name = "r", .URI = "x://r"}, [&reading, text = std::string(100, 'x')](const auto&) {
                     reading = true;
                     // Blocks the read until the main thread serves its queue. The test is the
                     // main thread, so it decides when the read goes on.
                     MainThread::Synchronize([] {});
                     return text;
                 }});
    auto read = TMcpClient(Start()).StartRequest("resources/read", R"({"uri":"x://r"})");
    // WaitUntil would serve the main-thread queue and so end the read.
    ASSERT_TRUE(SleepUntil([&] { return reading || read.IsAnswered(); }));

    // Both calls come while the loader is still running, and neither may free it.
    EXPECT_TRUE(RemoveResource("x://r"));
    Shutdown();
    // The running read does not show in this count, so a zero here does not mean that the module
    // can go. CanUnload tells that.
    EXPECT_EQ(ActiveCalls(), 0);
    EXPECT_FALSE(CanUnload());
    // Gives up the test's own hold on the module, which nevertheless stays mapped for as long as
    // the read needs its code.
    Module.Unload();
    EXPECT_TRUE(IsModuleMapped(Path()));

    // Waiting for the answer lets the loader finish, and its text arrives whole. The module then
    // goes without a further call to Unload.
    EXPECT_EQ(read.Await().Result()["contents"].Items().at(0)["text"], std::string(100, 'x'));
    EXPECT_FALSE(IsModuleMapped(Path()));
}

TEST_F(McpTransport, UnloadingWithoutShutdownStopsTheServer)
{
    const int port = Start();
    // The module still holds its host here. Unmapping it has to end the server, so that nothing
    // listens on the port any more.
    Module.Unload();
    EXPECT_FALSE(IsModuleMapped(Path()));
    EXPECT_THROW(TRawConnection{port}, std::system_error);
}

// Keeps a server busy in every way until it goes.
void Pester(int APort, const TMcpClientOptions& AOptions, std::atomic<int>& ARounds)
{
    // The loop has no exit of its own: once the server is gone a request throws, and the empty
    // handler lets the thread end.
    try {
        TMcpClient client(APort, AOptions);
        const auto stream = client.Listen(R"({"resourcesListChanged":true})");
        // A round counts only after its three requests have been answered.
        for (;; ++ARounds) {
            client.CallTool("t");
            client.Request("resources/read", R"({"uri":"x://r"})");
            client.List("resources/list", "resources");
        }
    } catch (const std::exception&) {
    }
}

TEST(McpTransportModule, SurvivesAHundredLivesUnderTraffic)
{
    for (int life = 0; life < 100; ++life) {
        std::atomic<int> rounds = 0;
        // Loads the module anew for each life, without the fixture.
        TLoadedTransport transport;
        transport.Init({.Info = [](const auto&) {}}, McpContractVersion);
        transport.AddTool(
            {{.Name = "t"}, [protocolOf = transport.SessionProtocol](const auto&, const auto& ASession, const auto&) {
                 return protocolOf(ASession);
             }});
        const int port = transport.Start();
        std::vector<std::jthread> clients;
        // Two clients with sessions and one without.
        for (const auto& options : {TMcpClientOptions(), TMcpClientOptions(), Stateless})
            clients.emplace_back(Pester, port, options, std::ref(rounds));

        // Each poll takes the resource away and puts it back while the clients list and read it.
        // The first removal finds nothing, which does no harm.
        EXPECT_TRUE(WaitUntil([&] {
            transport.RemoveResource("x://r");
            transport.AddResource({{.Name = "r", .URI = "x://r"}, [](const auto& AUri) { return AUri; }});
            transport.Broadcast("notifications/resources/list_changed", "");
            // Six rounds in total, however they are spread over the three clients.
            return rounds >= 6;
        }));
        // The clients are still sending through all four steps, up to and including the unloading.
        transport.StopServer();
        transport.Clear();
        transport.Shutdown();
        transport.Module.Unload();
        // Destroying a jthread joins it, so this waits until each client has noticed that the
        // server is gone.
        clients.clear();
        // Checked with ASSERT because the next life would otherwise load the copy that is still
        // mapped, and with it the state of this one.
        ASSERT_TRUE(WaitUntil([] { return !IsModuleMapped(TLoadedTransport::Path()); }));
    }
}

} // namespace
} // namespace Kelm::Mcp
