// A server with an "echo" tool and a "wait" tool that blocks until the test lets it go.
#pragma once

#include "platform/mcp/Server.h"
#include "platform/mcp/testing/McpClient.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <atomic>

namespace Kelm::Testing {

inline constexpr char Ping[] = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";

class TServerFixture : public testing::Test
{
protected:
    // The test and the server's handlers share it from different threads, hence the atomics.
    struct TGate
    {
        std::atomic<int> Waiting;
        std::atomic<bool> Open;
    };

    // This body runs before the members are destroyed, so a "wait" call that still blocks sees the
    // open gate before `FServer` goes.
    ~TServerFixture() override { FGate->Open = true; }

    // Must come before `Port`, `Client`, `Send`, `Post` and `AddResource`, which use `FServer`
    // without looking whether it holds a server. A name given in the options is overwritten.
    void Start(TMcpServerOptions AOptions = {})
    {
        AOptions.Name = "test";
        FServer.emplace(std::move(AOptions));
        FServer->Catalog().SetVersion("1.2");
        FServer->Catalog().AddTool({{.Name = "echo"}, [](const auto&, const TJson& AArguments) {
                                        return TMcpToolAnswer{AArguments.ToString()};
                                    }});
        // The handler holds its own share of the gate, so the gate lives as long as the handler
        // does.
        FServer->Catalog().AddTool({{.Name = "wait"}, [gate = FGate](const auto&, const auto&) {
                                        // Counted before it blocks and not counted down
                                        // afterwards: a test that sees 2 here knows that two calls
                                        // have got into the handler.
                                        ++gate->Waiting;
                                        return TMcpToolAnswer{TJson(WaitUntil([&] { return gate->Open.load(); }))};
                                    }});
        FServer->Start(0, "/mcp");
    }

    void AddResource(const std::string& AUri)
    {
        const bool isTemplate = AUri.find('{') != std::string::npos;
        FServer->Catalog().AddResource(
            {{.Name = AUri, .URI = isTemplate ? "" : AUri, .URITemplate = isTemplate ? AUri : ""},
             [AUri](const auto&, const auto&) { return TMcpResourceContent{AUri}; }});
    }

    int Port() const { return FServer->Port(); }
    TMcpClient Client(std::string_view AVersion = McpHandshakeVersions.front()) const
    {
        return TMcpClient(Port(), {.ProtocolVersion = std::string(AVersion)});
    }
    TRawResponse Send(std::string_view ARequest) const { return TRawConnection(Port()).Exchange(ARequest); }
    TRawResponse Post(std::string_view ABody, const THeaderList& AHeaders = {}) const
    {
        return Send(FormatRequest("POST", "/mcp", AHeaders, ABody));
    }

    std::shared_ptr<TGate> FGate = std::make_shared<TGate>();
    std::optional<TMcpHttpServer> FServer;
};

} // namespace Kelm::Testing
