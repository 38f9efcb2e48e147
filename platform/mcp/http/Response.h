// An HTTP answer and its form on the wire.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kelm::McpServing {

class TEventStream;

struct TResponse
{
    int Status = 200;
    std::vector<std::pair<std::string, std::string>> Headers{};
    std::string Body{};
    // When set, the body is this stream; the connection closes after it.
    std::shared_ptr<TEventStream> Stream{};
};

// The body is AText, or the status's usual phrase.
TResponse PlainResponse(int AStatus, std::string AText = {});
TResponse JsonResponse(int AStatus, std::string AJson);
TResponse StreamResponse(std::shared_ptr<TEventStream> AStream);

std::string ToWire(const TResponse& AResponse, bool AKeepAlive);
// An empty chunk ends the body.
std::string ToChunk(const std::string& AText);

} // namespace Kelm::McpServing
