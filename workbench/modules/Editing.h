// What the editor's keys do, on a view and its buffer. No widgets. Main thread only.
#pragma once

#include <cstddef>
#include <string_view>

namespace Kelm::Workbench {

class TEditView;

enum TMotion { moLeft, moRight, moWordLeft, moWordRight, moLineStart, moLineEnd, moTextStart, moTextEnd };

/// AExtend keeps the selection's other end where it is.
void MoveCursor(TEditView& AView, TMotion AMotion, bool AExtend);
void SelectWordAt(TEditView& AView, std::size_t AOffset);
void SelectAll(TEditView& AView);
/// Selects the next occurrence behind the cursor, ignoring case and wrapping round; false when there is none.
bool FindNext(TEditView& AView, std::string_view AText);

// Each of these replaces the selection, if there is one, and leaves the cursor behind the edit and in sight.

void TypeText(TEditView& AView, std::string_view AText);
/// Line breaks become the file's own.
void PasteText(TEditView& AView, std::string_view AText);
/// Keeps the indentation.
void BreakLine(TEditView& AView);
void DeleteTowards(TEditView& AView, TMotion AMotion);

/// Shifts the selected lines, or the cursor's, by one level.
void IndentLines(TEditView& AView, bool AOutwards);
void Undo(TEditView& AView);
void Redo(TEditView& AView);

inline constexpr std::string_view IndentUnit = "  ";

} // namespace Kelm::Workbench
