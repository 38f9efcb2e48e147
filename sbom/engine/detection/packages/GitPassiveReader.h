// Reads the version and the remote of a git working copy from its files, for build servers that have no git. Pack
// files are not opened: git records in "packed-refs" what their tags point at. One thread at a time.
#pragma once

#include "platform/runtime/Text.h"

#include <map>
#include <optional>

namespace Kelm::Sbom {

/// The git folder of a working copy, a linked worktree or a submodule; nothing for any other folder.
std::optional<std::string> FindGitDir(const std::string& AWorkingCopy);

/// Missing files are normal and give empty results; a file that cannot be read raises.
class TGitPassiveReader
{
public:
    explicit TGitPassiveReader(const std::string& AGitDir);

    /// In lower case.
    std::string HeadCommit() const;
    /// Annotated tags first, and among equals the highest version first.
    TStringArray TagsAt(const std::string& ACommit) const;
    /// The best tag at HEAD, else the short name of the commit.
    std::string Version() const;
    /// The address of the remote "origin" as written, credentials included.
    std::string OriginUrl() const;

private:
    using TRefs = std::map<std::string, std::string>;

    struct TPeeledTag
    {
        std::string Commit;
        bool Annotated = false;
    };

    void ReadPackedRefs();
    std::string ResolveRefText(const std::string& AText, int ADepth) const;
    std::string ResolveRef(const std::string& AName, int ADepth) const;
    TRefs CollectTags() const;
    TPeeledTag PeelTag(const std::string& ARef, const std::string& AObject) const;
    std::optional<std::string> ReadTagObject(const std::string& AObject) const;

    std::string FGitDir;
    std::string FCommonDir; ///< Differs in a linked worktree, which shares all but its HEAD.
    TRefs FPackedRefs;
    TRefs FPeeledRefs;
    bool FPackedPeeled = false;
};

} // namespace Kelm::Sbom
