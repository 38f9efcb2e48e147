/*
 * Turns the skill folders on disk into registered resources and keeps a manifest for each skill.
 * The constructor hands each folder to ApplySkillFileChange, and later changes take the same path,
 * so loading, refreshing and dropping a skill share one routine. It copies the stored manifest,
 * lists the folder anew, reads what changed, updates the registry and stores the manifest again.
 * FLock guards just the map and is not held while files are read. That relies on one thread making
 * the changes: a second one could overwrite the manifest that the first has just stored.
 */
#include "mcp/skills/Kelm.MCP.Resource.Skills.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/skills/Kelm.MCP.SkillFiles.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/Directory.h"
#include "platform/os/Path.h"

#include <fmt/format.h>

#include <ranges>

namespace Kelm::Mcp {

namespace {

constexpr char SkillsFolder[] = "ref/skills";
constexpr char EntryName[] = "SKILL.md";
constexpr size_t MostFiles = 512;
constexpr int64_t MostBytes = 16 * 1024 * 1024;

/// The SKILL.md and then the other files; none if the folder holds no skill.
TStringArray ListSkillFiles(const std::string& AFolder)
{
    // The erase below compares whole strings, so this path must be spelled as in the listing, or
    // the entry would be in the result twice.
    const auto entry = LocateFile(CombinePath(AFolder, EntryName));
    if (!entry)
        return {};
    auto files = ListFiles(AFolder, "*", TSearchDepth::sdRecursive);
    std::erase(files, *entry);
    files.insert(files.begin(), *entry);
    return files;
}

/// ABelow is the path below the skill's folder.
TResourceDef NameFile(const std::string& ASkill, const std::string& ABelow)
{
    // "demo" and "docs/a.md" give "demo/docs/a.md", which ends both the URI and the path below the
    // resource folder.
    const auto name = ASkill + "/" + ABelow;
    return {{.Name = name, .URI = "corvane://skill/" + name}, CombinePath(SkillsFolder, name)};
}

TResourceDef DescribeCompanion(TResourceDef AFile, const std::string& ASkill, const std::string& APath)
{
    // Only agents read it.
    AFile.Description = fmt::format(R"(Companion file of the "{}" skill.)", ASkill);
    AFile.MimeType = SkillMimeType(APath);
    return AFile;
}

/// A problem may end in a full stop of its own, as the YAML reader's messages do.
std::string_view WithoutFullStop(std::string_view AText)
{
    return AText.ends_with('.') ? AText.substr(0, AText.size() - 1) : AText;
}

/// Also gives the manifest its front matter. One save may reach the watcher more than once, so a problem that the
/// skill had already is not reported again.
TResourceDef ReadEntry(TResourceDef AFile, TSkillManifest& ASkill, const std::string& APath)
{
    ASkill.Frontmatter = ReadSkillFrontmatter(APath);
    // The new front matter must be in place before this line, which validates it. If the old list
    // held a missing description and the new one adds a wrong name, just the name is logged.
    const auto earlier = std::exchange(ASkill.Problems, ValidateSkillFrontmatter(ASkill.Frontmatter, ASkill.Name));
    for (const auto& problem : ASkill.Problems)
        if (std::ranges::find(earlier, problem) == earlier.end())
            PluginLogWarning(Loc::FormatBoth("Skills.NotOffered",
                                             R"(Skill "%s": %s. The skills extension does not offer it.)", ASkill.Name,
                                             Loc::TBilingual{std::string(WithoutFullStop(ShownSkillProblem(problem))),
                                                             std::string(WithoutFullStop(problem))}));
    AFile.Name = ASkill.Frontmatter.Name().empty() ? ASkill.Name : ASkill.Frontmatter.Name();
    AFile.Description = ASkill.Frontmatter.Description();
    AFile.MimeType = "text/markdown";
    AFile.IsSkillEntry = true;
    return AFile;
}

// LimitWarning doubles as the memory of what was logged. 512 files pass; 513 are reported once,
// and staying at 513 is silent, but 514 makes a new text and so a new warning.
void CheckLimits(TSkillManifest& ASkill)
{
    TStringArray exceeded;
    const auto report = [&](std::string AText, const Loc::TBilingual& AWarning) {
        if (!Contains(ASkill.LimitWarning, AText))
            PluginLogWarning(
                Loc::FormatBoth("Skills.OverLimit",
                                R"(Skill "%s": %s. Registered as resource; the skills extension does not offer it.)",
                                ASkill.Name, AWarning));
        exceeded.push_back(std::move(AText));
    };
    if (ASkill.Files.size() > MostFiles) {
        const auto warning =
            Loc::FormatBoth("Skills.TooManyFiles", "%d files exceed the limit of %d", ASkill.Files.size(), MostFiles);
        report(warning.English, warning);
    }
    if (const auto bytes = ASkill.TotalBytes(); bytes > MostBytes)
        report(fmt::format("{} bytes exceed the limit of {}", bytes, MostBytes),
               Loc::FormatBoth("Skills.TooManyBytes", "%d bytes exceed the skills extension limit of %d", bytes,
                               MostBytes));
    ASkill.LimitWarning = Join(exceeded, "; ");
}

} // namespace

int64_t TSkillManifest::TotalBytes() const
{
    // A negative size counts as zero, so that it cannot lower the sum and hide an excess.
    int64_t total = 0;
    for (const auto& file : Files)
        total += std::max<int64_t>(file->Size, 0);
    return total;
}

TSkillLibrary::TSkillLibrary(TResourceRegistry& AResources) : FResources(AResources)
{
    if (const auto root = Folder(); !root.empty())
        for (const auto& folder : ListDirectories(root))
            ApplySkillFileChange(folder);
}

std::string TSkillLibrary::Folder()
{
    return TResourceRegistry::ResourcePath(SkillsFolder);
}

TSkillChanges TSkillLibrary::ApplySkillFileChange(const std::string& APath)
{
    const auto root = Folder();
    // The second IsPathInside turns away the root itself, which names no skill.
    if (root.empty() || !IsPathInside(APath, root) || IsPathInside(root, APath))
        return {};
    // The first part below the root is the skill: "demo/docs/a.md" leads to "demo". A skill not
    // stored yet starts as a manifest with just that name.
    auto skill = Manifest(SplitPath(ExtractRelativePath(root, APath)).front());
    const auto folder = CombinePath(root, skill.Name);

    // The old files by URI. Emptying skill.Files here also lets the loop below recognise the entry
    // as the first file.
    std::map<std::string, TResourceRef> known;
    for (auto& file : std::exchange(skill.Files, {}))
        known.emplace(file->URI, file);

    TSkillChanges changes;
    for (const auto& path : ListSkillFiles(folder)) {
        const bool isEntry = skill.Files.empty();
        auto file = NameFile(skill.Name, isEntry ? EntryName : ExtractRelativePath(folder, path));
        const auto before = known.extract(file.URI);
        // A known file outside the changed path keeps its resource and digest unread. A change to
        // the folder "docs" thus rereads what lies below it, while a file not known before is read
        // wherever it lies.
        if (before && !IsPathInside(path, APath)) {
            skill.Files.push_back(before.mapped());
            continue;
        }
        file = isEntry ? ReadEntry(file, skill, path) : DescribeCompanion(file, skill.Name, path);
        skill.Files.push_back(FResources.Put(WithSkillFileDigest(file, path)));
        (before ? changes.Updated : changes.Added).push_back(skill.Files.back());
    }
    // Files found on disk were extracted above, so the rest is gone. Without a SKILL.md the
    // listing is empty, and companions still on disk are removed too.
    for (const auto& uri : std::views::keys(known)) {
        FResources.Remove(uri);
        changes.Removed.push_back(uri);
    }
    CheckLimits(skill);
    Store(std::move(skill));
    return changes;
}

TSkillManifest TSkillLibrary::Manifest(const std::string& AName) const
{
    const std::lock_guard lock(FLock);
    const auto found = FManifests.find(AName);
    return found == FManifests.end() ? TSkillManifest{AName} : found->second;
}

void TSkillLibrary::Store(TSkillManifest AManifest)
{
    const std::lock_guard lock(FLock);
    // Erasing also forgets the logged problems, so a skill that comes back with them is reported
    // again.
    if (const auto name = AManifest.Name; AManifest.Files.empty())
        FManifests.erase(name);
    else
        FManifests[name] = std::move(AManifest);
}

std::vector<TSkillManifest> TSkillLibrary::SkillManifests() const
{
    // The copies are made under the lock, so a caller can read them while the library changes.
    // They come in order of folder name.
    const std::lock_guard lock(FLock);
    const auto manifests = std::views::values(FManifests);
    return {manifests.begin(), manifests.end()};
}

} // namespace Kelm::Mcp
