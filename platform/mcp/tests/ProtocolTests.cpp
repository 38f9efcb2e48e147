/*
 * Tests what the server answers to JSON-RPC messages and how it keeps sessions. Many tests send a
 * table of requests to one server and compare HTTP status, error code or the exact body; zero in a
 * table's code column stands for an answer without an error. The session tests set a small limit,
 * open more clients than fit, and check which sessions are left. They use FGate to keep a call
 * running meanwhile.
 */
#include "platform/mcp/tests/ServerFixture.h"
#include "platform/runtime/Text.h"

namespace Kelm::Testing {
namespace {

using McpProtocol = TServerFixture;

// A body that is not JSON, such as the empty one of a 202, gives 0 like a result does.
int ErrorCodeOf(const TRawResponse& AResponse)
{
    return TJson::TryParse(AResponse.Body).value_or(TJson())["error"]["code"].AsInt();
}

TEST_F(McpProtocol, NegotiatesAVersionAndKeepsItForTheSession)
{
    Start();
    // An unknown version in the first request is no error: the server offers one of its own. In
    // the header of a later request it is refused with 400, as the last line of the test checks.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-11-05", "2024-11-05"}, {"2025-06-18", "2025-06-18"}, {"1999-01-01", "2025-11-25"}};
    for (const auto& [asked, agreed] : cases) {
        const auto client = Client(asked);
        EXPECT_EQ(client.Greeting()["protocolVersion"], agreed);
        EXPECT_EQ(FServer->SessionProtocol(client.SessionId()), agreed);

        const THeaderList session{{McpHeader::SessionId, client.SessionId()}};
        EXPECT_EQ(Send(FormatRequest("DELETE", "/mcp", session)).Status, 200);
        EXPECT_EQ(Post(Ping, session).Status, 404);
        EXPECT_EQ(FServer->SessionProtocol(client.SessionId()), "");
    }
    EXPECT_EQ(Post(Ping, {{McpHeader::ProtocolVersion, "1999-01-01"}}).Status, 400);
}

TEST_F(McpProtocol, RunsOnlyJsonBodiesForClientsThatCanReadTheAnswer)
{
    Start();
    // The tool reports to FGate when it runs, so a count of zero afterwards proves that no refused
    // request was executed.
    const auto wait = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"wait"}})";
    const std::pair<THeaderList, int> cases[] = {
        {{{"Content-Type", "text/plain"}}, 415},
        {{{"Content-Type", "application/x-www-form-urlencoded"}}, 415},
        {{{"Content-Type", "application/jsonx"}}, 415},
        {{{"Content-Type", "application/json"}, {"Accept", "text/html"}}, 406},
        {{{"Content-Type", "application/json"}, {"Accept", "application/json;q=0, text/*;q=0.0"}}, 406},
    };
    for (const auto& [headers, status] : cases)
        EXPECT_EQ(Post(wait, headers).Status, status) << headers.back().second;
    // Written out by hand because FormatRequest would add the missing Content-Type.
    EXPECT_EQ(Send("POST /mcp HTTP/1.1\r\nHost: localhost\r\nContent-Length: 2\r\n\r\n{}").Status, 415);
    EXPECT_EQ(FGate->Waiting, 0);

    // Either of the two media types is enough, wildcards count, and neither case nor a charset
    // parameter matters.
    for (auto accept : {"application/json", "text/event-stream", "*/*", "application/*;q=0.5", "TEXT/*"})
        EXPECT_EQ(Post(Ping, {{"Content-Type", "Application/JSON; charset=utf-8"}, {"Accept", accept}}).Status, 200)
            << accept;
}

TEST_F(McpProtocol, AnswersBadMessagesWithTheirErrors)
{
    Start();
    const auto call = [](std::string_view AMethod, std::string_view AParams) {
        return fmt::format(R"({{"jsonrpc":"2.0","id":"a","method":"{}","params":{}}})", AMethod, AParams);
    };
    // Text that is no JSON, or JSON that is no request, gets status 400. A well-formed request
    // that fails gets 200 with the error in its body, and messages that need no answer get 202.
    // The long inputs check that deep nesting and a million values end in a parse error; \xC3\x28
    // is not valid UTF-8, as \xC3 needs a continuation byte after it.
    const std::tuple<std::string, int, int> cases[] = {
        {"", 400, -32700},
        {"{\"jsonrpc\":", 400, -32700},
        {call("ping", "{\"a\":\"\xC3\x28\"}"), 400, -32700},
        {std::string(100'000, '['), 400, -32700},
        {call("ping", "{\"a\":[" + Join(TStringArray(1'000'000, "0"), ",") + "]}"), 400, -32700},
        {"42", 400, -32600},
        {"[]", 400, -32600},
        {R"({"id":1,"method":"ping"})", 400, -32600},
        {R"({"jsonrpc":"2.0","id":null,"method":"ping"})", 400, -32600},
        {R"({"jsonrpc":"2.0","method":"notifications/whatever"})", 202, 0},
        {R"({"jsonrpc":"2.0","id":1,"result":{}})", 202, 0},
        {call("server/discover", "{}"), 200, -32601},
        {call("ping", "[]"), 200, -32602},
        {call("tools/call", "{}"), 200, -32602},
        {call("tools/call", R"({"name":"missing"})"), 200, -32602},
        {call("tools/call", R"({"name":"echo","arguments":[1]})"), 200, -32602},
        {call("tools/list", R"({"cursor":"r1"})"), 200, -32602},
        {call("tools/list", R"({"cursor":"t999"})"), 200, -32602},
        {call("logging/setLevel", R"({"level":"loud"})"), 200, -32602},
        {call("resources/read", R"({"uri":"x://missing"})"), 200, -32002},
    };
    for (const auto& [body, status, code] : cases) {
        const auto response = Post(body);
        EXPECT_EQ(std::pair(response.Status, ErrorCodeOf(response)), std::pair(status, code)) << body.substr(0, 100);
    }
}

TEST_F(McpProtocol, AllowsBatchesInOneVersionOnly)
{
    Start();
    // Three entries give two answers: the notification in the middle gets none, and 7 gets an
    // error whose id is null, as it has none to repeat.
    const auto batch = fmt::format(R"([{},{{"jsonrpc":"2.0","method":"note"}},7])", Ping);
    EXPECT_EQ(Post(batch).Body, R"([{"jsonrpc":"2.0","id":1,"result":{}},{"jsonrpc":"2.0","id":null,"error":)"
                                R"({"code":-32600,"message":"Invalid request: not a JSON-RPC 2.0 message"}}])");
    EXPECT_EQ(Post(R"([{"jsonrpc":"2.0","method":"note"}])").Status, 202);
    // A session that agreed on 2025-06-18 has the whole batch refused with a single error object.
    EXPECT_EQ(ErrorCodeOf(Post(batch, {{McpHeader::SessionId, Client("2025-06-18").SessionId()}})), -32600);
}

TEST_F(McpProtocol, HoldsStatelessRequestsToTheirHeadersAndMeta)
{
    Start();
    // The table edits the bytes of one valid request, so each case differs from it in one respect.
    // ReplaceAll changes header and body alike: "tools/miss" agrees in both and fails as an
    // unknown method, while the edit of "Mcp-Method: tools/list" touches just the header and fails
    // as a mismatch.
    const auto valid = Client(McpStatelessVersion).FormatCall("tools/call", R"({"name":"echo"})");
    // Each edit keeps the length of the body.
    const std::tuple<const char*, const char*, int, int> cases[] = {
        {"=?base64?ZWNobw==?=", "echo", 200, 0},
        {"=?base64?ZWNobw==?=", "wait", 400, -32020},
        {"=?base64?ZWNobw==?=", "=?base64?!?=", 400, -32020},
        {"Mcp-Method: tools/call", "Mcp-Method: tools/list", 400, -32020},
        {"MCP-Protocol-Version", "X-Other", 400, -32020},
        {"2026-07-28", "2031-01-01", 400, -32022},
        {"/clientCapabilities", "/clientIncapacities", 400, -32602},
        {"/protocolVersion", "/protocolEdition", 400, -32602},
        {"tools/call", "tools/miss", 404, -32601},
    };
    for (const auto& [from, to, status, code] : cases) {
        const auto response = Send(ReplaceAll(valid, from, to));
        EXPECT_EQ(std::pair(response.Status, ErrorCodeOf(response)), std::pair(status, code)) << to;
    }
}

TEST_F(McpProtocol, CompletesStatelessResultsWithoutOverwriting)
{
    Start();
    AddResource("x://a");
    // This result already has members that the server would fill in. They must stay as they are,
    // and "_meta" must keep "k" and gain the server's entry beside it.
    FServer->Catalog().SetMethod("own", [](const auto&, const auto&) {
        return TJson::Parse(R"({"resultType":"partial","ttlMs":5,"_meta":{"k":1}})");
    });
    auto client = Client(McpStatelessVersion);
    // Ends with the braces that close the entry, "_meta" and the result, so it has to come last in
    // both expected texts.
    const std::string info = R"("io.modelcontextprotocol/serverInfo":{"name":"test","version":"1.2"}}})";
    EXPECT_EQ(client.Request("resources/read", R"({"uri":"x://a"})").Result().ToString(),
              R"({"contents":[{"uri":"x://a","text":"x://a"}],"ttlMs":0,"cacheScope":"private",)"
              R"("resultType":"complete","_meta":{)" +
                  info);
    EXPECT_EQ(client.Request("own").Result().ToString(), R"({"resultType":"partial","ttlMs":5,"_meta":{"k":1,)" + info);
    // Here a missing resource is -32602, whereas AnswersBadMessagesWithTheirErrors expects -32002
    // without the stateless protocol.
    EXPECT_EQ(client.Request("resources/read", R"({"uri":"x://b"})").ErrorCode(), -32602);
}

TEST_F(McpProtocol, PassesArgumentsOnAsWritten)
{
    Start();
    // Reading this into numbers and a map would lose the zero of 1.50, one of the two "z" and the
    // last digits of the 23-digit integer.
    const std::string arguments = R"({"z":1.50,"a":null,"z":12345678901234567890123})";
    EXPECT_EQ(Client().CallTool("echo", arguments).Text, arguments);
}

TEST_F(McpProtocol, RefusesAStringWithALoneSurrogateAndNamesIt)
{
    Start();
    const auto call = [](std::string_view AId, std::string_view AArguments) {
        return fmt::format(
            R"({{"jsonrpc":"2.0","id":{},"method":"tools/call","params":{{"name":"echo","arguments":{}}}}})", AId,
            AArguments);
    };
    // Builds the whole expected answer. The prefix of the message follows from the code: -32602
    // blames the parameters, -32600 the request itself.
    const auto refused = [](std::string_view AId, std::string_view AWhere, int ACode = -32602) {
        return fmt::format(R"({{"jsonrpc":"2.0","id":{},"error":{{"code":{},"message":"{}: \"{}\" holds an unpaired )"
                           R"(surrogate, an escape from \\ud800 to \\udfff without its partner, which no text can )"
                           R"(hold - nothing was executed"}}}})",
                           AId, ACode, ACode == -32602 ? "Invalid params" : "Invalid request", AWhere);
    };
    // The raw strings carry the escapes as six plain characters, so the server's parser is what
    // meets them. A proper pair must come back as one emoji, and in a batch a refused call must
    // not stop the ping behind it.
    const std::pair<std::string, std::string> cases[] = {
        {call("1", R"({"content":"a\ud800b"})"), refused("1", "arguments.content")},
        {call("1", R"({"list":["ok","\udfff"]})"), refused("1", "arguments.list[1]")},
        {R"({"jsonrpc":"2.0","id":1,"method":"pi\ud800ng"})", refused("1", "method", -32600)},
        {call("1", R"({"emoji":"\ud83d\ude00"})"),
         R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":"{\"emoji\":\"😀\"}"}],"isError":false}})"},
        {"[" + call("1", R"({"a":"\ud800"})") + "," + Ping + "]",
         "[" + refused("1", "arguments.a") + R"(,{"jsonrpc":"2.0","id":1,"result":{}}])"},
    };
    for (const auto& [body, answer] : cases)
        EXPECT_EQ(Post(body).Body, answer) << body;
}

TEST_F(McpProtocol, PagesSurviveChangesToTheList)
{
    Start({.PageSize = 2});
    for (const auto* uri : {"x://a", "x://b", "x://c", "x://d"})
        AddResource(uri);
    auto client = Client();
    const auto first = client.Request("resources/list").Result();
    FServer->Catalog().RemoveResource("x://a");
    FServer->Catalog().RemoveResource("x://c");
    AddResource("x://e");
    // The first page held a and b. With a and c gone the list is b, d, e, so a cursor that counted
    // two entries would skip d; one that remembers its place after b goes on with d and e.
    EXPECT_EQ(client.Request("resources/list", TJson::Object({{"cursor", first["nextCursor"]}})).Result().ToString(),
              R"({"resources":[{"uri":"x://d","name":"x://d"},{"uri":"x://e","name":"x://e"}]})");
}

TEST_F(McpProtocol, PrefersAResourceToTheTemplatesThatMatchIt)
{
    Start();
    // The template is added before the plain address that it also matches, so being first must not
    // decide.
    for (const auto* uri : {"x://logs/{log}", "x://logs/all", "x://todo/{id}/notes", "x://file/{+path}"})
        AddResource(uri);
    // {log} needs at least one character and stops at a slash, while {+path} takes slashes too.
    // The slash in "?contains=a/b" does no harm, as it belongs to the query.
    const std::pair<const char*, const char*> cases[] = {
        {"x://logs/all", "x://logs/all"},
        {"x://logs/build?contains=a/b", "x://logs/{log}"},
        {"x://logs/", ""},
        {"x://logs/a/b", ""},
        {"x://todo/7/notes", "x://todo/{id}/notes"},
        {"x://todo/7/notes/", ""},
        {"x://file/a/b", "x://file/{+path}"},
    };
    for (const auto& [uri, expected] : cases) {
        const auto found = FServer->Catalog().FindResource(uri);
        EXPECT_EQ(found ? found->Address() : "", expected) << uri;
    }
}

TEST_F(McpProtocol, AtTheLimitTheSilentSessionWithoutAStreamEnds)
{
    Start({.Limits = {.Sessions = 3}});
    auto listening = Client();
    // The stream has to stay open to the end of the test, for it alone protects this session, the
    // oldest of the three.
    const auto stream = listening.Listen();
    auto active = Client();
    const auto silent = Client();
    // Makes this session more recently used than the silent one, though it was opened earlier.
    active.Request("ping");

    Client();
    EXPECT_EQ(FServer->SessionProtocol(silent.SessionId()), "");
    EXPECT_EQ(listening.Request("ping").Status, 200);
    EXPECT_EQ(active.Request("ping").Status, 200);
}

TEST_F(McpProtocol, ABurstOfNewSessionsEndsNoneWhoseCallRunsOrHasJustEnded)
{
    // With two places and one of them held by the running call, each newcomer can only take the
    // place of the one before.
    Start({.Limits = {.Sessions = 2}});
    auto busy = Client();
    auto call = busy.StartTool("wait");
    ASSERT_TRUE(WaitUntil([&] { return FGate->Waiting == 1; }));
    for (int i = 0; i < 5; ++i)
        Client();
    FGate->Open = true;
    EXPECT_EQ(call.AwaitTool().Text, "true");
    // The newest of the burst has been silent since it began, the busy session only since its answer.
    auto newest = Client();
    EXPECT_EQ(busy.Request("ping").Status, 200);
    EXPECT_EQ(newest.Request("ping").Status, 200);
}

TEST_F(McpProtocol, ABurstOfNewSessionsEndsNoneWhoseRequestIsStillArriving)
{
    Start({.Limits = {.Sessions = 2}});
    const auto sending = Client();
    const auto request =
        FormatRequest("POST", "/mcp", {{McpHeader::SessionId, sending.SessionId()}, {"Expect", "100-continue"}}, Ping);
    // Behind the blank line, so the first part sent is the complete header and the second exactly
    // the body.
    const auto bodyStart = request.find("\r\n\r\n") + 4;
    TRawConnection connection(Port());
    // The interim answer says that the server has read the header; the body, as a large one would, takes its time.
    EXPECT_EQ(connection.Exchange(request.substr(0, bodyStart)).Status, 100);
    // More new sessions than the limit allows; the first would be pushed out if a request counted
    // only once it was complete.
    for (int i = 0; i < 3; ++i)
        Client();
    EXPECT_EQ(connection.Exchange(request.substr(bodyStart)).Status, 200);
}

// The server is stopped while a call runs; the call ends after the server is gone and must leave its session alone.
TEST_F(McpProtocol, ACallThatOutlastsItsServerEndsCleanly)
{
    Start();
    auto busy = Client();
    auto call = busy.StartTool("wait");
    ASSERT_TRUE(WaitUntil([&] { return FGate->Waiting == 1; }));
    FServer->Stop();
    FGate->Open = true;
    // Also true when the connection merely closes, so the test asks for an end to the wait, not
    // for a particular answer.
    EXPECT_TRUE(WaitUntil([&] { return call.IsAnswered(); }));
}

} // namespace
} // namespace Kelm::Testing
