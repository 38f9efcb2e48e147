/*
 * Runs the server as a pair of endpoint and listener, which Start creates and Stop takes down,
 * both guarded by FLock. The core with options and catalog is made once and handed to each run.
 */
#include "platform/mcp/Server.h"

#include "platform/mcp/Endpoint.h"

#include <atomic>

namespace Kelm {

using namespace McpServing;

namespace {

std::atomic<int> HeldModules;

} // namespace

TModuleHold::TModuleHold(const void* AAddress) : FModule(TModule::Holding(AAddress))
{
    ++HeldModules;
}

TModuleHold::~TModuleHold()
{
    // The count falls only after the unload, so HoldsAnyModule stays true until the module has
    // been released.
    FModule.Unload();
    --HeldModules;
}

TMcpHttpServer::TMcpHttpServer(TMcpServerOptions AOptions) : FCore(std::make_shared<TServerCore>(std::move(AOptions)))
{}

TMcpHttpServer::~TMcpHttpServer()
{
    Stop();
}

TMcpCatalog& TMcpHttpServer::Catalog()
{
    return FCore->Catalog;
}

void TMcpHttpServer::Start(int APort, const std::string& APath)
{
    Stop();
    auto endpoint = std::make_shared<TEndpoint>(FCore, APath);
    const std::lock_guard lock(FLock);
    // When the port cannot be had, this throws before FEndpoint is set, and the server stays
    // stopped.
    FListener = std::make_unique<TListener>(APort, FCore->Options.Limits, endpoint);
    FEndpoint = std::move(endpoint);
}

void TMcpHttpServer::Stop()
{
    std::unique_lock lock(FLock);
    // Both are taken out under the lock but ended outside it, so that other threads see a stopped
    // server without waiting. A second Stop finds them null and does nothing.
    const auto endpoint = std::move(FEndpoint);
    auto listener = std::move(FListener);
    lock.unlock();

    listener.reset();
    if (endpoint)
        endpoint->EndStreams();
}

bool TMcpHttpServer::IsRunning() const
{
    return Port() != 0;
}

int TMcpHttpServer::Port() const
{
    const std::lock_guard lock(FLock);
    return FListener ? FListener->Port() : 0;
}

std::string TMcpHttpServer::SessionProtocol(const std::string& ASessionId) const
{
    const auto endpoint = Endpoint();
    return endpoint ? endpoint->SessionProtocol(ASessionId) : std::string();
}

void TMcpHttpServer::Broadcast(std::string_view AMethod, const TJson& AParams) const
{
    if (const auto endpoint = Endpoint())
        endpoint->Broadcast(AMethod, AParams);
}

void TMcpHttpServer::HoldModule(const void* AAddress)
{
    FCore->Hold.emplace(AAddress);
}

bool TMcpHttpServer::HoldsAnyModule()
{
    return HeldModules > 0;
}

std::shared_ptr<TEndpoint> TMcpHttpServer::Endpoint() const
{
    // The copy keeps the endpoint alive for the caller even if Stop runs meanwhile.
    const std::lock_guard lock(FLock);
    return FEndpoint;
}

} // namespace Kelm
