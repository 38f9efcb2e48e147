#include "mcp/tools/editor/Kelm.MCP.Editor.ReadGuard.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "mcp/core/server/Kelm.MCP.SessionContext.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Wordings.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Fnv1a.h"

namespace Kelm::Mcp {
namespace {

constexpr char SessionDataKey[] = "editor.readguard.prints";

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
    const auto name = ExtractFileName(AFileName);
    return seen ? Format(EditorErrors::ChangedSinceRead, name) : Format(EditorErrors::NeverRead, name);
}

} // namespace Kelm::Mcp
