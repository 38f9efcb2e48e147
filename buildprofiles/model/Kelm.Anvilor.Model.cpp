/*
 * Holds the editing rules of projects and groups: names are trimmed and compared without regard to
 * case, and a bad name throws before any profile changes. The base class reaches the profiles
 * through the virtual ProfileCount, ProfileAt and DeleteProfileAt, so lookup, renaming and removal
 * are written once for both kinds. IndexOfProfile carries the name lookups, and NameFinding turns
 * a project finding into its group counterpart. Cells and group items are found by the same loose
 * matching, so each stays unique within its profile.
 */
#include "Kelm.Anvilor.Model.h"

#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm::Anvilor {

namespace {

using enum TFindingKind;

/// Group items keep the group file's backslashes; a caller may write either separator.
std::string ItemPath(std::string_view APath)
{
    auto path = Trim(APath);
    std::ranges::replace(path, '/', '\\');
    return path;
}

bool SamePath(std::string_view ALeft, std::string_view ARight)
{
    return SameText(ItemPath(ALeft), ItemPath(ARight));
}

// Callers name the project kind and groups get its counterpart. The default branch serves
// fkProfileMissing but also takes any kind not listed, so a further kind passed to NameFinding
// needs its own case here.
TFindingKind GroupKindOf(TFindingKind AProjectKind)
{
    switch (AProjectKind) {
    case fkProfileNameMissing:
        return fkGroupProfileNameMissing;
    case fkProfileNameTaken:
        return fkGroupProfileNameTaken;
    default:
        return fkGroupProfileMissing;
    }
}

} // namespace

TBuildCell TBuildCell::Create(std::string_view APlatform, std::string_view AConfig)
{
    return {Trim(APlatform), Trim(AConfig)};
}

bool TBuildCell::Matches(std::string_view APlatform, std::string_view AConfig) const
{
    // The namespace is spelled out because the member Matches hides the free function of the same
    // name.
    return Anvilor::Matches(Platform, APlatform) && Anvilor::Matches(Config, AConfig);
}

TNamedProfile::TNamedProfile(std::string_view AName) : FName(Trim(AName)) {}

bool TProjectProfile::HasCell(std::string_view APlatform, std::string_view AConfig) const
{
    return std::any_of(FCells.begin(), FCells.end(),
                       [&](const TBuildCell& ACell) { return ACell.Matches(APlatform, AConfig); });
}

void TProjectProfile::SetCell(std::string_view APlatform, std::string_view AConfig, bool AChecked)
{
    const auto found = std::find_if(FCells.begin(), FCells.end(),
                                    [&](const TBuildCell& ACell) { return ACell.Matches(APlatform, AConfig); });
    if (AChecked && found == FCells.end())
        FCells.push_back(TBuildCell::Create(APlatform, AConfig));
    else if (!AChecked && found != FCells.end())
        FCells.erase(found);
}

void TGroupProfile::SetProfileFor(std::string_view AProjectPath, std::string_view AProfileName)
{
    const auto found = std::find_if(FItems.begin(), FItems.end(),
                                    [&](const TGroupItem& AItem) { return SamePath(AItem.ProjectPath, AProjectPath); });
    // A name of blanks trims to empty and removes the item, or does nothing when the path has
    // none. A replacement stores the path anew as well: "sub/App" given for the item "Sub\App"
    // leaves "sub\App" at the old position.
    std::string profile = Trim(AProfileName);
    if (profile.empty()) {
        if (found != FItems.end())
            FItems.erase(found);
    } else if (found != FItems.end())
        *found = {ItemPath(AProjectPath), std::move(profile)};
    else
        FItems.push_back({ItemPath(AProjectPath), std::move(profile)});
}

std::string TGroupProfile::ProfileFor(std::string_view AProjectPath) const
{
    const auto found = std::find_if(FItems.begin(), FItems.end(),
                                    [&](const TGroupItem& AItem) { return SamePath(AItem.ProjectPath, AProjectPath); });
    return found != FItems.end() ? found->ProfileName : std::string();
}

void TProfileSettings::Clear()
{
    // Without this, settings that once held a newer section would still refuse to be saved after
    // clearing.
    FSchemaVersion = CurrentSchemaVersion;
    FPattern = {};
    FVariables.Clear();
    FVerInfo.Clear();
}

bool TProfileSettings::IsEmpty() const
{
    return ProfileCount() == 0 && FPattern.IsKeep() && FVariables.Count() == 0 && FVerInfo.Count() == 0;
}

TStringList TProfileSettings::ProfileNames() const
{
    TStringList names;
    for (int index = 0; index < ProfileCount(); ++index)
        names.push_back(ProfileAt(index).Name());
    return names;
}

int TProfileSettings::IndexOfProfile(std::string_view AName) const
{
    for (int index = 0; index < ProfileCount(); ++index)
        if (Matches(ProfileAt(index).Name(), AName))
            return index;
    return -1;
}

std::string TProfileSettings::ProfileName(std::string_view AName) const
{
    const int index = IndexOfProfile(AName);
    return index >= 0 ? ProfileAt(index).Name() : std::string();
}

TFinding TProfileSettings::NameFinding(TFindingKind AProjectKind, TStringList AArgs) const
{
    return TFinding::New(IsGroup() ? GroupKindOf(AProjectKind) : AProjectKind, std::move(AArgs));
}

std::string TProfileSettings::CheckNewName(std::string_view AName) const
{
    // The trimmed name is what gets checked and returned, so a new profile is stored under exactly
    // the text that was compared.
    std::string name = Trim(AName);
    if (name.empty())
        throw EAnvilorError::CreateFinding(NameFinding(fkProfileNameMissing));
    if (IndexOfProfile(name) >= 0)
        throw EAnvilorError::CreateFinding(NameFinding(fkProfileNameTaken, {name}));
    return name;
}

void TProfileSettings::RenameProfile(std::string_view AName, std::string_view ANewName)
{
    const int index = IndexOfProfile(AName);
    if (index < 0)
        throw EAnvilorError::CreateFinding(NameFinding(fkProfileMissing, {Trim(AName)}));
    const std::string newName = Trim(ANewName);
    if (newName.empty())
        throw EAnvilorError::CreateFinding(NameFinding(fkProfileNameMissing));
    // The profile itself is left out, so "debug" can be renamed to "Debug". Renaming "Test" to
    // "debug" while another profile is stored as "Debug" throws, and the finding carries the
    // stored spelling "Debug".
    for (int other = 0; other < ProfileCount(); ++other)
        if (other != index && Matches(ProfileAt(other).Name(), newName))
            throw EAnvilorError::CreateFinding(NameFinding(fkProfileNameTaken, {ProfileAt(other).Name()}));
    // SetName neither trims nor checks, so both must be done by now.
    ProfileAt(index).SetName(newName);
}

void TProfileSettings::RemoveProfile(std::string_view AName)
{
    if (const int index = IndexOfProfile(AName); index >= 0)
        DeleteProfileAt(index);
}

TFindings TProfileSettings::SchemeProblems(const TVersionPattern& APattern) const
{
    // The pattern is a parameter so that one can be judged before it is set. IsGroup() serves as
    // ASkipUnknownResets: a group lets a reset without a matching variable pass, a project does
    // not.
    return CheckScheme(APattern, FVariables, FVerInfo, IsGroup());
}

void TProjectSettings::Clear()
{
    // The base call drops the profiles and the scheme but knows nothing of this flag.
    TProfileSettingsOf::Clear();
    FDisableIdeAutoInc = false;
}

bool TProjectSettings::IsEmpty() const
{
    return TProfileSettings::IsEmpty() && !FDisableIdeAutoInc;
}

} // namespace Kelm::Anvilor
