/*
 * Builds and takes apart package URLs and repository addresses by cutting and joining text. On the
 * way out, names and namespaces are encoded first, JoinPurl puts them behind "pkg:", and
 * PurlWithVersion inserts the version last. On the way in, ParseRepoUrl splits an address into
 * authority and path, and RepoAddressOf makes host, owner and repository of them.
 */
#include "sbom/engine/document/Tools.global.Purls.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"

#include <functional>

namespace Kelm::Sbom {

namespace {

constexpr auto npos = std::string_view::npos;

// The position of a "://" that has something before it.
std::size_t FindSchemeEnd(std::string_view AText)
{
    const auto at = AText.find("://");
    return at == 0 ? npos : at;
}

std::string BareHost(std::string_view AAuthority)
{
    AAuthority.remove_prefix(AAuthority.rfind('@') + 1);
    const auto host = LowerCase(AAuthority.substr(0, AAuthority.find(':')));
    return host.starts_with("www.") ? host.substr(4) : host;
}

std::optional<TRepoAddress> RepoAddressOf(std::string_view AAuthority, std::string_view APath)
{
    // The order of the cuts counts: "group/sub/repo.git/?x=1" loses "?x=1", then the closing
    // slash, and only then does it end in ".git".
    APath = APath.substr(0, APath.find_first_of("?#"));
    while (APath.starts_with('/'))
        APath.remove_prefix(1);
    while (APath.ends_with('/'))
        APath.remove_suffix(1);
    if (EndsWithText(APath, ".git"))
        APath.remove_suffix(4);

    // "group/sub/repo" gives the owner "group/sub" and the repository "repo". Without a slash the
    // owner is empty and npos + 1 is 0, which makes the whole path the repository.
    const auto slash = APath.rfind('/');
    TRepoAddress address{BareHost(AAuthority), std::string(APath.substr(0, slash == npos ? 0 : slash)),
                         std::string(APath.substr(slash + 1))};
    if (address.Host.empty() || address.Repository.empty())
        return std::nullopt;
    return address;
}

std::string EncodeSegments(std::string_view APath, const std::function<std::string(std::string_view)>& AEncode)
{
    std::vector<std::string> segments;
    // Only the text between slashes reaches AEncode, so the separators stay as they are; "/a//b/"
    // becomes "a/b".
    for (const auto& segment : Split(APath, '/'))
        if (!segment.empty())
            segments.push_back(AEncode(segment));
    return Join(segments, "/");
}

} // namespace

std::string PurlEncodeName(std::string_view AName)
{
    return PercentEncode(ReplaceAll(AName, " ", "_"));
}

std::string PurlEncodeNamespace(std::string_view ANamespace)
{
    return EncodeSegments(ANamespace, PurlEncodeName);
}

std::string PercentEncodeNamespace(std::string_view ANamespace)
{
    return EncodeSegments(ANamespace, [](std::string_view ASegment) { return PercentEncode(ASegment); });
}

std::string PurlWithVersion(std::string APurl, std::string_view AVersion)
{
    // Without qualifiers or subpath the search gives npos, where insert would throw; the minimum
    // turns that into the end of the text. "pkg:x/y?z=1" with version "2" gives "pkg:x/y@2?z=1".
    if (!AVersion.empty())
        APurl.insert(std::min(APurl.find_first_of("?#"), APurl.size()), "@" + PercentEncode(AVersion));
    return APurl;
}

std::string BuildPurl(std::string_view AType, std::string_view ANamespace, std::string_view AName,
                      std::string_view AVersion)
{
    return JoinPurl(AType, PurlEncodeNamespace(ANamespace), PurlEncodeName(AName), AVersion);
}

std::string JoinPurl(std::string_view AType, std::string_view AEncodedNamespace, std::string_view AEncodedName,
                     std::string_view AVersion)
{
    auto path = std::string(AEncodedName);
    if (!AEncodedNamespace.empty())
        path.insert(0, std::string(AEncodedNamespace) + "/");
    return PurlWithVersion("pkg:" + std::string(AType) + "/" + path, AVersion);
}

std::string WithLowerCaseType(std::string_view APurl)
{
    constexpr std::string_view scheme = "pkg:";
    if (!APurl.starts_with(scheme))
        return std::string(APurl);
    // The type ends at the first slash; without one, all that follows "pkg:" counts as the type.
    const auto end = std::min(APurl.find('/'), APurl.size());
    return std::string(scheme) + LowerCase(APurl.substr(scheme.size(), end - scheme.size())) +
           std::string(APurl.substr(end));
}

std::string PurlBase(std::string_view APurl)
{
    return std::string(APurl.substr(0, APurl.find('@')));
}

std::string NormalizeVcsUrl(std::string_view ARemote)
{
    auto remote = Trim(ARemote);
    if (StartsWithText(remote, "git+"))
        return remote;
    if (FindSchemeEnd(remote) != npos)
        return "git+" + remote;
    const auto colon = remote.find(':');
    return colon == npos ? remote : "git+ssh://" + remote.replace(colon, 1, "/");
}

std::optional<TRepoAddress> ParseRepoUrl(std::string_view AAddress)
{
    auto text = TrimView(AAddress);
    if (const auto schemeEnd = FindSchemeEnd(text); schemeEnd != npos) {
        text.remove_prefix(schemeEnd + 3);
        // A URL needs a slash after its authority, since without a path it names no repository.
        const auto slash = text.find('/');
        return slash == npos ? std::nullopt : RepoAddressOf(text.substr(0, slash), text.substr(slash + 1));
    }
    // One character before the colon is a drive letter.
    const auto colon = text.find(':');
    // A slash before the colon, as in "./a:b", marks a path. In "host:repo" the search for a slash
    // gives npos, which is not below the colon's position 4, so the text passes.
    if (colon == npos || colon < 2 || text.find('/') < colon || text.find('\\') != npos)
        return std::nullopt;
    return RepoAddressOf(text.substr(0, colon), text.substr(colon + 1));
}

} // namespace Kelm::Sbom
