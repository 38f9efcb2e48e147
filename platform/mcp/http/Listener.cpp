#include "platform/mcp/http/Listener.h"

#include "platform/mcp/http/Connection.h"

namespace Kelm::McpServing {

TListener::TListener(int APort, const TMcpLimits& ALimits, std::shared_ptr<IRequestHandler> AHandler)
    : FAcceptor(APort), FConnections(std::make_shared<TConnectionTable>(ALimits, std::move(AHandler))),
      FAcceptThread([this] { AcceptConnections(); })
{}

TListener::~TListener()
{
    FConnections->Stop();
    FAcceptThread.join();
}

void TListener::AcceptConnections()
{
    for (bool failing = false; FConnections->Handler();) {
        try {
            if (auto accepted = FAcceptor.Accept(FConnections->Stopping()))
                std::thread([connection = std::make_unique<TConnection>(std::move(accepted), FConnections)] {
                    connection->Serve();
                }).detach();
            failing = false;
        } catch (const std::exception& error) {
            // The process is out of descriptors or threads, which passes; say so once and do not spin.
            if (const auto handler = FConnections->Handler(); handler && !std::exchange(failing, true))
                handler->Failed(error.what());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

} // namespace Kelm::McpServing
