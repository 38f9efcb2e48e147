// The width of the widest of a long run of texts in one font, with only a few of them measured whole. Main thread only.
#pragma once

#include "platform/ui/Canvas.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

/// Measuring a text whole takes a shaping of its own, too much for each of many thousand rows. Every text is summed
/// from its characters' advances instead, and only those with the largest sums are measured whole: a few wide
/// characters raise a text's sum as they raise its width, so a short text of them is not passed over for a long one
/// of narrow letters. The texts left out count with their sums, which differ from their widths by kerning alone.
class TWidestText
{
public:
    explicit TWidestText(const TFont& AFont, int AMeasured = 32);

    void Add(std::string_view AText);
    /// 0 without texts.
    int Width() const;

private:
    struct TCandidate
    {
        int Sum = 0;
        std::string Text;
    };

    TCanvas FCanvas;
    std::size_t FMeasured;
    /// A heap with the smallest sum on top.
    std::vector<TCandidate> FCandidates;
    int FWidestLeftOut = 0;
};

} // namespace Kelm
