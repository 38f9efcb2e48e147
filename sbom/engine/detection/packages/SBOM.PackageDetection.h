// The rules for finding a package's root above a unit: which folder names say nothing about a package ("source",
// "Win64"), and above which folders nobody looks. A rules object does not change, so any thread may use it.
#pragma once

#include "platform/runtime/Regex.h"
#include "platform/runtime/Text.h"

#include <optional>
#include <vector>

namespace Kelm::Sbom {

enum TSkipEntryKind {
    skName,
    skPattern, ///< With "*" and "?"; doubled, they stand for themselves.
    skRegex    ///< After "re:".
};

struct TSkipEntry
{
    std::string Text; ///< Trimmed.
    TSkipEntryKind Kind = skName;
    std::optional<TRegex> Regex;
    std::string Error; ///< Why the entry cannot be used.
};

TSkipEntry ParseSkipEntry(std::string_view AText);

/// What the options page says of a line while the user types it.
struct TSkipEntryCheck
{
    TSkipEntryKind Kind = skName;
    std::string Error;

    bool IsValid() const { return Error.empty(); }
};

TSkipEntryCheck CheckSkipEntry(std::string_view AText);

/// ACurrent followed by each default that neither it nor AKnown holds yet (trimmed, ignoring case); AAdded gets those.
TStringArray AddNewDefaults(const TStringArray& ACurrent, const TStringArray& AKnown, const TStringArray& ADefaults,
                            TStringArray& AAdded);

class TPackageDetectionRules
{
public:
    TPackageDetectionRules(const TStringArray& ASkipDirs, const TStringArray& ACeilings);

    /// The first entry that matches the whole name, ignoring case.
    const TSkipEntry* FindSkipEntry(std::string_view ADirName) const;
    bool IsSkippedDirName(std::string_view ADirName) const { return FindSkipEntry(ADirName) != nullptr; }
    bool IsCeiling(std::string_view ADir) const;

    const TStringArray& Ceilings() const { return FCeilings; }
    /// "entry (reason)" for each entry that was left out.
    const TStringArray& InvalidEntries() const { return FInvalidEntries; }
    std::string Summary() const;

private:
    std::vector<TSkipEntry> FEntries;
    TStringArray FCeilings;
    TStringArray FInvalidEntries;
};

/// The rules of the configuration, with a warning for each entry that has no effect on this computer.
TPackageDetectionRules BuildDetectionRules();

} // namespace Kelm::Sbom
