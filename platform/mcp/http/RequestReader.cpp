// The one translation unit that includes Boost.Beast, and of that only the parser.
#include "platform/mcp/http/RequestReader.h"

#include <boost/beast/http/basic_parser.hpp>

#include <array>

namespace Kelm {

const std::string* TMcpHttpRequest::Header(std::string_view AName) const
{
    for (const auto& [name, value] : Headers)
        if (boost::beast::iequals(name, AName))
            return &value;
    return nullptr;
}

namespace McpServing {
namespace {

namespace http = boost::beast::http;
using boost::beast::error_code;
using boost::beast::string_view;

class TParser final : public http::basic_parser<true>
{
public:
    TParser(TMcpHttpRequest& ARequest, const TMcpLimits& ALimits, TBodyShare& ABody)
        : FRequest(ARequest), FBody(ABody), FHeaderBytesLeft(ALimits.HeaderBytes)
    {
        header_limit(static_cast<std::uint32_t>(ALimits.HeaderBytes));
        body_limit(ALimits.BodyBytes);
    }

    // Takes from the front of AInput what belongs to this request and can be parsed by now.
    void Consume(std::string& AInput)
    {
        std::size_t used = 0;
        error_code error;
        while (used < AInput.size() && !is_done() && !error)
            used += put(boost::asio::const_buffer(AInput.data() + used, AInput.size() - used), error);
        AInput.erase(0, used);

        if (error == http::error::header_limit)
            throw EHttpRefusal{431};
        if (error == http::error::body_limit)
            throw EHttpRefusal{413};
        if (error == OverBudget)
            throw EHttpRefusal{503};
        if (error && error != http::error::need_more)
            throw EHttpRefusal{400};
    }

private:
    void on_request_impl(http::verb, string_view AMethod, string_view ATarget, int, error_code&) override
    {
        FRequest.Method = AMethod;
        FRequest.Target = ATarget;
    }

    // Beast misses a header of many short fields, so each is counted here, trailers too, as the line it came in.
    void on_field_impl(http::field AField, string_view AName, string_view AValue, error_code& AError) override
    {
        FTransferCoded = FTransferCoded || AField == http::field::transfer_encoding;
        const auto size = AName.size() + AValue.size() + std::size(": \r\n") - 1;
        if (size > FHeaderBytesLeft) {
            AError = http::error::header_limit;
            return;
        }
        FHeaderBytesLeft -= size;
        if (!is_header_done()) // The trailers of a chunked body must not pass for headers.
            FRequest.Headers.emplace_back(AName, AValue);
    }

    std::size_t on_body_impl(string_view ABody, error_code& AError) override
    {
        if (!FBody.GrowTo(FRequest.Body.size() + ABody.size())) {
            AError = OverBudget;
            return 0;
        }
        FRequest.Body.append(ABody.data(), ABody.size());
        return ABody.size();
    }

    std::size_t on_chunk_body_impl(std::uint64_t, string_view ABody, error_code& AError) override
    {
        return on_body_impl(ABody, AError);
    }

    void on_response_impl(int, string_view, int, error_code&) override {}
    // A body of known length is counted before it comes, so that a client that waits for "100 Continue" sends none
    // that finds no room, and held once, not also in the copies that growing would make.
    void on_header_impl(error_code& AError) override
    {
        // Beast reads a request whose last transfer coding is not chunked as one without a body, so that the body
        // would pass for the next request; such a body has no length that could be known.
        if (FTransferCoded && !chunked()) {
            AError = http::error::bad_transfer_encoding;
            return;
        }
        const auto length = content_length();
        if (!length)
            return;
        if (!FBody.GrowTo(*length))
            AError = OverBudget;
        else
            FRequest.Body.reserve(*length);
    }
    void on_body_init_impl(const boost::optional<std::uint64_t>&, error_code&) override {}
    void on_chunk_header_impl(std::uint64_t, string_view, error_code&) override {}
    void on_finish_impl(error_code&) override {}

    static inline const error_code OverBudget = make_error_code(boost::system::errc::not_enough_memory);

    TMcpHttpRequest& FRequest;
    TBodyShare& FBody;
    std::size_t FHeaderBytesLeft;
    bool FTransferCoded = false;
};

bool AwaitsContinue(const TMcpHttpRequest& ARequest)
{
    const auto* expectation = ARequest.Header("Expect");
    return expectation && boost::beast::iequals(*expectation, "100-continue");
}

} // namespace

TRequestReader::TRequestReader(const TSocket& ASocket, const TSignal& AStop, const TMcpLimits& ALimits,
                               TBodyBudget& ABodies)
    : FSocket(ASocket), FStop(AStop), FLimits(ALimits), FPeer(ASocket.PeerAddress()), FBody(ABodies)
{}

std::optional<TMcpHttpRequest> TRequestReader::Read(const std::function<void(const TMcpHttpRequest&)>& AOnHeader)
{
    if (FUnparsed.empty() && Fill(FLimits.IdleTime) != TWaitResult::Ready)
        return std::nullopt;

    TMcpHttpRequest request;
    request.RemoteAddress = FPeer;
    TParser parser(request, FLimits, FBody);
    bool headerSeen = false;
    const auto noteHeader = [&] {
        if (!parser.is_header_done() || std::exchange(headerSeen, true))
            return false;
        AOnHeader(request);
        return true;
    };
    for (parser.Consume(FUnparsed); !parser.is_done(); parser.Consume(FUnparsed)) {
        // Beast bounds the header and the body, but not the lines between chunks.
        if (FUnparsed.size() > FLimits.HeaderBytes)
            throw EHttpRefusal{431};
        if (noteHeader() && AwaitsContinue(request))
            FSocket.Send("HTTP/1.1 100 Continue\r\n\r\n", FStop, FLimits.StallTime);

        const auto outcome = Fill(FLimits.StallTime);
        if (outcome == TWaitResult::TimedOut)
            throw EHttpRefusal{408};
        if (outcome != TWaitResult::Ready)
            return std::nullopt;
    }
    noteHeader();
    FKeepAlive = parser.keep_alive();
    return request;
}

void TRequestReader::Drain()
{
    const auto deadline = std::chrono::steady_clock::now() + FLimits.DrainTime;
    do
        FUnparsed.clear();
    while (Fill(FLimits.DrainTime) == TWaitResult::Ready && std::chrono::steady_clock::now() < deadline);
}

// A client that has left counts as Signalled: either way nothing more will come.
TWaitResult TRequestReader::Fill(std::chrono::milliseconds ALimit)
{
    if (const auto outcome = FSocket.WaitForInput(FStop, ALimit); outcome != TWaitResult::Ready)
        return outcome;
    std::array<char, 64 * 1024> buffer;
    const auto count = FSocket.Receive(buffer);
    FUnparsed.append(buffer.data(), count);
    return count > 0 ? TWaitResult::Ready : TWaitResult::Signalled;
}

} // namespace McpServing
} // namespace Kelm
