#include "platform/runtime/LiteralFinder.h"

#include "platform/runtime/Text.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kelm {

namespace {

constexpr char CaseBit = 0x20;

/// How often the byte turns up in source code and prose, roughly; the quick pass looks for rare ones.
int Commonness(char AByte)
{
    constexpr std::string_view LettersByFrequency = "etaoinsrhldcumfpgwybvkxjqz";
    if (AByte == ' ' || AByte == '\t' || AByte == '\r' || AByte == '\n')
        return 100;
    if (const auto place = LettersByFrequency.find(AByte | CaseBit); IsAsciiLetter(AByte) && place != std::string::npos)
        return (80 - int(place) * 3) / (AByte >= 'a' ? 1 : 2);
    if (IsAsciiDigit(AByte))
        return 30;
    if (std::string_view(";(),.=:'\"_").find(AByte) != std::string::npos)
        return 45;
    return 10;
}

/// Characters whose case-blind matches are ASCII alone.
bool HasOnlyAsciiCaseVariants(char AByte)
{
    return static_cast<unsigned char>(AByte) < 0x80 && (AByte | CaseBit) != 'k' && (AByte | CaseBit) != 's';
}

} // namespace

TLiteralFinder::TLiteralFinder(std::string_view ANeedle, bool AIgnoreAsciiCase) : FNeedle(ANeedle), FFold(ANeedle)
{
    std::vector<int> commonness(FNeedle.size());
    for (size_t i = 0; i < FNeedle.size(); ++i) {
        const bool folds = AIgnoreAsciiCase && IsAsciiLetter(FNeedle[i]);
        FFold[i] = folds ? CaseBit : 0;
        FNeedle[i] = char(FNeedle[i] | FFold[i]);
        commonness[i] =
            folds ? Commonness(FNeedle[i]) + Commonness(char(FNeedle[i] & ~CaseBit)) : Commonness(ANeedle[i]);
    }
    std::vector<size_t> places(FNeedle.size());
    for (size_t i = 0; i < places.size(); ++i)
        places[i] = i;
    std::ranges::stable_sort(places, {}, [&](size_t APlace) { return commonness[APlace]; });
    FProbes = {places.front(), places.size() > 1 ? places[1] : places.front()};
}

std::optional<TLiteralFinder> TLiteralFinder::ForPartOf(std::string_view ALiteral, bool AIgnoreCase)
{
    if (!AIgnoreCase)
        return ALiteral.empty() ? std::nullopt : std::optional(TLiteralFinder(ALiteral, false));
    std::string_view longest;
    for (size_t start = 0; start < ALiteral.size();) {
        size_t end = start;
        while (end < ALiteral.size() && HasOnlyAsciiCaseVariants(ALiteral[end]))
            ++end;
        if (end - start > longest.size())
            longest = ALiteral.substr(start, end - start);
        start = end + 1;
    }
    return longest.empty() ? std::nullopt : std::optional(TLiteralFinder(longest, true));
}

bool TLiteralFinder::MatchesAt(const char* AText) const
{
    for (size_t i = 0; i < FNeedle.size(); ++i)
        if (char(AText[i] | FFold[i]) != FNeedle[i])
            return false;
    return true;
}

size_t TLiteralFinder::Find(std::string_view AText, size_t AFrom) const
{
    if (AText.size() < FNeedle.size() || AFrom > AText.size() - FNeedle.size())
        return npos;
    const char* text = AText.data();
    const size_t lastStart = AText.size() - FNeedle.size();
    size_t start = AFrom;
#if defined(__SSE2__)
    // Sixteen places at a time: those where both probes hold their bytes are checked whole.
    const auto [first, second] = FProbes;
    const __m128i wantedFirst = _mm_set1_epi8(FNeedle[first]), foldFirst = _mm_set1_epi8(FFold[first]);
    const __m128i wantedSecond = _mm_set1_epi8(FNeedle[second]), foldSecond = _mm_set1_epi8(FFold[second]);
    for (; start + 15 <= lastStart; start += 16) {
        const auto* block = text + start;
        const __m128i atFirst =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + first)), foldFirst);
        const __m128i atSecond =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + second)), foldSecond);
        auto candidates = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(atFirst, wantedFirst), _mm_cmpeq_epi8(atSecond, wantedSecond))));
        for (; candidates != 0; candidates &= candidates - 1)
            if (const unsigned offset = __builtin_ctz(candidates); MatchesAt(block + offset))
                return start + offset;
    }
#endif
    for (; start <= lastStart; ++start)
        if (MatchesAt(text + start))
            return start;
    return npos;
}

} // namespace Kelm
