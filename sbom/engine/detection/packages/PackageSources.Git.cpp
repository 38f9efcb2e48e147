/*
 * Recognises a folder that is a git checkout and takes the package's version, remote address and
 * kind from it. TryClassifyGit picks the way by the configured scan mode: AskGit runs git.exe,
 * ReadGitPassively reads the git folder without starting a process, and AskGit falls back on the
 * latter when no git.exe is found. Both hand back TGitFacts or nothing, and with nothing the
 * package stays untouched, so the caller can try its next source.
 */
#include "sbom/engine/detection/packages/PackageSources.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/packages/GitPassiveReader.h"
#include "sbom/engine/document/Tools.global.Purls.h"
#include "sbom/engine/document/Tools.global.Urls.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/engine/environment/Tools.global.Processes.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

namespace Kelm::Sbom {
namespace {

constexpr std::chrono::seconds GitTimeout(15);

struct TGitFacts
{
    // Used for the log line only. It names the way that was really taken, so an active scan
    // without git.exe logs "passive".
    std::string_view Mode;
    std::string Version;
    std::string Remote;
};

/// Only the public services have a purl type; a server of one's own is plain "git".
std::string GitHostKind(std::string_view AHost)
{
    static constexpr std::pair<std::string_view, const char*> Services[] = {
        {"github.com", "github"}, {"gitlab.com", "gitlab"}, {"bitbucket.org", "bitbucket"}};
    for (const auto& [host, kind] : Services)
        if (host == AHost)
            return kind;
    return "git";
}

void SetGitRemote(TPackage& APackage, const std::string& ARemote)
{
    const auto [url, removed] = StripUrl(ARemote);
    if (removed.Any())
        LOG.Log(Format(LogLines::Git.English,
                       TStrippedUrl{Format(LogLines::RemoteOf.English, APackage.PackageName), removed}.AsLogText()));
    // A remote that does not parse gives an empty address: owner and repository name become empty
    // and the kind falls back to "git".
    const auto address = ParseRepoUrl(url).value_or(TRepoAddress());
    APackage.ExternalRefs.push_back({"vcs", url});
    APackage.VcsUrl = url;
    APackage.RepoOwner = address.Owner;
    APackage.RepoName = address.Repository;
    APackage.Kind = GitHostKind(address.Host);
}

std::optional<TGitFacts> ReadGitPassively(const TPackage& APackage)
{
    const auto gitDir = FindGitDir(APackage.BasePath);
    if (!gitDir)
        return std::nullopt;
    const TGitPassiveReader reader(*gitDir);
    TGitFacts facts{.Mode = "passive", .Remote = reader.OriginUrl()};
    // The remote is already stored when the version is read, so a failure here costs only the
    // version. The folder still counts as a git package, with an empty version.
    try {
        facts.Version = reader.Version();
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::GitPassiveCannotReadThe.English, APackage.PackageName, error.what()), llWarning);
    }
    return facts;
}

std::optional<TGitFacts> AskGit(const TPackage& APackage)
{
    // Git itself searches the parent folders for a repository. Without this test, a plain folder
    // inside a checkout would get the version and remote of the repository around it.
    if (!PathExists(CombinePath(APackage.BasePath, ".git")))
        return std::nullopt;
    const auto program = FindInPath("git.exe");
    if (program.empty()) {
        LOG.Log(Format(LogLines::GitActiveGitExeNot.English, APackage.PackageName), llWarning);
        return ReadGitPassively(APackage);
    }

    const auto git = [&](TStringArray AArguments) {
        // Git also prints warnings when it succeeds.
        return RunProcess({.Program = program,
                           .Arguments = std::move(AArguments),
                           .WorkingFolder = APackage.BasePath,
                           .Environment = GitEnvironmentOverrides(),
                           .SeparateErrors = true},
                          GitTimeout);
    };
    TGitFacts facts{.Mode = "active", .Version = git({"describe", "--tags", "--dirty", "--always"})};
    // An empty answer counts as no version, and the short hash of HEAD is asked for instead.
    if (facts.Version.empty())
        facts.Version = git({"rev-parse", "--short", "HEAD"});
    facts.Remote = git({"config", "--get", "remote.origin.url"});
    return facts;
}

} // namespace

bool TryClassifyGit(TPackage& APackage)
{
    const auto facts = GetConfig().GitScanMode() == gmActive ? AskGit(APackage) : ReadGitPassively(APackage);
    if (!facts)
        return false;
    APackage.PackageType = ptGIT;
    APackage.Kind = "git";
    APackage.Version = facts->Version;
    if (!facts->Remote.empty())
        SetGitRemote(APackage, facts->Remote);
    LOG.Log(Format(LogLines::GitV.English, facts->Mode, APackage.PackageName, APackage.Kind, APackage.Version));
    ReadLicenseFiles(APackage);
    return true;
}

} // namespace Kelm::Sbom
