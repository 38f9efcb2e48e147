// All that an MCP server offers and says about itself. Any thread may change it while requests read it: a request
// shares the entry it works with, so removing the entry frees nothing under it. Clients are not told of changes.
#pragma once

#include "platform/mcp/Offers.h"

#include <map>
#include <memory>
#include <mutex>

namespace Kelm {

class TMcpCatalog
{
public:
    enum class TList { Tools, Resources, Templates };

    struct TPage
    {
        TJson Entries = TJson::Array();
        std::string NextCursor; ///< Empty on the last page.
    };

    void SetVersion(std::string AVersion);
    void SetInstructions(std::string AInstructions);
    /// Of several tools with one name, or resources with one URI, all are listed and the first is used.
    void AddTool(TMcpTool ATool);
    void AddResource(TMcpResource AResource);
    /// Templates cannot be removed this way.
    bool RemoveResource(std::string_view AUri);
    void SetExtension(std::string_view AId, TJson AConfiguration);
    /// The protocol's own methods cannot be replaced.
    void SetMethod(const std::string& AName, TMcpMethodHandler AHandler);
    /// Removes tools, resources, extensions and methods.
    void Clear();

    std::string Version() const;
    std::string Instructions() const;
    TJson Extensions() const;
    std::shared_ptr<const TMcpTool> FindTool(std::string_view AName) const;
    /// The resource with that URI, else the first template that matches it.
    std::shared_ptr<const TMcpResource> FindResource(std::string_view AUri) const;
    std::shared_ptr<const TMcpMethodHandler> FindMethod(const std::string& AName) const;
    /// An empty cursor starts the list. Throws ERpcError for one that this list did not hand out.
    TPage Page(TList AList, std::string_view ACursor, std::size_t ASize) const;

private:
    // Keyed by a serial number, which is also the cursor: changes between two pages skip and repeat nothing.
    template <class TEntry>
    using TEntries = std::map<std::int64_t, std::shared_ptr<const TEntry>>;

    struct TOffers
    {
        TEntries<TMcpTool> Tools;
        TEntries<TMcpResource> Resources;
        TEntries<TMcpResource> Templates;
        std::map<std::string, std::shared_ptr<const TMcpMethodHandler>> Methods;
        TJson Extensions = TJson::Object();
    };

    mutable std::mutex FLock;
    std::string FVersion;
    std::string FInstructions;
    TOffers FOffers;
    std::int64_t FLastSerial = 0;
};

} // namespace Kelm
