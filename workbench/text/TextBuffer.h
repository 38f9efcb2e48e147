// The bytes of one open file, with a line index and an undo history. The bytes are the truth: a byte-order mark, mixed
// line breaks and invalid UTF-8 stay as they are until an edit replaces them. Main thread only.
#pragma once

#include "platform/runtime/TextEdits.h"
#include "platform/ui/core/Events.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Workbench {

/// What one splice did. Lines before `FirstLine` are untouched.
struct TTextChange
{
    std::size_t Offset = 0;
    std::size_t RemovedBytes = 0;
    std::size_t InsertedBytes = 0;
    int FirstLine = 1;
    int LineDelta = 0;

    /// Where a position from before the change is now. One inside the removed text goes to the start of the change.
    std::size_t Map(std::size_t AOffset) const;
};

enum class TUndoMode {
    umOwnStep,
    umTyping ///< Joins the previous step when that was typing and ended where this begins.
};

class TTextBuffer
{
public:
    explicit TTextBuffer(std::string ABytes = {});

    const std::string& Bytes() const { return FBytes; }
    /// Grows with every change.
    std::uint64_t Revision() const { return FRevision; }

    /// Lines count from 1 and start behind the byte-order mark. The empty line behind a final break counts.
    int LineCount() const { return static_cast<int>(FLineStarts.size()); }
    /// Line numbers outside the buffer are clamped.
    std::size_t LineStart(int ALine) const;
    /// Where the line's break begins.
    std::size_t LineEnd(int ALine) const;
    std::string_view LineText(int ALine) const;
    int LineAt(std::size_t AOffset) const;
    /// The nearest place for a cursor: outside the byte-order mark, and at the start of a character or line break.
    std::size_t CharacterStart(std::size_t AOffset) const;
    /// The break that a new line behind `ALine` should get: its own, else the one before it, else CR LF.
    std::string_view LineBreakNear(int ALine) const;

    /// One undo step. The splices ascend, do not overlap, and all refer to the bytes as they are before the call.
    void Apply(TTextEdits ASplices, TUndoMode AMode = TUndoMode::umOwnStep);
    /// Replaces everything and forgets the history; the buffer is unmodified afterwards.
    void Reset(std::string ABytes);

    bool CanUndo() const { return FApplied > 0; }
    bool CanRedo() const { return FApplied < FSteps.size(); }
    /// Both return the offset behind the restored text, or nothing when there is no such step.
    std::optional<std::size_t> Undo();
    std::optional<std::size_t> Redo();

    bool IsModified() const { return FSavedAt != FApplied; }
    void MarkSaved();
    void MarkModified();

    TSignal<const TTextChange&> OnChange;
    /// The history or the modified state may have changed; fires once for a whole step.
    TSignal<> OnStep;

private:
    /// The splices that take the buffer to the other side of the step, in the order in which they are to run.
    struct TStep
    {
        TTextEdits Splices;
        bool IsTyping = false;
    };

    TTextEdit Perform(const TTextEdit& ASplice);
    std::size_t Flip(TStep& AStep);
    bool ContinuesTyping(const TTextEdit& ASplice) const;
    TTextEdit WithoutUnchangedEnds(TTextEdit ASplice) const;
    int UpdateLineStarts(std::size_t AOffset, std::size_t ARemoved, std::size_t AInserted);
    std::size_t LineIndex(int ALine) const;

    std::string FBytes;
    std::vector<std::size_t> FLineStarts;
    std::uint64_t FRevision = 0;
    std::vector<TStep> FSteps;
    std::size_t FApplied = 0;
    std::optional<std::size_t> FSavedAt = 0; ///< Empty when no point of the history matches the file.
};

} // namespace Kelm::Workbench
