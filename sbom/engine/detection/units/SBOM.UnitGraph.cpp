#include "sbom/engine/detection/units/SBOM.UnitGraph.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Unicode.h"

#include <algorithm>
#include <unordered_set>

namespace Kelm::Sbom {
namespace {

constexpr bool IsAsciiChar(char AChar)
{
    return static_cast<unsigned char>(AChar) < 0x80;
}

// Almost every token differs in length, and this runs for each token of each linked source.
bool IsKeyword(std::string_view AToken, std::string_view AKeyword)
{
    return AToken.size() == AKeyword.size() && SameText(AToken, AKeyword);
}

/// Reads the entries of a uses or contains clause up to its ";". An entry without "in" has no file name.
template <typename TOnName, typename TOnFile>
void ReadClause(TPascalTokenizer& ATokens, TOnName AOnName, TOnFile AOnFile)
{
    std::string_view name;
    for (auto token = ATokens.Next(); !token.empty() && token != ";"; token = ATokens.Next()) {
        if (token == ",") {
            name = {};
        } else if (IsKeyword(token, "in")) {
            if (ATokens.Next() == "'" && !name.empty())
                AOnFile(name);
        } else if (token != "'") {
            name = token.substr(token.starts_with('&') ? 1 : 0);
            AOnName(name);
        }
    }
}

void Ignore(std::string_view) {}

} // namespace

std::string_view TPascalTokenizer::Next()
{
    SkipBlanksAndComments();
    if (FPos >= FSource.size())
        return {};

    const auto start = FPos;
    const char first = FSource[FPos];
    if (first == '\'') {
        ReadStringLiteral();
        return "'";
    }
    if (IdentStartAt(first == '&' ? FPos + 1 : FPos))
        ReadIdentifier();
    else if (IsAsciiChar(first))
        ++FPos;
    else
        NextCodePoint(FSource, FPos);
    return FSource.substr(start, FPos - start);
}

void TPascalTokenizer::SkipBlanksAndComments()
{
    while (FPos < FSource.size()) {
        const char current = FSource[FPos];
        if (current == ' ' || (current >= '\t' && current <= '\r'))
            ++FPos;
        else if (current == '{')
            SkipPast(1, "}");
        else if (current == '/' && CharAt(FPos + 1) == '/')
            SkipPast(2, "\n");
        else if (current == '(' && CharAt(FPos + 1) == '*')
            SkipPast(2, "*)");
        else if (auto next = FPos; !IsAsciiChar(current) && IsUnicodeSpace(NextCodePoint(FSource, next)))
            FPos = next;
        else
            return;
    }
}

void TPascalTokenizer::SkipPast(size_t AOpeningSize, std::string_view ATerminator)
{
    const auto end = FSource.find(ATerminator, FPos + AOpeningSize);
    FPos = end == std::string_view::npos ? FSource.size() : end + ATerminator.size();
}

void TPascalTokenizer::ReadStringLiteral()
{
    const auto start = FPos + 1;
    auto end = FSource.find('\'', start);
    while (end != std::string_view::npos && CharAt(end + 1) == '\'')
        end = FSource.find('\'', end + 2);
    end = std::min(end, FSource.size());
    FLastString = FSource.substr(start, end - start);
    FPos = end + 1;
}

void TPascalTokenizer::ReadIdentifier()
{
    if (FSource[FPos] == '&')
        ++FPos;
    for (;;) {
        const char current = CharAt(FPos);
        if (IsAsciiAlnum(current) || (current == '.' && IdentStartAt(FPos + 1)))
            ++FPos;
        else if (const auto size = IdentStartAt(FPos))
            FPos += size;
        else
            return;
    }
}

size_t TPascalTokenizer::IdentStartAt(size_t AOffset) const
{
    const char first = CharAt(AOffset);
    if (IsAsciiChar(first))
        return IsAsciiLetter(first) || first == '_' ? 1 : 0;
    auto next = AOffset;
    return IsUnicodeLetter(NextCodePoint(FSource, next)) ? next - AOffset : 0;
}

TStringArray ParseUsedUnits(std::string_view ASource)
{
    TPascalTokenizer tokens(ASource);
    TStringArray names;
    std::unordered_set<std::string_view, TTextHash, TTextEqual> taken;
    const auto take = [&](std::string_view AName) {
        if (taken.insert(AName).second)
            names.emplace_back(AName);
    };

    auto token = tokens.Next();
    const bool isUnit = IsKeyword(token, "unit");
    for (; !token.empty(); token = tokens.Next()) {
        if (IsKeyword(token, "uses")) {
            ReadClause(tokens, take, Ignore);
            if (!isUnit)
                break;
        } else if (isUnit && IsKeyword(token, "implementation")) {
            if (IsKeyword(tokens.Next(), "uses"))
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
    const bool isPackage = IsKeyword(token, "package");
    for (; !token.empty(); token = tokens.Next())
        if (IsKeyword(token, "uses") || (isPackage && IsKeyword(token, "contains")))
            ReadClause(tokens, Ignore, take);
    return refs;
}

std::optional<std::string> ReadPascalSource(const std::string& AFileName)
{
    if (!MatchText(ExtractFileExt(AFileName), {".pas", ".dpr", ".dpk"}))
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
    for (const auto& scope : AScopes)
        if (auto name = Trim(scope); !name.empty())
            FScopes.push_back(name + ".");
    for (const std::string_view unit : ALinkedUnits) {
        FLinked[unit] = unit;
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
    if (ending->second.empty())
        ++FAmbiguous;
    return ending->second;
}

} // namespace Kelm::Sbom
