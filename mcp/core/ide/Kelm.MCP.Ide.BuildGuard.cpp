#include "mcp/core/ide/Kelm.MCP.Ide.BuildGuard.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/ide/Kelm.MCP.Ide.BuildGuardWordings.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Project.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Regex.h"

#include <fmt/format.h>

#include <map>
#include <mutex>
#include <set>

namespace Kelm::Mcp {

namespace {

/// The names that "{$I name}" and "{$INCLUDE name}" give, in braces or in "(*" and "*)". "{$I+}" switches I/O checks
/// and "{$I %DATE%}" inserts a text of the compiler's: neither reads a file.
TStringArray ReadIncludedNames(const std::string& ASource)
{
    static const TRegex directive(R"(\{\$(?:I|INCLUDE)\s+([^}]*)\}|\(\*\$(?:I|INCLUDE)\s+(.*?)\*\))",
                                  {.IgnoreCase = true});
    TStringArray names;
    for (const auto& match : directive.Matches(ASource)) {
        auto name = Trim(match.Group(1).empty() ? match.Group(2) : match.Group(1));
        if (name.size() >= 2 && (name.front() == '\'' || name.front() == '"') && name.back() == name.front())
            name = name.substr(1, name.size() - 2);
        if (!name.empty() && name != "+" && name != "-" && !name.starts_with('%'))
            names.push_back(std::move(name));
    }
    return names;
}

/// Where the compiler may find an included file: beside the file that includes it, then in the folders that it
/// searches; a name without extension also as .inc, .pp and .pas.
TStringArray IncludeCandidates(const std::string& AName, const std::string& AIncluding, const TStringArray& AFolders)
{
    TStringArray folders{ExtractFileDir(AIncluding)};
    folders.insert(folders.end(), AFolders.begin(), AFolders.end());
    TStringArray names{AName};
    if (ExtractFileExt(AName).empty())
        for (const auto* extension : {".inc", ".pp", ".pas"})
            names.push_back(AName + extension);
    TStringArray candidates;
    for (const auto& name : names)
        if (IsAbsolutePath(name))
            candidates.push_back(ExpandFileName(name));
        else
            for (const auto& folder : folders)
                candidates.push_back(ExpandFileName(name, folder));
    return candidates;
}

/// The include directives of a source, read again only when the file has changed: a build walks the same library
/// sources each time, most of them never edited.
class TIncludeCache
{
public:
    TStringArray IncludedNames(const std::string& ASource, const TFileFacts& AFacts)
    {
        const std::lock_guard lock(FLock);
        auto& known = FSources[AFacts.Identity];
        if (!known.Names || known.Size != AFacts.Size || known.Modified != AFacts.Modified) {
            const auto text = TryReadFileBytes(ASource);
            known = {AFacts.Size, AFacts.Modified, text ? ReadIncludedNames(*text) : TStringArray{}};
        }
        return *known.Names;
    }

private:
    struct TKnown
    {
        std::uint64_t Size = 0;
        TFileTime Modified;
        std::optional<TStringArray> Names;
    };

    std::mutex FLock;
    std::map<TFileIdentity, TKnown> FSources;
};

TIncludeCache& Includes()
{
    static TIncludeCache cache;
    return cache;
}

/// A cheap first look at the many files that a build writes and the places that its walk meets, which lets through
/// to the guard's own, costlier check only those that it may refuse: a name along the path is that of a guarded file
/// in any letter case, the name is that of a connection file, or the file that exists there is a guarded one under
/// another name. A build of a few hundred units asked the guard of each of them, twice, for a fifth of a second.
class TGuardedNames
{
public:
    TGuardedNames()
    {
        for (const auto& file : GuardedSettingsFiles()) {
            FNames.push_back(ExtractFileName(file.Path));
            if (const auto facts = GetFileFacts(file.Path))
                FIdentities.insert(facts->Identity);
        }
    }

    /// For a place that the walk does not read: by its names alone.
    bool MayBeNamedGuarded(std::string_view APath) const
    {
        if (EndsWithText(APath, ".db.json"))
            return true;
        for (const auto& name : Split(APath, '/'))
            if (IndexOfText(FNames, name))
                return true;
        return false;
    }

    /// For a file that is read or written: by its names, and by what exists there now. A link that leads nowhere yet
    /// may lead to a guarded file that is not there yet, which the compiler and the linker would create through it.
    bool MayBeGuarded(const std::string& APath) const
    {
        const auto facts = GetFileFacts(APath);
        return (facts && FIdentities.contains(facts->Identity)) || (!facts && IsSymbolicLink(APath)) ||
               MayBeNamedGuarded(APath);
    }

private:
    TStringArray FNames;
    std::set<TFileIdentity> FIdentities;
};

class TSourceWalk
{
public:
    TSourceWalk(std::string AProject, TStringArray AFolders)
        : FProject(std::move(AProject)), FFolders(std::move(AFolders))
    {}

    /// The refusal for the first guarded file that the source reads, itself or through its includes.
    std::string Visit(const std::string& ASource, const std::string& AThrough = "")
    {
        if (auto refusal = FGuarded.MayBeGuarded(ASource) ? ConfigFileRefusal(ASource) : ""; !refusal.empty())
            return AThrough.empty()
                       ? Format(BuildGuardErrors::Compiles.English, FProject, ASource, RefusalReason(refusal))
                       : Format(BuildGuardErrors::Includes.English, FProject, ASource, AThrough,
                                RefusalReason(refusal));
        const auto facts = GetFileFacts(ASource);
        if (!facts || !facts->IsRegular || !FVisited.insert(facts->Identity).second)
            return "";
        for (const auto& name : Includes().IncludedNames(ASource, *facts)) {
            bool found = false;
            for (const auto& candidate : IncludeCandidates(name, ASource, FFolders)) {
                // Every place counts: which one the compiler takes depends on what exists when it runs.
                if (FGuarded.MayBeNamedGuarded(candidate) && !ConfigFileRefusal(candidate).empty())
                    return Visit(candidate, ASource);
                if (!found && LocateFile(candidate)) {
                    found = true;
                    if (auto refusal = Visit(*LocateFile(candidate), ASource); !refusal.empty())
                        return refusal;
                }
            }
        }
        return "";
    }

private:
    std::string FProject;
    TStringArray FFolders;
    const TGuardedNames FGuarded;
    std::set<TFileIdentity> FVisited;
};

} // namespace

std::string BuildGuardRefusal(IOTAProject& AProject, TOTACompileMode AMode)
{
    const auto services = IdeService<IOTACompileServices>();
    if (!services)
        return "";
    TOTABuildFiles files;
    try {
        files = services->BuildFiles(AProject, AMode);
    } catch (const std::exception&) {
        // The build stops for the same reason before it writes or reads anything.
        return "";
    }
    const auto project = ExtractFileName(AProject.GetFileName());
    const TGuardedNames guarded;
    for (const auto& file : files.Written)
        if (const auto refusal = guarded.MayBeGuarded(file) ? ConfigFileRefusal(file) : ""; !refusal.empty())
            return AMode == cmOTAClean
                       ? Format(BuildGuardErrors::Deletes.English, project, file, RefusalReason(refusal))
                       : Format(BuildGuardErrors::Writes.English, project, file, RefusalReason(refusal));
    if (AMode == cmOTAClean)
        return "";
    TSourceWalk walk(project, files.SearchFolders);
    for (const auto& source : files.Sources)
        if (auto refusal = walk.Visit(source); !refusal.empty())
            return refusal;
    return "";
}

std::string AddOnRefusalError(const TOTABuildRefusal& ARefusal)
{
    NoteCaughtError({Loc::IsGerman() ? ARefusal.ShownReason : ARefusal.Reason, ARefusal.Reason});
    return "Error: " + ARefusal.Reason;
}

} // namespace Kelm::Mcp
