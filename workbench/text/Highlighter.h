// The tokens of a buffer's lines. It remembers which comments are open at the start of each line, so an edit costs
// only the lines from there to the end of what is shown. Main thread only.
#pragma once

#include "platform/pascal/Lexer.h"
#include "workbench/text/TextBuffer.h"

namespace Kelm::Workbench {

using Pascal::TLexState;
using Pascal::TToken;
using Pascal::TTokenKind;

class THighlighter
{
public:
    explicit THighlighter(TTextBuffer& ABuffer);

    std::vector<TToken> TokensOf(int ALine);

private:
    const TTextBuffer& FBuffer;
    /// For the first lines of the buffer, as far as known.
    std::vector<TLexState> FStates{TLexState::lsCode};
    THook FBufferChanged;
};

} // namespace Kelm::Workbench
