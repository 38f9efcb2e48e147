// The transport module with sample tools and resources, for the official clients and the benchmark.
// Prints its port and serves until its input closes.
#include "mcp/transport/tests/LoadedTransport.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Json.h"

#include <iostream>
#include <limits>

namespace Kelm::Mcp {
namespace {

// The names that begin with "test" are those the conformance scenarios ask for.
void AddTools(const TLoadedTransport& ATransport)
{
    const auto add = [&](const char* AName, TMcpToolCall AFunc, std::vector<TMcpParamDef> AParams = {},
                         TMcpReturnType AType = mrtString) {
        ATransport.AddTool(
            {{.Name = AName, .Description = "A sample.", .ReturnType = AType, .Params = AParams}, AFunc});
    };
    // Makes a tool that passes its argument text on as the parameters of a notification. It refers
    // to ATransport, which therefore has to outlive the tools; Serve keeps it until the end.
    const auto broadcasting = [&](const char* AMethod) {
        return [&ATransport, AMethod](const std::string& AArgs, const auto&, const auto&) {
            ATransport.Broadcast(AMethod, AArgs);
            return "sent";
        };
    };
    const auto simpleText = [](const auto&...) { return "This is a simple text response for testing."; };
    const auto echo = [](const std::string& AArgs, const auto&...) { return TJson::Parse(AArgs)["text"].AsString(); };
    const auto describe = [](const std::string& AArgs, const auto&, const std::string& AClient) {
        return TJson::Object({{"arguments", AArgs}, {"client", AClient}}).ToString();
    };

    add("test_simple_text", simpleText);
    add("test_streaming_elicitation", simpleText);
    add("test_error_handling", [](const auto&...) -> TMcpToolResult { throw Exception("This tool always fails"); });
    add("test_logging_tool", broadcasting("notifications/message"));
    add("test_trigger_tool_change", broadcasting("notifications/tools/list_changed"));
    add("touch_resource", broadcasting("notifications/resources/updated"), {{"uri", "The resource.", mptString, true}});
    add("echo", echo, {{"text", "The answer.", mptString, true}});
    // The arguments are embedded as a string inside the answer, so a client sees the text just as
    // the tool received it.
    add("describe_call", describe, {{"a", "Anything.", mptJson}}, mrtJson);
}

void AddResources(const TLoadedTransport& ATransport)
{
    // The loader copies AContent, since the argument is gone by the time a client reads the
    // resource.
    const auto add = [&](const std::string& AUri, const char* AMimeType, const TMcpResourceResult& AContent) {
        ATransport.AddResource({{.Name = AUri, .URI = AUri, .Description = "A sample.", .MimeType = AMimeType},
                                [AContent](const auto&) { return AContent; }});
    };
    add("test://static-text", "text/plain", "This is the content of the static text resource.");
    // Just the eight bytes of the PNG signature, not a complete image.
    add("test://static-binary", "image/png", {Base64Encode("\x89PNG\r\n\x1A\n"), mrkBlob});
    add("test://watched-resource", "text/plain", "watched");
    // Together with the three above, this makes 453 resources with a fixed URI.
    for (int i = 0; i < 450; ++i)
        add("test://numbered/" + std::to_string(i), "text/plain", std::to_string(i));
    ATransport.AddResource(
        {{.Name = "by-id", .URITemplate = "test://template/{id}/data", .MimeType = "application/json"},
         [](const std::string& AUri) { return QuoteJson(AUri); }});
}

int Serve()
{
    const TLoadedTransport transport;
    // No sinks are given, so the log goes nowhere and standard output is left to the port number.
    transport.Init({}, McpContractVersion);
    AddTools(transport);
    AddResources(transport);
    transport.RegisterExtension("org.example/sample", R"({"level": 2})");
    // The parameters are spliced in as text: {"x":1} gives {"params":{"x":1}}. That works because
    // missing parameters arrive as "{}" and not as empty text.
    transport.AddMethod("sample/reflect", [](const std::string& AParams, const auto&) {
        return TMcpMethodResult::FromJson("{\"params\":" + AParams + "}");
    });

    // Printed after everything is registered, so whoever reads the port finds the tools and
    // resources in place. The flush matters because the next line blocks, and a reader at a pipe
    // would otherwise wait in vain.
    std::cout << transport.Start() << std::endl;
    // With the largest possible count, ignore has no limit and discards input until it ends.
    std::cin.ignore(std::numeric_limits<std::streamsize>::max());
    transport.Shutdown();
    // The exit code is 1 if the module is not ready to be unloaded in time, so a request that
    // hangs shows up in the caller.
    return Testing::WaitUntil(transport.CanUnload) ? 0 : 1;
}

} // namespace
} // namespace Kelm::Mcp

int main()
{
    return Kelm::Mcp::Serve();
}
