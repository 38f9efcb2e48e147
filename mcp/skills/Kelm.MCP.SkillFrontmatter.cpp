#include "mcp/skills/Kelm.MCP.SkillFrontmatter.h"

#include "common/yaml/uKvYaml.h"
#include "platform/os/Files.h"
#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

#include <cmath>

namespace Kelm::Mcp {

using namespace Yaml;

namespace {

constexpr size_t LongestName = 64;
constexpr size_t LongestDescription = 1024;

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

struct TScalarToJson
{
    TJson operator()(std::monostate) const { return nullptr; }
    TJson operator()(const auto& AValue) const { return AValue; }
    TJson operator()(double AValue) const
    {
        return std::isfinite(AValue) ? TJson(AValue) : std::isnan(AValue) ? ".nan" : AValue > 0 ? ".inf" : "-.inf";
    }
};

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

void CheckLength(std::string_view AKey, std::string_view AValue, size_t ALongest, TStringArray& AProblems)
{
    if (const size_t length = Utf16Length(AValue); length > ALongest)
        AProblems.push_back(fmt::format("{} has {} characters, at most {} are allowed", AKey, length, ALongest));
}

TStringArray NameProblems(const std::string& AName, std::string_view ADirName)
{
    if (AName.empty())
        return {"name is missing or not a string"};
    TStringArray problems;
    CheckLength("name", AName, LongestName, problems);
    if (!std::ranges::all_of(AName,
                             [](char AChar) { return IsAsciiLower(AChar) || IsAsciiDigit(AChar) || AChar == '-'; }))
        problems.push_back(R"(name may only contain a-z, 0-9 and "-")");
    if (AName.starts_with('-') || AName.ends_with('-'))
        problems.push_back(R"(name must not start or end with "-")");
    if (Contains(AName, "--"))
        problems.push_back(R"(name must not contain "--")");
    if (AName != ADirName)
        problems.push_back(fmt::format(R"(name "{}" differs from the directory name "{}")", AName, ADirName));
    return problems;
}

} // namespace

TJson TSkillFrontmatter::FindField(std::string_view AKey) const
{
    const TJson* field = Fields.FindText(AKey);
    return field ? *field : nullptr;
}

TSkillFrontmatter ReadSkillFrontmatter(const std::string& AFileName)
{
    try {
        return ParseFrontmatter(ReadAllText(AFileName));
    } catch (const Exception& error) {
        return {.ReadError = fmt::format("SKILL.md not readable ({})", DescribeException(error))};
    }
}

TSkillFrontmatter ParseFrontmatter(std::string_view AText)
{
    const auto block = ExtractFrontmatterText(AText);
    if (!block)
        return {.ReadError = "no frontmatter: the file does not start with a ---/--- block"};
    try {
        return {YamlToJson(TkvYamlMap(*block).AsRec())};
    } catch (const Exception& error) {
        return {.ReadError = "frontmatter is no valid YAML: " + error.Message()};
    }
}

TStringArray ValidateSkillFrontmatter(const TSkillFrontmatter& AFrontmatter, std::string_view ADirName)
{
    if (!AFrontmatter.ReadError.empty())
        return {AFrontmatter.ReadError};
    auto problems = NameProblems(AFrontmatter.Name(), ADirName);
    if (AFrontmatter.Description().empty())
        problems.push_back("description is missing, empty or not a string");
    CheckLength("description", AFrontmatter.Description(), LongestDescription, problems);
    return problems;
}

} // namespace Kelm::Mcp
