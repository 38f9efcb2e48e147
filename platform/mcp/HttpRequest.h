// An HTTP request as it reached the MCP server.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelm {

struct TMcpHttpRequest
{
    std::string RemoteAddress;
    std::string Method;
    std::string Target;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;

    // The value of the first header of that name, whatever its case; null when there is none.
    const std::string* Header(std::string_view AName) const;
};

} // namespace Kelm
