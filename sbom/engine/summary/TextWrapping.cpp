/*
 * Wraps text greedily: each paragraph is split at spaces, words join the current line while it
 * still fits, and a word too wide for a line of its own is cut into pieces. Width is known just
 * through the caller's measure, which becomes a yes/no test passed down to the helpers.
 */
#include "sbom/engine/summary/TextWrapping.h"

#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm::Sbom {

namespace {

using TFits = std::function<bool(std::string_view)>;

// The first character boundary at or after the offset.
std::size_t BoundaryFrom(std::string_view AText, std::size_t AOffset)
{
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so offset 1 inside the two-byte "ä"
    // moves on to 2.
    while (AOffset < AText.size() && (static_cast<unsigned char>(AText[AOffset]) & 0xC0) == 0x80)
        ++AOffset;
    return std::min(AOffset, AText.size());
}

// At least one character. The bound grows by doubling, so the cost follows the line's length and not the word's.
std::size_t FittingPrefixLength(std::string_view AWord, const TFits& AFits)
{
    const auto fitsUpTo = [&](std::size_t AOffset) { return AFits(AWord.substr(0, BoundaryFrom(AWord, AOffset))); };
    // Length 1 counts as fitting without a measurement, so BreakWord advances even when a single
    // character is too wide.
    std::size_t good = 1;
    std::size_t bad = 32;
    for (; fitsUpTo(bad); bad *= 2) {
        if (bad >= AWord.size())
            return AWord.size();
        good = bad;
    }
    // Here good fits (or is 1) and bad does not. If 40 of 50 ASCII bytes fit, 32 passes, 64 means
    // the whole word and fails, and the halving ends at 40.
    while (bad - good > 1) {
        const auto middle = (good + bad) / 2;
        (fitsUpTo(middle) ? good : bad) = middle;
    }
    return BoundaryFrom(AWord, good);
}

// Emits the full lines of a word and returns what is left for the next one.
std::string_view BreakWord(std::string_view AWord, const TFits& AFits, std::vector<std::string>& ALines)
{
    while (true) {
        const auto fitting = FittingPrefixLength(AWord, AFits);
        if (fitting == AWord.size())
            return AWord;
        const auto punctuation = AWord.substr(0, fitting).find_last_of("+,-./:;@_");
        // A mark at position 0 is no cut point, since it would be left alone on its line.
        const auto cut = punctuation != AWord.npos && punctuation > 0 ? punctuation + 1 : fitting;
        ALines.emplace_back(AWord.substr(0, cut));
        AWord.remove_prefix(cut);
    }
}

void WrapParagraph(std::string_view AParagraph, const TFits& AFits, std::vector<std::string>& ALines)
{
    std::string line;
    for (const auto& word : Split(AParagraph, ' ')) {
        auto candidate = line.empty() ? word : line + " " + word;
        if (AFits(candidate)) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty())
            ALines.push_back(line);
        // The rest of the word opens the current line, so the words after it can still join it.
        line = BreakWord(word, AFits, ALines);
    }
    // Pushed even when empty, which keeps the empty lines of the text.
    ALines.push_back(std::move(line));
}

} // namespace

std::vector<std::string> WrapTextToWidth(std::string_view AText, double AMaxWidth, const TMeasureText& AMeasure)
{
    std::vector<std::string> lines;
    if (AText.empty())
        return lines;
    const TFits fits = [&](std::string_view ALine) { return AMeasure(ALine) <= AMaxWidth; };
    for (const auto& paragraph : Split(AdjustLineBreaks(AText, "\n"), '\n'))
        WrapParagraph(paragraph, fits, lines);
    return lines;
}

} // namespace Kelm::Sbom
