/*
 * Fills patterns at run time and reads their values back. FormatList walks the pattern, takes the
 * argument that each placeholder names or else the next one, and has the Render overload for the
 * argument's type write it in English form; separators and width come after that. ReadFormatted
 * goes the other way: SplitPattern cuts the pattern at its placeholders, and the text between them
 * marks where each value ends. Its values are text, which FormatList takes for numeric
 * placeholders through NumberOfText.
 */
#include "platform/runtime/Format.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

#include <charconv>
#include <span>

namespace Kelm {

using namespace FormatDetail;

namespace {

std::string WithThousandsSeparators(std::string ANumber)
{
    const size_t firstDigit = ANumber.starts_with('-') ? 1 : 0;
    // Goes from right to left, so that an insertion does not move the places still to come.
    // "-1234567.89" gets commas at 5 and then at 2; "-123" gets none, as end must lie more than
    // three past the first digit.
    for (size_t end = std::min(ANumber.find('.'), ANumber.size()); end > firstDigit + 3; end -= 3)
        ANumber.insert(end - 3, 1, ',');
    return ANumber;
}

std::string WithSeparators(std::string ANumber, const TNumberFormat& ANumbers)
{
    // Both separators change in one pass: with German ones, a second pass would also change what
    // the first had written. "1,234.5" becomes "1.234,5".
    for (auto& c : ANumber)
        c = c == '.' ? ANumbers.DecimalSeparator : c == ',' ? ANumbers.ThousandSeparator : c;
    return ANumber;
}

bool IsNumeric(char AType)
{
    return std::string_view("dufgnx").find(AType) != std::string_view::npos;
}

using TNumber = std::variant<int64_t, uint64_t, double>;

// A number as English writes it, for a text read back from a sentence: "-12", "1,234.5", "1.5E+20", hexadecimal "FF"
// for x.
std::optional<TNumber> NumberOfText(char AType, std::string_view AText)
{
    const auto whole = [&](auto ANumber, int ABase = 10) -> std::optional<TNumber> {
        const auto* end = AText.data() + AText.size();
        if (AText.empty() || std::from_chars(AText.data(), end, ANumber, ABase).ptr != end)
            return std::nullopt;
        return ANumber;
    };
    switch (AType) {
    case 'x':
        return whole(uint64_t{}, 16);
    case 'd':
    case 'u':
        if (auto number = whole(int64_t{}))
            return number;
        return whole(uint64_t{});
    default:
        // from_chars knows no thousands separators, so "1,234.5" is read as "1234.5".
        const std::string digits = ReplaceAll(AText, ",", "");
        double number = 0;
        const auto* end = digits.data() + digits.size();
        if (digits.empty() || std::from_chars(digits.data(), end, number).ptr != end)
            return std::nullopt;
        return number;
    }
}

// Each Render gives nothing if the specifier does not suit the value.

std::optional<std::string> Render(const TSpecifier& ASpecifier, std::string_view AText)
{
    if (ASpecifier.Type != 's')
        return std::nullopt;
    return ASpecifier.Precision ? Utf16Left(AText, *ASpecifier.Precision) : std::string(AText);
}

std::optional<std::string> Render(const TSpecifier& ASpecifier, double ANumber)
{
    switch (ASpecifier.Type) {
    case 'f':
        return fmt::format("{:.{}f}", ANumber, ASpecifier.Precision.value_or(2));
    case 'n':
        return WithThousandsSeparators(fmt::format("{:.{}f}", ANumber, ASpecifier.Precision.value_or(2)));
    case 'g':
    case 's':
        // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3, where seventeen would show
        // 0.30000000000000004.
        return fmt::format("{:.{}G}", ANumber, ASpecifier.Precision.value_or(15));
    default:
        return std::nullopt;
    }
}

std::optional<std::string> Render(const TSpecifier& ASpecifier, std::integral auto ANumber)
{
    const auto bits = static_cast<uint64_t>(ANumber);
    const bool negative = std::cmp_less(ANumber, 0);
    const size_t digits = ASpecifier.Precision.value_or(0);
    switch (ASpecifier.Type) {
    case 'd':
    case 'u':
    case 's':
        // Negated as unsigned, since the lowest int64_t has no positive counterpart. Zeros go
        // after the sign: -5 with precision 3 gives "-005".
        return (negative ? "-" : "") + PadLeft(std::to_string(negative ? 0 - bits : bits), digits, '0');
    case 'x':
        // A negative 32-bit value, such as an error code, shows its 32 bits.
        return PadLeft(fmt::format("{:X}", std::in_range<int32_t>(ANumber) ? bits & 0xFFFFFFFF : bits), digits, '0');
    default:
        // f, g and n show a whole number as a decimal one, so 1234567 with n gives "1,234,567.00".
        // Beyond 2^53 the conversion may round.
        return Render(ASpecifier, static_cast<double>(ANumber));
    }
}

} // namespace

namespace FormatDetail {

void PatternDoesNotFitItsArguments() {}

} // namespace FormatDetail

bool SamePlaceholders(std::string_view AOne, std::string_view AOther)
{
    const auto sorted = [](std::string_view APattern) {
        auto placeholders = PlaceholdersOf(APattern);
        // A lone percent sign, as in "%BDS%" of a hint, takes nothing.
        std::erase_if(placeholders,
                      [](const TPlaceholder& APlaceholder) { return !Takes(APlaceholder.Type, TArgKind::akWhole); });
        // Sorted, as a translation may name the arguments in another order: "%s of %s" and "%1:s
        // of %0:s" both give indexes 0 and 1 with type s. Repeats are kept, so both patterns must
        // use an argument equally often.
        std::ranges::sort(placeholders);
        return placeholders;
    };
    return sorted(AOne) == sorted(AOther);
}

std::string FormatList(std::string_view APattern, std::span<const TFormatArg> AArguments, const TNumberFormat& ANumbers)
{
    std::string result;
    std::string_view rest = APattern;
    size_t next = 0;
    for (size_t percent; (percent = rest.find('%')) != rest.npos;) {
        result += rest.substr(0, percent);
        rest.remove_prefix(percent + 1);
        if (Skip(rest, '%')) {
            result += '%';
            continue;
        }
        const TSpecifier specifier = ReadSpecifier(rest);
        // An index also moves the counter: in "%1:s %s" the second placeholder takes argument 2.
        next = specifier.Index.value_or(next);
        if (next >= AArguments.size())
            throw EConvertError(fmt::format("No argument for format '{}'", APattern));
        const auto& value = AArguments[next++].Value;
        const auto* textValue = std::get_if<std::string_view>(&value);
        const auto number =
            textValue && IsNumeric(specifier.Type) ? NumberOfText(specifier.Type, *textValue) : std::nullopt;
        const auto render = [&](auto AValue) { return Render(specifier, AValue); };
        // A text that NumberOfText refused goes to the text Render, which gives nothing for a type
        // other than s, and so ends in the exception below.
        auto text = number ? std::visit(render, *number) : std::visit(render, value);
        // Points and commas in a plain text, such as "1.7.2", are not separators and stay.
        if (text && (number || !textValue))
            text = WithSeparators(std::move(*text), ANumbers);
        if (!text)
            throw EConvertError(fmt::format("Format '{}' invalid or incompatible with argument", APattern));
        if (specifier.Width == 0)
            result += *text;
        else
            result += specifier.AlignLeft ? PadRight(*text, specifier.Width) : PadLeft(*text, specifier.Width);
    }
    return result.append(rest);
}

namespace {

/// A pattern's text before a placeholder, and that placeholder's index and type; the last piece has no placeholder.
struct TPatternPiece
{
    std::string Literal;
    std::optional<size_t> Index;
    char Type = 0;
};

std::vector<TPatternPiece> SplitPattern(std::string_view APattern)
{
    // There is one piece more than there are placeholders, which lets ReadFormatted look at
    // pieces[i + 1] after each one. "%s of %d files" gives "" with s, " of " with d, and " files".
    std::vector<TPatternPiece> pieces(1);
    size_t next = 0;
    for (size_t percent; (percent = APattern.find('%')) != APattern.npos;) {
        pieces.back().Literal += APattern.substr(0, percent);
        APattern.remove_prefix(percent + 1);
        if (Skip(APattern, '%')) {
            pieces.back().Literal += '%';
            continue;
        }
        const TSpecifier specifier = ReadSpecifier(APattern);
        next = specifier.Index.value_or(next);
        pieces.back().Index = next++;
        pieces.back().Type = specifier.Type;
        pieces.emplace_back();
    }
    pieces.back().Literal += APattern;
    return pieces;
}

} // namespace

std::optional<std::vector<std::string>> ReadFormatted(std::string_view APattern, std::string_view AText)
{
    const auto pieces = SplitPattern(APattern);
    std::vector<std::string> values;
    std::vector<bool> filled;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!AText.starts_with(pieces[i].Literal))
            return std::nullopt;
        AText.remove_prefix(pieces[i].Literal.size());
        if (!pieces[i].Index)
            return AText.empty() ? std::optional(values) : std::nullopt;
        const auto& following = pieces[i + 1].Literal;
        // The last value runs up to the text that ends the pattern, so that "%s." reads "1.7." whole.
        const bool last = !pieces[i + 1].Index;
        if (last && !AText.ends_with(following))
            return std::nullopt;
        // For "Copied %d of %d." and "Copied 3 of 10.", the first value ends where " of " is
        // found, giving "3"; the last one ends one character before the end, giving "10".
        const size_t end = last ? AText.size() - following.size() : AText.find(following);
        if (end == AText.npos)
            return std::nullopt;
        const std::string value(AText.substr(0, end));
        if (IsNumeric(pieces[i].Type) && !NumberOfText(pieces[i].Type, value))
            return std::nullopt;
        AText.remove_prefix(end);
        const size_t index = *pieces[i].Index;
        // Indexes may come out of order or leave gaps; one that no placeholder names stays an
        // empty string. filled tells such a gap from a value that was read as empty.
        if (index >= values.size()) {
            values.resize(index + 1);
            filled.resize(index + 1);
        }
        // A placeholder that names an index once more must meet the value read for it before.
        if (filled[index] && values[index] != value)
            return std::nullopt;
        values[index] = value;
        filled[index] = true;
    }
    return std::nullopt;
}

} // namespace Kelm
