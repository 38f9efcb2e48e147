// Breakpoints, the execution point and other marks of one editor. A mark stays with its line through edits; one on a
// deleted line moves to the line that takes its place. Main thread only.
#pragma once

#include "platform/ide/CodeEditor.h"
#include "workbench/text/TextBuffer.h"

#include <map>

namespace Kelm::Workbench {

using TMarkId = int;

class TLineMarks
{
public:
    explicit TLineMarks(TTextBuffer& ABuffer);

    TMarkId Add(TCodeEditorLineFlag AFlag, int ALine);
    void Remove(TMarkId AId);
    void RemoveAll(TCodeEditorLineFlag AFlag);
    /// Where the mark is now; nothing after its removal.
    std::optional<int> LineOf(TMarkId AId) const;
    TCodeEditorLineFlags FlagsAt(int ALine) const;

    /// A mark was added or removed, or an edit has moved one to another line.
    TSignal<> OnChange;

private:
    struct TMark
    {
        TCodeEditorLineFlag Flag;
        int Line;
        std::size_t LineStart;
    };

    void Follow(const TTextChange& AChange);

    const TTextBuffer& FBuffer;
    std::map<TMarkId, TMark> FMarks;
    TMarkId FNextId = 1;
    THook FBufferChanged;
};

} // namespace Kelm::Workbench
