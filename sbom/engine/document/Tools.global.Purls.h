// Package URLs and repository addresses as text. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kelm::Sbom {

// Percent-encodes, after turning blanks into "_".
std::string PurlEncodeName(std::string_view AName);
// Segment by segment; empty ones are dropped. Generated SBOMs name their packages so.
std::string PurlEncodeNamespace(std::string_view ANamespace);
// The same without turning blanks into "_", as the purl standard has it: what a person types in the SBOM editor.
std::string PercentEncodeNamespace(std::string_view ANamespace);
// The version goes before qualifiers and subpath; an empty one changes nothing.
std::string PurlWithVersion(std::string APurl, std::string_view AVersion);
// Encodes the parts; namespace and version may be empty.
std::string BuildPurl(std::string_view AType, std::string_view ANamespace, std::string_view AName,
                      std::string_view AVersion);
// The same from a namespace and a name that are encoded already.
std::string JoinPurl(std::string_view AType, std::string_view AEncodedNamespace, std::string_view AEncodedName,
                     std::string_view AVersion);
// A "pkg:" purl with its type in lower case, as the standard writes it; the rest, and any other text, stays.
std::string WithLowerCaseType(std::string_view APurl);
// The purl up to its "@".
std::string PurlBase(std::string_view APurl);

// A git remote in the form of the purl qualifier "vcs_url".
std::string NormalizeVcsUrl(std::string_view ARemote);

struct TRepoAddress
{
    std::string Host;  // lower case, without user, port and "www."
    std::string Owner; // may be empty, or hold "/" for nested groups
    std::string Repository;
};

// Reads a URL or the "host:path" form of ssh; nothing for a local path.
std::optional<TRepoAddress> ParseRepoUrl(std::string_view AAddress);

} // namespace Kelm::Sbom
