// The version scheme that every project and group carries: a four-part pattern, counting variables, and the texts of
// the version resource with their placeholders. Values only; no IDE objects. Main thread.
#pragma once

#include "Kelm.Anvilor.Model.Findings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Anvilor {

/// Names of profiles, variables and keys match when they are equal after trimming, ignoring case.
bool Matches(std::string_view ALeft, std::string_view ARight);

/// The first entry whose name, the member AName, matches AWanted.
template <typename TEntry>
std::optional<size_t> IndexOfName(const std::vector<TEntry>& AEntries, std::string TEntry::*AName,
                                  std::string_view AWanted)
{
    for (size_t index = 0; index < AEntries.size(); ++index)
        if (Matches(AEntries[index].*AName, AWanted))
            return index;
    return std::nullopt;
}

/// The parts of a Windows file version are 16-bit.
inline constexpr int MaxVersionPart = 65535;
inline constexpr std::string_view MaxVersionPartText = "65535";

struct TBuildVersion
{
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;

    /// One to four parts of 0 to 65535; missing ones are 0.
    static bool TryParse(std::string_view AText, TBuildVersion& AVersion);
    /// The fixed part of the file's version resource; false and all zero without one.
    static bool FromFile(std::string_view AFileName, TBuildVersion& AVersion);

    int Part(int AIndex) const;
    void SetPart(int AIndex, int AValue);
    std::string ToString() const;
    bool operator==(const TBuildVersion&) const = default;
};

enum class TPatternPartKind { ppKeep, ppNumber, ppVariable };

struct TPatternPart
{
    TPatternPartKind Kind = TPatternPartKind::ppKeep;
    int Number = 0;
    std::string Variable;

    bool operator==(const TPatternPart&) const = default;
};

struct TVersionPattern
{
    std::array<TPatternPart, 4> Parts;

    /// Never throws; on failure AError tells why and APattern is the default one.
    static bool TryParse(std::string_view AText, TVersionPattern& APattern, TFinding& AError);

    std::string ToString() const;
    bool IsKeep() const;
    /// Each once, in part order; the first spelling wins.
    TStringList VariableNames() const;
    bool operator==(const TVersionPattern&) const = default;
};

enum class TCountBuild { cbNone, cbPerRun, cbPerStep };

/// "None", "PerRun", "PerStep".
std::string_view CountBuildName(TCountBuild ACount);
/// Ignoring case.
std::optional<TCountBuild> CountBuildFromName(std::string_view AName);

struct TVersionVariable
{
    std::string Name;
    int Value = 0;
    TCountBuild Count = TCountBuild::cbNone;
    bool OnlyOnBuild = false;
    TStringList Resets;

    bool operator==(const TVersionVariable&) const = default;
};

struct TNamedValue
{
    std::string Name;
    int Value = 0;
};

/// Names are unique, compared trimmed and without regard to case.
class TVersionVariables
{
public:
    void Clear() { FItems.clear(); }
    /// Copies as they are, unchecked.
    void Assign(const TVersionVariables& ASource) { FItems = ASource.FItems; }
    int Count() const { return static_cast<int>(FItems.size()); }

    /// Normalises and checks; replaces the variable of the same name in its place or appends. Throws
    /// `EAnvilorError` with the first problem and changes nothing then.
    void Put(TVersionVariable AVariable);
    void Remove(std::string_view AName);
    bool Find(std::string_view AName, TVersionVariable& AVariable) const;
    bool Contains(std::string_view AName) const;
    /// Unchecked.
    void SetValue(std::string_view AName, int AValue);

    const std::vector<TVersionVariable>& Items() const { return FItems; }
    TStringList Names() const;

private:
    std::optional<size_t> IndexOf(std::string_view AName) const;

    std::vector<TVersionVariable> FItems;
};

struct TVerInfoEntry
{
    std::string Key;
    std::string Value;

    bool operator==(const TVerInfoEntry&) const = default;
};

/// Keys are unique without regard to case; no value is empty.
class TVerInfoValues
{
public:
    void Clear() { FEntries.clear(); }
    void Assign(const TVerInfoValues& ASource) { FEntries = ASource.FEntries; }
    int Count() const { return static_cast<int>(FEntries.size()); }

    /// An empty value removes the key. Throws `EAnvilorError` with the first problem and changes nothing then.
    void SetValue(std::string_view AKey, std::string_view AValue);
    std::string GetValue(std::string_view AKey) const;
    bool Contains(std::string_view AKey) const;
    const std::vector<TVerInfoEntry>& Entries() const { return FEntries; }

private:
    std::optional<size_t> IndexOf(std::string_view AKey) const;

    std::vector<TVerInfoEntry> FEntries;
};

struct TVerInfoContext
{
    TBuildVersion Version;
    std::string ProjectName;
    int Year = 0;
    /// Later entries win over earlier ones of the same name.
    std::vector<TNamedValue> Variables;
};

/// "year", "version", "major", "minor", "release", "build", "project".
const TStringList& FixedPlaceholders();
/// "CompanyName" ... "Comments"; never "FileVersion", which follows the version number.
const TStringList& StandardVerInfoKeys();

bool IsValidVariableName(std::string_view AText);
bool IsFixedPlaceholder(std::string_view AText);
TFindings CheckVariable(const TVersionVariable& AVariable);
TFindings CheckVerInfoEntry(std::string_view AKey, std::string_view AValue);
/// With ASkipUnknownResets, resets that name no variable pass: a group's resets reach its projects' variables too.
TFindings CheckScheme(const TVersionPattern& APattern, const TVersionVariables& AVariables,
                      const TVerInfoValues& AValues, bool ASkipUnknownResets);

bool ResolvePlaceholder(std::string_view AName, const TVerInfoContext& AContext, std::string& AText);
/// Unknown placeholders stay as written; their names are listed once each.
std::string ExpandPlaceholders(std::string_view AText, const TVerInfoContext& AContext, TStringList& AUnknownNames);
TStringList UnknownPlaceholders(std::string_view AText, const TStringList& AVariableNames);
/// Throws `EAnvilorError` for a placeholder left unknown or a ";" in the result.
std::string ResolveVerInfoValue(std::string_view AText, const TVerInfoContext& AContext);

/// "(none)" for an empty list.
std::string JoinOrNone(const TStringList& ATexts);

} // namespace Kelm::Anvilor
