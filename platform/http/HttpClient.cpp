#include "platform/http/HttpClient.h"

#include "platform/http/HttpClient.Reasons.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <memory>

namespace Kelm {
namespace {

using namespace std::string_view_literals;

constexpr auto AllowedSchemes = "http,https";
constexpr long MaxRedirects = 10;

bool IsToken(std::string_view AText)
{
    return !AText.empty() && std::ranges::all_of(AText, [](unsigned char ACharacter) {
        return ACharacter > ' ' && ACharacter < 0x7F && "\"(),/:;<=>?@[\\]{}"sv.find(ACharacter) == std::string::npos;
    });
}

bool HasLineBreak(std::string_view AText)
{
    return AText.find_first_of("\r\n\0"sv) != std::string_view::npos;
}

std::string HeaderLine(const THttpHeader& AHeader)
{
    if (!IsToken(AHeader.Name))
        throw EHttpClientError(std::string(HttpReasons::HeaderName));
    if (HasLineBreak(AHeader.Value))
        throw EHttpClientError(Format(HttpReasons::HeaderValue, AHeader.Name));
    // To libcurl "Name:" means no such header, and "Name;" an empty one.
    return AHeader.Name + (Trim(AHeader.Value).empty() ? ";" : ": " + AHeader.Value);
}

std::vector<std::string> HeaderLines(const THttpRequest& ARequest)
{
    std::vector<std::string> lines;
    bool hasContentType = false;
    for (const auto& header : ARequest.Headers) {
        lines.push_back(HeaderLine(header));
        hasContentType |= SameText(header.Name, "Content-Type");
    }
    if (ARequest.Body && !hasContentType)
        lines.push_back(ARequest.ContentType.empty() ? "Content-Type:"
                                                     : HeaderLine({"Content-Type", ARequest.ContentType}));
    return lines;
}

CURL* NewHandle()
{
    static const auto initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    auto* handle = initialised == CURLE_OK ? curl_easy_init() : nullptr;
    if (!handle)
        throw EHttpClientError("the HTTP client could not be initialised");
    return handle;
}

class TTransfer
{
public:
    explicit TTransfer(const THttpRequest& ARequest) : FRequest(ARequest)
    {
        SetTarget();
        SetContent();
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ARequest.ConnectionTimeout.count()));
        Set(CURLOPT_TIMEOUT_MS, static_cast<long>(ARequest.ResponseTimeout.count()));
        Set(CURLOPT_ERRORBUFFER, FErrorText.data());
        Set(CURLOPT_HEADERFUNCTION, &Deliver<&TTransfer::TakeHeaderLine>);
        Set(CURLOPT_HEADERDATA, this);
        Set(CURLOPT_WRITEFUNCTION, &Deliver<&TTransfer::TakeBody>);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_XFERINFOFUNCTION, &AskToGiveUp);
        Set(CURLOPT_XFERINFODATA, this);
        Set(CURLOPT_NOPROGRESS, static_cast<long>(!ARequest.GiveUp));
    }

    THttpResponse Run()
    {
        const auto outcome = curl_easy_perform(FHandle.get());
        if (FFailure)
            std::rethrow_exception(FFailure);
        if (outcome == CURLE_ABORTED_BY_CALLBACK)
            throw EHttpClientError(std::string(HttpReasons::GivenUp));
        if (outcome != CURLE_OK && !FResponse.Aborted)
            throw EHttpClientError(FErrorText[0] ? FErrorText.data() : curl_easy_strerror(outcome));
        return std::move(FResponse);
    }

private:
    template <class TValue>
    void Set(CURLoption AOption, TValue AValue)
    {
        if (const auto outcome = curl_easy_setopt(FHandle.get(), AOption, AValue); outcome != CURLE_OK)
            throw EHttpClientError(curl_easy_strerror(outcome));
    }

    static int AskToGiveUp(void* ASelf, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<TTransfer*>(ASelf)->FRequest.GiveUp() ? 1 : 0;
    }

    bool FollowsRedirects() const { return FRequest.Method == "GET" || FRequest.Method == "POST"; }

    void SetTarget()
    {
        const auto& url = FRequest.Url;
        if (!(StartsWithText(url, "http://") || StartsWithText(url, "https://")) || HasLineBreak(url))
            throw EHttpClientError(std::string(HttpReasons::Scheme));
        Set(CURLOPT_URL, url.c_str());
        Set(CURLOPT_PROTOCOLS_STR, AllowedSchemes);
        Set(CURLOPT_REDIR_PROTOCOLS_STR, AllowedSchemes);
        Set(CURLOPT_FOLLOWLOCATION, static_cast<long>(FollowsRedirects()));
        Set(CURLOPT_MAXREDIRS, MaxRedirects);
        Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    }

    void SetContent()
    {
        if (!IsToken(FRequest.Method))
            throw EHttpClientError(std::string(HttpReasons::Method));
        if (FRequest.Body || FRequest.Method == "POST") {
            Set(CURLOPT_POSTFIELDS, FRequest.Body ? FRequest.Body->data() : "");
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(FRequest.Body ? FRequest.Body->size() : 0));
        }
        // Left to itself, libcurl turns a redirected POST into a GET where the status asks for that.
        if (FRequest.Method != "POST")
            Set(CURLOPT_CUSTOMREQUEST, FRequest.Method.c_str());

        for (const auto& line : HeaderLines(FRequest)) {
            auto* list = curl_slist_append(FHeaders.get(), line.c_str());
            if (!list)
                throw std::bad_alloc();
            if (!FHeaders)
                FHeaders.reset(list);
        }
        Set(CURLOPT_HTTPHEADER, FHeaders.get());
    }

    // No exception may pass through libcurl; a short count makes it give up.
    template <void (TTransfer::*Take)(std::string_view)>
    static std::size_t Deliver(char* AData, std::size_t, std::size_t ASize, void* ATransfer) noexcept
    {
        auto& transfer = *static_cast<TTransfer*>(ATransfer);
        try {
            (transfer.*Take)({AData, ASize});
        } catch (...) {
            transfer.FFailure = std::current_exception();
        }
        return transfer.FFailure || transfer.FResponse.Aborted ? 0 : ASize;
    }

    void TakeHeaderLine(std::string_view ALine)
    {
        if (ALine.starts_with("HTTP/"))
            BeginResponse(ALine);
        else if (Trim(ALine).empty())
            EndHeaders();
        else if (const auto colon = ALine.find(':'); colon != std::string_view::npos)
            FResponse.Headers.push_back({std::string(ALine.substr(0, colon)), Trim(ALine.substr(colon + 1))});
    }

    void BeginResponse(std::string_view AStatusLine)
    {
        FResponse = {};
        const auto blank = AStatusLine.find(' ', AStatusLine.find(' ') + 1);
        if (blank != std::string_view::npos)
            FResponse.StatusText = Trim(AStatusLine.substr(blank));
    }

    void EndHeaders()
    {
        long status = 0;
        curl_easy_getinfo(FHandle.get(), CURLINFO_RESPONSE_CODE, &status);
        FResponse.StatusCode = static_cast<int>(status);
        const bool redirected = FollowsRedirects() && status / 100 == 3;
        if (status >= 200 && !redirected)
            ReportProgress();
    }

    void TakeBody(std::string_view APiece)
    {
        if (FRequest.OnBody)
            FRequest.OnBody(APiece);
        else
            FResponse.Body += APiece;
        FReadCount += static_cast<std::int64_t>(APiece.size());
        ReportProgress();
    }

    void ReportProgress()
    {
        curl_off_t announced = -1;
        curl_easy_getinfo(FHandle.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        FResponse.Aborted = FRequest.OnReceive && !FRequest.OnReceive(announced, FReadCount);
    }

    const THttpRequest& FRequest;
    THttpResponse FResponse;
    std::int64_t FReadCount = 0;
    std::exception_ptr FFailure;
    std::array<char, CURL_ERROR_SIZE> FErrorText{};
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> FHeaders{nullptr, &curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> FHandle{NewHandle(), &curl_easy_cleanup};
};

} // namespace

THttpResponse SendHttpRequest(const THttpRequest& ARequest)
{
    return TTransfer(ARequest).Run();
}

} // namespace Kelm
