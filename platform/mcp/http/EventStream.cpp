/*
 * Buffers messages between the threads that post and the one that sends; once Last is set, it
 * stays set and no more text is accepted.
 */
#include "platform/mcp/http/EventStream.h"

namespace Kelm::McpServing {

bool TEventStream::Post(std::string_view AMessage)
{
    const std::lock_guard lock(FLock);
    // Checked before appending, so one message may exceed the limit; the next Post then discards
    // the backlog and ends the stream.
    if (FBacklog.Text.size() > FBacklogLimit)
        FBacklog = {.Text = {}, .Last = true};
    if (!FBacklog.Last)
        FBacklog.Text.append("data: ").append(AMessage).append("\n\n");
    FChanged.Raise();
    return !FBacklog.Last;
}

void TEventStream::Close()
{
    const std::lock_guard lock(FLock);
    FBacklog.Last = true;
    FChanged.Raise();
}

bool TEventStream::IsOpen() const
{
    const std::lock_guard lock(FLock);
    return !FBacklog.Last;
}

TEventStream::TBacklog TEventStream::Take()
{
    const std::lock_guard lock(FLock);
    FChanged.Reset();
    return {std::exchange(FBacklog.Text, {}), FBacklog.Last};
}

} // namespace Kelm::McpServing
