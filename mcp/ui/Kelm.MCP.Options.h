// The page "MCP Server" of the IDE's options. Main thread only.
#pragma once

namespace Kelm::Mcp {

/// While it exists, the options dialog has the page.
class TOptionsPageRegistration
{
public:
    TOptionsPageRegistration();
    ~TOptionsPageRegistration();
    TOptionsPageRegistration(const TOptionsPageRegistration&) = delete;
    TOptionsPageRegistration& operator=(const TOptionsPageRegistration&) = delete;
};

} // namespace Kelm::Mcp
