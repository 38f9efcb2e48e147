// Splits Pascal source into tokens, for colouring, for evaluating expressions and for reading the structure of a unit
// (UnitScanner.h). No state; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Kelm::Pascal {

enum class TTokenKind { tkIdentifier, tkKeyword, tkNumber, tkString, tkComment, tkDirective, tkSymbol };

struct TToken
{
    TTokenKind Kind;
    std::size_t Offset;
    std::string_view Text;
};

/// What is still open where a piece of text ends.
enum class TLexState : std::uint8_t { lsCode, lsBraceComment, lsBraceDirective, lsStarComment, lsStarDirective };

/// Hands out the tokens one at a time, for a reader that stops as soon as it knows enough.
class TLexer
{
public:
    /// The text must outlive the lexer and its tokens.
    explicit TLexer(std::string_view AText, TLexState AState = TLexState::lsCode) : FText(AText), FState(AState) {}

    /// The next token, white space skipped; nothing at the end of the text.
    std::optional<TToken> Next();
    /// What is still open behind the last token.
    TLexState State() const { return FState; }

private:
    std::string_view FText;
    std::size_t FOffset = 0;
    TLexState FState;
};

/// The tokens of a line or of a whole file, without white space. `AState` carries open comments from call to call.
std::vector<TToken> ScanPascal(std::string_view AText, TLexState& AState);

/// Only the comments of a whole file, as `ScanPascal` finds them, but without tokenising the code between them.
std::vector<TToken> ScanComments(std::string_view AText);

} // namespace Kelm::Pascal
