// From to-dos and settings to the columns and cards of the board. No state; any thread.
#pragma once

#include "platform/ui/KanbanBoard.h"
#include "todo/kanban/Kelm.DravKanban.Data.h"

namespace Kelm::Drav {

/// A column's name is the value that it stands for; that of the to-dos without a value is empty.
std::vector<TBoardColumn> BuildColumns(const TKanbanData& AData);

/// Every value that a card can be moved to, also those whose column is hidden. Only `Value` and `Title` are set.
std::vector<TKanbanColumn> MoveTargets(const TKanbanData& AData);

/// `clNone` for anything but "#" and six hexadecimal digits.
TColor HexToColor(std::string_view AText);
/// The same colour for the same value, on every machine.
TColor ColorForValue(std::string_view AValue);

} // namespace Kelm::Drav
