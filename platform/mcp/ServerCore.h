// The part of a server that its running requests keep alive.
#pragma once

#include "platform/mcp/Server.h"
#include "platform/os/Module.h"

namespace Kelm::McpServing {

class TModuleHold
{
public:
    explicit TModuleHold(const void* AAddress);
    ~TModuleHold();

private:
    TModule FModule;
};

struct TServerCore
{
    explicit TServerCore(TMcpServerOptions AOptions) : Options(std::move(AOptions)) {}

    // First, so that it goes last: destroying the callables below runs the module's code.
    std::optional<TModuleHold> Hold;
    const TMcpServerOptions Options;
    TMcpCatalog Catalog;
};

} // namespace Kelm::McpServing
