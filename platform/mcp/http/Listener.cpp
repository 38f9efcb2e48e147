/*
 * Accepts connections on one thread and gives each a thread of its own, until the connection table
 * no longer hands out a handler. The accept thread alone touches FServing while it runs, so the
 * list needs no lock; the destructor takes it over after the join. A phase shared with each
 * serving thread tells whether that thread can be joined.
 */
#include "platform/mcp/http/Listener.h"

#include "platform/mcp/http/Connection.h"

namespace Kelm::McpServing {

TListener::TListener(int APort, const TMcpLimits& ALimits, std::shared_ptr<IRequestHandler> AHandler)
    : FAcceptor(APort), FConnections(std::make_shared<TConnectionTable>(ALimits, std::move(AHandler))),
      FAcceptThread([this] { AcceptConnections(); })
{}

TListener::~TListener()
{
    // The accept thread loops until the table is stopped, so joining it first would wait forever.
    FConnections->Stop();
    FAcceptThread.join();
    for (auto& serving : FServing)
        if (serving.Phase->InCall && !serving.Phase->Ended)
            serving.Thread.detach();
        else
            serving.Thread.join();
}

void TListener::AcceptConnections()
{
    for (bool failing = false; FConnections->Handler();) {
        try {
            if (auto accepted = FAcceptor.Accept(FConnections->Stopping()))
                Serve(std::move(accepted));
            JoinEnded();
            failing = false;
        } catch (const std::exception& error) {
            // The process is out of descriptors or threads, which passes; say so once and do not spin.
            if (const auto handler = FConnections->Handler(); handler && !std::exchange(failing, true))
                handler->Failed(error.what());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

void TListener::Serve(TFileDescriptor AAccepted)
{
    auto phase = std::make_shared<TConnectionPhase>();
    auto connection = std::make_unique<TConnection>(std::move(AAccepted), FConnections, phase);
    std::thread thread([connection = std::move(connection), phase]() mutable {
        connection->Serve();
        connection.reset();
        phase->Ended = true;
    });
    FServing.push_back({std::move(thread), std::move(phase)});
}

void TListener::JoinEnded()
{
    std::erase_if(FServing, [](TServingThread& AServing) {
        if (!AServing.Phase->Ended)
            return false;
        // A thread that has set Ended has only to return, so this wait is short. It must precede
        // the erase: destroying a joinable std::thread terminates the process.
        AServing.Thread.join();
        return true;
    });
}

} // namespace Kelm::McpServing
