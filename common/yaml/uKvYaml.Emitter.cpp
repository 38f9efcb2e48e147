// The text forms of nodes. Tags, anchors and comments are never written.
#include "common/yaml/uKvYaml.Collections.h"
#include "common/yaml/uKvYaml.Scalars.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace Kelm::Yaml {

namespace {

// 15 significant digits, and an exponent without "+" or leading zeros.
std::string GeneralFloatText(double AValue)
{
    // Negative zero equals 0 and is replaced by plain zero, so no "-0" is written.
    const auto text = fmt::format("{:.15G}", AValue == 0 ? 0.0 : AValue);
    const auto exponent = text.find('E');
    if (exponent == text.npos)
        return text;
    // stoi accepts the sign and skips leading zeros: 1E+20 becomes 1E20, and 1E-07 becomes 1E-7.
    return text.substr(0, exponent + 1) + std::to_string(std::stoi(text.substr(exponent + 1)));
}

std::string FloatText(double AValue)
{
    if (std::isnan(AValue))
        return ".nan";
    if (std::isinf(AValue))
        return AValue > 0 ? ".inf" : "-.inf";
    const auto text = GeneralFloatText(AValue);
    // A whole number gets ".0" so that it reads back as a float and not as an integer: 3 gives
    // 3.0, while 1E20 stays as it is.
    return text.find_first_of(".E") == text.npos ? text + ".0" : text;
}

bool HasOuterBlank(std::string_view AText)
{
    // AText must not be empty, since front() and back() are undefined then. NameText tests for
    // that first.
    return IsInlineBlank(AText.front()) || IsInlineBlank(AText.back());
}

std::string Quoted(std::string_view AText)
{
    // Inside single quotes only the quote itself needs escaping, by doubling: it's becomes
    // 'it''s'.
    return "'" + ReplaceAll(AText, "'", "''") + "'";
}

// Text that reads back as a number stays unquoted: that is the dialect.
std::string StringText(const std::string& AText)
{
    // The cast works because the variant's alternatives stand in the order of TkvYamlType. Text
    // that would be detected as null or as a boolean has to be quoted to stay a string.
    const auto kind = static_cast<TkvYamlType>(DetectScalarType(AText).index());
    const bool quote = kind == ytNull || kind == ytBoolean || HasOuterBlank(AText) ||
                       AText.find_first_of("\r\n!\"#%&'*,-:<=>?@[]`{|}") != AText.npos;
    return quote ? Quoted(AText) : AText;
}

// Names are quoted only where they would not read back otherwise.
std::string NameText(const std::string& AName)
{
    // The first set of characters matters only at the start, the second anywhere: a*b stays plain,
    // while *b and a:b are quoted.
    const bool quote = AName.empty() || HasOuterBlank(AName) || AName.starts_with("- ") ||
                       AName.find_first_of("!\"&'*[{") == 0 || AName.find_first_of("\r\n:,#}") != AName.npos;
    return quote ? Quoted(AName) : AName;
}

void WriteFlow(const TkvYamlRec& ANode, std::string& AOut)
{
    const auto type = ANode.YamlType();
    if (type == ytFloat) {
        AOut += FloatText(ANode.As<double>());
    } else if (type == ytString) {
        AOut += StringText(ANode.As<std::string>());
    } else if (type != ytMap && type != ytSeq) {
        // Null, integers and booleans come here; their bare text needs no quoting.
        AOut += ANode.ToString();
    } else {
        AOut += type == ytMap ? '{' : '[';
        for (const auto& child : ANode.Value().As<TkvYamlColl>()) {
            if (child.Index > 0)
                AOut += ", ";
            if (type == ytMap)
                AOut += NameText(child.Name) + ": ";
            WriteFlow(child.Value, AOut);
        }
        AOut += type == ytMap ? '}' : ']';
    }
}

// The first line is not indented, since it may continue after a dash.
void WriteBlock(const TkvYamlRec& ACollection, std::size_t AIndent, std::string& AOut)
{
    const auto startLine = [&AOut](std::size_t AColumn) { AOut.append("\n").append(AColumn, ' '); };
    const bool isMap = ACollection.YamlType() == ytMap;
    for (const auto& child : ACollection.Value().As<TkvYamlColl>()) {
        if (child.Index > 0)
            startLine(AIndent);
        AOut += isMap ? NameText(child.Name) + ":" : "-";
        // Scalars and empty collections stay on the line of their name or dash. An empty
        // collection has no lines of its own, so its flow form {} or [] stands for it.
        if (!child.Value.HasChildren()) {
            AOut += ' ';
            WriteFlow(child.Value, AOut);
            continue;
        }
        // A map in a sequence starts right after its dash. Its later names are indented by two
        // more columns, the width of the dash and the blank, so they line up with the first: "- b:
        // 2" is followed by "  c: 3".
        if (!isMap && child.Value.YamlType() == ytMap)
            AOut += ' ';
        else
            startLine(AIndent + 2);
        WriteBlock(child.Value, AIndent + 2, AOut);
    }
}

} // namespace

std::string TkvYamlBase::ToString() const
{
    const auto self = AsRec();
    switch (YamlType()) {
    case ytNull:
        return "null";
    case ytInteger:
        return std::to_string(self.As<std::int64_t>());
    case ytFloat:
        // Unlike the YAML text, this leaves a whole float without ".0", so 3.0 gives 3.
        return GeneralFloatText(self.As<double>());
    case ytString:
        return self.As<std::string>();
    case ytBoolean:
        return self.As<bool>() ? "true" : "false";
    default:
        return ToDebugString();
    }
}

std::string TkvYamlBase::ToDebugString() const
{
    auto yaml = ": " + ToYamlString();
    // The prefix ": " takes two units, so the cut at 162 keeps 160 units of the YAML itself. The
    // limit of 200 counts the prefix too.
    if (const auto length = Utf16Length(yaml); length > 200)
        yaml = fmt::format("(160 of {} chars){}...", length, Utf16Left(yaml, 162));
    return fmt::format("{} Children:{} Path:'{}' Yaml{}", ClassName(), ChildCount(), Path(), yaml);
}

std::string TkvYamlBase::ToYamlString(int AIndent) const
{
    // Zero children means an empty collection, which gives no text here although ToYamlFlow writes
    // {} or []. A negative count means a scalar.
    if (ChildCount() <= 0)
        return ChildCount() == 0 ? std::string() : ToYamlFlow();
    // WriteBlock leaves its first line unindented, so the blanks are put in beforehand, and their
    // number serves as the indent of the later lines. A negative AIndent counts as 0.
    std::string text(static_cast<std::size_t>(std::max(AIndent, 0)), ' ');
    WriteBlock(AsRec(), text.size(), text);
    return text;
}

std::string TkvYamlBase::ToYamlFlow() const
{
    std::string text;
    WriteFlow(AsRec(), text);
    return text;
}

} // namespace Kelm::Yaml
