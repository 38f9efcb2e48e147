/*
 * Turns the text of a Pascal expression into a tree of nodes. Tokenize scans the whole text first,
 * glues split symbols together and limits their number; a recursive-descent parser then walks the
 * tokens once, without going back. Binary handles the operator levels, Unary the prefixes and
 * suffixes, and Primary the literals, names and brackets, whose contents lead back into Binary.
 * Names are not looked up and nothing is calculated here.
 */
#include "workbench/debugger/eval/Expression.h"

#include "platform/pascal/Lexer.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "workbench/core/Texts.h"

#include <fmt/format.h>

namespace Kelm::Debug {

namespace {

using Pascal::TToken;
using enum Pascal::TTokenKind;

/// Bounds the depth of parsing and evaluating.
constexpr size_t MaxTokens = 500;

/// From the weakest binding to the strongest.
const std::vector<TStringArray> Operators = {{"=", "<>", "<", ">", "<=", ">=", "in", "is"},
                                             {"+", "-", "or", "xor"},
                                             {"*", "/", "div", "mod", "and", "shl", "shr", "as"}};

/// The lexer serves colouring and leaves these in pieces: two-character symbols, and an exponent with a sign.
bool Continues(std::string_view AFront, const TToken& ANext)
{
    // A number grows in two steps: in 1e+5 the piece "1e" takes the sign, then "1e+" takes the 5.
    // Asking for a leading digit keeps a name such as size from swallowing the sign in size+1.
    if (IsAsciiDigit(AFront.front()))
        return (EndsWithText(AFront, "e") && MatchText(ANext.Text, {"+", "-"})) ||
               ((AFront.ends_with('+') || AFront.ends_with('-')) && ANext.Kind == tkNumber);
    return MatchText(std::string(AFront).append(ANext.Text), {"<>", "<=", ">=", ".."});
}

std::vector<TToken> Tokenize(std::string_view AText)
{
    auto state = Pascal::TLexState::lsCode;
    std::vector<TToken> tokens;
    for (const auto& token : ScanPascal(AText, state)) {
        auto* last = tokens.empty() ? nullptr : &tokens.back();
        // Pieces join only where they touch, so "< =" stays two tokens. A dropped comment still
        // leaves a gap in the offsets and keeps its neighbours apart.
        if (last && last->Offset + last->Text.size() == token.Offset && Continues(last->Text, token))
            last->Text = AText.substr(last->Offset, last->Text.size() + token.Text.size());
        else if (token.Kind != tkComment)
            tokens.push_back(token);
    }
    if (tokens.size() > MaxTokens)
        throw Workbench::TrError<EEvaluationError>("The expression is too long", "Der Ausdruck ist zu lang");
    return tokens;
}

// Takes one token, quoted or a character constant: 'it''s' yields it's and #65 yields A. A lone
// quote is an odd count and throws, so the length minus two cannot wrap around.
std::string StringValue(std::string_view AToken)
{
    if (AToken.starts_with('\'')) {
        if (std::ranges::count(AToken, '\'') % 2 != 0)
            throw Workbench::TrError<EEvaluationError>("Unterminated string", "Nicht abgeschlossener String");
        return ReplaceAll(AToken.substr(1, AToken.size() - 2), "''", "'");
    }
    const auto code = TryStrToInt(AToken.substr(1));
    if (!code || *code < 0 || *code > 0xFFFF)
        throw Workbench::TrError<EEvaluationError>("Invalid character constant %s", "Ungültige Zeichenkonstante %s",
                                                   AToken);
    std::string text;
    AppendUtf8(text, *code);
    return text;
}

class TParser
{
public:
    explicit TParser(std::string_view AText) : FTokens(Tokenize(AText)) {}

    TNode Whole()
    {
        auto node = Binary();
        if (Peek())
            Unexpected();
        return node;
    }

private:
    const TToken* Peek() const { return FNext < FTokens.size() ? &FTokens[FNext] : nullptr; }
    bool NextIs(Pascal::TTokenKind AKind) const { return Peek() && Peek()->Kind == AKind; }
    std::string_view Take() { return FTokens[FNext++].Text; }

    // Ignores case and the token's kind. A string keeps its quotes in the token, so the text 'not'
    // is never taken for the operator.
    bool Skip(std::string_view AText)
    {
        const bool found = Peek() && SameText(Peek()->Text, AText);
        FNext += found;
        return found;
    }

    [[noreturn]] void Unexpected() const
    {
        if (Peek())
            throw Workbench::TrError<EEvaluationError>("Syntax error at '%s'", "Syntaxfehler bei '%s'", Peek()->Text);
        throw Workbench::TrError<EEvaluationError>("Syntax error: the expression is incomplete",
                                                   "Syntaxfehler: Der Ausdruck ist unvollständig");
    }

    void Expect(std::string_view AText)
    {
        if (!Skip(AText))
            Unexpected();
    }

    static TNode Over(TNodeKind AKind, std::string AText, TNode AOperand)
    {
        TNode node{AKind, std::move(AText)};
        node.Operands.push_back(std::move(AOperand));
        return node;
    }

    // Operands are parsed one level tighter while the loop collects this level's operators, which
    // groups from the left: 10 - 4 - 3 becomes (10 - 4) - 3. Past the last level comes Unary, so
    // -a * b is (-a) * b.
    TNode Binary(size_t ALevel = 0)
    {
        if (ALevel == Operators.size())
            return Unary();
        auto node = Binary(ALevel + 1);
        while (Peek() && IndexOfText(Operators[ALevel], Peek()->Text)) {
            node = Over(nkBinary, LowerCase(Take()), std::move(node));
            node.Operands.push_back(Binary(ALevel + 1));
        }
        return node;
    }

    TNode Unary()
    {
        for (const char* sign : {"not", "-", "+", "@"})
            if (Skip(sign))
                return Over(nkUnary, sign, Unary());
        // Suffixes bind tighter than prefixes and wrap what has been read so far: @a.b[1] is the
        // address of the element. The wrapped value becomes the first operand, and List appends
        // the indexes or arguments after it.
        for (auto node = Primary();;) {
            if (Skip("."))
                node = Over(nkMember, Name(), std::move(node));
            else if (Skip("^"))
                node = Over(nkUnary, "^", std::move(node));
            else if (Skip("["))
                node = List(Over(nkIndex, "", std::move(node)), "]");
            else if (Skip("("))
                node = List(Over(nkCall, "", std::move(node)), ")");
            else
                return node;
        }
    }

    TNode Primary()
    {
        if (NextIs(tkNumber))
            return {nkNumber, std::string(Take())};
        if (NextIs(tkString)) {
            TNode node{nkString, ""};
            while (NextIs(tkString))
                node.Text += StringValue(Take());
            return node;
        }
        // A bracket that follows a value has already been taken as an index by Unary, so one met
        // here opens a set.
        if (Skip("["))
            return List({nkSet, ""}, "]");
        if (!Skip("("))
            return {nkName, Name()};
        auto node = Binary();
        Expect(")");
        return node;
    }

    // Keywords pass as names too, so that words such as nil or string reach the lookup whichever
    // kind the lexer gives them. A leading & is dropped.
    std::string Name()
    {
        if (!NextIs(tkIdentifier) && !NextIs(tkKeyword))
            Unexpected();
        const auto name = Take();
        return std::string(name.substr(name.starts_with('&')));
    }

    // Appends to the operands ANode already has; an immediate closer leaves them as they are, as
    // in f(). In a set, [1..3, 5] gives two operands, a ".." node and 5. Elsewhere ".." is a
    // syntax error.
    TNode List(TNode ANode, std::string_view ACloser)
    {
        if (Skip(ACloser))
            return ANode;
        do {
            auto item = Binary();
            if (ANode.Kind == nkSet && Skip("..")) {
                item = Over(nkBinary, "..", std::move(item));
                item.Operands.push_back(Binary());
            }
            ANode.Operands.push_back(std::move(item));
        } while (Skip(","));
        Expect(ACloser);
        return ANode;
    }

    const std::vector<TToken> FTokens;
    size_t FNext = 0;
};

} // namespace

TNode ParseExpression(std::string_view AText)
{
    return TParser(AText).Whole();
}

} // namespace Kelm::Debug
