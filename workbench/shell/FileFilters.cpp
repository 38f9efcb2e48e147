/*
 * Keeps named filters with their masks and turns them into the text that a file dialog takes. The
 * calls that add or remove check the personality first and ignore an unknown one without an error.
 * Names and masks are compared with SameText, so a spelling that differs only in case is the same
 * entry.
 */
#include "workbench/shell/FileFilters.h"

#include "platform/ide/Project.h"

#include <algorithm>

namespace Kelm::Workbench {

bool TFileFilters::PersonalityExists(const std::string& APersonality) const
{
    return SameText(APersonality, DelphiPersonality);
}

TFileFilters::TFilter* TFileFilters::Find(const std::string& APersonality, const std::string& AName)
{
    if (!PersonalityExists(APersonality))
        return nullptr;
    // The result points into the vector, so it is good only until a filter is added or removed.
    const auto found = std::find_if(FFilters.begin(), FFilters.end(),
                                    [&](const TFilter& AFilter) { return SameText(AFilter.Name, AName); });
    return found == FFilters.end() ? nullptr : &*found;
}

void TFileFilters::AddFilter(const std::string& APersonality, const std::string& AName)
{
    if (PersonalityExists(APersonality) && !Find(APersonality, AName))
        FFilters.push_back({AName, {}});
}

void TFileFilters::AddMask(const std::string& APersonality, const std::string& AName, const std::string& AMask)
{
    // A mask for a filter that was not added before is dropped, so AddFilter has to come first.
    if (auto* filter = Find(APersonality, AName); filter && !IndexOfText(filter->Masks, AMask))
        filter->Masks.push_back(AMask);
}

void TFileFilters::RemoveMask(const std::string& APersonality, const std::string& AName, const std::string& AMask)
{
    // The filter stays after its last mask is gone; DialogFilter passes over it until it gets one
    // again.
    if (auto* filter = Find(APersonality, AName))
        std::erase_if(filter->Masks, [&](const std::string& AOwn) { return SameText(AOwn, AMask); });
}

void TFileFilters::RemoveFilter(const std::string& APersonality, const std::string& AName)
{
    if (PersonalityExists(APersonality))
        std::erase_if(FFilters, [&](const TFilter& AFilter) { return SameText(AFilter.Name, AName); });
}

std::string TFileFilters::DialogFilter() const
{
    TStringArray parts;
    for (const auto& filter : FFilters)
        if (!filter.Masks.empty()) {
            // The masks appear twice, once for the reader and once for the dialog to match.
            const auto masks = Join(filter.Masks, ";");
            parts.push_back(filter.Name + " (" + masks + ")|" + masks);
        }
    return Join(parts, "|");
}

} // namespace Kelm::Workbench
