/*
 * Reads the YAML block of a SKILL.md into JSON and checks its name and description.
 * ReadSkillFrontmatter loads the text, and ParseFrontmatter cuts out the block and converts it.
 * Either stores a failure in ReadError, which ValidateSkillFrontmatter later returns as the sole
 * problem. Problems are plain English texts made from the wordings below, and ShownSkillProblem
 * finds the wording again from such a text to show it in another language.
 */
#include "mcp/skills/Kelm.MCP.SkillFrontmatter.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/yaml/uKvYaml.h"
#include "platform/os/Files.h"
#include "platform/runtime/Unicode.h"

#include <cmath>

namespace Kelm::Mcp {

using namespace Yaml;

namespace {

constexpr size_t LongestName = 64;
constexpr size_t LongestDescription = 1024;

// Blank lines may come before the opening "---", but other text may not, and both markers must
// match exactly. "---", "name: demo", "---" gives "name: demo" with a line break. An empty block
// is an empty string, whereas a missing or unclosed one is nullopt.
std::optional<std::string> ExtractFrontmatterText(std::string_view AText)
{
    const auto lines = SplitLineViews(AText);
    auto line = std::ranges::find_if(lines, [](std::string_view ALine) { return !TrimView(ALine).empty(); });
    if (line == lines.end() || *line != "---")
        return std::nullopt;
    std::string block;
    while (++line != lines.end()) {
        if (*line == "---")
            return block;
        block.append(*line) += '\n';
    }
    return std::nullopt;
}

// JSON has no numbers for NaN and the infinities, so these become strings in YAML's spelling.
struct TScalarToJson
{
    TJson operator()(std::monostate) const { return nullptr; }
    TJson operator()(const auto& AValue) const { return AValue; }
    TJson operator()(double AValue) const
    {
        return std::isfinite(AValue) ? TJson(AValue) : std::isnan(AValue) ? ".nan" : AValue > 0 ? ".inf" : "-.inf";
    }
};

// Goes down through maps and lists and keeps the type of each scalar. A name written as 42 becomes
// a number, and Name() is then empty.
TJson YamlToJson(const TkvYamlRec& ANode)
{
    if (const auto* map = ANode.TryGetMap()) {
        auto object = TJson::Object();
        for (const auto& pair : *map)
            object.Add(pair.Name, YamlToJson(pair.Value));
        return object;
    }
    if (const auto* sequence = ANode.TryGetSeq())
        return TJson::ArrayOf(*sequence, [](const TkvYamlPair& AItem) { return YamlToJson(AItem.Value); });
    return std::visit(TScalarToJson(), ANode.AsTValue());
}

// The problems stay English, as agents read them; the Kelm tab shows them by these wordings.
constexpr Loc::TWording TooLong{"Skills.TooLong", "%s has %d characters, at most %d are allowed"};
constexpr Loc::TWording NoName{"Skills.NoName", "name is missing or not a string"};
constexpr Loc::TWording NameLetters{"Skills.NameLetters", R"(name may only contain a-z, 0-9 and "-")"};
constexpr Loc::TWording NameEnds{"Skills.NameEnds", R"(name must not start or end with "-")"};
constexpr Loc::TWording NameDashes{"Skills.NameDashes", R"(name must not contain "--")"};
// Beyond the longest valid name; a name of a megabyte would fill the log and every refusal that quotes it.
constexpr size_t LongestQuotedName = 100;
constexpr Loc::TWording NameDiffers{"Skills.NameDiffers", R"(name "%s" differs from the directory name "%s")"};
constexpr Loc::TWording NoDescription{"Skills.NoDescription", "description is missing, empty or not a string"};
constexpr Loc::TWording NotReadable{"Skills.FileNotReadable", "SKILL.md not readable (%s)"};
constexpr Loc::TWording NoFrontmatter{"Skills.NoFrontmatter",
                                      "no frontmatter: the file does not start with a ---/--- block"};
constexpr Loc::TWording NoYaml{"Skills.NoYaml", "frontmatter is no valid YAML: %s"};
// ShownSkillProblem searches just this list, so a new wording has to be added here as well.
constexpr Loc::TWording Problems[] = {TooLong,     NoName,        NameLetters, NameEnds,      NameDashes,
                                      NameDiffers, NoDescription, NotReadable, NoFrontmatter, NoYaml};

// Counts UTF-16 units, so a character beyond the basic plane, such as most emoji, counts as two. A
// name of 64 units passes and one of 65 does not.
void CheckLength(std::string_view AKey, std::string_view AValue, size_t ALongest, TStringArray& AProblems)
{
    if (const size_t length = Utf16Length(AValue); length > ALongest)
        AProblems.push_back(Format(TooLong.English, AKey, length, ALongest));
}

// A missing name ends the check, as the other rules would only repeat that fault. Otherwise the
// problems add up: "-My--Skill" in the folder "my-skill" breaks the rules on letters, ends, dashes
// and the directory name, which makes four.
TStringArray NameProblems(const std::string& AName, std::string_view ADirName)
{
    if (AName.empty())
        return {std::string(NoName.English)};
    TStringArray problems;
    CheckLength("name", AName, LongestName, problems);
    if (!std::ranges::all_of(AName,
                             [](char AChar) { return IsAsciiLower(AChar) || IsAsciiDigit(AChar) || AChar == '-'; }))
        problems.emplace_back(NameLetters.English);
    if (AName.starts_with('-') || AName.ends_with('-'))
        problems.emplace_back(NameEnds.English);
    if (Contains(AName, "--"))
        problems.emplace_back(NameDashes.English);
    if (AName != ADirName)
        problems.push_back(Format(NameDiffers.English, Utf16Shortened(AName, LongestQuotedName), ADirName));
    return problems;
}

} // namespace

TJson TSkillFrontmatter::FindField(std::string_view AKey) const
{
    // A key with a null value and a missing key give the same result.
    const TJson* field = Fields.FindText(AKey);
    return field ? *field : nullptr;
}

TSkillFrontmatter ReadSkillFrontmatter(const std::string& AFileName)
{
    try {
        return ParseFrontmatter(ReadAllText(AFileName));
    } catch (const Exception& error) {
        return {.ReadError = Format(NotReadable.English, DescribeException(error))};
    }
}

TSkillFrontmatter ParseFrontmatter(std::string_view AText)
{
    const auto block = ExtractFrontmatterText(AText);
    if (!block)
        return {.ReadError = std::string(NoFrontmatter.English)};
    try {
        return {YamlToJson(TkvYamlMap(*block).AsRec())};
    } catch (const Exception& error) {
        return {.ReadError = Format(NoYaml.English, error.Message())};
    }
}

TStringArray ValidateSkillFrontmatter(const TSkillFrontmatter& AFrontmatter, std::string_view ADirName)
{
    // Without fields, the name and description would be reported as missing too, which would hide
    // the real cause.
    if (!AFrontmatter.ReadError.empty())
        return {AFrontmatter.ReadError};
    auto problems = NameProblems(AFrontmatter.Name(), ADirName);
    if (AFrontmatter.Description().empty())
        problems.emplace_back(NoDescription.English);
    CheckLength("description", AFrontmatter.Description(), LongestDescription, problems);
    return problems;
}

// The text must be one that the validation made, since it is matched against the English wordings.
std::string ShownSkillProblem(std::string_view AProblem)
{
    return Loc::TextOf(Problems, AProblem);
}

} // namespace Kelm::Mcp
