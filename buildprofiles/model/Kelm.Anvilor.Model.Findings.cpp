/*
 * Turns typed findings into text, in English or through a translator, and carries them inside
 * exceptions. A finding stores only its kind and arguments, and the sentence is put together when
 * asked for, so one finding can be shown in the user's language and still be reported in English.
 * The catalogue supplies the key and the English pattern for a kind, and Translated fills in the
 * arguments and an optional detail. AddFinding relies on the English text to recognise repeats.
 */
#include "Kelm.Anvilor.Model.Findings.h"

#include "platform/runtime/Format.h"

#include <algorithm>
#include <array>

namespace Kelm::Anvilor {

namespace {

// Name is the enumerator without its prefix and becomes part of the localisation key, so changing
// it also changes the key a translator is asked for.
struct TKindText
{
    std::string_view Name;
    std::string_view English;
};

// The entries are matched to TFindingKind by position alone, so a new kind goes to the same place
// in both lists. Too many entries fail to compile, but too few leave empty texts at the end.
// FindingKindCount is computed from the last enumerator and must follow if another one becomes
// last. The order of the "%s" places is the order in which callers pass the arguments.
constexpr std::array<TKindText, FindingKindCount> Catalogue{{
    {"PatternPartCount", "a version pattern has four parts separated by \".\" (e.g. 1.1.{x}.*), not \"%s\"."},
    {"PatternPartInvalid",
     "part %s of the version pattern \"%s\" is \"%s\" - expected a number 0 to %s, a variable in braces or \"*\"."},
    {"UnknownVariable", "the version pattern uses {%s}, but there is no such variable."},
    {"VariableNameInvalid", "\"%s\" is no valid variable name - a letter, then letters, digits or \"_\"."},
    {"VariableNameFixed", "\"%s\" is a fixed placeholder and cannot be a variable name."},
    {"VariableValueRange", "variable %s: the value %s is outside 0 to %s."},
    {"VariableResetInvalid", "variable %s resets \"%s\", which is no valid variable name."},
    {"VariableResetsItself", "variable %s cannot reset itself."},
    {"VariableResetUnknown", "variable %s resets \"%s\", but there is no such variable."},
    {"VariableOverflow", "variable %s would exceed %s, the largest value of a version part - set a new value."},
    {"VerInfoUnknownPlaceholder", "version info %s: unknown placeholder {%s} - known are {%s} and the variables."},
    {"VerInfoKeyMissing", "a version info entry needs a key."},
    {"VerInfoKeyChars",
     "version info key \"%s\" contains \"=\", \";\" or a control character - they separate the entries of VerInfo_Keys."},
    {"VerInfoFileVersion",
     "FileVersion follows the version number and cannot be set as a text - set the version instead."},
    {"VerInfoValueChars",
     "version info %s: the value contains \";\" or a control character - \";\" separates the entries of VerInfo_Keys."},
    {"VerInfoPlaceholderUnresolved", "Unknown placeholder {%s} in the version info value \"%s\"."},
    {"VerInfoResolvedSemicolon",
     "The version info value \"%s\" contains \";\" after its placeholders were filled in - \";\" separates the entries of VerInfo_Keys."},
    {"ProfileNameMissing", "A profile needs a name."},
    {"GroupProfileNameMissing", "A group profile needs a name."},
    {"ProfileNameTaken", "A profile named \"%s\" already exists."},
    {"GroupProfileNameTaken", "A group profile named \"%s\" already exists."},
    {"ProfileMissing", "There is no profile \"%s\"."},
    {"GroupProfileMissing", "There is no group profile \"%s\"."},
    {"XmlNotNumber", "<%s %s=\"%s\"> is not a non-negative number - using %s."},
    {"XmlNotBoolean", "<%s %s=\"%s\"> is neither \"true\" nor \"false\" - using %s."},
    {"XmlPartTooLarge", "<%s %s=\"%s\"> exceeds %s, the largest value of a version part - using 0."},
    {"XmlUnknownCount", "Unknown CountBuild \"%s\" - using None."},
    {"XmlPatternIgnored", "<VersionScheme>: %s Using \"*.*.*.*\"."},
    {"XmlSchemeUnknownElement", "<VersionScheme>: unknown element <%s> ignored."},
    {"XmlSecondVariable", "<VersionScheme>: second variable \"%s\" ignored - the first one applies."},
    {"XmlVariableIgnored", "<VersionScheme>: %s Variable ignored."},
    {"XmlNewerSchema",
     "Section written by a newer Anvilor (schema %s, this one knows %s) - shown read-only, it will not be overwritten."},
    {"XmlVerInfoUnknownElement", "<VersionInfo>: unknown element <%s> ignored."},
    {"XmlVerInfoNoValue", "<VersionInfo>: key \"%s\" without a value ignored."},
    {"XmlVerInfoSecondKey", "<VersionInfo>: second key \"%s\" ignored - the first one applies."},
    {"XmlVerInfoEntryIgnored", "<VersionInfo>: %s Entry ignored."},
    {"XmlProfileSkipped", "Profile \"%s\" skipped: name empty or used twice."},
    {"XmlProfileUnknownElement", "Profile \"%s\": unknown element <%s> ignored."},
    {"XmlProfileCellIncomplete", "Profile \"%s\": cell without Platform or Config ignored."},
    {"XmlSecondElement", "Second <%s> ignored - the first one applies."},
    {"XmlUnknownElement", "Unknown element <%s> ignored."},
    {"XmlLegacyIgnored", "<%s> of an older schema ignored - <VersionScheme> applies."},
    {"XmlGroupProfileSkipped", "Group profile \"%s\" skipped: name empty or used twice."},
    {"XmlGroupProfileUnknownElement", "Group profile \"%s\": unknown element <%s> ignored."},
    {"XmlGroupItemIncomplete", "Group profile \"%s\": item without Project or Profile ignored."},
    {"XmlFormerFull",
     "The former group version \"Full\" counted the build number as each project said; the group now counts with its own variables. The build number is fixed at %s - add a counting variable to the group if it should count."},
    {"XmlUnknownOverride", "Unknown VersionOverride mode \"%s\" ignored."},
    {"XmlFormerCountBuild",
     "The former <CountBuild> of the group set how the projects count; that no longer exists - each project counts as its own variables say."},
    {"XmlSectionNewer", "The Anvilor section has schema %s; this Anvilor writes %s and does not overwrite it."},
}};

const TKindText& Entry(TFindingKind AKind)
{
    // The kind is used as the index directly, so it must be one of the declared enumerators.
    return Catalogue[static_cast<size_t>(AKind)];
}

std::string FormatFinding(std::string_view APattern, const TStringList& AArgs)
{
    // Arguments are handed over in list order, the first one for the first "%s".
    std::vector<TFormatArg> arguments(AArgs.begin(), AArgs.end());
    return FormatList(APattern, arguments);
}

} // namespace

std::string FindingKindName(TFindingKind AKind)
{
    return std::string(Entry(AKind).Name);
}

std::string FindingEnglishText(TFindingKind AKind)
{
    return std::string(Entry(AKind).English);
}

// The arguments must match the "%s" places of the kind's catalogue text in number and order; a
// detail added later counts as one more at the end.
TFinding TFinding::New(TFindingKind AKind, TStringList AArgs)
{
    TFinding finding;
    finding.Kind = AKind;
    finding.Args = std::move(AArgs);
    return finding;
}

TFinding TFinding::WithDetail(const TFinding& ADetail) const
{
    // The detail is stored as kind and arguments because a struct cannot contain itself. This
    // finding stays unchanged, and a second call on the copy replaces the detail.
    TFinding copy = *this;
    copy.HasDetail = true;
    copy.DetailKind = ADetail.Kind;
    copy.DetailArgs = ADetail.Args;
    return copy;
}

std::string TFinding::Key() const
{
    return FindingKindName(Kind);
}

std::string TFinding::Text() const
{
    // An empty translator selects the catalogue's English, which makes this text independent of
    // the windows' language and fit for comparing.
    return Translated(nullptr);
}

std::string TFinding::Translated(const TFindingTranslator& ATranslator) const
{
    TStringList arguments = Args;
    // The detail goes after the finding's own arguments and uses the same translator, so both
    // parts are in one language. An XmlPatternIgnored finding without arguments, for example, gets
    // the whole detail sentence in its single "%s". The recursion ends after one level, since New
    // builds a finding without a detail.
    if (HasDetail)
        arguments.push_back(New(DetailKind, DetailArgs).Translated(ATranslator));
    std::string pattern(Entry(Kind).English);
    // Only the pattern is translated; arguments such as names and numbers go in as they are.
    if (ATranslator)
        pattern = ATranslator("Finding." + Key(), pattern);
    return FormatFinding(pattern, arguments);
}

EAnvilorError EAnvilorError::CreateFinding(const TFinding& AFinding)
{
    // The exception's message is the English text, and the finding is kept beside it so that
    // Translated can build the sentence again in another language.
    EAnvilorError error(AFinding.Text());
    error.FFinding = AFinding;
    error.FHasFinding = true;
    return error;
}

std::string EAnvilorError::Translated(const TFindingTranslator& ATranslator) const
{
    // Without a finding there is nothing to translate, so the translator is ignored and the
    // message is returned as given.
    return FHasFinding ? FFinding.Translated(ATranslator) : Message();
}

std::string EAnvilorError::English() const
{
    // The finding comes first because CreateFinding leaves FEnglish empty. An empty FEnglish falls
    // back to the message, which may then be in the windows' language.
    return FHasFinding ? FFinding.Text() : !FEnglish.empty() ? FEnglish : Message();
}

void AddFinding(TFindings& AFindings, const TFinding& AFinding)
{
    // Repeats are judged by the English text, not by operator==. A missing variable x met in three
    // steps is listed once, while x and y give two entries. The first one found keeps its place.
    const std::string text = AFinding.Text();
    if (std::none_of(AFindings.begin(), AFindings.end(), [&](const TFinding& AKnown) { return AKnown.Text() == text; }))
        AFindings.push_back(AFinding);
}

TStringList FindingTexts(const TFindings& AFindings, const TFindingTranslator& ATranslator)
{
    // One text for each finding in the same order; an empty translator gives English.
    TStringList texts;
    for (const TFinding& finding : AFindings)
        texts.push_back(finding.Translated(ATranslator));
    return texts;
}

} // namespace Kelm::Anvilor
