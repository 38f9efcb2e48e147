// Reads just enough Pascal to learn which units a source uses: the platform's lexer hands out tokens until the clauses
// are read, so a unit's implementation part is never tokenised. Directives count as comments, so every branch of
// conditional compilation is read and no include file is. Bad input never raises. Any thread.
#pragma once

#include "platform/pascal/Lexer.h"
#include "platform/runtime/Text.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Kelm::Sbom {

/// The code tokens of a source as a uses clause reads them: comments and directives are left out, a dotted name is one
/// token, and a string literal is a single "'" whose content `LastString` gives.
class TPascalTokenizer
{
public:
    /// The source is UTF-8 and must outlive the tokenizer and its tokens.
    explicit TPascalTokenizer(std::string_view ASource) : FSource(ASource), FLexer(ASource) {}

    /// Empty at the end of the text.
    std::string_view Next();
    /// The content of the literal that was read last.
    std::string LastString() const { return ReplaceAll(FLastString, "''", "'"); }

private:
    std::string_view DottedName(const Pascal::TToken& AFirst);

    std::string_view FSource;
    Pascal::TLexer FLexer;
    std::string_view FLastString;
};

/// An entry of the form `Unit in 'File'`, as written.
struct TUnitFileRef
{
    std::string UnitName;
    std::string FileName;

    bool operator==(const TUnitFileRef&) const = default;
};

/// The names in a unit's two uses clauses, or in a project's first; each once.
TStringArray ParseUsedUnits(std::string_view ASource);
/// The entries with a file in every uses clause, and in a package's contains clauses.
std::vector<TUnitFileRef> ParseUnitFileRefs(std::string_view ASource);

/// The source of a unit (`Pascal::IsUnitSource`), a program (".dpr") or a package (".dpk"), by its extension.
bool IsPascalSource(std::string_view AFileName);

/// Nothing for a file that cannot be read or is no `IsPascalSource`.
std::optional<std::string> ReadPascalSource(const std::string& AFileName);
std::optional<TStringArray> GetUsedUnits(const std::string& AFileName);
std::optional<std::vector<TUnitFileRef>> GetUnitFileRefs(const std::string& AFileName);

/// Finds the linked unit that a uses clause means: a source may write "Forms" where the linker saw "Vcl.Forms".
class TUnitNameResolver
{
public:
    /// The linked units must outlive the resolver.
    TUnitNameResolver(const TStringArray& ALinkedUnits, const TStringArray& AScopes);

    /// By full name, then through the first scope that fits, then by a unique ending. Empty when none does.
    std::string_view Resolve(std::string_view AName);
    /// How often an ending fitted several units.
    int Ambiguous() const { return FAmbiguous; }

private:
    using TUnitsByName = std::unordered_map<std::string_view, std::string_view, TTextHash, TTextEqual>;

    TUnitsByName FLinked;
    TUnitsByName FSuffixes; ///< The unit is empty where several share the ending.
    TStringArray FScopes;
    int FAmbiguous = 0;
};

} // namespace Kelm::Sbom
