// Ties the connection store and the database session to the life of the plug-in. Main thread only.
#pragma once

namespace Kelm::Mcp {

/// Reads the store, and again whenever another project becomes the active one. Its end closes the session.
class TDbLifetime
{
public:
    TDbLifetime();
    ~TDbLifetime();
    TDbLifetime(const TDbLifetime&) = delete;
    TDbLifetime& operator=(const TDbLifetime&) = delete;

private:
    int FNotifierIdx = -1;
};

} // namespace Kelm::Mcp
