/*
 * Turns Pascal source into lists of unit names and matches such names to linked units. The
 * tokenizer pulls from the lexer on demand; both parsers advance it to a clause keyword and let
 * ReadClause report the entries through callbacks. The Get functions put file reading in front of
 * the parsers and pass a failure on as nullopt. TUnitNameResolver works on names alone, through
 * tables that its constructor builds.
 */
#include "sbom/engine/detection/units/SBOM.UnitGraph.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/UnitFiles.h"
#include "platform/runtime/Encoding.h"

#include <algorithm>
#include <unordered_set>

namespace Kelm::Sbom {
namespace {

/// Reads the entries of a uses or contains clause up to its ";". An entry without "in" has no file name.
template <typename TOnName, typename TOnFile>
void ReadClause(TPascalTokenizer& ATokens, TOnName AOnName, TOnFile AOnFile)
{
    // The name of the current entry, reset at each comma. For "A, B in 'b.pas'" AOnName gets A and
    // B, and AOnFile gets only B.
    std::string_view name;
    for (auto token = ATokens.Next(); !token.empty() && token != ";"; token = ATokens.Next()) {
        if (token == ",") {
            name = {};
        } else if (SameText(token, "in")) {
            // Next() stores the literal's content before AOnFile runs, so the callback can fetch
            // it with LastString().
            if (ATokens.Next() == "'" && !name.empty())
                AOnFile(name);
        } else if (token != "'") {
            // A leading & lets a keyword serve as a name and is not part of it: &Type is reported
            // as Type.
            name = token.substr(token.starts_with('&') ? 1 : 0);
            AOnName(name);
        }
    }
}

void Ignore(std::string_view) {}

} // namespace

std::string_view TPascalTokenizer::Next()
{
    using enum Pascal::TTokenKind;
    for (auto token = FLexer.Next(); token; token = FLexer.Next()) {
        if (token->Kind == tkComment || token->Kind == tkDirective)
            continue;
        if (token->Kind == tkIdentifier || token->Kind == tkKeyword)
            return DottedName(*token);
        if (token->Kind == tkString && token->Text.starts_with('\'')) {
            const auto& text = token->Text;
            // Drops the opening quote, and the closing one if present: 'a.pas' has 7 characters
            // and gives substr(1, 5), and so does an unterminated literal of 6. The size test
            // keeps a lone quote from being counted as both.
            FLastString = text.substr(1, text.size() - (text.size() > 1 && text.ends_with('\'') ? 2 : 1));
            return "'";
        }
        return token->Text;
    }
    return {};
}

std::string_view TPascalTokenizer::DottedName(const Pascal::TToken& AFirst)
{
    using enum Pascal::TTokenKind;
    // A name continues with a point and a name that follow without a gap.
    auto end = AFirst.Offset + AFirst.Text.size();
    // Looks ahead on a copy of the lexer. The break skips the assignment to FLexer, so a point
    // that does not continue the name, as in "end.", is left for the next call. For "Vcl.Forms" at
    // offset 0, end is 3, the part starts at 4 and end becomes 9.
    for (auto ahead = FLexer; end < FSource.size() && FSource[end] == '.'; FLexer = ahead) {
        ahead.Next();
        const auto part = ahead.Next();
        if (!part || part->Offset != end + 1 || (part->Kind != tkIdentifier && part->Kind != tkKeyword) ||
            part->Text.starts_with('&'))
            break;
        end = part->Offset + part->Text.size();
    }
    return FSource.substr(AFirst.Offset, end - AFirst.Offset);
}

TStringArray ParseUsedUnits(std::string_view ASource)
{
    TPascalTokenizer tokens(ASource);
    TStringArray names;
    // The views point into ASource, not into the strings of names, which may move as that array
    // grows.
    std::unordered_set<std::string_view, TTextHash, TTextEqual> taken;
    const auto take = [&](std::string_view AName) {
        if (taken.insert(AName).second)
            names.emplace_back(AName);
    };

    auto token = tokens.Next();
    // A unit can have a second uses clause in its implementation part, so only other sources stop
    // after the first.
    const bool isUnit = SameText(token, "unit");
    for (; !token.empty(); token = tokens.Next()) {
        if (SameText(token, "uses")) {
            ReadClause(tokens, take, Ignore);
            if (!isUnit)
                break;
        } else if (isUnit && SameText(token, "implementation")) {
            // This clause can stand only directly after the keyword, so one token settles whether
            // there is one.
            if (SameText(tokens.Next(), "uses"))
                ReadClause(tokens, take, Ignore);
            break;
        }
    }
    return names;
}

std::vector<TUnitFileRef> ParseUnitFileRefs(std::string_view ASource)
{
    TPascalTokenizer tokens(ASource);
    std::vector<TUnitFileRef> refs;
    const auto take = [&](std::string_view AName) { refs.push_back({std::string(AName), tokens.LastString()}); };

    auto token = tokens.Next();
    // Outside a package "contains" is an ordinary name and opens no clause. The scan runs to the
    // end of the text, and a unit named twice gives two entries.
    const bool isPackage = SameText(token, "package");
    for (; !token.empty(); token = tokens.Next())
        if (SameText(token, "uses") || (isPackage && SameText(token, "contains")))
            ReadClause(tokens, Ignore, take);
    return refs;
}

bool IsPascalSource(std::string_view AFileName)
{
    return Pascal::IsUnitSource(AFileName) || MatchText(ExtractFileExt(AFileName), {".dpr", ".dpk"});
}

std::optional<std::string> ReadPascalSource(const std::string& AFileName)
{
    if (!IsPascalSource(AFileName))
        return std::nullopt;
    auto bytes = TryReadFileBytes(AFileName);
    // Without a mark the bytes need no pass of their own: the tokenizer reads an ill-formed one as U+FFFD.
    return bytes && DetectBom(*bytes) ? DecodeAnyText(*bytes) : std::move(bytes);
}

std::optional<TStringArray> GetUsedUnits(const std::string& AFileName)
{
    const auto source = ReadPascalSource(AFileName);
    return source ? std::optional(ParseUsedUnits(*source)) : std::nullopt;
}

std::optional<std::vector<TUnitFileRef>> GetUnitFileRefs(const std::string& AFileName)
{
    const auto source = ReadPascalSource(AFileName);
    return source ? std::optional(ParseUnitFileRefs(*source)) : std::nullopt;
}

TUnitNameResolver::TUnitNameResolver(const TStringArray& ALinkedUnits, const TStringArray& AScopes)
{
    // The point is added once here, so that Resolve can join directly: "Vcl" becomes "Vcl.", which
    // with "Forms" gives "Vcl.Forms".
    for (const auto& scope : AScopes)
        if (auto name = Trim(scope); !name.empty())
            FScopes.push_back(name + ".");
    for (const std::string_view unit : ALinkedUnits) {
        FLinked[unit] = unit;
        // Files the unit under each ending that follows a point: System.Win.Registry goes in as
        // Win.Registry and as Registry. An ending met again is blanked but not removed, so a third
        // unit cannot claim it. A unit listed twice would blank its own endings too.
        for (auto point = unit.find('.'); point != std::string::npos; point = unit.find('.', point + 1))
            if (const auto [ending, isNew] = FSuffixes.try_emplace(unit.substr(point + 1), unit); !isNew)
                ending->second = {};
    }
}

std::string_view TUnitNameResolver::Resolve(std::string_view AName)
{
    if (const auto unit = FLinked.find(AName); unit != FLinked.end())
        return unit->second;
    for (const auto& scope : FScopes)
        if (const auto unit = FLinked.find(scope + std::string(AName)); unit != FLinked.end())
            return unit->second;

    const auto ending = FSuffixes.find(AName);
    if (ending == FSuffixes.end())
        return {};
    // A blank unit marks a shared ending. The caller gets the same empty answer as for an unknown
    // name; only the counter tells them apart.
    if (ending->second.empty())
        ++FAmbiguous;
    return ending->second;
}

} // namespace Kelm::Sbom
