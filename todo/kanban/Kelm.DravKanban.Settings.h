// The board's settings, kept in "_kanban.json" in the to-do folder so that they travel with the project. Main thread
// only.
#pragma once

#include "platform/runtime/Text.h"

#include <array>

namespace Kelm::Drav {

/// What the columns stand for; in the order of the "Group by" list.
enum TKanbanAxis { kaStatus, kaCategory, kaPriority };

/// Also the name of the to-do's field.
std::string AxisName(TKanbanAxis AAxis);

struct TKanbanColumn
{
    std::string Value;
    std::string Title;
    /// "#" and six hexadecimal digits.
    std::string Color;
    /// 0 for none.
    int WipLimit = 0;
};

struct TKanbanView
{
    std::vector<TKanbanColumn> Columns;
    /// Only carried from the file back into it.
    TStringArray HiddenValues;

    /// Ignores case; null without one.
    const TKanbanColumn* Find(std::string_view AValue) const;
};

struct TKanbanSettings
{
    TKanbanAxis GroupBy = kaStatus;
    bool ShowDone = false;
    bool ShowCancelled = false;
    /// By axis.
    std::array<TKanbanView, 3> Views;
    /// Why these are the defaults although there is a file.
    std::string Problem;

    bool ShowsStatus(std::string_view AStatus) const;
};

TKanbanSettings DefaultKanbanSettings();
/// Never throws. Also reads the first schema, which knew only the status view.
TKanbanSettings LoadKanbanSettings(const std::string& ATodoDir);
/// Does nothing without the folder. Throws if the file cannot be written, or is there but cannot be read.
void SaveKanbanSettings(const std::string& ATodoDir, const TKanbanSettings& ASettings);

/// Where the readers of the board tell developers what they passed over.
void LogReading(const std::string& AText);

} // namespace Kelm::Drav
