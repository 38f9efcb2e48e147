/*
 * Opens streams and closes the oldest when there are too many, holding only weak references, so a
 * stream vanishes with its connection.
 */
#include "platform/mcp/StreamPool.h"

namespace Kelm::McpServing {

bool IsOver(const TStreamRef& AStream)
{
    const auto stream = AStream.lock();
    return !stream || !stream->IsOpen();
}

bool Post(const TStreamRef& AStream, std::string_view AMessage)
{
    const auto stream = AStream.lock();
    return stream && stream->Post(AMessage);
}

void Close(const TStreamRef& AStream)
{
    if (const auto stream = AStream.lock())
        stream->Close();
}

std::shared_ptr<TEventStream> TStreamPool::Open()
{
    auto stream = std::make_shared<TEventStream>(FLimits.StreamBacklogBytes);
    const std::lock_guard lock(FLock);
    std::erase_if(FStreams, IsOver);
    FStreams.push_back(stream);
    // Closing one suffices, as each call adds one and sweeps out those that are over. After
    // CloseAll the older ones are gone, so the front is the new stream itself.
    if (FClosed || FStreams.size() > FLimits.Streams)
        Close(FStreams.front());
    return stream;
}

void TStreamPool::CloseAll()
{
    const std::lock_guard lock(FLock);
    FClosed = true;
    for (const auto& stream : FStreams)
        Close(stream);
}

} // namespace Kelm::McpServing
