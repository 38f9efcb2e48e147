/*
 * Compares folders by the names in their paths, and turns to the disk only when the written paths
 * do not show that one lies in the other.
 */
#include "sbom/engine/detection/packages/Folders.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"

namespace Kelm::Sbom {
namespace {

std::optional<TStringArray> WrittenNamesBelow(const std::string& ARoot, const std::string& AFolder)
{
    // The delimiter at both ends keeps "C:/Foo" from matching "C:/FooBar", and lets a folder match
    // itself with no names left.
    const auto prefix = IncludeTrailingPathDelimiter(ARoot);
    const auto folder = IncludeTrailingPathDelimiter(AFolder);
    if (!folder.starts_with(prefix))
        return std::nullopt;
    return SplitPath(std::string_view(folder).substr(prefix.size()));
}

} // namespace

bool IsRootFolder(std::string_view AFolder)
{
    // A drive letter counts as one part, so "C:/" and "/" are both roots. An empty path counts as
    // one too.
    return SplitPath(AFolder).size() <= (HasDriveLetter(AFolder) ? 1 : 0);
}

TStringArray FolderAndParents(const std::string& AFolder)
{
    TStringArray folders;
    for (auto folder = AFolder; !folder.empty(); folder = ExtractFileDir(folder)) {
        folders.push_back(folder);
        // The root is added before the loop ends here.
        if (IsRootFolder(folder))
            break;
    }
    return folders;
}

std::optional<TStringArray> NamesBelow(const std::string& ARoot, const std::string& AFolder)
{
    if (ARoot.empty() || AFolder.empty())
        return std::nullopt;
    if (auto names = WrittenNamesBelow(ARoot, AFolder))
        return names;
    // Both sides are resolved, since either may contain a link. The names then come from the real
    // path.
    return WrittenNamesBelow(RealPath(ARoot), RealPath(AFolder));
}

} // namespace Kelm::Sbom
