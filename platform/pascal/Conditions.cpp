/*
 * Follows conditional compilation in three-valued logic, with a stack of open conditions and sets
 * of symbols. Take splits a directive: an opening one pushes a frame, a branch or an end goes to
 * TakeBranch, and a define or undefine changes the symbols as far as Reading says that the code
 * there is read. The text of an {$IF} goes through Evaluate to TExpression, a recursive-descent
 * parser that asks Defined about symbols. Directives have to be taken in source order, because
 * answers rest on the frames and symbols left by earlier ones.
 */
#include "platform/pascal/Conditions.h"

#include "platform/pascal/Lexer.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <functional>

namespace Kelm::Pascal {

namespace {

TTruth Not(TTruth A)
{
    return A == TTruth::trUnknown ? A : (A == TTruth::trTrue ? TTruth::trFalse : TTruth::trTrue);
}

TTruth And(TTruth A, TTruth B)
{
    // One false operand settles the result even when the other is unknown.
    if (A == TTruth::trFalse || B == TTruth::trFalse)
        return TTruth::trFalse;
    return A == TTruth::trTrue && B == TTruth::trTrue ? TTruth::trTrue : TTruth::trUnknown;
}

TTruth Or(TTruth A, TTruth B)
{
    // De Morgan carries the same rule over: true or unknown becomes Not(And(false, unknown)),
    // which is true.
    return Not(And(Not(A), Not(B)));
}

TTruth TruthOf(bool A)
{
    return A ? TTruth::trTrue : TTruth::trFalse;
}

/// The first word of a directive's argument: `{$IFDEF X}` and `{$ENDIF X}` may carry a remark behind it.
std::string_view FirstWord(std::string_view AArgument)
{
    const auto end = std::ranges::find_if(AArgument, [](char AChar) { return IsBlank(AChar); });
    return AArgument.substr(0, static_cast<std::size_t>(end - AArgument.begin()));
}

/// An {$IF} expression of defined(), not, and, or and brackets, over its tokens; anything else is unknown.
class TExpression
{
public:
    TExpression(std::string_view AText, const std::function<TTruth(std::string_view)>& ADefined) : FDefined(ADefined)
    {
        auto state = TLexState::lsCode;
        FTokens = ScanPascal(AText, state);
    }

    TTruth Value()
    {
        const auto value = Disjunction();
        // Tokens left over mean that the grammar did not cover the expression: `defined(A) = 1`
        // stops at `=` and is unknown, whatever A is.
        return FIndex == FTokens.size() && !FFailed ? value : TTruth::trUnknown;
    }

private:
    bool Accept(std::string_view AWord)
    {
        if (FIndex >= FTokens.size() || !SameText(FTokens[FIndex].Text, AWord))
            return false;
        ++FIndex;
        return true;
    }

    TTruth Disjunction()
    {
        auto value = Conjunction();
        while (Accept("or"))
            value = Or(value, Conjunction());
        return value;
    }

    TTruth Conjunction()
    {
        auto value = Factor();
        while (Accept("and"))
            value = And(value, Factor());
        return value;
    }

    TTruth Factor()
    {
        // `not` takes a single factor, so `not defined(A) and defined(B)` negates only the first
        // test.
        if (Accept("not"))
            return Not(Factor());
        if (Accept("(")) {
            const auto value = Disjunction();
            FFailed = FFailed || !Accept(")");
            return value;
        }
        if (Accept("defined") && Accept("(") && FIndex < FTokens.size() &&
            FTokens[FIndex].Kind == TTokenKind::tkIdentifier) {
            const auto symbol = FTokens[FIndex++].Text;
            FFailed = FFailed || !Accept(")");
            return FDefined(symbol);
        }
        FFailed = true;
        // Jumping to the end makes every later Accept fail, so the callers unwind without reading
        // on. Tokens already taken by a partial match, such as `defined` without a bracket, do not
        // matter then.
        FIndex = FTokens.size();
        return TTruth::trUnknown;
    }

    // Held by reference: the function must outlive the expression, which the local in Evaluate
    // ensures.
    const std::function<TTruth(std::string_view)>& FDefined;
    std::vector<TToken> FTokens;
    std::size_t FIndex = 0;
    bool FFailed = false;
};

} // namespace

std::optional<TDirectiveParts> SplitDirective(std::string_view ADirective)
{
    const bool starred = ADirective.starts_with("(*$") && ADirective.ends_with("*)");
    if (!starred && !(ADirective.starts_with("{$") && ADirective.ends_with("}")))
        return std::nullopt;
    // The cuts drop the opening and closing marks: `(*$IFDEF X*)` has 12 characters, and 7 from
    // position 3 on give `IFDEF X`. The name then ends at the first character that is no letter,
    // so `{$I+}` splits into `I` and `+`.
    const auto body =
        starred ? ADirective.substr(3, ADirective.size() - 5) : ADirective.substr(2, ADirective.size() - 3);
    const auto nameEnd = std::ranges::find_if(body, [](char AChar) { return !IsAsciiLetter(AChar); }) - body.begin();
    return TDirectiveParts{body.substr(0, static_cast<std::size_t>(nameEnd)),
                           TrimView(body.substr(static_cast<std::size_t>(nameEnd)))};
}

// An empty list differs from none: with it, symbols not defined are false instead of unknown.
TConditionReader::TConditionReader(std::optional<std::vector<std::string>> ADefined) : FKnown(ADefined.has_value())
{
    if (ADefined)
        for (const auto& symbol : *ADefined)
            FDefined.insert(UpperCase(symbol));
}

TTruth TConditionReader::Defined(std::string_view ASymbol) const
{
    const auto symbol = UpperCase(ASymbol);
    // Tested first, because a symbol that became unknown may still stand in FDefined or
    // FUndefined.
    if (FUnknown.contains(symbol))
        return TTruth::trUnknown;
    if (FDefined.contains(symbol))
        return TTruth::trTrue;
    return FKnown || FUndefined.contains(symbol) ? TTruth::trFalse : TTruth::trUnknown;
}

TTruth TConditionReader::Evaluate(std::string_view AExpression) const
{
    const std::function<TTruth(std::string_view)> defined = [this](std::string_view ASymbol) {
        return Defined(ASymbol);
    };
    return TExpression(AExpression, defined).Value();
}

void TConditionReader::SetSymbol(std::string_view ASymbol, bool ADefine, TTruth AReading)
{
    const auto symbol = UpperCase(ASymbol);
    if (symbol.empty() || AReading == TTruth::trFalse)
        return;
    // Code whose reading is not known leaves the symbol as it was or as that code sets it.
    if (AReading == TTruth::trUnknown) {
        // If the symbol already has the value that this code would give it, it stays known either
        // way. With X defined, a doubtful {$DEFINE X} changes nothing, while a doubtful {$UNDEF X}
        // makes it unknown.
        if (Defined(symbol) != TruthOf(ADefine))
            FUnknown.insert(symbol);
        return;
    }
    // A directive that is surely read settles a symbol that was in doubt.
    FUnknown.erase(symbol);
    if (ADefine) {
        FDefined.insert(symbol);
        FUndefined.erase(symbol);
    } else {
        FDefined.erase(symbol);
        FUndefined.insert(symbol);
    }
}

TTruth TConditionReader::Reading() const
{
    // With no open condition the text is read; one false frame outweighs unknown ones around it.
    auto reading = TTruth::trTrue;
    for (const auto& frame : FFrames)
        reading = And(reading, frame.Branch);
    return reading;
}

void TConditionReader::TakeBranch(std::string_view AName, std::string_view AArgument)
{
    auto& frame = FFrames.back();
    if (SameText(AName, "ELSE")) {
        // Taken covers the current branch too, so it must be used before it is updated.
        frame.Branch = Not(frame.Taken);
        frame.Taken = TTruth::trTrue;
    } else if (SameText(AName, "ELSEIF")) {
        const auto condition = Evaluate(AArgument);
        // After an unknown {$IF}, an {$ELSEIF} that holds is itself unknown, but Taken becomes
        // Or(unknown, true), which is true, so a following {$ELSE} is surely not read.
        frame.Branch = And(Not(frame.Taken), condition);
        frame.Taken = Or(frame.Taken, condition);
    } else if (MatchText(AName, {"ENDIF", "IFEND"})) {
        FFrames.pop_back();
    }
}

void TConditionReader::Take(std::string_view ADirective)
{
    const auto parts = SplitDirective(ADirective);
    if (!parts)
        return;
    const auto& [name, argument] = *parts;
    const auto open = [&](TTruth ACondition) { FFrames.push_back({ACondition, ACondition}); };
    if (SameText(name, "IFDEF"))
        open(Defined(FirstWord(argument)));
    else if (SameText(name, "IFNDEF"))
        open(Not(Defined(FirstWord(argument))));
    else if (SameText(name, "IF"))
        open(Evaluate(argument));
    else if (SameText(name, "IFOPT"))
        open(TTruth::trUnknown);
    // A branch or end without its start stops the compiler, so what follows it matters little.
    else if (!FFrames.empty())
        TakeBranch(name, argument);

    // A macro's value is cut off at the colon: `Max:=10` sets `Max`.
    if (MatchText(name, {"DEFINE", "UNDEF"}))
        SetSymbol(FirstWord(argument.substr(0, argument.find(':'))), SameText(name, "DEFINE"), Reading());
}

} // namespace Kelm::Pascal
