/*
 * Compares, searches, splits, trims and converts byte strings. The routines that ignore case fold
 * ASCII letters through the one-character `UpperCase`, and the hash does the same, so that it
 * agrees with `SameText`. Both replacing routines share one copying loop and differ only in the
 * search they hand to it. Number parsing narrows step by step: the 64-bit parser does the reading
 * and the `int` versions check its result, which version comparison then uses for each part. The
 * functions keep no state between calls; those that return views point into the caller's text,
 * which must outlive them.
 */
#include "platform/runtime/Text.h"

#include "platform/runtime/Fnv1a.h"
#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace Kelm {

namespace {

constexpr size_t None = std::string_view::npos;

// Folding goes byte by byte, so bytes beyond ASCII match only when identical: a UTF-8 "é" and "É"
// count as different.
constexpr auto SameLetter = [](char ALeft, char ARight) { return UpperCase(ALeft) == UpperCase(ARight); };

std::string_view WithoutLeadingBlanks(std::string_view AText)
{
    while (!AText.empty() && IsBlank(AText.front()))
        AText.remove_prefix(1);
    return AText;
}

std::string_view WithoutTrailingBlanks(std::string_view AText)
{
    while (!AText.empty() && IsBlank(AText.back()))
        AText.remove_suffix(1);
    return AText;
}

// Cuts the prefix off AText itself, but only on a match; on false the caller's view is unchanged,
// so several prefixes can be tried in turn. Case is ignored, so "0x" also takes "0X".
bool SkipPrefix(std::string_view& AText, std::string_view APrefix)
{
    if (!StartsWithText(AText, APrefix))
        return false;
    AText.remove_prefix(APrefix.size());
    return true;
}

std::string ReplaceFound(std::string_view AText, size_t ALength, std::string_view ANew, auto AFindFrom)
{
    std::string result;
    size_t done = 0;
    // The search resumes behind the last match in the old text, so inserted text is never searched
    // again: "aaa" with "aa" replaced by "b" gives "ba". The length check comes first because an
    // empty pattern would be found at `done` each time and the loop would never advance.
    for (size_t found; ALength > 0 && (found = AFindFrom(done)) != None; done = found + ALength)
        result.append(AText.substr(done, found - done)).append(ANew);
    return result.append(AText.substr(done));
}

} // namespace

std::string LowerCase(std::string_view AText)
{
    std::string result(AText);
    for (char& letter : result)
        letter = LowerCase(letter);
    return result;
}

std::string UpperCase(std::string_view AText)
{
    std::string result(AText);
    for (char& letter : result)
        letter = UpperCase(letter);
    return result;
}

bool SameText(std::string_view ALeft, std::string_view ARight)
{
    return ALeft.size() == ARight.size() && std::equal(ALeft.begin(), ALeft.end(), ARight.begin(), SameLetter);
}

int CompareText(std::string_view ALeft, std::string_view ARight)
{
    const auto [left, right] = std::mismatch(ALeft.begin(), ALeft.end(), ARight.begin(), ARight.end(), SameLetter);
    // The end of a text counts as -1, below even a zero byte, so a prefix sorts first: "ab"
    // against "abc" gives -1 - 67 = -68. The unsigned cast puts bytes from 0x80 on behind ASCII
    // where `char` is signed.
    const int leftCode = left == ALeft.end() ? -1 : static_cast<unsigned char>(UpperCase(*left));
    const int rightCode = right == ARight.end() ? -1 : static_cast<unsigned char>(UpperCase(*right));
    return leftCode - rightCode;
}

bool StartsWithText(std::string_view AText, std::string_view APrefix)
{
    // `substr` stops at the end of a text shorter than the prefix, and the size check in
    // `SameText` then rejects it.
    return SameText(AText.substr(0, APrefix.size()), APrefix);
}

bool EndsWithText(std::string_view AText, std::string_view ASuffix)
{
    // The size check must come first, since the subtraction would wrap for a suffix longer than
    // the text.
    return AText.size() >= ASuffix.size() && SameText(AText.substr(AText.size() - ASuffix.size()), ASuffix);
}

size_t FindText(std::string_view AText, std::string_view APart, size_t AFrom)
{
    if (AFrom > AText.size())
        return None;
    const auto found = std::search(AText.begin() + AFrom, AText.end(), APart.begin(), APart.end(), SameLetter);
    // An empty part is found at AFrom, even when that is the end of the text, where `std::search`
    // returns the same iterator as for a failure.
    return found == AText.end() && !APart.empty() ? None : static_cast<size_t>(found - AText.begin());
}

bool ContainsText(std::string_view AText, std::string_view APart)
{
    return FindText(AText, APart) != None;
}

bool MatchText(std::string_view AText, std::initializer_list<std::string_view> ACandidates)
{
    return std::ranges::any_of(ACandidates, [&](std::string_view ACandidate) { return SameText(AText, ACandidate); });
}

std::optional<size_t> IndexOfText(const TStringArray& AList, std::string_view AText)
{
    for (size_t i = 0; i < AList.size(); ++i)
        if (SameText(AList[i], AText))
            return i;
    return std::nullopt;
}

bool Contains(std::string_view AText, std::string_view APart)
{
    return AText.find(APart) != None;
}

bool IsOneOf(std::string_view AText, std::span<const std::string_view> AWords)
{
    return std::ranges::find(AWords, AText) != AWords.end();
}

size_t TTextHash::operator()(std::string_view AText) const
{
    // Must fold letters exactly as `SameText` does: keys that compare equal but hash differently
    // would be missed in an unordered container.
    return Fnv1a(AText, [](char ALetter) { return UpperCase(ALetter); });
}

std::string Trim(std::string_view AText)
{
    return std::string(TrimView(AText));
}

std::string TrimLeft(std::string_view AText)
{
    return std::string(WithoutLeadingBlanks(AText));
}

std::string TrimRight(std::string_view AText)
{
    return std::string(WithoutTrailingBlanks(AText));
}

std::string_view TrimView(std::string_view AText)
{
    return WithoutTrailingBlanks(WithoutLeadingBlanks(AText));
}

std::string ReplaceAll(std::string_view AText, std::string_view AOld, std::string_view ANew)
{
    return ReplaceFound(AText, AOld.size(), ANew, [&](size_t AFrom) { return AText.find(AOld, AFrom); });
}

std::string ReplaceAllText(std::string_view AText, std::string_view AOld, std::string_view ANew)
{
    return ReplaceFound(AText, AOld.size(), ANew, [&](size_t AFrom) { return FindText(AText, AOld, AFrom); });
}

std::string WithVisibleZeroBytes(std::string_view AText)
{
    // The explicit length is needed: built from the literal alone, the view would end before its
    // zero byte and be empty, and nothing would be replaced.
    return ReplaceAll(AText, std::string_view("\0", 1), "\\0");
}

TStringArray Split(std::string_view AText, char ASeparator)
{
    TStringArray pieces;
    // `start` may equal the size, so that a separator at the end yields a last empty piece: "a;"
    // gives "a" and "". The test for an empty text keeps that same rule from yielding one piece
    // for it.
    for (size_t start = 0; !AText.empty() && start <= AText.size();) {
        const size_t end = std::min(AText.find(ASeparator, start), AText.size());
        pieces.emplace_back(AText.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

TStringArray SplitTrimmed(std::string_view AText, std::string_view ASeparators)
{
    TStringArray pieces;
    for (size_t start = 0; start < AText.size();) {
        const size_t end = std::min(AText.find_first_of(ASeparators, start), AText.size());
        if (const auto piece = TrimView(AText.substr(start, end - start)); !piece.empty())
            pieces.emplace_back(piece);
        start = end + 1;
    }
    return pieces;
}

std::vector<std::string_view> SplitLineViews(std::string_view AText)
{
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < AText.size();) {
        size_t end = start;
        while (end < AText.size() && AText[end] != '\n' && AText[end] != '\r')
            ++end;
        lines.push_back(AText.substr(start, end - start));
        // At the end of the text `substr(end)` is still valid and empty, and the step of 1 takes
        // `start` past the size, which ends the loop.
        start = end + (AText.substr(end).starts_with(CrLf) ? 2 : 1);
    }
    return lines;
}

TStringArray SplitLines(std::string_view AText)
{
    const auto lines = SplitLineViews(AText);
    return {lines.begin(), lines.end()};
}

std::string Join(const TStringArray& AParts, std::string_view ASeparator)
{
    return fmt::to_string(fmt::join(AParts, ASeparator));
}

TStringArray WrapAtWords(std::string_view ALine, size_t AColumns)
{
    TStringArray lines;
    std::string line;
    for (const auto& word : SplitTrimmed(ALine, " ")) {
        // The 1 is the space between the words. With 5 columns, "ab cd ef" first fills "ab cd" (2
        // + 1 + 2 = 5), then "ef" would make 8 and starts a new line. The test for an empty line
        // keeps an overlong word from pushing an empty line ahead of itself.
        if (!line.empty() && Utf16Length(line) + 1 + Utf16Length(word) > AColumns)
            lines.push_back(std::exchange(line, {}));
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

std::string CrLfLines(std::initializer_list<std::string_view> ALines)
{
    std::string text;
    for (const auto line : ALines)
        text.append(line).append(CrLf);
    return text;
}

std::string AdjustLineBreaks(std::string_view AText, std::string_view ALineBreak)
{
    std::string result;
    result.reserve(AText.size());
    // Whole lines are copied at once: a character-wise copy showed in the profile of a large validation report.
    for (std::size_t start = 0;;) {
        const auto lineBreak = AText.find_first_of("\r\n", start);
        // Without a further break the count is huge, and `substr` cuts it down to the rest of the
        // text.
        result.append(AText.substr(start, lineBreak - start));
        if (lineBreak == std::string_view::npos)
            return result;
        result += ALineBreak;
        const bool crLf = AText[lineBreak] == '\r' && AText.substr(lineBreak + 1).starts_with('\n');
        start = lineBreak + (crLf ? 2 : 1);
    }
}

std::optional<int64_t> TryStrToInt64(std::string_view AText)
{
    AText.remove_prefix(std::min(AText.find_first_not_of(' '), AText.size()));
    const bool negative = SkipPrefix(AText, "-");
    if (!negative)
        SkipPrefix(AText, "+");
    // The sign has been taken off before the base prefix, so "-$10" is -16 while "$-10" fails:
    // `from_chars` accepts no sign for an unsigned type.
    const int base = SkipPrefix(AText, "$") || SkipPrefix(AText, "0x") ? 16 : 10;

    uint64_t magnitude = 0;
    const char* end = AText.data() + AText.size();
    const auto parsed = std::from_chars(AText.data(), end, magnitude, base);
    // The negative range reaches one further. For -9223372036854775808 the magnitude is 2^63,
    // which is allowed only with the minus sign; negating it as unsigned avoids signed overflow.
    const uint64_t largest = uint64_t{std::numeric_limits<int64_t>::max()} + (negative ? 1 : 0);
    // Stopping before the end counts as failure, so trailing blanks are refused, as is a sign or
    // base prefix with no digits behind it.
    if (parsed.ec != std::errc() || parsed.ptr != end || magnitude > largest)
        return std::nullopt;
    return static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
}

std::optional<int> TryStrToInt(std::string_view AText)
{
    const auto value = TryStrToInt64(AText);
    // A value is refused rather than cut down: "$FFFFFFFF" is 4294967295 and yields nothing, not
    // -1.
    return value && std::in_range<int>(*value) ? std::optional<int>(*value) : std::nullopt;
}

int StrToIntDef(std::string_view AText, int ADefault)
{
    return TryStrToInt(AText).value_or(ADefault);
}

std::optional<int> TryDigitsToInt(std::string_view AText)
{
    // Nine digits reach at most 999999999, below the limit of a 32-bit `int`, so the loop needs no
    // overflow check. Leading zeros count towards the nine.
    if (AText.empty() || AText.size() > 9 || !std::ranges::all_of(AText, IsAsciiDigit))
        return std::nullopt;
    int value = 0;
    for (const char digit : AText)
        value = value * 10 + (digit - '0');
    return value;
}

std::optional<double> TryStrToFloat(std::string_view AText)
{
    AText = TrimView(AText);
    // `from_chars` takes a minus sign but no plus, so the plus is removed here. "+-5" keeps its
    // plus and therefore fails instead of being read as -5.
    if (!AText.starts_with("+-"))
        SkipPrefix(AText, "+");
    double value = 0;
    const char* end = AText.data() + AText.size();
    const auto parsed = std::from_chars(AText.data(), end, value);
    // `from_chars` also reads "inf" and "nan", which the check for a finite value turns away.
    if (parsed.ec != std::errc() || parsed.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FloatToStr(double AValue)
{
    return fmt::format("{:.15G}", AValue);
}

namespace {

/// The parts of a version between its dots, without copying them; "0" once they have run out.
class TVersionParts
{
public:
    explicit TVersionParts(std::string_view AVersion) : FRest(TrimView(AVersion)), FLeft(!FRest.empty()) {}

    bool Left() const { return FLeft; }

    std::string_view Next()
    {
        if (!FLeft)
            return "0";
        const auto dot = FRest.find('.');
        const auto part = FRest.substr(0, dot);
        if (dot == std::string_view::npos)
            FLeft = false;
        else
            FRest.remove_prefix(dot + 1);
        return part;
    }

private:
    std::string_view FRest;
    // Tells a last part that is empty from parts that have run out: after the "1" of "1.", FRest
    // is empty, yet one more part is due.
    bool FLeft;
};

} // namespace

// A products list compares two versions for each product each time it is filtered, so nothing is copied.
int CompareVersions(std::string_view ALeft, std::string_view ARight)
{
    TVersionParts left(ALeft), right(ARight);
    do {
        const auto a = left.Next();
        const auto b = right.Next();
        const auto numberA = TryStrToInt(a);
        const auto numberB = TryStrToInt(b);
        // For 1.10 against 1.9 the second parts compare as 10 and 9. If either part is no `int`,
        // such as "0-beta" or a number too large, both compare as text.
        if (numberA && numberB) {
            if (*numberA != *numberB)
                return *numberA < *numberB ? -1 : 1;
        } else if (const int order = a.compare(b); order != 0) {
            return order;
        }
    } while (left.Left() || right.Left());
    return 0;
}

} // namespace Kelm
