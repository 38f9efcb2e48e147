/*
 * Reads and writes the platform entries directly in the project's XML and keeps no copy. A project
 * without entries counts as listing and enabling just its active platform. Reading leaves that
 * implied; both writers first resolve the name, which throws before anything changes, and then
 * store the implied entry ahead of their own change.
 */
#include "workbench/configurations/PlatformList.h"

#include "platform/runtime/Format.h"
#include "workbench/configurations/ConfigurationTree.h"
#include "workbench/configurations/ProjectStorage.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

namespace {

constexpr char SectionName[] = "Platforms";

} // namespace

std::vector<TXmlElement> TPlatformList::Entries() const
{
    return FindSection(FRoot, SectionName).Children("Platform");
}

TStringArray TPlatformList::Targetable() const
{
    // These names come first, so a listed entry that matches one takes this spelling.
    TStringArray platforms{Win32Platform, Win64Platform, Linux64Platform};
    for (auto& listed : Listed())
        if (!IndexOfText(platforms, listed))
            platforms.push_back(std::move(listed));
    return platforms;
}

std::string TPlatformList::Spelling(std::string_view APlatform) const
{
    const auto platforms = Targetable();
    if (const auto index = IndexOfText(platforms, APlatform))
        return platforms[*index];
    throw TrError<EArgumentException>("The project cannot target the platform \"%s\".",
                                      "Das Projekt kann nicht für die Plattform \"%s\" erzeugt werden.", APlatform);
}

TStringArray TPlatformList::Listed() const
{
    TStringArray platforms;
    for (const auto& entry : Entries())
        platforms.push_back(entry.Attribute("value"));
    return platforms.empty() ? TStringArray{TConfigurationTree(FRoot).ActivePlatform()} : platforms;
}

TStringArray TPlatformList::Enabled() const
{
    const auto entries = Entries();
    if (entries.empty())
        return Listed();
    TStringArray platforms;
    for (const auto& entry : entries)
        if (SameText(Trim(entry.Text()), "True"))
            platforms.push_back(entry.Attribute("value"));
    return platforms;
}

void TPlatformList::SetEnabled(std::string_view APlatform, bool AEnabled) const
{
    const auto platform = Spelling(APlatform);
    // Otherwise, disabling Win64 while Win32 is active and nothing is listed would leave Win64 as
    // the sole entry, and Win32 would no longer count as enabled.
    StoreImpliedList();
    Store(platform, AEnabled);
}

void TPlatformList::Activate(std::string_view APlatform) const
{
    const TConfigurationTree tree(FRoot);
    const auto platform = Spelling(APlatform);
    if (platform == tree.ActivePlatform())
        return;
    // Must precede the switch: the implied entry is read from the active platform, so afterwards
    // the new one would be stored.
    StoreImpliedList();
    tree.SetActivePlatform(platform);
}

void TPlatformList::StoreImpliedList() const
{
    if (Entries().empty())
        Store(Listed().front(), true);
}

void TPlatformList::Store(const std::string& APlatform, bool AEnabled) const
{
    const auto entries = Entries();
    // `Listed()` runs parallel to the entries only when there are some; its fallback name would
    // give index 0 into an empty vector.
    const auto index = entries.empty() ? std::nullopt : IndexOfText(Listed(), APlatform);
    const auto entry = index ? entries[*index] : EnsureSection(FRoot, SectionName).AddChild("Platform");
    entry.SetAttribute("value", APlatform);
    entry.SetText(AEnabled ? "True" : "False");
}

} // namespace Kelm::Workbench
