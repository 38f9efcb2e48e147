// Perl-style regular expressions over UTF-8 text. Offsets are in bytes. Threads may share a `TRegex`.
#pragma once

#include "platform/runtime/Exceptions.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

/// A malformed pattern.
struct ERegularExpressionError : Exception
{
    using Exception::Exception;
};

/// A match gave up because it backtracked too much.
struct ERegexLimitError : ERegularExpressionError
{
    using ERegularExpressionError::ERegularExpressionError;
};

struct TRegexOptions
{
    bool IgnoreCase = false;
    /// "^" and "$" also match at line breaks (CR LF, LF or CR).
    bool MultiLine = false;
    /// "." also matches line breaks.
    bool SingleLine = false;
    /// \w, \d, \s and \b follow Unicode instead of ASCII.
    bool UnicodeClasses = false;
    /// Lets `IsMatch` be interrupted, at some cost in speed. The limit on backtracking alone does not bound the time:
    /// it starts afresh at each position of the text.
    bool Interruptible = false;
};

/// One match. It points into the searched text, which must outlive it.
struct TMatch
{
    size_t Offset = 0;
    size_t Length = 0;
    /// The whole match, then the groups; a group that took no part has a null `data()`.
    std::vector<std::string_view> Groups;

    size_t End() const { return Offset + Length; }
    /// The text of a group; empty if there is no such group.
    std::string Group(size_t AIndex = 0) const { return AIndex < Groups.size() ? std::string(Groups[AIndex]) : ""; }
};

class TRegex
{
public:
    explicit TRegex(std::string_view APattern, TRegexOptions AOptions = {});

    /// A pattern that matches the text literally.
    static std::string Escape(std::string_view AText);

    bool IsMatch(std::string_view AText) const;
    /// An interruptible expression asks AGiveUp again and again while it runs, and yields nothing once that is true.
    /// AGiveUp must neither throw nor match.
    std::optional<bool> IsMatch(std::string_view AText, const std::function<bool()>& AGiveUp) const;
    std::optional<TMatch> Match(std::string_view AText, size_t AFrom = 0) const;
    std::vector<TMatch> Matches(std::string_view AText) const;
    /// Visits the matches from left to right while AVisit returns true.
    void ForEachMatch(std::string_view AText, const std::function<bool(const TMatch&)>& AVisit) const;

    /// Replaces every match with `Expand(match, AReplacement)`.
    std::string Replace(std::string_view AText, std::string_view AReplacement) const;
    std::string ReplaceEach(std::string_view AText, const std::function<std::string(const TMatch&)>& AReplace) const;
    /// Fills in $1, \1, ${1}, ${name} and $& (the whole match); "$$" and "\\" stand for one such character.
    std::string Expand(const TMatch& AMatch, std::string_view AReplacement) const;

    std::optional<size_t> GroupNumber(std::string_view AName) const;

private:
    struct TCompiled;
    std::shared_ptr<const TCompiled> FCompiled;
};

/// The text that every match of the pattern begins with, read from the pattern's first characters up to the first
/// one that is not a plain character or a zero-width assertion; empty when that cannot be told, such as for any
/// pattern with an alternative. For a quick search before the expression itself runs.
std::string LiteralPrefix(std::string_view APattern);

} // namespace Kelm
