// Follows the IDE's compilations, whoever started them. Main thread only.
#pragma once

#include "platform/runtime/ScopeGuard.h"

namespace Kelm::Mcp {

class TBuildData;
class TMCPServer;

/// While it exists, the build data are those of the last compilation, and clients hear of each outcome.
class TCompileEventRelay
{
public:
    TCompileEventRelay(TMCPServer& AServer, TBuildData& AData);

private:
    TScopedRegistration FCompileWatch;
    TScopedRegistration FIdeWatch;
};

} // namespace Kelm::Mcp
