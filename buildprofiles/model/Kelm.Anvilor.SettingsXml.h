// The "KelmAnvilor" section that a project or group file keeps for the build profiles, read into settings and written
// back. Reading is lenient: what it cannot use it skips and reports as a finding, and it converts the elements of
// older schemas into today's version scheme. Writing is strict: a section of a newer schema is never overwritten.
// Main thread, like the IDE's project document.
#pragma once

#include "Kelm.Anvilor.Model.h"

#include "platform/runtime/Xml.h"

#include <optional>
#include <string>
#include <utility>

namespace Kelm::Anvilor {

inline constexpr std::string_view SettingsSectionName = "KelmAnvilor";

/// How a profile's entries stand in the section.
struct TEntryElement;

class TSettingsXml
{
public:
    /// Clears the settings first; an empty element leaves them cleared and reports nothing.
    void ReadProject(const TXmlElement& ANode, TProjectSettings& ASettings);
    void ReadGroup(const TXmlElement& ANode, TGroupSettings& ASettings);
    /// Replace everything in the element. Throw `EAnvilorError` for settings of a newer schema, leaving it untouched.
    void WriteProject(const TProjectSettings& ASettings, const TXmlElement& ANode) const;
    void WriteGroup(const TGroupSettings& ASettings, const TXmlElement& ANode) const;

    /// Of the last read, in the order in which they arose.
    const TFindings& Findings() const { return FFindings; }
    /// The same in English.
    TStringList Messages() const { return FindingTexts(FFindings, nullptr); }

private:
    void Add(TFindingKind AKind, TStringList AArgs = {});
    void AddWithDetail(TFindingKind AKind, const TFinding& ADetail);
    /// Clears the findings and the settings and reads the section's schema; false without a section.
    bool StartReading(const TXmlElement& ANode, TProfileSettings& ASettings);
    /// The findings of a read end with the problems of the scheme it read.
    void AddSchemeProblems(const TProfileSettings& ASettings);
    void ReadVersionScheme(const TXmlElement& AElement, TProfileSettings& ASettings);
    void ReadVariable(const TXmlElement& AElement, TVersionVariables& AVariables);
    void ReadVersionInfo(const TXmlElement& AElement, TVerInfoValues& AValues);
    /// The name of the profile that AElement brings; empty, with the finding ASkipped, when it is empty or taken.
    std::string NewProfileName(const TXmlElement& AElement, const TProfileSettings& ASettings, TFindingKind ASkipped);
    void ReadProjectProfile(const TXmlElement& AElement, TProjectSettings& ASettings);
    void ReadGroupProfile(const TXmlElement& AElement, TGroupSettings& ASettings);
    /// The two attributes of the profile's child AChild, or nothing and a finding.
    std::optional<std::pair<std::string, std::string>> ReadEntry(const TXmlElement& AChild, const TEntryElement& AEntry,
                                                                 const std::string& AProfile);
    /// True for the first element of its kind; reports the later ones.
    bool IsFirst(const TXmlElement& AElement, bool& ASeen);

    int ReadNumber(const TXmlElement& AElement, std::string_view AName, int ADefault);
    int ReadPart(const TXmlElement& AElement, std::string_view AName);
    bool ReadBoolean(const TXmlElement& AElement, std::string_view AName, bool ADefault);
    TCountBuild ReadCount(const TXmlElement& AElement, std::string_view AName);
    TBuildVersion ReadVersion(const TXmlElement& AElement);

    TFindings FFindings;
};

} // namespace Kelm::Anvilor
