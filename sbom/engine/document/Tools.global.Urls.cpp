/*
 * Walks a JSON tree, cuts user information and queries out of the texts under "url", and reports
 * where it did so. The walker carries two things down: the path, kept in one string that path
 * steps work on, and a flag that keeps queries for a whole subtree. StripUrl does the text work
 * for each value and does not depend on the walker. Logging comes last, when the tree is already
 * changed.
 */
#include "sbom/engine/document/Tools.global.Urls.h"

#include "platform/runtime/Text.h"
#include "sbom/engine/document/JsonPath.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>

namespace Kelm::Sbom {

namespace {

class TUrlStripper
{
public:
    explicit TUrlStripper(std::string_view ARootPath) : FPath(ARootPath) {}

    std::vector<TStrippedUrl> TakeChanges() { return std::move(FChanges); }

    void Walk(TJson& AValue, bool AKeepQuery)
    {
        ForEachItem(AValue, [&](TJson& AItem) { Walk(AItem, AKeepQuery); });
        if (!AValue.IsObject())
            return;
        // The flag only turns on while descending: once an object of type "advisories" or a member
        // "vulnerabilities" sets it, everything below keeps its queries. User information is
        // removed regardless.
        const bool keepQuery = AKeepQuery || SameText(AValue["type"].Text(), "advisories");
        AValue.EditMembers([&](std::vector<TJsonMember>& AMembers) {
            for (auto& member : AMembers)
                VisitMember(member, keepQuery);
        });
    }

private:
    void VisitMember(TJsonMember& AMember, bool AKeepQuery)
    {
        const TPathStep step(FPath, AMember.Name);
        if (AMember.Name != "url")
            return Walk(AMember.Value, AKeepQuery || AMember.Name == "vulnerabilities");
        Strip(AMember.Value, AKeepQuery);
        // "url" may hold one text or an array of texts, as a supplier's does, so both forms are
        // tried.
        ForEachItem(AMember.Value, [&](TJson& AItem) { Strip(AItem, AKeepQuery); });
    }

    void ForEachItem(TJson& AValue, const std::function<void(TJson&)>& AVisit)
    {
        for (std::size_t index = 0; index < AValue.Items().size(); ++index) {
            const TPathStep step(FPath, index);
            AVisit(AValue.EditItems()[index]);
        }
    }

    void Strip(TJson& AValue, bool AKeepQuery)
    {
        auto [url, removed] = StripUrl(AValue.AsString(), AKeepQuery);
        // Values with nothing removed are not assigned, so they keep their kind and yield no
        // record.
        if (!removed.Any())
            return;
        AValue = std::move(url);
        FChanges.push_back({FPath, removed});
    }

    std::string FPath;
    std::vector<TStrippedUrl> FChanges;
};

} // namespace

bool IsUrlScheme(std::string_view AText)
{
    const auto allowed = [](char AChar) { return IsAsciiAlnum(AChar) || AChar == '+' || AChar == '-' || AChar == '.'; };
    return !AText.empty() && IsAsciiLetter(AText.front()) && std::ranges::all_of(AText, allowed);
}

TStripResult StripUrl(std::string_view AUrl, bool AKeepQuery)
{
    TStripResult result{.Url = std::string(AUrl)};
    auto& url = result.Url;
    const auto schemeEnd = url.find("://");
    if (schemeEnd == url.npos || !IsUrlScheme(AUrl.substr(0, schemeEnd)))
        return result;

    const auto start = schemeEnd + 3;
    const auto authority = AUrl.substr(start, AUrl.find_first_of("/?#", start) - start);
    if (const auto at = authority.rfind('@'); at != url.npos) {
        url.erase(start, at + 1);
        result.Removed.UserInfo = true;
    }
    if (const auto query = url.find('?', start); query != url.npos && !AKeepQuery) {
        url.erase(query, url.find('#', query) - query);
        result.Removed.Query = true;
    }
    return result;
}

std::string TStrippedUrl::AsLogText(std::string_view APrefix) const
{
    // Expects at least one flag to be set, as Strip ensures; without user information the query
    // line is chosen unasked.
    const auto& line = !Removed.UserInfo ? LogLines::UrlQueryRemoved
                       : Removed.Query   ? LogLines::UrlUserInfoAndQueryRemoved
                                         : LogLines::UrlUserInfoRemoved;
    return Format(RuntimePattern(line.English), APrefix, Path);
}

std::vector<TStrippedUrl> StripJsonUrls(TJson& AValue, std::string_view ARootPath)
{
    TUrlStripper stripper(ARootPath);
    stripper.Walk(AValue, false);
    return stripper.TakeChanges();
}

void StripAndLogUrls(TJson& ADocument, const std::string& ALogPrefix)
{
    for (const auto& place : StripJsonUrls(ADocument))
        LOG.Log(place.AsLogText(ALogPrefix));
}

} // namespace Kelm::Sbom
