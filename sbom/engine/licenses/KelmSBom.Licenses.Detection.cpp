/*
 * Names the licence of a text by searching it for characteristic phrases. The text is first
 * reduced to plain upper-case words, so that line breaks, punctuation and letter case cannot hide
 * a phrase. GNU titles and known variants are then turned away before the actual licence rules
 * run, because a variant can contain all the phrases of the licence it resembles. An identifier
 * results only if exactly one licence rule applies; each other path ends in a reason.
 */
#include "sbom/engine/licenses/KelmSBom.Licenses.Detection.h"

#include "platform/runtime/Text.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>
#include <vector>

namespace Kelm::Sbom {

namespace {

using TPhrases = std::vector<std::string_view>;

// Phrases must be in the form NormalizeLicenseFileText produces: upper case, no punctuation,
// single blanks. With a comma after CHARGE this one would never be found.
constexpr auto MitGrant = "PERMISSION IS HEREBY GRANTED FREE OF CHARGE TO ANY PERSON OBTAINING A COPY";
constexpr auto MitNotice = "THE ABOVE COPYRIGHT NOTICE AND THIS PERMISSION NOTICE SHALL BE INCLUDED IN ALL COPIES";
constexpr auto BsdGrant =
    "REDISTRIBUTION AND USE IN SOURCE AND BINARY FORMS WITH OR WITHOUT MODIFICATION ARE PERMITTED PROVIDED THAT THE FOLLOWING CONDITIONS ARE MET";
// Tells the BSD variants apart: BSD-3-Clause requires it, BSD-2-Clause excludes it.
constexpr auto BsdThirdClause = "NEITHER THE NAME OF";

// Applies when all of Phrases occur and Unless does not.
struct TRule
{
    // In Refusals this is the reason given to the caller, in Licenses the identifier.
    std::string_view Outcome;
    TPhrases Phrases;
    std::string_view Unless = {};
};

// These must be tested before Licenses. The first text also satisfies the MIT rule, and the last
// one would pass as BSD-2-Clause, since it has the grant but lacks BsdThirdClause. The first rule
// that applies supplies the reason.
const TRule Refusals[] = {
    {"MIT-style text with an additional clause (X11 or a variant)",
     {MitGrant, MitNotice, "EXCEPT AS CONTAINED IN THIS NOTICE"}},
    {"BSD licence with an advertising clause - neither BSD-2-Clause nor BSD-3-Clause",
     {BsdGrant, "ADVERTISING MATERIALS"}},
    {"BSD licence with a non-standard third clause", {BsdGrant, "ENDORSE OR PROMOTE PRODUCTS"}, BsdThirdClause},
};

// Several rules may apply to one text, so their order affects only the order of names in the
// message. The two BSD rules exclude each other.
const TRule Licenses[] = {
    {"Apache-2.0", {"APACHE LICENSE", "VERSION 2 0", "TERMS AND CONDITIONS FOR USE REPRODUCTION AND DISTRIBUTION"}},
    {"MIT", {MitGrant, MitNotice}},
    {"BSD-3-Clause", {BsdGrant, BsdThirdClause}},
    {"BSD-2-Clause", {BsdGrant}, BsdThirdClause},
    {"ISC",
     {"PERMISSION TO USE COPY MODIFY AND OR DISTRIBUTE THIS SOFTWARE FOR ANY PURPOSE WITH OR WITHOUT FEE IS HEREBY GRANTED"}},
    {"Zlib",
     {"THIS SOFTWARE IS PROVIDED AS IS WITHOUT ANY EXPRESS OR IMPLIED WARRANTY",
      "ALTERED SOURCE VERSIONS MUST BE PLAINLY MARKED AS SUCH"}},
    {"MPL-2.0", {"MOZILLA PUBLIC LICENSE VERSION 2 0"}},
    {"MPL-1.1", {"MOZILLA PUBLIC LICENSE VERSION 1 1"}},
    {"BSL-1.0", {"BOOST SOFTWARE LICENSE VERSION 1 0"}},
    {"Unlicense", {"THIS IS FREE AND UNENCUMBERED SOFTWARE RELEASED INTO THE PUBLIC DOMAIN"}},
};

// Upper-case words of ASCII letters and digits, separated by single blanks.
std::string NormalizeLicenseFileText(std::string_view AText)
{
    // A run of other characters becomes one blank, so "Version 2.0,\n" ends up as "VERSION 2 0".
    // Bytes outside ASCII count as separators too. No blank is added at the start, and Trim
    // removes the one left at the end.
    std::string words;
    for (const char character : UpperCase(AText)) {
        if (IsAsciiAlnum(character))
            words += character;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    }
    return Trim(words);
}

bool ContainsAllPhrases(std::string_view AWords, const TPhrases& APhrases)
{
    // The phrases may occur in any order and anywhere in the text.
    return std::ranges::all_of(APhrases, [&](std::string_view APhrase) { return AWords.find(APhrase) != AWords.npos; });
}

bool Applies(const TRule& ARule, std::string_view AWords)
{
    // The test for an empty Unless is needed because find locates an empty string at position 0.
    // Without it, each rule that has no exclusion would never apply.
    return ContainsAllPhrases(AWords, ARule.Phrases) &&
           (ARule.Unless.empty() || !ContainsAllPhrases(AWords, {ARule.Unless}));
}

bool MentionsGnuLicense(std::string_view AWords)
{
    // MPL-2.0 names the GNU licences in this one definition. A mention anywhere else still counts.
    constexpr auto MplDefinition =
        "SECONDARY LICENSE MEANS EITHER THE GNU GENERAL PUBLIC LICENSE VERSION 2 0 THE GNU LESSER GENERAL PUBLIC LICENSE VERSION 2 1 THE GNU AFFERO GENERAL PUBLIC LICENSE VERSION 3 0";
    // Without this removal the text of MPL-2.0 itself would be refused as a GNU licence. It works
    // on normalized words, so the line breaks of the file do not matter.
    const auto words = ReplaceAll(AWords, MplDefinition, "");
    // The first title is not part of the others, as LESSER, LIBRARY or AFFERO stands in between,
    // so each needs its own entry.
    const TPhrases titles{"GNU GENERAL PUBLIC LICENSE", "GNU LESSER GENERAL PUBLIC LICENSE",
                          "GNU LIBRARY GENERAL PUBLIC LICENSE", "GNU AFFERO GENERAL PUBLIC LICENSE"};
    return std::ranges::any_of(titles, [&](std::string_view ATitle) { return words.find(ATitle) != words.npos; });
}

TDetectedLicense Refuse(std::string_view AReason)
{
    return {.Id = {}, .Reason = std::string(AReason)};
}

} // namespace

TDetectedLicense DetectLicenseText(std::string_view AText)
{
    const auto words = NormalizeLicenseFileText(AText);
    // Also true for a text of nothing but punctuation, since no words remain.
    if (words.empty())
        return Refuse(LogLines::LicenceFileEmpty.English);
    // Comes before all rules, so a file that holds both an MIT text and a GNU title is refused and
    // not reported as MIT.
    if (MentionsGnuLicense(words))
        return Refuse(
            R"(GNU licence text - whether "only" or "or later" applies is stated in the sources, not in the licence file)");
    for (const auto& rule : Refusals)
        if (Applies(rule, words))
            return Refuse(rule.Outcome);

    // All matches are collected instead of stopping at the first. A file with the MIT and Zlib
    // texts gives two candidates and is refused with both names in the reason.
    std::vector<std::string> candidates;
    for (const auto& rule : Licenses)
        if (Applies(rule, words))
            candidates.emplace_back(rule.Outcome);
    if (candidates.empty())
        return Refuse(LogLines::NoKnownLicence.English);
    if (candidates.size() > 1)
        return Refuse(Format(LogLines::SeveralLicences.English, Join(candidates, ", ")));
    return {.Id = candidates.front(), .Reason = {}};
}

} // namespace Kelm::Sbom
