#include "mcp/transport/tests/LoadedTransport.h"

#include "platform/mcp/testing/RawConnection.h"
#include "platform/runtime/Exceptions.h"

namespace Kelm::Mcp {

int TLoadedTransport::Start() const
{
    // Another process may take the port between our look and the start.
    for (int attempt = 0; attempt < 10; ++attempt)
        if (const int port = Testing::FreePort(); StartServer(port, "/mcp"))
            return port;
    throw Exception("the server does not start");
}

} // namespace Kelm::Mcp
