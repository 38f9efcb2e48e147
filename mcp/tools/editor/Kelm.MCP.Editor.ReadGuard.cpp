#include "mcp/tools/editor/Kelm.MCP.Editor.ReadGuard.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "mcp/core/server/Kelm.MCP.SessionContext.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Fnv1a.h"

namespace Kelm::Mcp {
namespace {

constexpr char SessionDataKey[] = "editor.readguard.prints";

constexpr char ChangedSinceRead[] =
    " changed since this session last read it (edited elsewhere, reloaded from disk, or changed by another "
    "tool). Nothing was changed. Re-read it with editor_get_lines_range and build oldText from the current "
    "content - what you have may no longer exist.";
constexpr char NeverRead[] =
    " has not been read from the IDE buffer in this session. Nothing was changed. Read it with "
    "editor_get_lines_range, then retry - an edit must be based on content you have actually seen. A DISK "
    "read does not count: file_read, text_search, or editor_get_unit_source on a file that was not open all "
    "return the saved copy, which is not what the edit would be applied to. Opening a file "
    "(editor_open_file) does not count either - it returns no content.";

/// The fingerprints of the buffers as one reader last saw them.
class TEditorReadPrints
{
public:
    void Put(const std::string& AFileName, uint64_t APrint) { FPrints[RealPath(AFileName)] = APrint; }

    std::optional<uint64_t> TryGet(const std::string& AFileName) const
    {
        const auto found = FPrints.find(RealPath(AFileName));
        return found == FPrints.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::map<std::string, uint64_t> FPrints;
};

/// Stands in for the sessions of stateless clients, by client name, so that one client's read or edit does not vouch
/// for what another has seen.
TMCPSessionList& StatelessClients()
{
    static TMCPSessionList clients;
    return clients;
}

/// Calls AUse under the lock of the reader's session.
auto WithReadPrints(const TBufferReader& AReader, auto AUse)
{
    const auto session = TrimView(AReader.SessionId).empty() ? StatelessClients().GetOrCreate(AReader.ClientName)
                                                             : Sessions().GetOrCreate(AReader.SessionId);
    return session->WithData<TEditorReadPrints>(SessionDataKey, AUse);
}

} // namespace

TBufferReader CurrentReader()
{
    return {CurrentSessionId(), CurrentClientName()};
}

uint64_t BufferFingerprint(std::string_view ABuffer)
{
    return Fnv1a(ABuffer);
}

void RecordBufferRead(const TBufferReader& AReader, const std::string& AFileName, std::string_view ABuffer)
{
    if (AFileName.empty())
        return;
    const auto print = BufferFingerprint(ABuffer);
    WithReadPrints(AReader, [&](TEditorReadPrints& APrints) { APrints.Put(AFileName, print); });
}

std::optional<std::string> CheckBufferRead(const TBufferReader& AReader, const std::string& AFileName,
                                           std::string_view ABuffer)
{
    if (AFileName.empty())
        return std::nullopt;
    const auto seen = WithReadPrints(AReader, [&](TEditorReadPrints& APrints) { return APrints.TryGet(AFileName); });
    if (seen == BufferFingerprint(ABuffer))
        return std::nullopt;
    return ExtractFileName(AFileName) + (seen ? ChangedSinceRead : NeverRead);
}

} // namespace Kelm::Mcp
