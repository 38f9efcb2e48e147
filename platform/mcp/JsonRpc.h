// The envelopes of JSON-RPC messages.
#pragma once

#include "platform/mcp/Protocol.h"

namespace Kelm::McpServing {

/// False for a notification or a response, which get no answer. Throws ERpcError for what is none of the three.
bool IsRequest(const TJson& AMessage);
/// Null when the message has no usable id.
TJson IdOf(const TJson& AMessage);
/// Throws ERpcError when the parameter is missing or no string.
const std::string& RequiredText(const TJson& AParams, std::string_view AName);
/// Sets a member of the object's "_meta".
void SetMeta(TJson& AObject, std::string_view AKey, TJson AValue);

std::string ResultText(const TJson& AId, const TJson& AResult);
std::string ErrorText(const TJson& AId, const ERpcError& AError);
/// Null AParams are left out.
std::string NotificationText(std::string_view AMethod, const TJson& AParams);

} // namespace Kelm::McpServing
