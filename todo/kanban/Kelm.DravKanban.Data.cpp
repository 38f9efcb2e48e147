/*
 * Reads the to-do folder into sorted rows for the board and hands changes to the plug-in's
 * callback. LoadTodosFromDir turns each stored file that loads into a row through ReadTodo, and
 * Reload refreshes settings, rows and the list of unreadable files together. MoveTodo leaves the
 * loaded rows as they are, so its caller has to reload to see the result.
 */
#include "todo/kanban/Kelm.DravKanban.Data.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Unicode.h"
#include "todo/model/Kelm.Drav.Criteria.h"
#include "todo/model/Kelm.Drav.Members.h"
#include "todo/storage/Kelm.Drav.TodoFolder.h"

#include <fmt/format.h>

namespace Kelm::Drav {

namespace {

/// A member that is no text and reads as empty (missing, null) gives the default.
void DefaultIfMissing(std::string& AField, const TJson& AValue, std::string_view ADefault)
{
    // A title that the file holds as "" stays empty; the default is only for a member without
    // text.
    if (!AValue.IsString() && AField.empty())
        AField = ADefault;
}

TKanbanTodo ReadTodo(const TStoredTodo& AStored)
{
    const TJson& json = AStored.Json;
    TKanbanTodo todo{ReadTodoRow(json)};
    DefaultIfMissing(todo.Title, json["title"], Loc::Text("Kanban.Untitled", "(untitled)"));
    DefaultIfMissing(todo.Status, json["status"], "open");
    const auto criteria = TDravCriteriaCodec::Summary(CriterionList.Read(json));
    // Entries that are no objects are not counted: two objects and a text give 2.
    todo.LinkCount = static_cast<int>(std::ranges::count_if(json["links"].Items(), &TJson::IsObject));
    todo.CriteriaText = TDravCriteriaCodec::SummaryText(criteria);
    todo.CriteriaFailed = criteria.RequiredFailed;
    return todo;
}

} // namespace

const std::string& TKanbanTodo::AxisValue(TKanbanAxis AAxis) const
{
    return AAxis == kaCategory ? Category : AAxis == kaPriority ? Priority : Status;
}

std::vector<TKanbanTodo> LoadTodosFromDir(const std::string& ATodoDir, TStringArray* AUnreadable)
{
    if (!DirectoryExists(ATodoDir)) {
        LogReading("LoadTodosFromDir: dir empty or does not exist -> []");
        return {};
    }
    std::vector<TKanbanTodo> todos;
    try {
        // The debug output is read by developers, in English.
        const auto logUnloadable = [](const Loc::TBilingual& ALine) { LogReading(ALine.English); };
        const TTodoFolder folder(ATodoDir, logUnloadable);
        for (auto& file : folder.List()) {
            if (auto json = folder.LoadTodoJson(file)) {
                TStoredTodo stored{std::move(file), std::move(*json)};
                todos.push_back(ReadTodo(stored));
            } else if (AUnreadable) {
                AUnreadable->push_back(ExtractFileName(file.Path));
            }
        }
    } catch (const Exception& error) {
        // What was read before the exception is still sorted and returned, so the list may be
        // incomplete.
        LogReading("  exception " + DescribeException(error));
    }
    std::ranges::sort(todos, [](const TKanbanTodo& ALeft, const TKanbanTodo& ARight) {
        return CompareOrderKeys(ALeft.SortKey, ALeft.Id, ARight.SortKey, ARight.Id) < 0;
    });
    LogReading(fmt::format("LoadTodosFromDir: returning {} items", todos.size()));
    return todos;
}

void TKanbanData::Reload()
{
    Settings = LoadKanbanSettings(TodoDir);
    // LoadTodosFromDir only appends to the list, so the names of the last load must go first.
    UnreadableTodos.clear();
    Todos = LoadTodosFromDir(TodoDir, &UnreadableTodos);
}

std::optional<TKanbanMoveFailure> TKanbanData::MoveTodo(const TKanbanMoveRequest& ARequest, bool AOverride) const
{
    if (!UpdateCallback)
        return {
            {Loc::Text("Kanban.NoService", "the board was opened without the Drav service and cannot change todos")}};
    // Zeroed, so that a callback that refuses without giving a text leaves an empty string, and
    // the general wording below is used.
    char16_t error[1024] = {};
    TLongBool overridable = 0;
    // The UTF-16 copies are temporaries that live until the call has returned, so the callback
    // must not keep their pointers. A result that tests true means the change was made.
    if (UpdateCallback(ToUtf16(ARequest.Id).c_str(), ToUtf16(ARequest.FieldName).c_str(),
                       ToUtf16(ARequest.NewValue).c_str(), ToUtf16(ARequest.BeforeId).c_str(),
                       ToUtf16(ARequest.AfterId).c_str(), ToLongBool(AOverride), error, std::size(error), &overridable))
        return std::nullopt;
    return {{*error ? ToUtf8(error) : Loc::Text("Kanban.Rejected", "the Drav service rejected the change"),
             overridable != 0}};
}

} // namespace Kelm::Drav
