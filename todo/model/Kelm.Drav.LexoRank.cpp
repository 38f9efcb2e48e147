/*
 * Makes the string keys by which to-dos are sorted, for a whole list at once or for one place
 * between two neighbours. KeyBetween checks its bounds, has Midpoint or Successor build a key, and
 * compares the result with the bounds before returning it. InitialKeys picks evenly spaced numbers
 * and writes them as digits of one fixed width. No key made here ends in "0", since nothing would
 * fit directly below it. Nothing is kept between calls.
 */
#include "todo/model/Kelm.Drav.LexoRank.h"

#include "todo/model/Kelm.Drav.ErrorWordings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Kelm::Drav {
namespace {

constexpr std::string_view Alphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr int Base = 36;
constexpr int MaxSingleDigitKeys = Base - 2;
constexpr int MaxInitialWidth = 8;
constexpr std::size_t AppendWidth = 4;

bool IsKey(std::string_view AKey)
{
    return AKey.find_first_not_of(Alphabet) == std::string_view::npos;
}

/// A key continues with zeros after its end.
int DigitAt(std::string_view AKey, std::size_t APosition)
{
    return APosition < AKey.size() ? static_cast<int>(Alphabet.find(AKey[APosition])) : 0;
}

std::string_view WithoutTrailing(std::string_view AKey, char ADigit)
{
    return AKey.substr(0, AKey.find_last_not_of(ADigit) + 1);
}

/// An empty AUpper is no bound; any other must be greater than ALower and must not end in "0".
std::string Midpoint(std::string_view ALower, std::string_view AUpper)
{
    // Between "a" and "b" the digits differ by one, so "a" is copied, the upper bound stops
    // counting and the next digit is (0 + 36 + 1) / 2 = 18, giving "ai".
    std::string key;
    bool bounded = !AUpper.empty();
    for (std::size_t position = 0;; ++position) {
        const int low = DigitAt(ALower, position);
        const int high = bounded ? DigitAt(AUpper, position) : Base;
        if (high - low >= 2)
            return key + Alphabet[(low + high + 1) / 2];
        // The upper bound goes on after this digit, so its prefix sorts below it: "a" and "b5"
        // give "b".
        if (high != low && bounded && position + 1 < AUpper.size())
            return key + Alphabet[high];
        key += Alphabet[low];
        bounded = bounded && high == low;
    }
}

/// Counts up instead of halving, which would make keys grow by a digit for every few appended to-dos.
std::string Successor(std::string_view AKey)
{
    // From four digits on, the last digit that is not "z" counts up: "h11y", "h11z", "h12".
    // Shorter keys, and those made only of "z", get a "1" appended.
    std::string stem(WithoutTrailing(AKey, Alphabet.back()));
    if (AKey.size() < AppendWidth || stem.empty())
        return std::string(AKey) + '1';
    stem.back() = Alphabet[DigitAt(stem, stem.size() - 1) + 1];
    return stem;
}

std::int64_t RoundHalfToEven(double AValue)
{
    return static_cast<std::int64_t>(AValue - std::remainder(AValue, 1.0));
}

std::string ToDigits(std::int64_t ANumber, int AWidth)
{
    std::string digits(AWidth, '0');
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, ANumber /= Base)
        *digit = Alphabet[ANumber % Base];
    return digits;
}

std::vector<std::string> SingleDigitKeys(int ACount)
{
    // ACount is at least 2 here, so the divisor is not zero. Three keys give a step of 16.5 and
    // the numbers 1, 17 and 34: "1", "h", "y".
    const double step = static_cast<double>(MaxSingleDigitKeys - 1) / (ACount - 1);
    std::vector<std::string> keys;
    for (int i = 0; i < ACount; ++i)
        keys.push_back(ToDigits(std::min<std::int64_t>(RoundHalfToEven(i * step) + 1, MaxSingleDigitKeys), 1));
    return keys;
}

std::vector<std::string> WideKeys(std::int64_t ACount)
{
    int width = 2;
    std::int64_t range = Base * Base;
    // Widens until the numbers not ending in "0" are at least twice the keys plus two; two digits
    // have 1260 of them, enough for 629 keys.
    for (; range - range / Base < 2 * ACount + 2 && width < MaxInitialWidth; ++width)
        range *= Base;

    const double step = static_cast<double>(range - 2) / static_cast<double>(ACount + 1);
    std::vector<std::string> keys;
    std::int64_t number = 0;
    for (std::int64_t i = 1; i <= ACount; ++i) {
        number = std::max(RoundHalfToEven(step * static_cast<double>(i) + 1), number + 1);
        if (number % Base == 0)
            ++number; // Nothing fits directly below a key that ends in "0".
        number = std::min(number, range - 2);
        keys.push_back(ToDigits(number, width));
    }
    return keys;
}

} // namespace

std::string TLexoRank::KeyBetween(std::string_view AKeyBefore, std::string_view AKeyAfter)
{
    if (!IsKey(AKeyBefore) || !IsKey(AKeyAfter))
        throw ELexoRankExhausted(Format(Errors::KeyCharacters.English, AKeyBefore, AKeyAfter));

    // Taken before the zeros are cut: a key of only zeros becomes empty, yet must be rejected
    // below and not pass for "no bound".
    const bool bounded = !AKeyAfter.empty();
    const auto upper = WithoutTrailing(AKeyAfter, '0');
    if (bounded && AKeyBefore >= upper)
        throw ELexoRankExhausted(Format(Errors::NoKeyBetween.English, AKeyBefore, AKeyAfter));

    auto key = bounded || AKeyBefore.empty() ? Midpoint(AKeyBefore, upper) : Successor(AKeyBefore);
    if (key <= AKeyBefore || (bounded && key >= AKeyAfter))
        throw ELexoRankExhausted(Format(Errors::KeyOutside.English, key, AKeyBefore, AKeyAfter));
    return key;
}

std::vector<std::string> TLexoRank::InitialKeys(int ACount)
{
    if (ACount <= 0)
        return {};
    if (ACount == 1)
        return {"h"};
    return ACount <= MaxSingleDigitKeys ? SingleDigitKeys(ACount) : WideKeys(ACount);
}

} // namespace Kelm::Drav
