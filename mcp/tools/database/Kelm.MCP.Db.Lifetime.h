// Ties the connection store and the database session to the life of the plug-in. Main thread only.
#pragma once

#include "platform/runtime/ScopeGuard.h"

namespace Kelm::Mcp {

/// Reads the store, and again whenever another project becomes the active one. Its end closes the session.
class TDbLifetime
{
public:
    TDbLifetime();

private:
    /// Ends last: the session closes once the store is no longer reloaded.
    TScopedRegistration FSession;
    TScopedRegistration FProjectWatch;
};

} // namespace Kelm::Mcp
