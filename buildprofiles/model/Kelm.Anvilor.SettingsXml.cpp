/*
 * Turns the XML section of a project or group into settings and writes such settings back. A read
 * clears the findings and the settings, walks the children in whatever order they stand, and
 * checks the finished scheme last. Bad input is skipped or replaced by a default and noted in
 * FFindings, so the rest of the section is still read. Older version elements are gathered during
 * the walk and converted to a pattern and a counting variable only when no VersionScheme is
 * present. Writing produces the current form alone and throws for settings of a newer schema.
 */
#include "Kelm.Anvilor.SettingsXml.h"

#include "platform/runtime/Text.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace Kelm::Anvilor {

/// Elements of one name with two attributes each, both required.
struct TEntryElement
{
    // The type stands outside the unnamed namespace because the member ReadEntry has it in its
    // signature. The names are views, so their text must outlive the entry; the constants below
    // use literals.
    std::string_view Name;
    std::string_view First;
    std::string_view Second;
    /// Of a child of the profile with another name, and of an entry without both attributes.
    TFindingKind Unknown;
    TFindingKind Incomplete;
};

namespace {

using enum TFindingKind;

// ApplyLegacyVersion puts a variable of this name without catching errors, so the name has to pass
// the checks of Put.
constexpr std::string_view CounterVariable = "counter";

constexpr TEntryElement CellElement{"Cell", "Platform", "Config", fkXmlProfileUnknownElement,
                                    fkXmlProfileCellIncomplete};
constexpr TEntryElement ItemElement{"Item", "Project", "Profile", fkXmlGroupProfileUnknownElement,
                                    fkXmlGroupItemIncomplete};

// Takes the same entry description as ReadEntry, so the element and attribute names written are
// the ones read back.
void WriteEntry(const TXmlElement& AProfile, const TEntryElement& AEntry, const std::string& AFirst,
                const std::string& ASecond)
{
    const TXmlElement child = AProfile.AddChild(AEntry.Name);
    child.SetAttribute(AEntry.First, AFirst);
    child.SetAttribute(AEntry.Second, ASecond);
}

/// The trimmed value; nothing when the attribute is absent or blank.
std::optional<std::string> AttributeText(const TXmlElement& AElement, std::string_view AName)
{
    const auto value = AElement.FindAttribute(AName);
    if (!value)
        return std::nullopt;
    std::string text = Trim(*value);
    if (text.empty())
        return std::nullopt;
    return text;
}

std::string Attribute(const TXmlElement& AElement, std::string_view AName)
{
    // Absent and blank look the same here. Code that needs its own default for a missing attribute
    // calls AttributeText instead.
    return AttributeText(AElement, AName).value_or("");
}

/// Digits only; values beyond the range of int saturate.
std::optional<int> ParseWholeNumber(std::string_view AText)
{
    // A sign, a decimal point or an inner blank makes the text no number: "-1" and "1.5" give
    // nothing, while "007" gives 7.
    if (AText.empty() || !std::all_of(AText.begin(), AText.end(), IsAsciiDigit))
        return std::nullopt;
    long long value = 0;
    // Capping after each digit keeps the next step within long long however long the text is:
    // "99999999999" ends as 2147483647. The result is then still too large for a version part and
    // still newer than the current schema.
    for (char digit : AText)
        value = std::min<long long>(value * 10 + (digit - '0'), INT_MAX);
    return static_cast<int>(value);
}

std::string_view BooleanText(bool AValue)
{
    return AValue ? "true" : "false";
}

TVersionVariable CounterFrom(int ABuild, TCountBuild ACount)
{
    return {std::string(CounterVariable), ABuild, ACount, false, {}};
}

/// The parts below AParts take the version's numbers; a counting build part becomes the variable "counter".
TVersionPattern PatternFrom(const TBuildVersion& AVersion, int AParts, TCountBuild ACount = TCountBuild::cbNone)
{
    TVersionPattern pattern;
    for (int index = 0; index < AParts; ++index) {
        pattern.Parts[static_cast<size_t>(index)].Kind = TPatternPartKind::ppNumber;
        pattern.Parts[static_cast<size_t>(index)].Number = AVersion.Part(index);
    }
    // The whole part is replaced, so the number the loop just stored there is gone from the
    // pattern; CounterFrom carries it on as the variable's value.
    if (AParts == 4 && ACount != TCountBuild::cbNone)
        pattern.Parts[3] = {TPatternPartKind::ppVariable, 0, std::string(CounterVariable)};
    return pattern;
}

// Called only when the section has no VersionScheme, so the variables are still empty and
// "counter" cannot replace another one.
void ApplyLegacyVersion(TProfileSettings& ASettings, const TBuildVersion& AVersion, int AParts, TCountBuild ACount)
{
    ASettings.SetPattern(PatternFrom(AVersion, AParts, ACount));
    if (AParts == 4 && ACount != TCountBuild::cbNone)
        ASettings.Variables().Put(CounterFrom(AVersion.Build, ACount));
}

// ADisableIdeAutoInc is empty for a group, which has no such flag. A project passes a value.
void WriteVersionScheme(const TProfileSettings& ASettings, const TXmlElement& ASection,
                        std::optional<bool> ADisableIdeAutoInc)
{
    const bool disable = ADisableIdeAutoInc.value_or(false);
    // A project's set flag alone is enough to write the element, then with the pattern "*.*.*.*",
    // because the flag has no other place in the section.
    if (ASettings.Pattern().IsKeep() && ASettings.Variables().Count() == 0 && !disable)
        return;
    const TXmlElement scheme = ASection.AddChild("VersionScheme");
    scheme.SetAttribute("Pattern", ASettings.Pattern().ToString());
    for (const TVersionVariable& variable : ASettings.Variables().Items()) {
        const TXmlElement element = scheme.AddChild("Variable");
        element.SetAttribute("Name", variable.Name);
        element.SetAttribute("Value", std::to_string(variable.Value));
        element.SetAttribute("Count", CountBuildName(variable.Count));
        element.SetAttribute("OnlyOnBuild", BooleanText(variable.OnlyOnBuild));
        // The comma has to match the separator that ReadVariable splits on.
        element.SetAttribute("Resets", Join(variable.Resets, ","));
    }
    // Tests for presence, not for the value, so a project with a scheme writes "false" explicitly
    // and a group writes nothing.
    if (ADisableIdeAutoInc)
        scheme.SetAttribute("DisableIdeAutoInc", BooleanText(disable));
}

void WriteVersionInfo(const TVerInfoValues& AValues, const TXmlElement& ASection)
{
    if (AValues.Count() == 0)
        return;
    const TXmlElement info = ASection.AddChild("VersionInfo");
    for (const TVerInfoEntry& entry : AValues.Entries()) {
        const TXmlElement key = info.AddChild("Key");
        key.SetAttribute("Name", entry.Key);
        key.SetAttribute("Value", entry.Value);
    }
}

/// Throws for settings of a newer schema before anything is touched.
void StartSection(const TProfileSettings& ASettings, const TXmlElement& ASection)
{
    // Must come before Clear: the newer section may hold more than was read, and a refused write
    // has to leave it as it is.
    if (!ASettings.CanSave())
        throw EAnvilorError::CreateFinding(TFinding::New(
            fkXmlSectionNewer, {std::to_string(ASettings.SchemaVersion()), std::to_string(CurrentSchemaVersion)}));
    ASection.Clear();
    // Settings read from an older schema are stamped with the current one too. That fits, as the
    // writers below put out only the current elements.
    ASection.SetAttribute("Version", std::to_string(CurrentSchemaVersion));
}

} // namespace

// Findings pile up over one read in the order they are met; StartReading empties the list.
void TSettingsXml::Add(TFindingKind AKind, TStringList AArgs)
{
    FFindings.push_back(TFinding::New(AKind, std::move(AArgs)));
}

void TSettingsXml::AddWithDetail(TFindingKind AKind, const TFinding& ADetail)
{
    FFindings.push_back(TFinding::New(AKind).WithDetail(ADetail));
}

// A missing or blank attribute gives the default silently. Text that is no number gives it with a
// finding that quotes the text and the default used.
int TSettingsXml::ReadNumber(const TXmlElement& AElement, std::string_view AName, int ADefault)
{
    const auto text = AttributeText(AElement, AName);
    if (!text)
        return ADefault;
    if (const auto value = ParseWholeNumber(*text))
        return *value;
    Add(fkXmlNotNumber, {AElement.Name(), std::string(AName), *text, std::to_string(ADefault)});
    return ADefault;
}

int TSettingsXml::ReadPart(const TXmlElement& AElement, std::string_view AName)
{
    const int value = ReadNumber(AElement, AName, 0);
    // There is no lower check because ParseWholeNumber accepts no sign.
    if (value <= MaxVersionPart)
        return value;
    // An oversized part becomes 0 and is not cut to the maximum: "70000" yields 0. The finding
    // reads the attribute again to quote the text as written, since the number may have been
    // capped.
    Add(fkXmlPartTooLarge,
        {AElement.Name(), std::string(AName), Attribute(AElement, AName), std::string(MaxVersionPartText)});
    return 0;
}

bool TSettingsXml::ReadBoolean(const TXmlElement& AElement, std::string_view AName, bool ADefault)
{
    const auto text = AttributeText(AElement, AName);
    if (!text)
        return ADefault;
    // Only the two words count, in any case: "TRUE" is accepted, while "1" or "yes" is reported
    // and gives the default.
    if (SameText(*text, "true"))
        return true;
    if (SameText(*text, "false"))
        return false;
    Add(fkXmlNotBoolean, {AElement.Name(), std::string(AName), *text, std::string(BooleanText(ADefault))});
    return ADefault;
}

TCountBuild TSettingsXml::ReadCount(const TXmlElement& AElement, std::string_view AName)
{
    const auto text = AttributeText(AElement, AName);
    if (!text)
        return TCountBuild::cbNone;
    if (const auto count = CountBuildFromName(*text))
        return *count;
    // An unknown mode turns counting off, the same as a missing one, but leaves a finding.
    Add(fkXmlUnknownCount, {*text});
    return TCountBuild::cbNone;
}

// Each part is read by itself, so a bad one becomes 0 with a finding and the others keep their
// values.
TBuildVersion TSettingsXml::ReadVersion(const TXmlElement& AElement)
{
    TBuildVersion version;
    version.Major = ReadPart(AElement, "Major");
    version.Minor = ReadPart(AElement, "Minor");
    version.Release = ReadPart(AElement, "Release");
    version.Build = ReadPart(AElement, "Build");
    return version;
}

// The first element of a name wins. The caller keeps one flag per name and later uses it to tell
// whether the element was there at all.
bool TSettingsXml::IsFirst(const TXmlElement& AElement, bool& ASeen)
{
    if (ASeen) {
        Add(fkXmlSecondElement, {AElement.Name()});
        return false;
    }
    ASeen = true;
    return true;
}

bool TSettingsXml::StartReading(const TXmlElement& ANode, TProfileSettings& ASettings)
{
    // Both are cleared before the node is tested, so a missing section leaves empty settings and
    // no findings instead of the results of an earlier read.
    FFindings.clear();
    ASettings.Clear();
    if (!ANode)
        return false;
    // A section without a version number counts as the current schema.
    const int schema = ReadNumber(ANode, "Version", CurrentSchemaVersion);
    ASettings.SetSchemaVersion(schema);
    // Reading goes on so that the content can be shown. The stored number makes CanSave false,
    // which later stops StartSection.
    if (schema > CurrentSchemaVersion)
        Add(fkXmlNewerSchema, {std::to_string(schema), std::to_string(CurrentSchemaVersion)});
    return true;
}

void TSettingsXml::AddSchemeProblems(const TProfileSettings& ASettings)
{
    const TFindings problems = ASettings.Problems();
    FFindings.insert(FFindings.end(), problems.begin(), problems.end());
}

void TSettingsXml::ReadVersionScheme(const TXmlElement& AElement, TProfileSettings& ASettings)
{
    TVersionPattern pattern;
    TFinding error;
    // After a failure the pattern is the default one, which keeps all four parts, so it can be set
    // below either way.
    if (!TVersionPattern::TryParse(Attribute(AElement, "Pattern"), pattern, error))
        AddWithDetail(fkXmlPatternIgnored, error);
    ASettings.SetPattern(pattern);
    for (const TXmlElement& child : AElement.Children()) {
        if (child.Name() == "Variable")
            ReadVariable(child, ASettings.Variables());
        else
            Add(fkXmlSchemeUnknownElement, {child.Name()});
    }
}

void TSettingsXml::ReadVariable(const TXmlElement& AElement, TVersionVariables& AVariables)
{
    TVersionVariable variable;
    variable.Name = Attribute(AElement, "Name");
    // A variable may end up as a version part, so its value has the same upper limit of 65535.
    variable.Value = ReadPart(AElement, "Value");
    variable.Count = ReadCount(AElement, "Count");
    variable.OnlyOnBuild = ReadBoolean(AElement, "OnlyOnBuild", false);
    variable.Resets = Split(Attribute(AElement, "Resets"), ',');
    // Put replaces a variable of the same name, so without this test the last one would win
    // instead of the first.
    if (AVariables.Contains(variable.Name)) {
        Add(fkXmlSecondVariable, {variable.Name});
        return;
    }
    // An invalid variable costs only itself; uncaught, the exception would end the read of the
    // whole section. The variable has been moved from by then, so the handlers use the error
    // alone.
    try {
        AVariables.Put(std::move(variable));
    } catch (const EAnvilorError& error) {
        if (error.HasFinding())
            AddWithDetail(fkXmlVariableIgnored, error.Finding());
        else
            Add(fkXmlVariableIgnored, {error.Message()});
    }
}

void TSettingsXml::ReadVersionInfo(const TXmlElement& AElement, TVerInfoValues& AValues)
{
    for (const TXmlElement& child : AElement.Children()) {
        if (child.Name() != "Key") {
            Add(fkXmlVerInfoUnknownElement, {child.Name()});
            continue;
        }
        const std::string name = Attribute(child, "Name");
        const std::string value = Attribute(child, "Value");
        // This test has to come first: SetValue takes an empty value as a removal, so a blank
        // second "Key" would delete the entry read before it.
        if (value.empty())
            Add(fkXmlVerInfoNoValue, {name});
        else if (AValues.Contains(name))
            Add(fkXmlVerInfoSecondKey, {name});
        else if (const TFindings problems = CheckVerInfoEntry(name, value); !problems.empty())
            AddWithDetail(fkXmlVerInfoEntryIgnored, problems.front());
        else
            AValues.SetValue(name, value);
    }
}

// An empty result tells the caller to skip the profile, with the finding already added. AddProfile
// throws for an empty or taken name, so a section with two profiles "Debug" and "debug" is read
// only because the second is stopped here.
std::string TSettingsXml::NewProfileName(const TXmlElement& AElement, const TProfileSettings& ASettings,
                                         TFindingKind ASkipped)
{
    const std::string name = Attribute(AElement, "Name");
    if (!name.empty() && ASettings.ProfileName(name).empty())
        return name;
    Add(ASkipped, {name});
    return {};
}

void TSettingsXml::ReadProjectProfile(const TXmlElement& AElement, TProjectSettings& ASettings)
{
    const std::string name = NewProfileName(AElement, ASettings, fkXmlProfileSkipped);
    if (name.empty())
        return;
    // The reference stays valid, as the settings hold each profile through its own pointer.
    TProjectProfile& profile = ASettings.AddProfile(name);
    profile.SetVersionOnly(ReadBoolean(AElement, "VersionOnly", false));
    // A cell listed twice is kept once and without a finding, because SetCell adds only absent
    // cells.
    for (const TXmlElement& child : AElement.Children())
        if (const auto cell = ReadEntry(child, CellElement, profile.Name()))
            profile.SetCell(cell->first, cell->second, true);
}

void TSettingsXml::ReadGroupProfile(const TXmlElement& AElement, TGroupSettings& ASettings)
{
    const std::string name = NewProfileName(AElement, ASettings, fkXmlGroupProfileSkipped);
    if (name.empty())
        return;
    TGroupProfile& profile = ASettings.AddProfile(name);
    profile.SetHotkey(Attribute(AElement, "Hotkey"));
    // Unlike repeated cells, a repeated project overwrites: the last profile name wins and stands
    // at the place of the first item.
    for (const TXmlElement& child : AElement.Children())
        if (const auto item = ReadEntry(child, ItemElement, profile.Name()))
            profile.SetProfileFor(item->first, item->second);
}

std::optional<std::pair<std::string, std::string>>
TSettingsXml::ReadEntry(const TXmlElement& AChild, const TEntryElement& AEntry, const std::string& AProfile)
{
    // The name is tested before the attributes, so a foreign child is reported as unknown and not
    // as incomplete.
    if (AChild.Name() != AEntry.Name) {
        Add(AEntry.Unknown, {AProfile, AChild.Name()});
        return std::nullopt;
    }
    auto first = Attribute(AChild, AEntry.First);
    auto second = Attribute(AChild, AEntry.Second);
    if (first.empty() || second.empty()) {
        Add(AEntry.Incomplete, {AProfile});
        return std::nullopt;
    }
    return std::pair{std::move(first), std::move(second)};
}

void TSettingsXml::ReadProject(const TXmlElement& ANode, TProjectSettings& ASettings)
{
    if (!StartReading(ANode, ASettings))
        return;
    // These flags outlive the loop: whether the older elements apply depends on a VersionScheme
    // that may stand after them.
    bool hasScheme = false, hasVersion = false, hasOptions = false, hasInfo = false;
    TBuildVersion legacyVersion;
    TCountBuild legacyCount = TCountBuild::cbNone;
    bool legacyDisable = false;
    for (const TXmlElement& child : ANode.Children()) {
        // Element names are compared exactly, unlike profile names and attribute words: "profile"
        // is reported as an unknown element.
        const std::string name = child.Name();
        if (name == "Profile")
            ReadProjectProfile(child, ASettings);
        else if (name == "VersionScheme") {
            if (IsFirst(child, hasScheme)) {
                ReadVersionScheme(child, ASettings);
                // Read here and not in ReadVersionScheme, which also serves groups and sees only
                // the common base class.
                ASettings.SetDisableIdeAutoInc(ReadBoolean(child, "DisableIdeAutoInc", false));
            }
        } else if (name == "Version") {
            if (IsFirst(child, hasVersion))
                legacyVersion = ReadVersion(child);
        } else if (name == "VersionOptions") {
            if (IsFirst(child, hasOptions)) {
                legacyCount = ReadCount(child, "CountBuild");
                legacyDisable = ReadBoolean(child, "DisableIdeAutoInc", false);
            }
        } else if (name == "VersionInfo") {
            if (IsFirst(child, hasInfo))
                ReadVersionInfo(child, ASettings.VerInfo());
        } else
            Add(fkXmlUnknownElement, {name});
    }
    // A VersionScheme replaces the older elements entirely. They are not merged, only reported as
    // ignored.
    if (hasScheme) {
        if (hasVersion)
            Add(fkXmlLegacyIgnored, {"Version"});
        if (hasOptions)
            Add(fkXmlLegacyIgnored, {"VersionOptions"});
    } else {
        // The flag counts even without a Version element. The counting mode does not, as it needs
        // a build number to start from.
        ASettings.SetDisableIdeAutoInc(legacyDisable);
        if (hasVersion)
            ApplyLegacyVersion(ASettings, legacyVersion, 4, legacyCount);
    }
    // Comes after the loop because pattern, variables and version texts are judged together, and
    // VersionInfo may stand before VersionScheme.
    AddSchemeProblems(ASettings);
}

void TSettingsXml::ReadGroup(const TXmlElement& ANode, TGroupSettings& ASettings)
{
    if (!StartReading(ANode, ASettings))
        return;
    bool hasScheme = false, hasOverride = false, hasCount = false, hasInfo = false;
    std::string overrideMode = "None";
    TBuildVersion overrideVersion;
    TCountBuild legacyCount = TCountBuild::cbNone;
    for (const TXmlElement& child : ANode.Children()) {
        const std::string name = child.Name();
        if (name == "Profile")
            ReadGroupProfile(child, ASettings);
        else if (name == "VersionScheme") {
            if (IsFirst(child, hasScheme))
                ReadVersionScheme(child, ASettings);
        } else if (name == "VersionOverride") {
            if (IsFirst(child, hasOverride)) {
                // A missing or blank mode means "None", so the override then changes nothing and
                // no unknown mode is reported.
                overrideMode = AttributeText(child, "Mode").value_or("None");
                overrideVersion = ReadVersion(child);
            }
        } else if (name == "CountBuild") {
            if (IsFirst(child, hasCount))
                legacyCount = ReadCount(child, "Mode");
        } else if (name == "VersionInfo") {
            if (IsFirst(child, hasInfo))
                ReadVersionInfo(child, ASettings.VerInfo());
        } else
            Add(fkXmlUnknownElement, {name});
    }
    // Counting applies only to a full override, the one mode that sets the build part.
    const bool full = hasOverride && SameText(overrideMode, "Full");
    if (hasScheme) {
        if (hasOverride)
            Add(fkXmlLegacyIgnored, {"VersionOverride"});
        if (hasCount)
            Add(fkXmlLegacyIgnored, {"CountBuild"});
    } else if (hasOverride) {
        if (SameText(overrideMode, "MajorMinor"))
            ApplyLegacyVersion(ASettings, overrideVersion, 2, TCountBuild::cbNone);
        else if (SameText(overrideMode, "MajorMinorRelease"))
            ApplyLegacyVersion(ASettings, overrideVersion, 3, TCountBuild::cbNone);
        else if (full) {
            // Without a CountBuild element legacyCount is cbNone, so all four numbers become
            // fixed, and the finding below names the build number that now stays put. With
            // "PerRun" the build part becomes "counter" instead.
            ApplyLegacyVersion(ASettings, overrideVersion, 4, legacyCount);
            if (!hasCount)
                Add(fkXmlFormerFull, {std::to_string(overrideVersion.Build)});
        } else if (!SameText(overrideMode, "None"))
            Add(fkXmlUnknownOverride, {overrideMode});
    }
    // A CountBuild next to a partial override, or without one, has no build number to count from.
    // It is dropped and reported, whatever its mode.
    if (hasCount && !hasScheme && !full)
        Add(fkXmlFormerCountBuild);
    AddSchemeProblems(ASettings);
}

void TSettingsXml::WriteProject(const TProjectSettings& ASettings, const TXmlElement& ANode) const
{
    StartSection(ASettings, ANode);
    for (int index = 0; index < ASettings.ProfileCount(); ++index) {
        const TProjectProfile& profile = ASettings.ProfileAt(index);
        const TXmlElement element = ANode.AddChild("Profile");
        element.SetAttribute("Name", profile.Name());
        // Written only when set, as ReadProjectProfile takes a missing attribute as false.
        if (profile.VersionOnly())
            element.SetAttribute("VersionOnly", "true");
        for (const TBuildCell& cell : profile.Cells())
            WriteEntry(element, CellElement, cell.Platform, cell.Config);
    }
    // Passing the plain flag fills the optional even when it is false, which is how
    // WriteVersionScheme recognises a project.
    WriteVersionScheme(ASettings, ANode, ASettings.DisableIdeAutoInc());
    WriteVersionInfo(ASettings.VerInfo(), ANode);
}

void TSettingsXml::WriteGroup(const TGroupSettings& ASettings, const TXmlElement& ANode) const
{
    StartSection(ASettings, ANode);
    for (int index = 0; index < ASettings.ProfileCount(); ++index) {
        const TGroupProfile& profile = ASettings.ProfileAt(index);
        const TXmlElement element = ANode.AddChild("Profile");
        element.SetAttribute("Name", profile.Name());
        // An absent attribute reads back as an empty text, so nothing is lost by leaving it out.
        if (!profile.Hotkey().empty())
            element.SetAttribute("Hotkey", profile.Hotkey());
        for (const TGroupItem& item : profile.Items())
            WriteEntry(element, ItemElement, item.ProjectPath, item.ProfileName);
    }
    // The empty optional keeps the project-only attribute DisableIdeAutoInc out of a group's
    // section.
    WriteVersionScheme(ASettings, ANode, std::nullopt);
    WriteVersionInfo(ASettings.VerInfo(), ANode);
}

} // namespace Kelm::Anvilor
