// What the Content-Type and Accept headers of a request say about JSON and event streams. Any thread.
#pragma once

#include <string_view>

namespace Kelm::McpServing {

/// True for "application/json" with or without parameters, in any case.
bool IsJsonMediaType(std::string_view AContentType);

/// Whether an Accept header admits the type, by an exact entry or a wildcard whose quality is not 0.
bool AcceptsMediaType(std::string_view AAccept, std::string_view AType);

} // namespace Kelm::McpServing
