// Which text of a Pascal source the compiler reads under conditional compilation, from the symbols that it defines
// and the directives as they come: {$IFDEF}, {$IFNDEF}, {$IF} and {$ELSEIF} of defined(), not, and, or and brackets,
// {$ELSE}, {$ENDIF}, {$IFEND}, {$DEFINE} and {$UNDEF}. What cannot be told from symbols alone, {$IFOPT}, an {$IF}
// that compares values or asks declared(), and a symbol that code whose reading is not known defines, is unknown,
// and so is all that it encloses. Any thread.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Pascal {

enum class TTruth { trFalse, trTrue, trUnknown };

/// `{$NAME argument}` or `(*$NAME argument*)`: the name as written, the argument trimmed; nothing for a comment.
struct TDirectiveParts
{
    std::string_view Name;
    std::string_view Argument;
};
std::optional<TDirectiveParts> SplitDirective(std::string_view ADirective);

class TConditionReader
{
public:
    /// The symbols that the compiler defines before it reads the first line, compared ignoring case. Without them
    /// every symbol is unknown.
    explicit TConditionReader(std::optional<std::vector<std::string>> ADefined);

    /// Follows one directive; any other is ignored.
    void Take(std::string_view ADirective);
    /// Whether the compiler reads the text behind the directives taken so far.
    TTruth Reading() const;

private:
    struct TFrame
    {
        TTruth Branch;
        /// Whether a branch before this one was read.
        TTruth Taken;
    };

    TTruth Defined(std::string_view ASymbol) const;
    TTruth Evaluate(std::string_view AExpression) const;
    void TakeBranch(std::string_view AName, std::string_view AArgument);
    void SetSymbol(std::string_view ASymbol, bool ADefine, TTruth AReading);

    bool FKnown;
    std::set<std::string> FDefined;
    /// Undefined by the source, which also tells where the compiler's symbols are not known.
    std::set<std::string> FUndefined;
    std::set<std::string> FUnknown;
    std::vector<TFrame> FFrames;
};

} // namespace Kelm::Pascal
