/*
 * Parses, checks and writes version numbers, version patterns, version variables and version info
 * texts, and fills placeholders in those texts. The containers check an entry when it is put in
 * and throw on the first problem, whereas CheckScheme looks at pattern, variables and texts
 * together and collects every problem it finds. References between entries are left to
 * CheckScheme, so entries can be added in any order. Checking a text and resolving it share
 * ExpandPlaceholders, so both agree on what a placeholder is.
 */
#include "Kelm.Anvilor.Model.Scheme.h"

#include "platform/os/VersionResource.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm::Anvilor {

namespace {

// Serves both directions, CountBuildName and CountBuildFromName, so changing a text here also
// changes which texts are recognised.
constexpr TEnumName<TCountBuild> CountBuildNames[] = {
    {TCountBuild::cbNone, "None"}, {TCountBuild::cbPerRun, "PerRun"}, {TCountBuild::cbPerStep, "PerStep"}};

using enum TFindingKind;

/// Plain decimal digits of at most 65535; no sign, no blanks.
std::optional<int> ParseVersionPart(std::string_view AText)
{
    const auto value = TryDigitsToInt(AText);
    // Too large a number is refused, not clamped: 65535 passes and 65536 gives no value.
    return value && *value <= MaxVersionPart ? value : std::nullopt;
}

bool IsControlOrSemicolon(char AChar)
{
    // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 text, would be
    // negative and count as control characters.
    return AChar == ';' || static_cast<unsigned char>(AChar) < 0x20;
}

bool HasControlOrSemicolon(std::string_view AText)
{
    return std::any_of(AText.begin(), AText.end(), IsControlOrSemicolon);
}

bool IsNameChar(char AChar)
{
    return IsAsciiAlnum(AChar) || AChar == '_';
}

/// The length of the placeholder at AFrom, braces included, or 0.
size_t PlaceholderLength(std::string_view AText, size_t AFrom)
{
    // AFrom must lie inside the text. A letter has to follow the brace, so "{1}" and "{}" are
    // ordinary text.
    if (AText[AFrom] != '{' || AFrom + 1 >= AText.size() || !IsAsciiLetter(AText[AFrom + 1]))
        return 0;
    // For "{year}" at 0 the scan starts at 2 and stops at the closing brace at 5, giving 5 - 0 + 1
    // = 6. A blank inside the braces or a missing closing brace gives 0.
    size_t end = AFrom + 2;
    while (end < AText.size() && IsNameChar(AText[end]))
        ++end;
    return end < AText.size() && AText[end] == '}' ? end - AFrom + 1 : 0;
}

void AddNameOnce(TStringList& ANames, std::string_view AName)
{
    if (!IndexOfText(ANames, AName))
        ANames.emplace_back(AName);
}

// The outermost braces are missing on purpose: the text of fkVerInfoUnknownPlaceholder puts its
// "%s" between braces. The names must stay the same as in FixedPlaceholders.
constexpr std::string_view FixedNamesInBraces = "year}, {version}, {major}, {minor}, {release}, {build}, {project";

} // namespace

bool Matches(std::string_view ALeft, std::string_view ARight)
{
    return SameText(TrimView(ALeft), TrimView(ARight));
}

bool TBuildVersion::TryParse(std::string_view AText, TBuildVersion& AVersion)
{
    // Cleared first and assigned only at the end, so a failed parse leaves the default version and
    // never a half-filled one.
    AVersion = {};
    const TStringList parts = Split(TrimView(AText), '.');
    // One to four parts are accepted: "1.2" sets Major and Minor and leaves the other two at their
    // defaults. Blanks around a part are allowed.
    if (parts.empty() || parts.size() > 4)
        return false;
    TBuildVersion version;
    for (size_t index = 0; index < parts.size(); ++index) {
        const auto value = ParseVersionPart(TrimView(parts[index]));
        if (!value)
            return false;
        version.SetPart(static_cast<int>(index), *value);
    }
    AVersion = version;
    return true;
}

bool TBuildVersion::FromFile(std::string_view AFileName, TBuildVersion& AVersion)
{
    AVersion = {};
    const TVersionResource resource = ReadVersionResource(AFileName);
    // A file without a file version answers false, with AVersion at its default.
    if (!resource.FileVersion)
        return false;
    for (int index = 0; index < 4; ++index)
        AVersion.SetPart(index, (*resource.FileVersion)[static_cast<size_t>(index)]);
    return true;
}

int TBuildVersion::Part(int AIndex) const
{
    switch (AIndex) {
    case 0:
        return Major;
    case 1:
        return Minor;
    case 2:
        return Release;
    // Indexes 0 to 3 follow the written order; whatever is not 0, 1 or 2 means Build, here and in
    // SetPart.
    default:
        return Build;
    }
}

void TBuildVersion::SetPart(int AIndex, int AValue)
{
    switch (AIndex) {
    case 0:
        Major = AValue;
        break;
    case 1:
        Minor = AValue;
        break;
    case 2:
        Release = AValue;
        break;
    default:
        Build = AValue;
        break;
    }
}

std::string TBuildVersion::ToString() const
{
    // Writes all four parts, so TryParse can read the result back as long as each part is within 0
    // to 65535.
    return std::to_string(Major) + '.' + std::to_string(Minor) + '.' + std::to_string(Release) + '.' +
           std::to_string(Build);
}

std::string_view CountBuildName(TCountBuild ACount)
{
    return EnumName(CountBuildNames, ACount);
}

std::optional<TCountBuild> CountBuildFromName(std::string_view AName)
{
    return EnumFromName(CountBuildNames, AName);
}

bool TVersionPattern::TryParse(std::string_view AText, TVersionPattern& APattern, TFinding& AError)
{
    APattern = {};
    AError = {};
    const std::string text = Trim(AText);
    // Blank text is valid and means the default pattern. APattern also holds that default after an
    // error.
    if (text.empty())
        return true;
    const TStringList parts = Split(text, '.');
    // Unlike a version, a pattern needs exactly four parts. "1.1.{x}.*" becomes the numbers 1 and
    // 1, the variable x and a part to keep.
    if (parts.size() != 4) {
        AError = TFinding::New(fkPatternPartCount, {text});
        return false;
    }
    TVersionPattern pattern;
    for (size_t index = 0; index < 4; ++index) {
        const std::string part = Trim(parts[index]);
        TPatternPart& target = pattern.Parts[index];
        // Relies on a new TPatternPart being ppKeep.
        if (part == "*")
            continue;
        // The size test lets "{}" fall through to the number test, which refuses it. The name is
        // checked for its form only; whether the variable exists is for CheckScheme to find out.
        if (part.size() > 2 && part.front() == '{' && part.back() == '}' &&
            IsValidVariableName(std::string_view(part).substr(1, part.size() - 2))) {
            target.Kind = TPatternPartKind::ppVariable;
            target.Variable = part.substr(1, part.size() - 2);
        } else if (const auto number = ParseVersionPart(part)) {
            target.Kind = TPatternPartKind::ppNumber;
            target.Number = *number;
        } else {
            // Parts are reported counting from 1, so "1.x.2.*" names part 2.
            AError = TFinding::New(fkPatternPartInvalid,
                                   {std::to_string(index + 1), text, part, std::string(MaxVersionPartText)});
            return false;
        }
    }
    APattern = pattern;
    return true;
}

std::string TVersionPattern::ToString() const
{
    // Produces the form TryParse reads, including the braces around a variable.
    TStringList texts;
    for (const TPatternPart& part : Parts) {
        switch (part.Kind) {
        case TPatternPartKind::ppKeep:
            texts.emplace_back("*");
            break;
        case TPatternPartKind::ppNumber:
            texts.push_back(std::to_string(part.Number));
            break;
        case TPatternPartKind::ppVariable:
            texts.push_back("{" + part.Variable + "}");
            break;
        }
    }
    return Join(texts, ".");
}

bool TVersionPattern::IsKeep() const
{
    return std::all_of(Parts.begin(), Parts.end(),
                       [](const TPatternPart& APart) { return APart.Kind == TPatternPartKind::ppKeep; });
}

TStringList TVersionPattern::VariableNames() const
{
    // A variable used in several parts is listed once, at its first place, so CheckScheme reports
    // it once if it is missing.
    TStringList names;
    for (const TPatternPart& part : Parts)
        if (part.Kind == TPatternPartKind::ppVariable)
            AddNameOnce(names, part.Variable);
    return names;
}

std::optional<size_t> TVersionVariables::IndexOf(std::string_view AName) const
{
    return IndexOfName(FItems, &TVersionVariable::Name, AName);
}

void TVersionVariables::Put(TVersionVariable AVariable)
{
    // Trimming comes before the check because a blank is not allowed in a name. Empty and repeated
    // resets are dropped without a report.
    AVariable.Name = Trim(AVariable.Name);
    TStringList resets;
    for (const std::string& entry : AVariable.Resets) {
        std::string trimmed = Trim(entry);
        if (!trimmed.empty() && !IndexOfText(resets, trimmed))
            resets.push_back(std::move(trimmed));
    }
    AVariable.Resets = std::move(resets);
    // Throws before FItems is touched, so a refused variable leaves the list as it was. A reset
    // naming a variable that is not there yet is accepted.
    if (const TFindings problems = CheckVariable(AVariable); !problems.empty())
        throw EAnvilorError::CreateFinding(problems.front());
    // A known name is replaced at its place, which keeps the order of the list; a new one goes to
    // the end.
    if (const auto index = IndexOf(AVariable.Name))
        FItems[*index] = std::move(AVariable);
    else
        FItems.push_back(std::move(AVariable));
}

void TVersionVariables::Remove(std::string_view AName)
{
    // An unknown name is ignored. Resets in other variables that mention the removed one stay, and
    // CheckScheme can report them.
    if (const auto index = IndexOf(AName))
        FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(*index));
}

bool TVersionVariables::Find(std::string_view AName, TVersionVariable& AVariable) const
{
    const auto index = IndexOf(AName);
    // A missing name overwrites AVariable with a default one, so the caller's earlier content is
    // lost.
    AVariable = index ? FItems[*index] : TVersionVariable{};
    return index.has_value();
}

bool TVersionVariables::Contains(std::string_view AName) const
{
    return IndexOf(AName).has_value();
}

void TVersionVariables::SetValue(std::string_view AName, int AValue)
{
    // Does not check the range as Put does, so the caller must keep AValue within 0 to
    // MaxVersionPart. An unknown name is ignored.
    if (const auto index = IndexOf(AName))
        FItems[*index].Value = AValue;
}

TStringList TVersionVariables::Names() const
{
    TStringList names;
    for (const TVersionVariable& variable : FItems)
        names.push_back(variable.Name);
    return names;
}

std::optional<size_t> TVerInfoValues::IndexOf(std::string_view AKey) const
{
    return IndexOfName(FEntries, &TVerInfoEntry::Key, AKey);
}

void TVerInfoValues::SetValue(std::string_view AKey, std::string_view AValue)
{
    std::string key = Trim(AKey);
    std::string value = Trim(AValue);
    const auto index = IndexOf(key);
    // An empty value means removal. This comes before the check, so clearing a key never throws,
    // not even for a key that could not be set.
    if (value.empty()) {
        if (index)
            FEntries.erase(FEntries.begin() + static_cast<std::ptrdiff_t>(*index));
        return;
    }
    if (const TFindings problems = CheckVerInfoEntry(key, value); !problems.empty())
        throw EAnvilorError::CreateFinding(problems.front());
    // Standard keys are stored in the spelling of the list, whatever the caller wrote; other keys
    // keep theirs.
    if (const auto standard = IndexOfText(StandardVerInfoKeys(), key))
        key = StandardVerInfoKeys()[*standard];
    if (index)
        FEntries[*index] = {std::move(key), std::move(value)};
    else
        FEntries.push_back({std::move(key), std::move(value)});
}

std::string TVerInfoValues::GetValue(std::string_view AKey) const
{
    const auto index = IndexOf(AKey);
    // SetValue stores no empty values, so an empty answer stands for a missing key.
    return index ? FEntries[*index].Value : std::string();
}

bool TVerInfoValues::Contains(std::string_view AKey) const
{
    return IndexOf(AKey).has_value();
}

const TStringList& FixedPlaceholders()
{
    // ResolvePlaceholder has a branch for each of these names and FixedNamesInBraces lists them
    // for messages; a new one has to go into all three.
    static const TStringList names{"year", "version", "major", "minor", "release", "build", "project"};
    return names;
}

const TStringList& StandardVerInfoKeys()
{
    // FileVersion is absent because CheckVerInfoEntry refuses it as a text.
    static const TStringList keys{"CompanyName",     "FileDescription",  "InternalName", "LegalCopyright",
                                  "LegalTrademarks", "OriginalFilename", "ProgramID",    "ProductName",
                                  "ProductVersion",  "Comments"};
    return keys;
}

bool IsValidVariableName(std::string_view AText)
{
    // The same form PlaceholderLength accepts between braces, so every valid variable name can be
    // used in a text.
    return !AText.empty() && IsAsciiLetter(AText.front()) && std::all_of(AText.begin(), AText.end(), IsNameChar);
}

bool IsFixedPlaceholder(std::string_view AText)
{
    // These names are closed to variables because ResolvePlaceholder tries them first; a variable
    // called "year" could not be reached from a text.
    return IndexOfText(FixedPlaceholders(), AText).has_value();
}

TFindings CheckVariable(const TVersionVariable& AVariable)
{
    // Stops at the first problem, so the list has one entry at most. The name must be trimmed
    // already, and whether the resets exist is not tested here.
    const std::string& name = AVariable.Name;
    if (!IsValidVariableName(name))
        return {TFinding::New(fkVariableNameInvalid, {name})};
    if (IsFixedPlaceholder(name))
        return {TFinding::New(fkVariableNameFixed, {name})};
    if (AVariable.Value < 0 || AVariable.Value > MaxVersionPart)
        return {TFinding::New(fkVariableValueRange,
                              {name, std::to_string(AVariable.Value), std::string(MaxVersionPartText)})};
    for (const std::string& entry : AVariable.Resets) {
        if (!IsValidVariableName(entry))
            return {TFinding::New(fkVariableResetInvalid, {name, entry})};
        if (SameText(entry, name))
            return {TFinding::New(fkVariableResetsItself, {name})};
    }
    return {};
}

TFindings CheckVerInfoEntry(std::string_view AKey, std::string_view AValue)
{
    if (AKey.empty())
        return {TFinding::New(fkVerInfoKeyMissing)};
    // Reports one problem at most, like CheckVariable. "=" is refused in the key only; a value may
    // contain it.
    if (AKey.find('=') != std::string_view::npos || HasControlOrSemicolon(AKey))
        return {TFinding::New(fkVerInfoKeyChars, {std::string(AKey)})};
    if (SameText(AKey, "FileVersion"))
        return {TFinding::New(fkVerInfoFileVersion)};
    if (HasControlOrSemicolon(AValue))
        return {TFinding::New(fkVerInfoValueChars, {std::string(AKey)})};
    return {};
}

TFindings CheckScheme(const TVersionPattern& APattern, const TVersionVariables& AVariables,
                      const TVerInfoValues& AValues, bool ASkipUnknownResets)
{
    TFindings findings;
    for (const std::string& name : APattern.VariableNames())
        if (!AVariables.Contains(name))
            findings.push_back(TFinding::New(fkUnknownVariable, {name}));
    for (const TVersionVariable& variable : AVariables.Items()) {
        const TFindings problems = CheckVariable(variable);
        findings.insert(findings.end(), problems.begin(), problems.end());
        // Skips only the test that the variables to reset exist; their form has been checked by
        // CheckVariable just above.
        if (ASkipUnknownResets)
            continue;
        for (const std::string& entry : variable.Resets)
            if (!AVariables.Contains(entry))
                findings.push_back(TFinding::New(fkVariableResetUnknown, {variable.Name, entry}));
    }
    const TStringList names = AVariables.Names();
    // Each unknown placeholder of a text gives its own finding. Only the variables passed in count
    // as known, besides the fixed names.
    for (const TVerInfoEntry& entry : AValues.Entries())
        for (const std::string& placeholder : UnknownPlaceholders(entry.Value, names))
            findings.push_back(
                TFinding::New(fkVerInfoUnknownPlaceholder, {entry.Key, placeholder, std::string(FixedNamesInBraces)}));
    return findings;
}

bool ResolvePlaceholder(std::string_view AName, const TVerInfoContext& AContext, std::string& AText)
{
    const TBuildVersion& version = AContext.Version;
    if (SameText(AName, "year"))
        AText = std::to_string(AContext.Year);
    else if (SameText(AName, "version"))
        AText = version.ToString();
    else if (SameText(AName, "major"))
        AText = std::to_string(version.Major);
    else if (SameText(AName, "minor"))
        AText = std::to_string(version.Minor);
    else if (SameText(AName, "release"))
        AText = std::to_string(version.Release);
    else if (SameText(AName, "build"))
        AText = std::to_string(version.Build);
    else if (SameText(AName, "project"))
        AText = AContext.ProjectName;
    else {
        const auto& variables = AContext.Variables;
        // Searches from the end so that a later value wins: with n at 3 from the project and then
        // n at 8 from the group, {n} gives 8.
        const auto found = std::find_if(variables.rbegin(), variables.rend(),
                                        [&](const TNamedValue& AValue) { return SameText(AValue.Name, AName); });
        // AText is left as it was when the name is unknown.
        if (found == variables.rend())
            return false;
        AText = std::to_string(found->Value);
    }
    return true;
}

std::string ExpandPlaceholders(std::string_view AText, const TVerInfoContext& AContext, TStringList& AUnknownNames)
{
    AUnknownNames.clear();
    std::string result;
    size_t position = 0;
    while (position < AText.size()) {
        // A single pass: text that was filled in is not scanned again, so braces in a project name
        // stay as they are.
        const size_t length = PlaceholderLength(AText, position);
        if (length == 0) {
            result += AText[position++];
            continue;
        }
        const std::string_view placeholder = AText.substr(position, length);
        const std::string_view name = placeholder.substr(1, length - 2);
        std::string resolved;
        if (ResolvePlaceholder(name, AContext, resolved))
            result += resolved;
        else {
            // An unknown placeholder stays in the text and is listed once. "v{major}.{x}" with
            // Major 2 and no x gives "v2.{x}" and the unknown name x.
            result += placeholder;
            AddNameOnce(AUnknownNames, name);
        }
        position += length;
    }
    return result;
}

TStringList UnknownPlaceholders(std::string_view AText, const TStringList& AVariableNames)
{
    TVerInfoContext context;
    // The value 0 is a dummy: only the names matter here, as the expanded text is thrown away.
    for (const std::string& name : AVariableNames)
        context.Variables.push_back({name, 0});
    TStringList unknown;
    ExpandPlaceholders(AText, context, unknown);
    return unknown;
}

std::string ResolveVerInfoValue(std::string_view AText, const TVerInfoContext& AContext)
{
    TStringList unknown;
    std::string result = ExpandPlaceholders(AText, AContext, unknown);
    // Here an unknown placeholder is an error and not left in the text; only the first one is
    // named.
    if (!unknown.empty())
        throw EAnvilorError::CreateFinding(
            TFinding::New(fkVerInfoPlaceholderUnresolved, {unknown.front(), std::string(AText)}));
    // Checked again after filling in, since a project name can bring in a ";" that the stored text
    // did not have.
    if (result.find(';') != std::string::npos)
        throw EAnvilorError::CreateFinding(TFinding::New(fkVerInfoResolvedSemicolon, {result}));
    return result;
}

std::string JoinOrNone(const TStringList& ATexts)
{
    // Gives messages a visible word where an empty list would leave a gap.
    return ATexts.empty() ? std::string("(none)") : Join(ATexts, ", ");
}

} // namespace Kelm::Anvilor
