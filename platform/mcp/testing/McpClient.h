// An MCP client for tests, over real HTTP. One thread at a time; on the main thread it serves the main-thread queue
// while it waits, so that a server in the same process can hand work over.
//
//     TMcpClient client(port);
//     EXPECT_EQ(client.CallTool("add", R"({"a": 1, "b": 2})").Json()["sum"], 3);
#pragma once

#include "platform/mcp/Protocol.h"
#include "platform/mcp/testing/RawConnection.h"

namespace Kelm::Testing {

/// JSON given as a tree or as its text.
struct TJsonArgument
{
    TJsonArgument() = default;
    TJsonArgument(TJson AValue) : Value(std::move(AValue)) {}
    TJsonArgument(const std::string& AText) : Value(TJson::Parse(AText)) {}
    TJsonArgument(const char* AText) : Value(TJson::Parse(AText)) {}

    TJson Value = TJson::Object();
};

struct TMcpReply
{
    int Status = 0;
    TJson Message;

    /// Throws when the server answered with an error.
    const TJson& Result() const;
    /// 0 for a result.
    int ErrorCode() const { return Message["error"]["code"].AsInt(); }
    std::string ErrorMessage() const { return Message["error"]["message"].AsString(); }
};

struct TToolReply
{
    std::string Text;
    bool IsError = false;

    /// Throws when the text is no JSON.
    TJson Json() const { return TJson::Parse(Text); }
};

/// A request that has been sent on a connection of its own.
class TPendingCall
{
public:
    explicit TPendingCall(TRawConnection AConnection) : FConnection(std::move(AConnection)) {}

    bool IsAnswered() const { return FConnection.HasInput(); }
    TMcpReply Await();
    TToolReply AwaitTool();

private:
    TRawConnection FConnection;
};

class TNotificationStream
{
public:
    explicit TNotificationStream(TRawConnection AConnection) : FConnection(std::move(AConnection)) {}

    /// The next whole message; null once the stream has ended.
    TJson Next();
    /// Passes over other notifications and returns the parameters of the first with that method (and "uri", if one
    /// is given). Throws when none comes.
    TJson WaitFor(std::string_view AMethod, std::string_view AUri = {});

private:
    TRawConnection FConnection;
};

struct TMcpClientOptions
{
    std::string ProtocolVersion{McpHandshakeVersions.front()};
    std::string Name = "kelm-tests";
    std::string Path = "/mcp";
    /// Replaces serving the main-thread queue, for instance by a turn of the event loop.
    std::function<void()> OnWait{};
};

class TMcpClient
{
public:
    /// Sends "initialize", or "server/discover" for the stateless protocol. Throws when that fails.
    explicit TMcpClient(int APort, TMcpClientOptions AOptions = {});

    /// The result of that first request.
    const TJson& Greeting() const { return FGreeting; }
    const std::string& SessionId() const { return FSessionId; }

    TMcpReply Request(std::string_view AMethod, const TJsonArgument& AParams = {});
    // These three throw when the answer is a JSON-RPC error; Request shows such errors.
    TToolReply CallTool(std::string_view AName, const TJsonArgument& AArguments = {});
    /// The text, or the Base64 of a blob.
    std::string ReadResource(std::string_view AUri);
    /// The entries of all pages, as in `List("tools/list", "tools")`.
    TJson List(std::string_view AMethod, std::string_view AMember);

    /// For calls that wait for something the test has yet to do.
    TPendingCall StartRequest(std::string_view AMethod, const TJsonArgument& AParams = {});
    TPendingCall StartTool(std::string_view AName, const TJsonArgument& AArguments = {});

    /// Whatever is broadcast after this returns reaches the stream. Only the stateless protocol uses the filter.
    TNotificationStream Listen(const TJsonArgument& AFilter = {});

    /// The bytes of a request in this client's session, for those that send them on their own.
    std::string FormatCall(std::string_view AMethod, const TJsonArgument& AParams = {});

private:
    bool IsStateless() const { return FOptions.ProtocolVersion == McpStatelessVersion; }
    void Initialize();
    THeaderList Headers() const;
    TJson ClientInfo() const;
    TRawConnection Connect() const;

    int FPort;
    TMcpClientOptions FOptions;
    TRawConnection FConnection;
    std::string FSessionId;
    TJson FGreeting;
    int FLastId = 0;
};

} // namespace Kelm::Testing
