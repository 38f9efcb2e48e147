// Keeps credentials and tokens out of published documents by removing user information and queries from URLs. Any
// thread.
#pragma once

#include "platform/runtime/Json.h"

namespace Kelm::Sbom {

// A letter, then letters, digits and "+-.".
bool IsUrlScheme(std::string_view AText);

struct TUrlStripParts
{
    bool UserInfo = false;
    bool Query = false;

    bool Any() const { return UserInfo || Query; }
};

struct TStripResult
{
    std::string Url;
    TUrlStripParts Removed;
};

// A text without a scheme and "://" comes back unchanged. The fragment always stays.
TStripResult StripUrl(std::string_view AUrl, bool AKeepQuery = false);

struct TStrippedUrl
{
    std::string Path; // a JSON path, or the caller's description of the place
    TUrlStripParts Removed;

    /// "<APrefix>query removed from the URL at <Path>" and the like.
    std::string AsLogText(std::string_view APrefix = {}) const;
};

// Strips every "url" member and lists the changes in document order. Advisories and everything below
// "vulnerabilities" keep their queries, which name the advisory there.
std::vector<TStrippedUrl> StripJsonUrls(TJson& AValue, std::string_view ARootPath = "$");
// The same for a document that is about to be written, with a line in the log for each change.
void StripAndLogUrls(TJson& ADocument, const std::string& ALogPrefix);

} // namespace Kelm::Sbom
