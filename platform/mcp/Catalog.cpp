/*
 * Keeps a server's offers in maps whose keys come from one rising counter, so walking a map visits
 * its entries in the order they were added. Requests look up a tool, resource or method, or read a
 * list page by page, while setters change the maps, all under one lock. A lookup hands out a
 * shared pointer, which the caller can go on using after the lock is released.
 */
#include "platform/mcp/Catalog.h"

#include "platform/mcp/UriTemplate.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm {
namespace {

template <class TEntries>
auto FindEntry(TEntries& AEntries, const auto& AMatches)
{
    return std::ranges::find_if(AEntries, [&](const auto& AEntry) { return AMatches(*AEntry.second); });
}

template <class TEntries>
typename TEntries::mapped_type Lookup(const TEntries& AEntries, const auto& AMatches)
{
    const auto found = FindEntry(AEntries, AMatches);
    return found == AEntries.end() ? nullptr : found->second;
}

// A cursor is the list's letter and the serial number at which the next page starts.
template <class TEntries>
TMcpCatalog::TPage PageOf(const TEntries& AEntries, char ALetter, std::int64_t ALastSerial, std::string_view ACursor,
                          std::size_t ASize)
{
    auto entry = AEntries.begin();
    if (!ACursor.empty()) {
        // In "t12" the letter is 't' and the serial 12. Text that does not parse as a number
        // counts as 0, which the range check refuses, as serials start at 1.
        const auto serial = TryStrToInt64(ACursor.substr(1)).value_or(0);
        if (ACursor.front() != ALetter || serial < 1 || serial > ALastSerial)
            throw ERpcError(rpcInvalidParams, "Invalid cursor");
        // The entry with that serial may be gone by now, so the page starts at the next one left.
        // With serials 3, 5 and 8 and a size of 2, the first page of tools ends with the cursor
        // "t8"; if 8 is removed and 9 added, the second page starts at 9.
        entry = AEntries.lower_bound(serial);
    }

    TMcpCatalog::TPage page;
    for (; entry != AEntries.end() && page.Entries.Count() < ASize; ++entry)
        page.Entries.Append(Describe(*entry->second));
    // ASize must be at least 1: an empty page would hand back a cursor to the very same place.
    if (entry != AEntries.end())
        page.NextCursor = ALetter + std::to_string(entry->first);
    return page;
}

} // namespace

void TMcpCatalog::SetVersion(std::string AVersion)
{
    const std::lock_guard lock(FLock);
    FVersion = std::move(AVersion);
}

void TMcpCatalog::SetInstructions(std::string AInstructions)
{
    const std::lock_guard lock(FLock);
    FInstructions = std::move(AInstructions);
}

void TMcpCatalog::AddTool(TMcpTool ATool)
{
    const std::lock_guard lock(FLock);
    FOffers.Tools[++FLastSerial] = std::make_shared<TMcpTool>(std::move(ATool));
}

void TMcpCatalog::AddResource(TMcpResource AResource)
{
    const std::lock_guard lock(FLock);
    // The map is chosen while the resource is still whole; the next line moves it away.
    auto& entries = AResource.IsTemplate() ? FOffers.Templates : FOffers.Resources;
    entries[++FLastSerial] = std::make_shared<TMcpResource>(std::move(AResource));
}

// Here and below, what is taken out is declared before the lock: a callable's destructor must not run under it.
bool TMcpCatalog::RemoveResource(std::string_view AUri)
{
    TEntries<TMcpResource>::node_type removed;
    const std::lock_guard lock(FLock);
    const auto found = FindEntry(FOffers.Resources, [&](const auto& AResource) { return AResource.URI == AUri; });
    // extract unlinks the entry without destroying it. Only the first match goes, so a second
    // resource with the same URI is the one found from now on.
    if (found != FOffers.Resources.end())
        removed = FOffers.Resources.extract(found);
    return !removed.empty();
}

void TMcpCatalog::SetExtension(std::string_view AId, TJson AConfiguration)
{
    const std::lock_guard lock(FLock);
    FOffers.Extensions.Set(AId, std::move(AConfiguration));
}

void TMcpCatalog::SetMethod(const std::string& AName, TMcpMethodHandler AHandler)
{
    std::shared_ptr<const TMcpMethodHandler> handler = std::make_shared<TMcpMethodHandler>(std::move(AHandler));
    const std::lock_guard lock(FLock);
    // After the swap the local holds the former handler, or null for a new name, and lets go of it
    // once the lock is released.
    FOffers.Methods[AName].swap(handler);
}

void TMcpCatalog::Clear()
{
    TOffers removed;
    const std::lock_guard lock(FLock);
    // FLastSerial keeps its value, so no serial is given out twice, and a cursor from before the
    // call goes on with whatever was added later. Version and instructions stay too.
    std::swap(FOffers, removed);
}

std::string TMcpCatalog::Version() const
{
    const std::lock_guard lock(FLock);
    return FVersion;
}

std::string TMcpCatalog::Instructions() const
{
    const std::lock_guard lock(FLock);
    return FInstructions;
}

TJson TMcpCatalog::Extensions() const
{
    const std::lock_guard lock(FLock);
    return FOffers.Extensions;
}

std::shared_ptr<const TMcpTool> TMcpCatalog::FindTool(std::string_view AName) const
{
    const std::lock_guard lock(FLock);
    return Lookup(FOffers.Tools, [&](const auto& ATool) { return ATool.Name == AName; });
}

std::shared_ptr<const TMcpResource> TMcpCatalog::FindResource(std::string_view AUri) const
{
    std::unique_lock lock(FLock);
    if (auto direct = Lookup(FOffers.Resources, [&](const auto& AResource) { return AResource.URI == AUri; }))
        return direct;
    // Matching takes as long as the client's URI is; nobody else should wait for that.
    const auto templates = FOffers.Templates;
    // The copied map shares its entries, so a template removed from here on lives at least until
    // the search is over.
    lock.unlock();
    return Lookup(templates,
                  [&](const auto& ATemplate) { return McpServing::MatchesUriTemplate(ATemplate.URITemplate, AUri); });
}

std::shared_ptr<const TMcpMethodHandler> TMcpCatalog::FindMethod(const std::string& AName) const
{
    const std::lock_guard lock(FLock);
    const auto found = FOffers.Methods.find(AName);
    return found == FOffers.Methods.end() ? nullptr : found->second;
}

TMcpCatalog::TPage TMcpCatalog::Page(TList AList, std::string_view ACursor, std::size_t ASize) const
{
    // One counter serves all three maps, so a serial alone does not tell which list it belongs to.
    // The letter does: "r7" is refused for tools.
    const std::lock_guard lock(FLock);
    if (AList == TList::Tools)
        return PageOf(FOffers.Tools, 't', FLastSerial, ACursor, ASize);
    if (AList == TList::Resources)
        return PageOf(FOffers.Resources, 'r', FLastSerial, ACursor, ASize);
    return PageOf(FOffers.Templates, 'p', FLastSerial, ACursor, ASize);
}

} // namespace Kelm
