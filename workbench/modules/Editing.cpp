/*
 * Turns editing commands into selections and buffer edits. Movement and deletion share TargetOf,
 * which maps a motion to a byte offset; typing, pasting, line breaks and deletion all end in
 * ReplaceSelection, which applies one edit and puts the cursor behind it. Indenting edits the
 * buffer directly and leaves it to the view to carry its selection along.
 */
#include "workbench/modules/Editing.h"

#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "workbench/modules/EditView.h"

namespace Kelm::Workbench {

namespace {

// For a line of nothing but blanks the search gives npos, so the whole line is its indentation.
std::string_view IndentOf(std::string_view ALine)
{
    return ALine.substr(0, ALine.find_first_not_of(" \t"));
}

std::size_t NextStop(const TTextBuffer& ABuffer, std::size_t AOffset)
{
    const int line = ABuffer.LineAt(AOffset);
    // From the end of a line one step leads to the start of the next, however many bytes the line
    // break has. At the end of the last line the offset stays.
    if (AOffset >= ABuffer.LineEnd(line))
        return line < ABuffer.LineCount() ? ABuffer.LineStart(line + 1) : AOffset;
    NextCodePoint(ABuffer.Bytes(), AOffset);
    return AOffset;
}

std::size_t PreviousStop(const TTextBuffer& ABuffer, std::size_t AOffset)
{
    return ABuffer.CharacterStart(AOffset > 0 ? AOffset - 1 : 0);
}

// Both stay on the line, but step over its end when they start there.
std::size_t NextWordStop(const TTextBuffer& ABuffer, std::size_t AOffset)
{
    const auto end = ABuffer.LineEnd(ABuffer.LineAt(AOffset));
    auto offset = AOffset;
    // First over the rest of the word, then over what separates it from the next: in "foo  bar", 0
    // leads to 5.
    for (const bool word : {true, false})
        while (offset < end && IsIdentifierByte(ABuffer.Bytes()[offset]) == word)
            ++offset;
    return offset == AOffset ? NextStop(ABuffer, AOffset) : offset;
}

std::size_t PreviousWordStop(const TTextBuffer& ABuffer, std::size_t AOffset)
{
    const auto start = ABuffer.LineStart(ABuffer.LineAt(AOffset));
    auto offset = AOffset;
    // The other way round, separators first, so that it stops where a word begins: in "foo  bar",
    // 8 leads to 5, and 5 to 0.
    for (const bool word : {false, true})
        while (offset > start && IsIdentifierByte(ABuffer.Bytes()[offset - 1]) == word)
            --offset;
    return offset == AOffset ? PreviousStop(ABuffer, AOffset) : offset;
}

std::size_t TargetOf(const TEditView& AView, TMotion AMotion)
{
    const auto& buffer = AView.Buffer();
    const auto cursor = AView.Cursor();
    const int line = buffer.LineAt(cursor);
    const auto textStart = buffer.LineStart(line) + IndentOf(buffer.LineText(line)).size();
    switch (AMotion) {
    case moLeft:
        return PreviousStop(buffer, cursor);
    case moRight:
        return NextStop(buffer, cursor);
    case moWordLeft:
        return PreviousWordStop(buffer, cursor);
    case moWordRight:
        return NextWordStop(buffer, cursor);
    case moLineStart:
        // Switches between the first character of the text and the start of the line: with two
        // blanks of indentation, column offset 2 leads to 0, and 0 to 2.
        return cursor == textStart ? buffer.LineStart(line) : textStart;
    case moLineEnd:
        return buffer.LineEnd(line);
    case moTextStart:
        return buffer.LineStart(1);
    case moTextEnd:
        return buffer.Bytes().size();
    }
    return cursor;
}

void GoTo(TEditView& AView, std::size_t AOffset)
{
    AView.Select(AOffset, AOffset);
    AView.MoveViewToCursor();
}

void ReplaceSelection(TEditView& AView, std::string AText, TUndoMode AMode = TUndoMode::umOwnStep)
{
    const auto start = AView.SelectionStart();
    // Taken before the edit, because AText is moved away and the view's selection shifts as the
    // buffer changes.
    const auto end = start + AText.size();
    AView.Buffer().Apply({{start, AView.SelectionEnd() - start, std::move(AText)}}, AMode);
    GoTo(AView, end);
}

} // namespace

void MoveCursor(TEditView& AView, TMotion AMotion, bool AExtend)
{
    // Without AExtend, left and right only collapse a selection to its edge: for 4 to 9, left
    // gives 4 and right gives 9, wherever the cursor was.
    if (!AExtend && AView.HasSelection() && (AMotion == moLeft || AMotion == moRight))
        return GoTo(AView, AMotion == moLeft ? AView.SelectionStart() : AView.SelectionEnd());
    const auto target = TargetOf(AView, AMotion);
    AView.Select(AExtend ? AView.Anchor() : target, target);
    AView.MoveViewToCursor();
}

// Grows both ways from AOffset, which must not lie past the end of the text. With no identifier
// byte on either side the selection is empty.
void SelectWordAt(TEditView& AView, std::size_t AOffset)
{
    const auto& bytes = AView.Buffer().Bytes();
    auto start = AOffset;
    auto end = AOffset;
    while (start > 0 && IsIdentifierByte(bytes[start - 1]))
        --start;
    while (end < bytes.size() && IsIdentifierByte(bytes[end]))
        ++end;
    AView.Select(start, end);
}

void SelectAll(TEditView& AView)
{
    AView.Select(0, AView.Buffer().Bytes().size());
}

bool FindNext(TEditView& AView, std::string_view AText)
{
    const auto& bytes = AView.Buffer().Bytes();
    // Starting behind the selection makes a repeated search move on from its last match. The
    // second search, from the top, may find that same match again if it is the only one.
    auto found = UnicodeFindText(bytes, AText, AView.SelectionEnd());
    if (!found)
        found = UnicodeFindText(bytes, AText);
    if (!found)
        return false;
    // The length comes from the match, as text that differs in case can differ in its number of
    // bytes.
    AView.Select(found->Offset, found->Offset + found->Length);
    AView.MoveViewToCursor();
    return true;
}

void TypeText(TEditView& AView, std::string_view AText)
{
    ReplaceSelection(AView, std::string(AText), TUndoMode::umTyping);
}

void PasteText(TEditView& AView, std::string_view AText)
{
    const auto& buffer = AView.Buffer();
    ReplaceSelection(AView, AdjustLineBreaks(AText, buffer.LineBreakNear(buffer.LineAt(AView.SelectionStart()))));
}

void BreakLine(TEditView& AView)
{
    const auto& buffer = AView.Buffer();
    const int line = buffer.LineAt(AView.SelectionStart());
    // Only indentation in front of the cursor is copied: with four blanks and the cursor after the
    // second, the new line gets two. PasteText turns the "\n" into the file's line break.
    const auto before = buffer.LineText(line).substr(0, AView.SelectionStart() - buffer.LineStart(line));
    PasteText(AView, "\n" + std::string(IndentOf(before)));
}

void DeleteTowards(TEditView& AView, TMotion AMotion)
{
    // An existing selection is deleted as it is, and the motion does not count. Otherwise the text
    // between cursor and target is selected first.
    const auto other = AView.HasSelection() ? AView.Anchor() : TargetOf(AView, AMotion);
    AView.Select(other, AView.Cursor());
    ReplaceSelection(AView, {});
}

// All offsets are taken from the unchanged buffer and applied together, so no splice has to allow
// for the ones before it. Outwards, a line loses one leading tab or up to two blanks: three blanks
// become one, and one becomes none. Inwards, empty lines are skipped, so they gain no trailing
// blanks.
void IndentLines(TEditView& AView, bool AOutwards)
{
    auto& buffer = AView.Buffer();
    // A selection that ends at the start of a line does not include that line.
    const int last = buffer.LineAt(AView.SelectionEnd() - (AView.HasSelection() ? 1 : 0));
    TTextEdits splices;
    for (int line = buffer.LineAt(AView.SelectionStart()); line <= last; ++line) {
        const auto indent = IndentOf(buffer.LineText(line));
        if (AOutwards)
            splices.push_back({buffer.LineStart(line),
                               indent.starts_with('\t') ? 1 : std::min(indent.size(), IndentUnit.size()),
                               {}});
        else if (!buffer.LineText(line).empty())
            splices.push_back({buffer.LineStart(line), 0, std::string(IndentUnit)});
    }
    buffer.Apply(std::move(splices));
}

void Undo(TEditView& AView)
{
    // The buffer gives an offset only if it had a step to undo; without one, cursor and scroll
    // position stay. Redo works alike.
    if (const auto offset = AView.Buffer().Undo())
        GoTo(AView, *offset);
}

void Redo(TEditView& AView)
{
    if (const auto offset = AView.Buffer().Redo())
        GoTo(AView, *offset);
}

} // namespace Kelm::Workbench
