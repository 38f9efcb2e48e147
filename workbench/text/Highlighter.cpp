/*
 * Tokens for a line come from a scan that resumes at the last known line-start state, and edits
 * cut those states back.
 */
#include "workbench/text/Highlighter.h"

namespace Kelm::Workbench {

THighlighter::THighlighter(TTextBuffer& ABuffer) : FBuffer(ABuffer)
{
    FBufferChanged = ABuffer.OnChange.Connect([this](const TTextChange& AChange) {
        // The state at the start of FirstLine depends only on the lines before it, so it stays.
        FStates.resize(std::min(FStates.size(), static_cast<std::size_t>(AChange.FirstLine)));
    });
}

std::vector<TToken> THighlighter::TokensOf(int ALine)
{
    while (std::ssize(FStates) < ALine) {
        auto state = FStates.back();
        ScanPascal(FBuffer.LineText(static_cast<int>(FStates.size())), state);
        FStates.push_back(state);
    }
    auto state = FStates[static_cast<std::size_t>(ALine - 1)];
    return ScanPascal(FBuffer.LineText(ALine), state);
}

} // namespace Kelm::Workbench
