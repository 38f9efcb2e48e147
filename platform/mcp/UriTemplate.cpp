#include "platform/mcp/UriTemplate.h"

#include <vector>

namespace Kelm::McpServing {

// Tracks every place in the URI that the template read so far can reach, so that no URI causes backtracking.
bool MatchesUriTemplate(std::string_view ATemplate, std::string_view AUri)
{
    if (!AUri.starts_with(ATemplate.substr(0, ATemplate.find('{'))))
        return false;

    const auto query = AUri.find('?');
    std::vector<bool> reached(AUri.size() + 1);
    reached[0] = true;
    while (!ATemplate.empty()) {
        const auto close = ATemplate.front() == '{' ? ATemplate.find('}') : std::string_view::npos;
        const bool variable = close != std::string_view::npos;
        const bool spansSegments = ATemplate.starts_with("{+");

        std::vector<bool> next(reached.size());
        for (std::size_t i = 0; i < AUri.size(); ++i) {
            if (variable)
                next[i + 1] = (reached[i] || next[i]) && (AUri[i] != '/' || spansSegments || i > query);
            else
                next[i + 1] = reached[i] && AUri[i] == ATemplate.front();
        }
        reached = std::move(next);
        ATemplate.remove_prefix(variable ? close + 1 : 1);
    }
    return reached.back();
}

} // namespace Kelm::McpServing
