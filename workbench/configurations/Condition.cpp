/*
 * Evaluates an MSBuild condition by recursive descent, straight over the text and without a syntax
 * tree. Disjunction calls Conjunction, which calls Factor, so "and" binds tighter than "or";
 * parentheses lead back to Disjunction. The methods share FRest and take their part off its front,
 * so they must run in the order of the text. Malformed text throws TMalformed, which
 * EvaluateCondition turns into no answer.
 */
#include "workbench/configurations/Condition.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"

namespace Kelm::Workbench {

namespace {

// Bounds the recursion, so that a long row of parentheses or exclamation marks cannot exhaust the
// stack.
constexpr int DeepestNesting = 64;

struct TMalformed
{};

class TConditionParser
{
public:
    TConditionParser(std::string_view AText, const TConditionContext& AContext) : FRest(AText), FContext(AContext) {}

    bool Whole()
    {
        const bool value = Disjunction();
        Require(TrimView(FRest).empty());
        return value;
    }

private:
    static void Require(bool AWellFormed)
    {
        if (!AWellFormed)
            throw TMalformed();
    }

    bool Take(std::string_view AToken)
    {
        // Trims even when the token is absent; Operand relies on that before it looks at the first
        // character.
        FRest = TrimView(FRest);
        if (!StartsWithText(FRest, AToken))
            return false;
        FRest.remove_prefix(AToken.size());
        return true;
    }

    bool Disjunction()
    {
        bool value = Conjunction();
        // The right side is called first, because a short circuit would leave its text unread and
        // Whole would reject the rest. The same goes for "and" below.
        while (Take("or"))
            value = Conjunction() || value;
        return value;
    }

    bool Conjunction()
    {
        bool value = Factor();
        while (Take("and"))
            value = Factor() && value;
        return value;
    }

    bool Factor()
    {
        const TScopedValue deeper(FDepth, FDepth + 1);
        Require(FDepth < DeepestNesting);
        if (Take("!"))
            return !Factor();
        if (Take("Exists"))
            return Exists();
        if (!Take("("))
            return Comparison();
        const bool value = Disjunction();
        Require(Take(")"));
        return value;
    }

    bool Exists()
    {
        Require(Take("("));
        const auto path = Operand();
        Require(Take(")"));
        return !path.empty() && PathExists(ExpandFileNameCase(path, FContext.Folder));
    }

    bool Comparison()
    {
        const auto left = Operand();
        if (Take("=="))
            return SameText(left, Operand());
        if (Take("!="))
            return !SameText(left, Operand());
        // An operand that stands alone must expand to true or false, otherwise the condition is
        // malformed.
        Require(MatchText(left, {"true", "false"}));
        return SameText(left, "true");
    }

    std::string Operand()
    {
        const bool isQuoted = Take("'");
        // For $(Config)=='x' the end is 9, just behind the parenthesis. Without a closing
        // parenthesis, npos + 1 gives 0, which the check below rejects.
        const auto end = isQuoted                  ? FRest.find('\'')
                         : FRest.starts_with("$(") ? FRest.find(')') + 1
                                                   : std::min(FRest.find_first_of(" =!()"), FRest.size());
        // Quoted text may be empty, but a bare operand may not.
        Require(isQuoted ? end != std::string_view::npos : end > 0);
        const auto text = FRest.substr(0, end);
        FRest.remove_prefix(end + isQuoted);
        // Expanded after it is cut out, so quotes or operators in a property's value cannot change
        // how the condition is parsed.
        return FContext.Expand(text);
    }

    std::string_view FRest;
    const TConditionContext& FContext;
    int FDepth = 0;
};

} // namespace

std::optional<bool> EvaluateCondition(std::string_view ACondition, const TConditionContext& AContext)
{
    try {
        return TrimView(ACondition).empty() || TConditionParser(ACondition, AContext).Whole();
    } catch (const TMalformed&) {
        return std::nullopt;
    }
}

} // namespace Kelm::Workbench
