/*
 * Builds answers and turns them into HTTP/1.1 text. An answer with a stored body leaves ToWire
 * whole; for a stream ToWire gives only the head, and the pieces that follow are framed by
 * ToChunk.
 */
#include "platform/mcp/http/Response.h"

#include <fmt/core.h>

#include <string_view>

namespace Kelm::McpServing {
namespace {

std::string_view Phrase(int AStatus)
{
    static constexpr std::pair<int, std::string_view> phrases[] = {
        {200, "OK"},
        {202, "Accepted"},
        {400, "Bad Request"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {408, "Request Timeout"},
        {413, "Content Too Large"},
        {415, "Unsupported Media Type"},
        {431, "Request Header Fields Too Large"},
        {503, "Service Unavailable"},
    };
    for (const auto& [status, phrase] : phrases)
        if (status == AStatus)
            return phrase;
    return "Internal Server Error";
}

} // namespace

TResponse PlainResponse(int AStatus, std::string AText)
{
    return {AStatus,
            {{"Content-Type", "text/plain; charset=utf-8"}},
            AText.empty() ? std::string(Phrase(AStatus)) : std::move(AText)};
}

TResponse JsonResponse(int AStatus, std::string AJson)
{
    return {AStatus, {{"Content-Type", "application/json"}}, std::move(AJson)};
}

TResponse StreamResponse(std::shared_ptr<TEventStream> AStream)
{
    // Status is not named here and so keeps its default of 200.
    return {.Headers = {{"Content-Type", "text/event-stream"}, {"Cache-Control", "no-cache"}},
            .Stream = std::move(AStream)};
}

std::string ToWire(const TResponse& AResponse, bool AKeepAlive)
{
    auto text = fmt::format("HTTP/1.1 {} {}\r\n", AResponse.Status, Phrase(AResponse.Status));
    text.reserve(AResponse.Body.size() + 256);
    for (const auto& [name, value] : AResponse.Headers)
        text.append(name).append(": ").append(value).append("\r\n");
    text += AKeepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    // A stream's length is unknown when its head is sent, so the chunks mark where it ends. A
    // stored body is framed by its byte count, which is sent even when it is 0.
    if (AResponse.Stream)
        text += "Transfer-Encoding: chunked\r\n\r\n";
    else
        text.append(fmt::format("Content-Length: {}\r\n\r\n", AResponse.Body.size())).append(AResponse.Body);
    return text;
}

std::string ToChunk(const std::string& AText)
{
    // The size is in hexadecimal: 26 bytes go out as "1a", CRLF, the text, CRLF. Empty text gives
    // "0" and two CRLFs, the end mark of a chunked body.
    return fmt::format("{:x}\r\n{}\r\n", AText.size(), AText);
}

} // namespace Kelm::McpServing
