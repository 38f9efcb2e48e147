// Matching of URIs against the templates of resources.
#pragma once

#include <string_view>

namespace Kelm::McpServing {

// "{name}" stands for a non-empty text within one path segment, together with a query that follows it; "{+name}" may
// span segments. Everything else is compared exactly.
bool MatchesUriTemplate(std::string_view ATemplate, std::string_view AUri);

} // namespace Kelm::McpServing
