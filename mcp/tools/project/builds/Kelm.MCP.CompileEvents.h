// Follows the IDE's compilations, whoever started them. Main thread only.
#pragma once

namespace Kelm::Mcp {

class TBuildData;
class TMCPServer;

/// While it exists, the build data are those of the last compilation, and clients hear of each outcome.
class TCompileEventRelay
{
public:
    TCompileEventRelay(TMCPServer& AServer, TBuildData& AData);
    ~TCompileEventRelay();
    TCompileEventRelay(const TCompileEventRelay&) = delete;
    TCompileEventRelay& operator=(const TCompileEventRelay&) = delete;

private:
    int FCompileNotifierIdx = -1;
    int FIdeNotifierIdx = -1;
};

} // namespace Kelm::Mcp
