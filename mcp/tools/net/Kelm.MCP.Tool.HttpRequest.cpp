// The tool that sends one HTTP request, bounded in time and size.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/net/Kelm.MCP.Http.Wordings.h"

#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/server/Kelm.MCP.Main.Intf.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "platform/http/HttpClient.h"
#include "platform/os/OsError.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Unicode.h"

namespace Kelm::Mcp {

namespace {

// The 16 MiB and the 10000 characters are written out as prose, so a change of `BodyLimit` or
// `ShownCharacters` has to be repeated here.
constexpr char Description[] =
    "Send an HTTP request for diagnostic purposes. Supports GET, POST, PUT, DELETE; any other method is rejected, "
    "nothing is sent. Returns status code, headers, and response body. Use for testing APIs and connectivity. The "
    "body is fetched up to 16 MiB: a larger Content-Length is refused before the body is read, and a body without "
    "Content-Length stops at the limit with an error. Of the fetched body the first 10000 characters are returned; "
    "bodyBytes gives its full size.";

// In bytes: 16,777,216. A body of exactly this size is accepted by both checks below.
constexpr int64_t BodyLimit = 16 * 1024 * 1024;
constexpr size_t ShownCharacters = 10'000;

// Collects the body and holds the limit against the bytes that really arrive, which covers a
// response that announced no length.
class TLimitedBodyStream
{
public:
    void Write(std::string_view ABytes)
    {
        // The check comes before the append, so a piece that would pass the limit is dropped
        // whole: 16,777,000 bytes held and 300 more make 16,777,300, which throws and leaves the
        // 16,777,000 in place.
        if (std::ssize(FBytes) + std::ssize(ABytes) > BodyLimit)
            throw EInOutError(Format(HttpErrors::BodyTooLarge, FormatMiB(BodyLimit)));
        FBytes += ABytes;
    }

    const std::string& Bytes() const { return FBytes; }

private:
    std::string FBytes;
};

struct THttpArgs
{
    TArg<std::string> Url{"url", "The URL to request", Required};
    TArg<std::string> Method{
        "method",
        "HTTP method: GET (default), POST, PUT, DELETE. Any other value is rejected with the list of valid values.",
        Optional,
        {"GET", "POST", "PUT", "DELETE"}};
    TArg<std::string> Body{"body", "Request body - only sent with POST/PUT; a body with GET or DELETE is rejected"};
    TArg<std::string> ContentType{"contentType", "Content-Type header (default: application/json)"};
    TArg<TJson> Headers{"headers", "Additional headers as JSON object {\"key\":\"value\"}; any other JSON is rejected"};
};

// Trims and upper-cases, so " post " becomes "POST", while a refusal quotes the argument as it was
// given. The empty string in the list lets a missing method through to become GET.
std::string ReadMethod(const TArg<std::string>& AMethod)
{
    const auto method = UpperCase(TrimView(ArgString(AMethod)));
    if (!MatchText(method, {"", "GET", "POST", "PUT", "DELETE"}))
        throw EToolRefusal(Format(HttpErrors::Method, ArgString(AMethod)));
    return method.empty() ? "GET" : method;
}

std::vector<THttpHeader> ReadHeaders(const TArg<TJson>& AHeaders)
{
    const auto text = ArgString(AHeaders);
    // Text that does not parse becomes null, which is no object, so it meets the same refusal as a
    // list or a bare number. No text at all means no extra headers.
    const auto object = text.empty() ? TJson::Object() : TJson::TryParse(text).value_or(nullptr);
    if (!object.IsObject())
        throw EToolRefusal(Format(HttpErrors::Headers));
    std::vector<THttpHeader> headers;
    for (const auto& [name, value] : object.Members()) {
        // The text of a list, an object or null would be sent as if it were the value.
        if (!value.IsString() && !value.IsNumber() && !value.IsBool())
            throw EToolRefusal(Format(HttpErrors::HeaderType, name));
        headers.push_back({name, value.Text()});
    }
    return headers;
}

// Every refusal here is thrown before `SendHttpRequest` is reached, which is what makes "nothing
// was sent" true.
THttpRequest ReadRequest(const THttpArgs& AArgs)
{
    THttpRequest request{.Url = TrimmedNonBlankArg(AArgs.Url)};
    request.Method = ReadMethod(AArgs.Method);
    // Relies on the method being read first: it is upper case and filled with its default by now.
    if (MatchText(request.Method, {"POST", "PUT"}))
        request.Body = ArgString(AArgs.Body);
    else if (!ArgString(AArgs.Body).empty())
        throw EToolRefusal(Format(HttpErrors::Body));
    request.ContentType = ArgString(AArgs.ContentType, "application/json");
    request.Headers = ReadHeaders(AArgs.Headers);
    return request;
}

TJson DescribeResponse(const THttpResponse& AResponse, const std::string& ABody, uint64_t AElapsedMs)
{
    auto headers = TJson::Object();
    for (const auto& [name, value] : AResponse.Headers)
        headers.Add(name, value);
    // The size reported is that of the raw bytes, while the cut is made on the decoded text, so
    // bodyBytes and the length of body can differ without any truncation.
    const auto text = Decode(ABody, encUtf8);
    const auto shown = Utf16Left(text, ShownCharacters);
    return TJson::Object({{"statusCode", AResponse.StatusCode},
                          {"statusText", AResponse.StatusText},
                          {"elapsedMs", AElapsedMs},
                          {"headers", headers},
                          {"bodyBytes", ABody.size()},
                          {"body", shown.size() < text.size() ? shown + "... (truncated)" : shown}});
}

// Two guards bound the size: the announced length is judged before the body, and the stream counts
// what arrives.
TMcpToolResult SendRequest(const THttpArgs& AArgs)
{
    auto request = ReadRequest(AArgs);
    TLimitedBodyStream body;
    int64_t announced = -1;
    // The callbacks hold `body` and `announced` by reference, so they may run only while this
    // function does.
    request.OnBody = [&](std::string_view ABytes) { body.Write(ABytes); };
    request.OnReceive = [&](int64_t AContentLength, int64_t) {
        announced = AContentLength;
        // An announced 20 MiB is 20,971,520 bytes and yields false, which is answered below as an
        // aborted response. A negative length passes and leaves the limit to the stream.
        return announced <= BodyLimit;
    };
    // Lets a request in progress end when the server stops, instead of holding up the shutdown.
    request.GiveUp = [] { return !IsMcpServerRunning(); };

    const auto start = TickCount();
    const auto response = SendHttpRequest(request);
    if (response.Aborted)
        return JsonErrorResult(Format(HttpErrors::Announced, int64_t(response.StatusCode), int64_t(announced),
                                      FormatMiB(announced), FormatMiB(BodyLimit)));
    return JsonResult(DescribeResponse(response, body.Bytes(), TickCount() - start));
}

} // namespace

Loc::TBilingual HttpErrorText(std::string_view AEnglish)
{
    // The server's wordings last, so that the family's texts read inside its frames too.
    static constexpr auto wordings = Loc::Joined(HttpErrors::All, RefusalWordings::All);
    return Loc::ReadBack(wordings, AEnglish);
}

void RegisterHttpRequestTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, HttpErrorText);
    // Marked destructive because POST, PUT and DELETE can change things at the other end, and
    // open-world because the caller chooses the address.
    ARegistry.Add({.Name = "net_http_request",
                   .Description = Description,
                   .Annotations = {.Destructive = true, .OpenWorld = true},
                   .ReturnType = mrtJson},
                  SendRequest);
}

} // namespace Kelm::Mcp
