/*
 * Expands "$(Name)" macros in a search path and tidies the list that results. ExpandMacrosInRounds
 * drives the work: it takes the first name left, has SubstituteMacro put in the value, and drops
 * the reference when that is refused. TidySearchPath is a separate step for the caller, useful
 * afterwards because a dropped macro can leave an empty entry.
 */
#include "platform/pascal/SearchPaths.h"

#include "platform/ide/ProjectOptions.h"
#include "platform/runtime/Text.h"

namespace Kelm::Pascal {

namespace {

size_t CountText(std::string_view AText, std::string_view APart)
{
    size_t count = 0;
    for (auto at = FindText(AText, APart); at != std::string::npos; at = FindText(AText, APart, at + APart.size()))
        ++count;
    return count;
}

} // namespace

std::optional<std::string> FirstMacroName(std::string_view AText)
{
    // An empty "$()" is stepped over: "$()$(A)" gives "A". Without a ")" behind this "$(" no later
    // one can be closed either, so the search ends.
    for (auto start = AText.find("$("); start != std::string_view::npos; start = AText.find("$(", start + 2)) {
        const auto end = AText.find(')', start);
        if (end == std::string_view::npos)
            break;
        if (end > start + 2)
            return std::string(AText.substr(start + 2, end - start - 2));
    }
    return std::nullopt;
}

bool SubstituteMacro(std::string& AText, std::string_view AName, std::string_view AValue, size_t ALongestText)
{
    const auto reference = PropertyReference(AName);
    const size_t count = CountText(AText, reference);
    // The length is worked out before anything is built. Subtracting first cannot wrap below zero,
    // since the counted references lie in the text without overlapping.
    if (AValue.empty() || AText.size() - count * reference.size() + count * AValue.size() > ALongestText)
        return false;
    AText = ReplaceAllText(AText, reference, AValue);
    return true;
}

std::string ExpandMacrosInRounds(std::string AText, const TMacroExpansion& AExpansion)
{
    // A dropped macro uses up a round as well. References still left after the last round stay in
    // the text.
    for (int round = 0; round < AExpansion.Rounds; ++round) {
        const auto name = FirstMacroName(AText);
        if (!name)
            break;
        if (SubstituteMacro(AText, *name, AExpansion.ValueOf(*name), AExpansion.LongestText))
            continue;
        const auto reference = PropertyReference(*name);
        if (AExpansion.OnDropped)
            AExpansion.OnDropped(reference);
        AText = ReplaceAllText(AText, reference, "");
    }
    return AText;
}

std::string TidySearchPath(std::string_view AText)
{
    const auto list = ReplaceAll(AText, ";;", ";");
    const auto first = list.find_first_not_of("; ");
    // Once one character to keep is found, the search from the end finds one too, so the length is
    // valid.
    return first == std::string::npos ? std::string() : list.substr(first, list.find_last_not_of("; ") - first + 1);
}

} // namespace Kelm::Pascal
