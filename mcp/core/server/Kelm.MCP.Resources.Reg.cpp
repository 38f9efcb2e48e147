/*
 * Keeps the list of offered resources under a lock and reads the content of those that are backed
 * by a file. The list holds shared pointers to constant definitions, so a snapshot from `Items`
 * stays valid while entries are replaced or removed. The static functions work out the resource
 * folder and load from it without using the list or its lock. Failures to find or read a file come
 * back from `LoadContent` as results with an error code, which `DeliveredBytes` turns into
 * exceptions.
 */
#include "mcp/core/server/Kelm.MCP.Resources.Reg.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Environment.h"
#include "platform/os/FileReader.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

constexpr std::uint64_t LargestBlob = 8 * 1024 * 1024;

TMcpResourceResult NotFound(std::string AMessage)
{
    return TMcpResourceResult::FromError(McpErrorResourceNotFound, std::move(AMessage));
}

TMcpResourceResult Unreadable(std::string AMessage)
{
    return TMcpResourceResult::FromError(McpErrorResourceUnreadable, std::move(AMessage));
}

// Text is returned as it is read; other types are sent as Base64. The limit counts raw bytes, and
// Base64 makes 4 characters of every 3: a file of exactly 8,388,608 bytes still passes and becomes
// 11,184,812 characters.
TMcpResourceResult ReadContentFile(const TResourceDef& ADefinition, const std::string& APath)
{
    if (IsTextMimeType(ADefinition.MimeType))
        return ReadAllText(APath);
    const TFileReader file(APath);
    if (file.Size() > LargestBlob)
        return Unreadable(
            fmt::format("Resource too large: {} ({} bytes, limit {})", ADefinition.FilePath, file.Size(), LargestBlob));
    return {Base64Encode(file.ReadAt(0, file.Size())), mrkBlob};
}

} // namespace

// A missing or blank type counts as text. "text/" is matched as a prefix, so "text/html;
// charset=utf-8" is text too.
bool IsTextMimeType(std::string_view AMimeType)
{
    const auto type = TrimView(AMimeType);
    return type.empty() || StartsWithText(type, "text/") ||
           MatchText(type, {"application/json", "application/xml", "application/yaml", "application/sql",
                            "application/javascript", "application/x-yaml"});
}

// Does not look for an entry with the same URI; use `Put` to replace one.
TResourceRef TResourceRegistry::Add(TResourceDef ADefinition)
{
    const std::lock_guard lock(FLock);
    return FItems.emplace_back(std::make_shared<const TResourceDef>(std::move(ADefinition)));
}

TResourceRef TResourceRegistry::Put(TResourceDef ADefinition)
{
    const std::lock_guard lock(FLock);
    const auto found = std::ranges::find(FItems, ADefinition.URI, &TResourceDef::URI);
    auto& slot = found == FItems.end() ? FItems.emplace_back() : *found;
    // The slot gets a new definition instead of a changed one, so readers that hold the old
    // pointer keep a consistent record. A replaced resource keeps its place in the order.
    return slot = std::make_shared<const TResourceDef>(std::move(ADefinition));
}

bool TResourceRegistry::Remove(std::string_view AUri)
{
    const std::lock_guard lock(FLock);
    // Searches from the end, so of several matches the one nearest the end goes. Letter case is
    // ignored here but not in `Put`, which can therefore have added two entries that both match.
    const auto found = std::find_if(FItems.rbegin(), FItems.rend(), [&](const TResourceRef& AItem) {
        return AItem->URITemplate.empty() && SameText(AItem->URI, AUri);
    });
    if (found == FItems.rend())
        return false;
    // `base()` points one past the element that the reverse iterator means: for a match at index 1
    // it gives index 2, and `prev` leads back to 1.
    FItems.erase(std::prev(found.base()));
    return true;
}

std::vector<TResourceRef> TResourceRegistry::Items() const
{
    const std::lock_guard lock(FLock);
    return FItems;
}

size_t TResourceRegistry::Count() const
{
    const std::lock_guard lock(FLock);
    return FItems.size();
}

// A program-data path that is not absolute counts as unknown; otherwise files would be looked up
// relative to the current directory.
std::string TResourceRegistry::ResourceBasePath()
{
    const auto programData = ProgramDataFolder();
    return IsAbsolutePath(programData) ? CombinePath(programData, "Quarnel Systems", "Corvane") : "";
}

std::string TResourceRegistry::ResourcePath(std::string_view ARelativePath)
{
    const auto base = ResourceBasePath();
    return base.empty() ? "" : CombinePath(base, ARelativePath);
}

Loc::TBilingual TResourceRegistry::ResourceBaseProblem()
{
    const auto folder = ResourcePath("ref");
    if (folder.empty())
        return Loc::FormatBoth("Server.NoProgramData",
                               "The program-data folder ($ProgramData, else $XDG_DATA_HOME) is not a full path - no "
                               "skills or file resources are served.");
    if (DirectoryExists(folder))
        return {};
    return Loc::FormatBoth("Server.NoResourceFolder",
                           "Resource folder does not exist: %s - no skills or file resources are served (run.sh "
                           "copies the repository's mcp/ref/ there at each start).",
                           folder);
}

// Looks only at `FilePath`, never at `Loader`, so a definition without a file ends in the first
// error.
TMcpResourceResult TResourceRegistry::LoadContent(const TResourceDef& ADefinition, const std::string& ABasePath)
{
    const auto& relative = ADefinition.FilePath;
    if (relative.empty())
        return NotFound("Resource has no content source: " + ADefinition.URI);
    if (ABasePath.empty())
        return NotFound("Resource folder unknown (the ProgramData folder could not be determined): " + relative);
    const auto path = LocateFile(CombinePath(ABasePath, relative));
    if (!path)
        return NotFound("Resource not found: " + relative);
    try {
        return ReadContentFile(ADefinition, *path);
    } catch (const std::exception& error) {
        // The file was there when it was located. If it is gone now, the failure is reported as
        // not found; a file that still exists but cannot be read gives the other error code.
        if (!FileExists(*path))
            return NotFound(fmt::format("Resource not found: {} ({})", relative, DescribeException(error)));
        return Unreadable(fmt::format("Resource could not be read: {} ({})", relative, DescribeException(error)));
    }
}

std::string TResourceRegistry::DeliveredBytes(const TResourceDef& ADefinition)
{
    auto content = LoadContent(ADefinition, ResourceBasePath());
    if (content.ErrorCode != 0)
        throw Exception(content.Data);
    // Undoes the Base64 that `ReadContentFile` applied, so the result is the file's raw bytes for
    // a blob and the loaded text otherwise.
    return content.Kind == mrkBlob ? Base64Decode(content.Data).value() : std::move(content.Data);
}

} // namespace Kelm::Mcp
