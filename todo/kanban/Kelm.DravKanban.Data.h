// What the board shows. It reads the to-do folder itself, but every change goes back through the plug-in's callback,
// so the to-do service stays the only writer. Main thread only.
#pragma once

#include "todo/contract/Kelm.DravKanban.Contract.h"
#include "todo/kanban/Kelm.DravKanban.Settings.h"
#include "todo/model/Kelm.Drav.TodoRow.h"

namespace Kelm::Drav {

/// Its id is the file's, and a missing title and status read as "(untitled)" and "open".
struct TKanbanTodo : TTodoRow
{
    int LinkCount = 0;
    /// "2/3" of the required criteria; empty when none is required.
    std::string CriteriaText;
    int CriteriaFailed = 0;

    const std::string& AxisValue(TKanbanAxis AAxis) const;
};

/// In the order of the list. What cannot be read is passed over, and AUnreadable, if given, gets its file's name.
std::vector<TKanbanTodo> LoadTodosFromDir(const std::string& ATodoDir, TStringArray* AUnreadable = nullptr);

struct TKanbanMoveRequest
{
    std::string Id;
    /// Both are empty when only the order changes.
    std::string FieldName;
    std::string NewValue;
    /// The cards directly above and below the new place.
    std::string BeforeId;
    std::string AfterId;
};

struct TKanbanMoveFailure
{
    std::string Reason;
    /// Only the project's status rules object, and a person may overrule them.
    bool Overridable = false;
};

struct TKanbanData
{
    TKanbanUpdateCallback* UpdateCallback = nullptr;
    std::string TodoDir;
    std::string ProjectName;
    TKanbanSettings Settings = DefaultKanbanSettings();
    std::vector<TKanbanTodo> Todos;
    /// The names of the to-do files that the board could not read, so that it says why their cards are missing.
    TStringArray UnreadableTodos;

    void Reload();
    std::optional<TKanbanMoveFailure> MoveTodo(const TKanbanMoveRequest& ARequest, bool AOverride) const;
};

} // namespace Kelm::Drav
