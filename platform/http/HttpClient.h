// Sends one HTTP or HTTPS request and waits for the answer. Any thread; the callbacks run on the calling one.
//
// No other scheme is spoken, also not after a redirect, and certificates are always verified. GET and POST follow
// redirects; any other method gets the redirect as its answer, so that a PUT or DELETE never lands somewhere else.
#pragma once

#include "platform/runtime/Exceptions.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

struct EHttpClientError : Exception
{
    using Exception::Exception;
};

struct THttpHeader
{
    std::string Name;
    std::string Value;

    bool operator==(const THttpHeader&) const = default;
};

struct THttpRequest
{
    std::string Url;
    std::string Method = "GET";
    std::vector<THttpHeader> Headers{};
    std::optional<std::string> Body{};
    /// Sent with a body, unless it is empty or Headers has its own.
    std::string ContentType{};

    std::chrono::milliseconds ConnectionTimeout = std::chrono::seconds(10);
    /// For the whole exchange, so that a trickling server cannot hold the caller.
    std::chrono::milliseconds ResponseTimeout = std::chrono::seconds(30);

    /// Asked once the headers are in and after each piece of the body, with the announced length (-1 without one)
    /// and the bytes read so far. False ends the transfer; the response is then returned as Aborted.
    std::function<bool(std::int64_t AContentLength, std::int64_t AReadCount)> OnReceive{};
    /// Takes the body piece by piece in place of THttpResponse::Body. What it throws, SendHttpRequest throws.
    std::function<void(std::string_view)> OnBody{};
    /// Asked about once a second at least, also while the server is silent. True ends the request with an error.
    /// It must not throw.
    std::function<bool()> GiveUp{};
};

struct THttpResponse
{
    int StatusCode = 0;
    std::string StatusText;           ///< HTTP/2 has none.
    std::vector<THttpHeader> Headers; ///< Of the last response, in its order.
    std::string Body;
    bool Aborted = false;
};

/// Every status is a response. Throws EHttpClientError when there is none (connection, certificate, time-out), and
/// before anything is sent for a scheme, method or header that is not allowed.
THttpResponse SendHttpRequest(const THttpRequest& ARequest);

} // namespace Kelm
