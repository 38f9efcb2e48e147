// Folder listings and walks, sorted by upper-cased name as Windows lists them. Any thread.
#pragma once

#include "platform/os/OsError.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

struct TDirectoryEntry
{
    std::string Name;
    std::string Path;         ///< The listed folder joined with Name.
    bool IsDirectory = false; ///< A folder or a link to one.
    bool IsFile = false;      ///< A regular file or a link to one.
    bool IsLink = false;
};

/// All entries but "." and "..". Throws EInOutError when the folder cannot be read.
std::vector<TDirectoryEntry> ListDirectory(std::string_view AFolder);
std::optional<std::vector<TDirectoryEntry>> TryListDirectory(std::string_view AFolder);

enum class TSearchDepth { sdTopOnly, sdRecursive };

/// Paths of the files whose names match AMask (see MatchesMask); none for a folder that cannot be read.
std::vector<std::string> ListFiles(std::string_view AFolder, std::string_view AMask = "*",
                                   TSearchDepth ADepth = TSearchDepth::sdTopOnly);
std::vector<std::string> ListDirectories(std::string_view AFolder, std::string_view AMask = "*",
                                         TSearchDepth ADepth = TSearchDepth::sdTopOnly);

enum class TWalkAction { waContinue, waSkipFolder, waStop };

/// Visits every entry below AFolder, depth first, a folder before its content. Links to folders are followed unless
/// the visitor skips them, but no folder is entered twice, so cycles end; a link to a folder that lies below AFolder
/// anyway is not entered. Unreadable folders count as empty. False when the visitor stopped the walk.
bool WalkDirectory(std::string_view AFolder, const std::function<TWalkAction(const TDirectoryEntry&)>& AVisit);

} // namespace Kelm
