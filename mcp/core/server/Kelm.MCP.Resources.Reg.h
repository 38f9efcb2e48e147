// The resources that the server offers. A resource has a loader of its own, or names a file in the shared resource
// folder. Any thread; a definition never changes and lives as long as a read of it runs.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/transport/Kelm.MCP.HostContract.h"

#include <memory>
#include <mutex>
#include <string_view>

namespace Kelm::Mcp {

/// A resource as the plug-in knows it: the record that the transport is handed, and where its content comes from.
struct TResourceDef : TMcpResourceInfo
{
    /// Relative to the resource folder; for resources without a loader.
    std::string FilePath{};
    /// Runs on a worker thread.
    TMcpResourceFunc Loader{};
    /// The entry file of a skill, which the server's instructions list.
    bool IsSkillEntry = false;
    /// Set with `Size` where the content is known. The size is announced only with a digest.
    std::string Digest{};
};

using TResourceRef = std::shared_ptr<const TResourceDef>;

/// Whether content of that type travels as text rather than Base64.
bool IsTextMimeType(std::string_view AMimeType);

class TResourceRegistry
{
public:
    /// A running server hears of a change through `TMCPServer::AddResourceLive` and `RemoveResourceLive`.
    TResourceRef Add(TResourceDef ADefinition);
    /// Takes the place of the resource with exactly that URI, or else is added.
    TResourceRef Put(TResourceDef ADefinition);
    /// Removes the latest resource with that URI, in any letter case; templates stay.
    bool Remove(std::string_view AUri);
    /// In the order of registration.
    std::vector<TResourceRef> Items() const;
    size_t Count() const;

    /// Empty when the program-data folder is unknown.
    static std::string ResourceBasePath();
    static std::string ResourcePath(std::string_view ARelativePath);
    /// Why no skills or file resources can be served; empty when they can.
    static Loc::TBilingual ResourceBaseProblem();

    static TMcpResourceResult LoadContent(const TResourceDef& ADefinition, const std::string& ABasePath);
    /// The bytes that a client ends up with. Throws, with the message that it would get instead.
    static std::string DeliveredBytes(const TResourceDef& ADefinition);

private:
    mutable std::mutex FLock;
    std::vector<TResourceRef> FItems;
};

} // namespace Kelm::Mcp
