/*
 * Decides which protocol rules a request falls under and checks those of the stateless one.
 * ClaimsStateless only sorts a message, and CheckStatelessRequest then judges it, comparing the
 * body with the headers that repeat it. The handshake versions are negotiated instead, from a
 * fixed list.
 */
#include "platform/mcp/Versions.h"

#include "platform/runtime/Encoding.h"

#include <fmt/core.h>

#include <algorithm>

namespace Kelm::McpServing {
namespace {

// A name that a header cannot carry travels as "=?base64?...?=".
std::optional<std::string> DecodeName(std::string_view AValue)
{
    constexpr std::string_view prefix = "=?base64?";
    constexpr std::string_view suffix = "?=";
    // The suffix is sought behind the prefix, so that the two cannot share a "?": "=?base64?=" is
    // taken as a plain name. Otherwise the length computed below would drop under zero.
    if (!AValue.starts_with(prefix) || !AValue.substr(prefix.size()).ends_with(suffix))
        return std::string(AValue);
    return Base64Decode(AValue.substr(prefix.size(), AValue.size() - prefix.size() - suffix.size()));
}

void CheckMirror(const TMcpHttpRequest& AHttp, std::string_view AHeader, const std::string& ABodyValue)
{
    const auto* value = AHttp.Header(AHeader);
    if (!value)
        throw ERpcError(rpcHeaderMismatch, fmt::format("Header mismatch: the {} header is missing", AHeader));
    // An empty optional differs from every string, so a name that decodes to nothing counts as a
    // mismatch.
    if ((AHeader == McpHeader::Name ? DecodeName(*value) : *value) != ABodyValue)
        throw ERpcError(rpcHeaderMismatch,
                        fmt::format("Header mismatch: {} header value '{}' does not match body value '{}'", AHeader,
                                    *value, ABodyValue));
}

void RequireMeta(bool APresent, std::string_view AKey)
{
    if (!APresent)
        throw ERpcError(rpcInvalidParams, fmt::format("Invalid params: \"_meta\" lacks \"{}\"", AKey));
}

} // namespace

bool IsHandshakeVersion(std::string_view AVersion)
{
    return std::ranges::count(McpHandshakeVersions, AVersion) > 0;
}

std::string_view NegotiateVersion(std::string_view ARequested)
{
    // The result may point into ARequested, so it must not outlive that text.
    return IsHandshakeVersion(ARequested) ? ARequested : McpHandshakeVersions.front();
}

TJson SupportedVersions()
{
    auto versions = TJson::Array({McpStatelessVersion});
    for (const auto version : McpHandshakeVersions)
        versions.Append(version);
    return versions;
}

ERpcError UnsupportedVersion(std::string_view ARequested)
{
    return {rpcUnsupportedVersion, "Unsupported protocol version",
            TJson::Object({{"supported", SupportedVersions()}, {"requested", ARequested}})};
}

bool ClaimsStateless(const TMcpHttpRequest& AHttp, const TJson& AMessage)
{
    const auto* claimed = AMessage["params"]["_meta"].Find(McpMeta::ProtocolVersion);
    // An unknown version counts as stateless as well, so that the check can refuse it with the
    // list of supported ones.
    if (claimed && !IsHandshakeVersion(claimed->AsString()))
        return true;
    const auto* header = AHttp.Header(McpHeader::ProtocolVersion);
    // The header alone is enough, except for "initialize", which begins a handshake.
    return header && *header == McpStatelessVersion && AMessage["method"].AsString() != "initialize";
}

void CheckStatelessRequest(const TMcpHttpRequest& AHttp, const TJson& ARequest)
{
    const auto& params = ARequest["params"];
    const auto& version = params["_meta"][McpMeta::ProtocolVersion];
    RequireMeta(version.IsString(), McpMeta::ProtocolVersion);
    // The mirror is compared before the version is judged, so a header that differs from the body
    // is reported as a mismatch even if the version is unsupported too.
    CheckMirror(AHttp, McpHeader::ProtocolVersion, version.AsString());
    if (version.AsString() != McpStatelessVersion)
        throw UnsupportedVersion(version.AsString());
    RequireMeta(params["_meta"][McpMeta::ClientCapabilities].IsObject(), McpMeta::ClientCapabilities);

    const auto& method = ARequest["method"].AsString();
    CheckMirror(AHttp, McpHeader::Method, method);
    if (method == "tools/call")
        CheckMirror(AHttp, McpHeader::Name, params["name"].AsString());
    else if (method == "resources/read")
        CheckMirror(AHttp, McpHeader::Name, params["uri"].AsString());
}

} // namespace Kelm::McpServing
