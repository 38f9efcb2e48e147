/*
 * Turns YAML text into a node tree by recursive descent, with one reader as the shared cursor.
 * ParseNode handles tag, anchor and alias, then ParseContent picks a collection or a scalar from
 * the next characters. Block parsers come back through ParseNode for their values, flow parsers
 * through ParseFlowValue. Indentation decides where block collections end, a closing bracket or
 * the end of the text where flow ones do. Anchored nodes are remembered as raw pointers, and an
 * alias yields a counted clone.
 */
#include "common/yaml/uKvYaml.Parser.h"

#include "common/yaml/uKvYaml.Scalars.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm::Yaml {

namespace {

// Bounds against hostile input: a few lines of aliases could otherwise fill the memory, and brackets the stack.
constexpr int MaxDepth = 256;
constexpr std::size_t MaxCopiedBytes = 64 << 20;
constexpr std::size_t BytesPerNode = 256;

// A rough cost: 256 for each node plus the lengths of names and strings. A map with the one entry
// "ab: xyz" costs 256 + 2 + 256 + 3 = 517. Scalars that are not strings count only the flat part.
std::size_t EstimatedBytes(const TkvYamlRec& ANode)
{
    if (!ANode.HasChildren())
        return BytesPerNode + ANode.TryGet<std::string>().value_or("").size();
    auto bytes = BytesPerNode;
    for (const auto& child : ANode.Value().As<TkvYamlColl>())
        bytes += child.Name.size() + EstimatedBytes(child.Value);
    return bytes;
}

} // namespace

class TkvYamlParseHelper::TNesting
{
public:
    explicit TNesting(TkvYamlParseHelper& AParser) : FDepth(AParser.FDepth)
    {
        // Checked before the count rises: a constructor that throws runs no destructor, so an
        // earlier increment would never be taken back. The 257th open collection fails.
        if (FDepth >= MaxDepth)
            AParser.FReader.Fail({}, "nested too deeply");
        ++FDepth;
    }
    TNesting(const TNesting&) = delete;
    ~TNesting() { --FDepth; }

private:
    int& FDepth;
};

TkvYamlNodePtr TkvYamlParseHelper::ParseNode(int AMinIndent)
{
    FReader.SkipWhitespaceAndComments();
    FReader.SkipDocumentMarker();
    auto tag = ParseTag();
    std::string anchor;
    if (FReader.Take('&')) {
        anchor = ParseAnchorName();
        FReader.SkipWhitespaceAndComments();
    }
    if (FReader.IsAtEnd())
        return nullptr;

    const bool isAlias = FReader.Take('*');
    auto node = isAlias ? ParseAlias() : ParseContent(AMinIndent);
    if (!tag.empty())
        node->SetTag(std::move(tag));
    // Registered after the content is parsed, so an alias inside its own anchored node finds
    // nothing, or an earlier node of that name. A reused name points to the latest node.
    if (!anchor.empty() && !isAlias) {
        FAnchors[anchor] = node.get();
        node->SetAnchor(std::move(anchor));
    }
    return node;
}

TkvYamlNodePtr TkvYamlParseHelper::ParseContent(int AMinIndent)
{
    // The order of the tests matters: "{a: 1}" and "- a: 1" also hold a colon with a space and
    // would pass the mapping test below.
    if (FReader.PeekChar() == '{' || FReader.PeekChar() == '[')
        return ParseFlowValue();
    if (FReader.IsAtIndicator('-'))
        return ParseBlockSequence(FReader.GetCurrentIndent());
    if (FReader.LineHoldsMappingIndicator())
        return ParseBlockMapping(FReader.GetCurrentIndent());
    return ParseScalar(AMinIndent, false);
}

TkvYamlNodePtr TkvYamlParseHelper::ParseAlias()
{
    const auto name = ParseAnchorName();
    const auto anchor = FAnchors.find(name);
    return anchor != FAnchors.end() ? Copy(*anchor->second) : std::make_unique<TkvYamlStr>("*" + name);
}

TkvYamlNodePtr TkvYamlParseHelper::ParseBlockMapping(int AMinIndent)
{
    const TNesting nesting(*this);
    auto map = std::make_unique<TkvYamlMap>();
    // Keys line up by column, not by the indentation of their line. In "- a: 1" the indentation is
    // 0 but the key stands at column 2; a next line "  b: 2" matches that, while a dash at column
    // 0 ends the mapping.
    const int column = FReader.Column();
    for (; !FReader.IsAtEnd(); FReader.SkipWhitespaceAndComments()) {
        const int indent = FReader.GetCurrentIndent();
        if (indent < AMinIndent || FReader.Column() != column || FReader.IsAtIndicator('-'))
            break;
        auto name = ParseEntryName(":\r\n");
        FReader.SkipWhitespace();
        if (!FReader.Take(':'))
            break;
        ParseEntryValue(*map, std::move(name), indent);
    }
    return map;
}

void TkvYamlParseHelper::ParseEntryValue(TkvYamlMap& AMap, std::string AName, int AIndent)
{
    FReader.SkipWhitespace();
    FReader.SkipComment();
    // Taken before the next skip, which crosses line breaks. For "a:" followed by "b: 1" it is
    // false and the indentation 0 is not above 0, so a gets a null node and the reader already
    // stands on b for the caller's loop.
    const bool sameLine = !FReader.IsAtEnd() && !FReader.IsAtLineEnd();
    FReader.SkipWhitespaceAndComments();
    if (!sameLine && (FReader.IsAtEnd() || FReader.GetCurrentIndent() <= AIndent)) {
        AMap.Add(std::move(AName), nullptr);
        return;
    }
    auto value = ParseNode(AIndent + 1);
    if (!value)
        return;
    if (sameLine && AName == "<<" && value->YamlType() == ytMap)
        MergeInto(AMap, std::move(value));
    else
        AMap.Add(std::move(AName), std::move(value));
}

TkvYamlNodePtr TkvYamlParseHelper::ParseBlockSequence(int AMinIndent)
{
    const TNesting nesting(*this);
    auto sequence = std::make_unique<TkvYamlSeq>();
    // The first dash may stand further right than its line begins, as the inner one of "- - a" does.
    int indent = AMinIndent;
    // In "- - a" the inner sequence starts with 2, the column of its dash. A next line "  - b" has
    // indentation 2 and joins it; "- c" has 0, ends it and goes on in the outer one.
    while (indent >= AMinIndent && (FReader.IsAtIndicator('-') || FReader.IsAtLastChar('-'))) {
        FReader.Take('-');
        sequence->Add(ParseSequenceItem(indent));
        FReader.SkipWhitespaceAndComments();
        indent = FReader.GetCurrentIndent();
    }
    return sequence;
}

TkvYamlNodePtr TkvYamlParseHelper::ParseSequenceItem(int AIndent)
{
    FReader.SkipWhitespace();
    if (FReader.IsAtIndicator('-'))
        return ParseBlockSequence(FReader.Column());
    FReader.SkipComment();
    const bool sameLine = !FReader.IsAtLineEnd();
    FReader.SkipWhitespaceAndComments();
    return sameLine || FReader.GetCurrentIndent() > AIndent ? ParseNode(AIndent + 1) : nullptr;
}

TkvYamlNodePtr TkvYamlParseHelper::ParseFlowMapping()
{
    const TNesting nesting(*this);
    auto map = std::make_unique<TkvYamlMap>();
    FReader.SkipWhitespaceAndComments();
    if (FReader.Take('}'))
        return map;
    do {
        FReader.SkipWhitespaceAndComments();
        auto name = ParseEntryName("\r\n,:}");
        FReader.SkipWhitespaceAndComments();
        if (!FReader.Take(':'))
            FReader.Fail(":", "in flow mapping");
        map->Add(std::move(name), ParseFlowValue());
    } while (ContinuesFlow('}'));
    return map;
}

TkvYamlNodePtr TkvYamlParseHelper::ParseFlowSequence()
{
    const TNesting nesting(*this);
    auto sequence = std::make_unique<TkvYamlSeq>();
    FReader.SkipWhitespaceAndComments();
    if (FReader.Take(']'))
        return sequence;
    while (true) {
        const auto start = FReader.Position();
        sequence->Add(ParseFlowValue());
        if (!ContinuesFlow(']'))
            return sequence;
        // A round that consumes nothing would repeat for ever. In "[a}" the scalar stops at the
        // brace, which is no separator, so the second round stays in place and fails here.
        if (FReader.Position() == start)
            FReader.Fail("]", "in flow sequence");
    }
}

// Tags, anchors and aliases are plain text here.
TkvYamlNodePtr TkvYamlParseHelper::ParseFlowValue()
{
    FReader.SkipWhitespaceAndComments();
    if (FReader.Take('{'))
        return ParseFlowMapping();
    if (FReader.Take('['))
        return ParseFlowSequence();
    return ParseScalar(0, true);
}

// Commas are optional, and the end of the text closes every collection.
bool TkvYamlParseHelper::ContinuesFlow(char AClose)
{
    FReader.SkipWhitespaceAndComments();
    if (FReader.Take(AClose))
        return false;
    FReader.Take(',');
    return !FReader.IsAtEnd();
}

TkvYamlNodePtr TkvYamlParseHelper::ParseScalar(int AMinIndent, bool AInFlow)
{
    if (FReader.IsAtQuote())
        return std::make_unique<TkvYamlStr>(FReader.ParseQuotedString());
    if (FReader.PeekChar() == '|' || FReader.PeekChar() == '>')
        return std::make_unique<TkvYamlStr>(FReader.ParseBlockScalar(AMinIndent));
    // Only plain text gets a type: 12 goes through DetectScalarType, while "12" in quotes stays a
    // string.
    return TkvYamlValueBase::Create(DetectScalarType(FReader.ParsePlainScalar(AInFlow)));
}

std::string TkvYamlParseHelper::ParseEntryName(std::string_view AStops)
{
    return FReader.IsAtQuote() ? FReader.ParseQuotedString() : Trim(FReader.TakeUntil(AStops));
}

std::string TkvYamlParseHelper::ParseTag()
{
    if (FReader.PeekChar() != '!')
        return {};
    std::string tag(FReader.TakeUntil(" \t\r\n"));
    FReader.SkipWhitespace();
    return tag;
}

std::string TkvYamlParseHelper::ParseAnchorName()
{
    return std::string(FReader.TakeUntil(" \t\r\n,:]}"));
}

void TkvYamlParseHelper::MergeInto(TkvYamlMap& AMap, TkvYamlNodePtr ASource)
{
    // Entries already in the map win over merged ones.
    for (const auto& entry : ASource->As<TkvYamlMap>())
        if (!AMap.Exists(entry.Name))
            AMap.Add(entry.Name, Copy(entry.Value.Value()));
    // Keeps the source alive: in "<<: &x {a: 1}" the anchor x points to this very node, and a
    // later *x reads it.
    FMerged.push_back(std::move(ASource));
}

TkvYamlNodePtr TkvYamlParseHelper::Copy(const TkvYamlBase& ANode)
{
    // Charged before cloning, so the limit stops a copy that is too large before it takes memory.
    // The sum runs over the whole text.
    FCopiedBytes += EstimatedBytes(ANode.AsRec());
    if (FCopiedBytes > MaxCopiedBytes)
        FReader.Fail({}, "aliases copy too much data");
    return ANode.Clone();
}

} // namespace Kelm::Yaml
