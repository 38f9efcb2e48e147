// Which protocol version a request speaks, and what that version demands of its headers and "_meta".
#pragma once

#include "platform/mcp/Protocol.h"

namespace Kelm::McpServing {

/// Assumed when neither a header nor a session names a version; also the only one that allows batches.
inline constexpr std::string_view DefaultVersion = "2025-03-26";

bool IsHandshakeVersion(std::string_view AVersion);
/// The answer to the version that "initialize" asks for.
std::string_view NegotiateVersion(std::string_view ARequested);
TJson SupportedVersions();
ERpcError UnsupportedVersion(std::string_view ARequested);

/// Whether the message is to be judged by the rules of the stateless protocol, even if it breaks them.
bool ClaimsStateless(const TMcpHttpRequest& AHttp, const TJson& AMessage);
/// Throws ERpcError unless "_meta" is complete, the version is ours and the headers mirror the body.
void CheckStatelessRequest(const TMcpHttpRequest& AHttp, const TJson& ARequest);

} // namespace Kelm::McpServing
