// The skills in the shared resource folder: each of their files is a resource, and each skill has a manifest.
// `SkillManifests` is for any thread, the rest for the main thread. Problems go to the log as warnings.
#pragma once

#include "mcp/core/server/Kelm.MCP.Resources.Reg.h"
#include "mcp/skills/Kelm.MCP.SkillFrontmatter.h"

#include <map>

namespace Kelm::Mcp {

struct TSkillManifest
{
    /// That of the folder.
    std::string Name;
    TSkillFrontmatter Frontmatter;
    /// The SKILL.md first. A file that cannot be delivered has no digest.
    std::vector<TResourceRef> Files;
    /// The limits of the skills extension that it exceeds.
    std::string LimitWarning;
    /// Those of the front matter.
    TStringArray Problems;

    /// That of the SKILL.md.
    std::string Uri() const { return Files.empty() ? "" : Files.front()->URI; }
    int64_t TotalBytes() const;
};

/// What a change on disk did to the resources.
struct TSkillChanges
{
    std::vector<TResourceRef> Added;
    /// Their new digests and sizes.
    std::vector<TResourceRef> Updated;
    TStringArray Removed;
};

class TSkillLibrary
{
public:
    /// Registers every skill that is there now.
    explicit TSkillLibrary(TResourceRegistry& AResources);

    /// Empty when the resource folder is unknown.
    static std::string Folder();

    std::vector<TSkillManifest> SkillManifests() const;

    /// Brings the skill that holds the path in line with the disk, however the path came, changed or went. So a skill
    /// is back as soon as its SKILL.md is, which matters for editors that save by deleting and creating.
    TSkillChanges ApplySkillFileChange(const std::string& APath);

private:
    TSkillManifest Manifest(const std::string& AName) const;
    void Store(TSkillManifest AManifest);

    TResourceRegistry& FResources;
    mutable std::mutex FLock;
    std::map<std::string, TSkillManifest> FManifests;
};

} // namespace Kelm::Mcp
