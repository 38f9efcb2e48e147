/*
 * Parses the text of a POST and tells apart, reads and writes JSON-RPC envelopes. Parse reports
 * malformed text in the message it returns, whereas the functions that check a parsed message
 * throw an ERpcError, which ErrorText can write as the reply. Nothing here keeps state between
 * calls.
 */
#include "platform/mcp/JsonRpc.h"

#include "platform/runtime/Encoding.h"

#include <fmt/core.h>

namespace Kelm {

// Text remains a view of the caller's buffer, which must outlive the message.
TMcpMessage TMcpMessage::Parse(std::string_view AText, size_t AMostValues)
{
    if (const auto offset = FindInvalidUtf8(AText))
        return {.Text = AText, .ParseError = fmt::format("Invalid UTF-8 at byte {}", *offset)};
    try {
        auto json = TJson::Parse(AText, AMostValues);
        // The surrogates are sought in the raw text, since the parsed value can no longer tell a
        // replaced one from a U+FFFD that the client sent.
        return {.Text = AText, .Json = std::move(json), .LoneSurrogates = TJson::LoneSurrogatePaths(AText)};
    } catch (const EJSONParseException& error) {
        return {.Text = AText, .ParseError = error.what()};
    }
}

namespace McpServing {

bool IsRequest(const TJson& AMessage)
{
    if (AMessage["jsonrpc"].AsString() == "2.0") {
        const bool named = AMessage["method"].IsString();
        if (named && !IdOf(AMessage).IsNull())
            return true;
        // A method with an "id" of null or of a wrong type ends up at the throw: it is no request,
        // and the present "id" keeps it from passing as a notification.
        if (named ? !AMessage.Has("id") : AMessage.Has("result") || AMessage.Has("error"))
            return false;
    }
    throw ERpcError(rpcInvalidRequest, "Invalid request: not a JSON-RPC 2.0 message");
}

TJson IdOf(const TJson& AMessage)
{
    const auto& id = AMessage["id"];
    return id.IsString() || id.IsNumber() ? id : TJson();
}

const std::string& RequiredText(const TJson& AParams, std::string_view AName)
{
    // The returned reference points into AParams, so the parameters must outlive its use.
    const auto& value = AParams[AName];
    if (!value.IsString())
        throw ERpcError(rpcInvalidParams, fmt::format("Invalid params: \"{}\" must be a string", AName));
    return value.AsString();
}

void SetMeta(TJson& AObject, std::string_view AKey, TJson AValue)
{
    // A "_meta" that is missing or no object is replaced; an existing object keeps its other
    // members.
    if (!AObject["_meta"].IsObject())
        AObject.Set("_meta", TJson::Object());
    AObject.Find("_meta")->Set(AKey, std::move(AValue));
}

std::string ResultText(const TJson& AId, const TJson& AResult)
{
    // The envelope is written around the result's text, which spares copying a large result into
    // another JSON value.
    return fmt::format(R"({{"jsonrpc":"2.0","id":{},"result":{}}})", AId.ToString(), AResult.ToString());
}

std::string ErrorText(const TJson& AId, const ERpcError& AError)
{
    auto error = TJson::Object({{"code", AError.Code}, {"message", AError.what()}});
    if (!AError.Data.IsNull())
        error.Add("data", AError.Data);
    return TJson::Object({{"jsonrpc", "2.0"}, {"id", AId}, {"error", error}}).ToString();
}

std::string NotificationText(std::string_view AMethod, const TJson& AParams)
{
    auto notification = TJson::Object({{"jsonrpc", "2.0"}, {"method", AMethod}});
    if (!AParams.IsNull())
        notification.Add("params", AParams);
    return notification.ToString();
}

} // namespace McpServing
} // namespace Kelm
