// The build settings of one project or one group: their profiles and their version scheme. A project profile lists
// the cells (platform and configuration) to build; a group profile picks a project profile per project. No IDE
// objects and no files: the section reader and writer turn them into a project file's text. Main thread.
//
// Names of profiles, platforms, configurations and project paths match when equal after trimming, ignoring case.
#pragma once

#include "Kelm.Anvilor.Model.Scheme.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Anvilor {

/// The schema the section writer writes; a section of a later one is shown but never written back.
inline constexpr int CurrentSchemaVersion = 3;

struct TBuildCell
{
    std::string Platform;
    std::string Config;

    static TBuildCell Create(std::string_view APlatform, std::string_view AConfig);
    bool Matches(std::string_view APlatform, std::string_view AConfig) const;
    bool operator==(const TBuildCell&) const = default;
};

class TNamedProfile
{
public:
    explicit TNamedProfile(std::string_view AName);
    virtual ~TNamedProfile() = default;

    const std::string& Name() const { return FName; }
    void SetName(std::string_view AName) { FName = AName; }

private:
    std::string FName;
};

class TProjectProfile : public TNamedProfile
{
public:
    using TNamedProfile::TNamedProfile;

    bool HasCell(std::string_view APlatform, std::string_view AConfig) const;
    /// Adds the cell when checked and absent, removes it when unchecked and present.
    void SetCell(std::string_view APlatform, std::string_view AConfig, bool AChecked);
    const std::vector<TBuildCell>& Cells() const { return FCells; }

    /// Writes the version into the cells and compiles nothing.
    bool VersionOnly() const { return FVersionOnly; }
    void SetVersionOnly(bool AValue) { FVersionOnly = AValue; }

private:
    std::vector<TBuildCell> FCells;
    bool FVersionOnly = false;
};

struct TGroupItem
{
    /// Relative to the group file's folder, as stored.
    std::string ProjectPath;
    std::string ProfileName;

    bool operator==(const TGroupItem&) const = default;
};

class TGroupProfile : public TNamedProfile
{
public:
    using TNamedProfile::TNamedProfile;

    /// Replaces the item of that path in its place or appends; an empty profile name removes the item.
    void SetProfileFor(std::string_view AProjectPath, std::string_view AProfileName);
    std::string ProfileFor(std::string_view AProjectPath) const;
    const std::vector<TGroupItem>& Items() const { return FItems; }

    /// Carried unchanged; nothing here interprets it.
    const std::string& Hotkey() const { return FHotkey; }
    void SetHotkey(std::string_view AValue) { FHotkey = AValue; }

private:
    std::vector<TGroupItem> FItems;
    std::string FHotkey;
};

class TProfileSettings
{
public:
    virtual ~TProfileSettings() = default;

    virtual int ProfileCount() const = 0;
    virtual TNamedProfile& ProfileAt(int AIndex) const = 0;
    virtual void DeleteProfileAt(int AIndex) = 0;
    virtual bool IsGroup() const = 0;
    virtual void Clear();
    /// Throws `EAnvilorError` when the name is empty or taken.
    virtual TNamedProfile& NewProfile(std::string_view AName) = 0;
    /// True without profiles, with the pattern "*.*.*.*", no variable and no version-information value.
    virtual bool IsEmpty() const;

    int SchemaVersion() const { return FSchemaVersion; }
    void SetSchemaVersion(int AValue) { FSchemaVersion = AValue; }
    const TVersionPattern& Pattern() const { return FPattern; }
    void SetPattern(const TVersionPattern& APattern) { FPattern = APattern; }
    TVersionVariables& Variables() { return FVariables; }
    const TVersionVariables& Variables() const { return FVariables; }
    TVerInfoValues& VerInfo() { return FVerInfo; }
    const TVerInfoValues& VerInfo() const { return FVerInfo; }

    TStringList ProfileNames() const;
    /// The stored spelling of the matching profile's name, or empty.
    std::string ProfileName(std::string_view AName) const;
    /// Throws `EAnvilorError` when there is no such profile, the new name is empty or another profile has it.
    void RenameProfile(std::string_view AName, std::string_view ANewName);
    /// A name that matches nothing is ignored.
    void RemoveProfile(std::string_view AName);

    /// False for settings read from a section of a newer schema.
    bool CanSave() const { return FSchemaVersion <= CurrentSchemaVersion; }
    TFindings Problems() const { return SchemeProblems(FPattern); }
    TFindings SchemeProblems(const TVersionPattern& APattern) const;

protected:
    int IndexOfProfile(std::string_view AName) const;
    /// Throws the finding for an empty or taken name; answers the trimmed name.
    std::string CheckNewName(std::string_view AName) const;
    TFinding NameFinding(TFindingKind AProjectKind, TStringList AArgs = {}) const;

private:
    int FSchemaVersion = CurrentSchemaVersion;
    TVersionPattern FPattern;
    TVersionVariables FVariables;
    TVerInfoValues FVerInfo;
};

/// The settings that keep profiles of one kind.
template <class TProfile>
class TProfileSettingsOf : public TProfileSettings
{
public:
    int ProfileCount() const override { return static_cast<int>(FProfiles.size()); }
    TProfile& ProfileAt(int AIndex) const override { return *FProfiles.at(static_cast<size_t>(AIndex)); }
    /// An index out of range is ignored.
    void DeleteProfileAt(int AIndex) override
    {
        if (AIndex >= 0 && AIndex < ProfileCount())
            FProfiles.erase(FProfiles.begin() + AIndex);
    }
    void Clear() override
    {
        TProfileSettings::Clear();
        FProfiles.clear();
    }
    TNamedProfile& NewProfile(std::string_view AName) override { return AddProfile(AName); }

    TProfile* FindProfile(std::string_view AName) const
    {
        const int index = IndexOfProfile(AName);
        return index >= 0 ? FProfiles[static_cast<size_t>(index)].get() : nullptr;
    }
    TProfile& AddProfile(std::string_view AName)
    {
        return *FProfiles.emplace_back(std::make_unique<TProfile>(CheckNewName(AName)));
    }

private:
    std::vector<std::unique_ptr<TProfile>> FProfiles;
};

class TProjectSettings final : public TProfileSettingsOf<TProjectProfile>
{
public:
    bool IsGroup() const override { return false; }
    void Clear() override;
    bool IsEmpty() const override;

    /// Each versioned cell switches off the IDE's own build-number increment.
    bool DisableIdeAutoInc() const { return FDisableIdeAutoInc; }
    void SetDisableIdeAutoInc(bool AValue) { FDisableIdeAutoInc = AValue; }

private:
    bool FDisableIdeAutoInc = false;
};

class TGroupSettings final : public TProfileSettingsOf<TGroupProfile>
{
public:
    bool IsGroup() const override { return true; }
};

} // namespace Kelm::Anvilor
