/*
 * Exercises the version model directly: build versions, patterns, variable lists, version info
 * values, placeholders and the check that ties them together. Refusals arrive in two ways.
 * TryParse and Find return false and leave a cleared result, while Put, SetValue and
 * ResolveVerInfoValue throw an error whose finding RaisedKind extracts. The tests share no state,
 * since each builds its own objects.
 */
#include "buildprofiles/model/Kelm.Anvilor.Model.Scheme.h"
#include "buildprofiles/tests/RaisedFinding.h"

#include <gtest/gtest.h>

using namespace Kelm::Anvilor;
using enum TFindingKind;

namespace {

// When the action throws nothing, RaisedFinding records a failure and returns an empty finding, so
// the caller's comparison still runs and prints its own context.
TFindingKind RaisedKind(const std::function<void()>& AAction)
{
    return RaisedFinding(AAction).Kind;
}

// Leaves the counting fields at their defaults, so a test states only the name, value and resets
// it is about. Nothing is trimmed or checked here; bad input reaches Put or CheckVariable
// unchanged.
TVersionVariable Variable(std::string AName, int AValue = 0, TStringList AResets = {})
{
    TVersionVariable variable;
    variable.Name = std::move(AName);
    variable.Value = AValue;
    variable.Resets = std::move(AResets);
    return variable;
}

} // namespace

TEST(BuildVersion, ParsesOneToFourPartsOf16Bits)
{
    TBuildVersion version;
    // Spaces around a part are dropped and missing trailing parts become 0, so three parts give
    // 1.2.3.0.
    ASSERT_TRUE(TBuildVersion::TryParse(" 1. 2 .3", version));
    EXPECT_EQ(version, (TBuildVersion{1, 2, 3, 0}));
    EXPECT_EQ(version.ToString(), "1.2.3.0");
    ASSERT_TRUE(TBuildVersion::TryParse("65535.0.0.65535", version));
    EXPECT_EQ(version.Build, 65535);
    // 65536 is one past the 16-bit limit, and 99999999999 does not fit 32 bits either. The first
    // pass starts from 65535.0.0.65535, so it shows that a failed parse clears the old value.
    for (auto text : {"", "1.2.3.4.5", "65536", "1..2", "-1", "+1", "1.x", "99999999999"}) {
        EXPECT_FALSE(TBuildVersion::TryParse(text, version)) << text;
        EXPECT_EQ(version, TBuildVersion{}) << text;
    }
}

TEST(BuildVersion, FromFileWithoutVersionResourceIsZero)
{
    TBuildVersion version{1, 2, 3, 4};
    EXPECT_FALSE(TBuildVersion::FromFile("/nonexistent/file.exe", version));
    EXPECT_EQ(version, TBuildVersion{});
}

TEST(VersionPattern, ParsesAndWritesItsFourParts)
{
    TVersionPattern pattern;
    TFinding error;
    ASSERT_TRUE(TVersionPattern::TryParse(" 1 .2.{x} . * ", pattern, error));
    EXPECT_EQ(pattern.Parts[0].Kind, TPatternPartKind::ppNumber);
    EXPECT_EQ(pattern.Parts[1].Number, 2);
    EXPECT_EQ(pattern.Parts[2].Kind, TPatternPartKind::ppVariable);
    EXPECT_EQ(pattern.Parts[2].Variable, "x");
    EXPECT_EQ(pattern.Parts[3].Kind, TPatternPartKind::ppKeep);
    EXPECT_EQ(pattern.ToString(), "1.2.{x}.*");
    EXPECT_FALSE(pattern.IsKeep());

    // Blank text is valid and means that all four parts are kept. The pattern still holds
    // 1.2.{x}.* here, so the old parts have to be replaced.
    ASSERT_TRUE(TVersionPattern::TryParse("   ", pattern, error));
    EXPECT_TRUE(pattern.IsKeep());
    EXPECT_EQ(pattern.ToString(), "*.*.*.*");
}

TEST(VersionPattern, RefusesWithTheFailingPart)
{
    struct TCase
    {
        const char* Text;
        TFindingKind Kind;
        // For a bad part these are its position counted from 1, the trimmed pattern text, the part
        // itself and the largest number allowed.
        TStringList Args;
    };
    const TCase cases[] = {
        {"1.2.3", fkPatternPartCount, {"1.2.3"}},
        {" 1.2.3.65536 ", fkPatternPartInvalid, {"4", "1.2.3.65536", "65536", "65535"}},
        {"1.2.{1a}.*", fkPatternPartInvalid, {"3", "1.2.{1a}.*", "{1a}", "65535"}},
        {"1.{ x}.0.0", fkPatternPartInvalid, {"2", "1.{ x}.0.0", "{ x}", "65535"}},
        {"{}.0.0.0", fkPatternPartInvalid, {"1", "{}.0.0.0", "{}", "65535"}},
    };
    for (const TCase& item : cases) {
        TVersionPattern pattern;
        // A new pattern already keeps everything, so one part is changed first; otherwise IsKeep
        // after the refusal would prove nothing.
        pattern.Parts[0].Kind = TPatternPartKind::ppNumber;
        TFinding error;
        EXPECT_FALSE(TVersionPattern::TryParse(item.Text, pattern, error)) << item.Text;
        EXPECT_EQ(error.Kind, item.Kind) << item.Text;
        EXPECT_EQ(error.Args, item.Args) << item.Text;
        EXPECT_TRUE(pattern.IsKeep()) << item.Text;
    }
}

TEST(VersionPattern, ListsEachVariableOnceInItsFirstSpelling)
{
    TVersionPattern pattern;
    TFinding error;
    // Names match without regard to case, so {major_1} and {B} repeat the first two and add no
    // entry.
    ASSERT_TRUE(TVersionPattern::TryParse("{Major_1}.{b}.{major_1}.{B}", pattern, error));
    EXPECT_EQ(pattern.VariableNames(), (TStringList{"Major_1", "b"}));
}

TEST(VersionVariables, PutNormalisesAndReplacesInPlace)
{
    TVersionVariables variables;
    variables.Put(Variable(" x ", 1, {" a ", "A", "", "b"}));
    variables.Put(Variable("y"));
    // X matches the stored x and takes over its place, spelling and value. The resets are replaced
    // too, not merged, hence the empty list below.
    variables.Put(Variable("X", 7));
    ASSERT_EQ(variables.Names(), (TStringList{"X", "y"}));
    TVersionVariable found;
    ASSERT_TRUE(variables.Find("x", found));
    EXPECT_EQ(found.Value, 7);
    EXPECT_TRUE(found.Resets.empty());

    // Entries are trimmed, then blanks and repeats that differ only in case are dropped, which
    // leaves a single "a". No variable of that name exists, and Put does not object; CheckScheme
    // reports such names.
    variables.Put(Variable("z", 0, {" a ", "A", ""}));
    ASSERT_TRUE(variables.Find(" Z", found));
    EXPECT_EQ(found.Resets, TStringList{"a"});

    // SetValue stores 70000 as given, although Put refuses values above 65535.
    variables.SetValue("Y", 70000);
    ASSERT_TRUE(variables.Find("y", found));
    EXPECT_EQ(found.Value, 70000);
    variables.Remove("Y");
    EXPECT_FALSE(variables.Find("y", found));
    EXPECT_EQ(found, TVersionVariable{});
    // Removing an unknown name does nothing, so X and z remain and the count is 2.
    variables.Remove("nothing");
    EXPECT_EQ(variables.Count(), 2);
}

TEST(VersionVariables, PutRefusesTheFirstProblemAndKeepsTheList)
{
    struct TCase
    {
        TVersionVariable Variable;
        TFindingKind Kind;
    };
    // The last two cases fix the order of the reset checks: entries are examined from left to
    // right, so "1b" is reported before the self-reset by "x" behind it.
    const TCase cases[] = {
        {Variable("Year"), fkVariableNameFixed},
        {Variable("_x"), fkVariableNameInvalid},
        {Variable("m\xC3\xBC"), fkVariableNameInvalid},
        {Variable(""), fkVariableNameInvalid},
        {Variable("x", 65536), fkVariableValueRange},
        {Variable("x", -1), fkVariableValueRange},
        {Variable("x", 0, {"b", "X"}), fkVariableResetsItself},
        {Variable("x", 0, {"1b", "x"}), fkVariableResetInvalid},
    };
    for (const TCase& item : cases) {
        TVersionVariables variables;
        // Several cases reuse the name x, so a Put that stored before checking would overwrite the
        // 3.
        variables.Put(Variable("x", 3));
        EXPECT_EQ(RaisedKind([&] { variables.Put(item.Variable); }), item.Kind) << item.Variable.Name;
        TVersionVariable kept;
        ASSERT_TRUE(variables.Find("x", kept));
        EXPECT_EQ(kept.Value, 3);
    }
    // CheckVariable returns findings instead of throwing. Two entries are bad, yet only the first
    // is reported, with the variable's name followed by the entry.
    const TFindings reset = CheckVariable(Variable("x", 0, {"1b", "x"}));
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ(reset[0].Args, (TStringList{"x", "1b"}));
    EXPECT_EQ(CheckVariable(Variable("x", 65536))[0].Text(), "variable x: the value 65536 is outside 0 to 65535.");
}

TEST(VerInfoValues, SetValueStoresStandardSpellingsAndRefusesBadEntries)
{
    TVerInfoValues values;
    // Key and value are trimmed, and a known key gets its standard spelling. The third call
    // therefore replaces the first entry in place, while Custom keeps the spelling it was given.
    values.SetValue(" companyname ", " Quarnel ");
    values.SetValue("Custom", "a");
    values.SetValue("COMPANYNAME", "Other");
    ASSERT_EQ(values.Entries(), (std::vector<TVerInfoEntry>{{"CompanyName", "Other"}, {"Custom", "a"}}));
    EXPECT_EQ(values.GetValue("custom"), "a");

    const std::pair<const char*, TFindingKind> refused[] = {
        {"", fkVerInfoKeyMissing},
        {"a=b", fkVerInfoKeyChars},
        {"a;b", fkVerInfoKeyChars},
        {"a\tb", fkVerInfoKeyChars},
        {"fileversion", fkVerInfoFileVersion},
    };
    for (const auto& [key, kind] : refused)
        EXPECT_EQ(RaisedKind([&] { values.SetValue(key, "v"); }), kind) << key;
    EXPECT_EQ(RaisedKind([&] { values.SetValue("Custom", "x;y"); }), fkVerInfoValueChars);
    EXPECT_EQ(values.GetValue("Custom"), "a");

    // A blank value removes the entry. This holds even for FileVersion, which is refused only with
    // a real value, and for a key that was not there.
    values.SetValue("custom", "  ");
    values.SetValue("FileVersion", "");
    values.SetValue("absent", "");
    EXPECT_EQ(values.Count(), 1);
    EXPECT_FALSE(values.Contains("Custom"));
}

TEST(Placeholders, ExpandFixedNamesAndVariablesIgnoringCase)
{
    TVerInfoContext context;
    context.Version = {1, 2, 3, 4};
    context.ProjectName = "Demo";
    context.Year = 2026;
    // The two names differ only in case, and the later one counts: {n} expands to 9.
    context.Variables = {{"n", 5}, {"N", 9}};
    TStringList unknown;
    // Unknown names stay in the text and are listed once, in their first spelling. {1x} is no
    // valid name and the last brace is never closed, so both are copied as plain text and not
    // reported.
    EXPECT_EQ(ExpandPlaceholders("{Project} {YEAR} {build} {version} {n} {Odd} {odd} {1x} {", context, unknown),
              "Demo 2026 4 1.2.3.4 9 {Odd} {odd} {1x} {");
    EXPECT_EQ(unknown, TStringList{"Odd"});

    EXPECT_EQ(ResolveVerInfoValue("{major}.{minor}.{release}", context), "1.2.3");
    EXPECT_EQ(RaisedKind([&] { ResolveVerInfoValue("v{nope}", context); }), fkVerInfoPlaceholderUnresolved);
    // The semicolon enters through the project name, so it can only be found after expansion;
    // SetValue sees just the harmless placeholder.
    context.ProjectName = "a;b";
    EXPECT_EQ(RaisedKind([&] { ResolveVerInfoValue("{project}", context); }), fkVerInfoResolvedSemicolon);

    EXPECT_EQ(UnknownPlaceholders("{x}{y}{year}", {"X"}), TStringList{"y"});
}

TEST(Scheme, CheckListsUnknownNamesInOrder)
{
    TVersionPattern pattern;
    TFinding error;
    ASSERT_TRUE(TVersionPattern::TryParse("{a}.{missing}.0.*", pattern, error));
    TVersionVariables variables;
    variables.Put(Variable("a", 0, {"ghost"}));
    TVerInfoValues values;
    values.SetValue("Comments", "{a} {who} {who}");

    // The findings come in a fixed order: pattern, variable resets, then version info. The
    // repeated {who} counts once.
    const TFindings project = CheckScheme(pattern, variables, values, false);
    ASSERT_EQ(project.size(), 3u);
    EXPECT_EQ(project[0], TFinding::New(fkUnknownVariable, {"missing"}));
    EXPECT_EQ(project[1], TFinding::New(fkVariableResetUnknown, {"a", "ghost"}));
    EXPECT_EQ(project[2].Text(), "version info Comments: unknown placeholder {who} - known are {year}, {version}, "
                                 "{major}, {minor}, {release}, {build}, {project} and the variables.");

    // With the last argument true, one finding fewer is returned and the placeholder finding still
    // comes last.
    const TFindings group = CheckScheme(pattern, variables, values, true);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[1].Kind, fkVerInfoUnknownPlaceholder);
}

TEST(Scheme, JoinOrNoneNamesAnEmptyList)
{
    EXPECT_EQ(JoinOrNone({}), "(none)");
    EXPECT_EQ(JoinOrNone({"a", "b"}), "a, b");
}
