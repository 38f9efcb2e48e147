// Finding a byte string in a long text many bytes at a time, ASCII letters optionally in either case: the quick
// first pass before a regular expression looks at the few places that can match. Any thread; a finder is immutable.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Kelm {

class TLiteralFinder
{
public:
    /// ANeedle must not be empty. With AIgnoreAsciiCase an ASCII letter also matches its other case, and nothing else.
    TLiteralFinder(std::string_view ANeedle, bool AIgnoreAsciiCase);

    /// A finder for a part of the literal that every match of it contains, also when letter case is ignored by
    /// Unicode's rules as the regular expressions do: there the part holds only ASCII characters, and none of k and s,
    /// which the Kelvin sign and the long s match too. Nothing when no such part is left.
    static std::optional<TLiteralFinder> ForPartOf(std::string_view ALiteral, bool AIgnoreCase);

    /// The offset of the first occurrence at or after AFrom, or npos.
    size_t Find(std::string_view AText, size_t AFrom = 0) const;
    size_t Size() const { return FNeedle.size(); }

    static constexpr size_t npos = std::string_view::npos;

private:
    bool MatchesAt(const char* AText) const;

    /// Letters in lower case when case is ignored; then `FFold` holds 0x20 at their places, which makes an upper-case
    /// letter of the text lower case.
    std::string FNeedle;
    std::string FFold;
    /// The two places of the needle whose bytes are rarest in text, which the quick pass compares first.
    std::array<size_t, 2> FProbes{};
};

} // namespace Kelm
