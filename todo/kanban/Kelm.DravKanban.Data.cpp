#include "todo/kanban/Kelm.DravKanban.Data.h"

#include "platform/os/Files.h"
#include "platform/runtime/Unicode.h"
#include "todo/model/Kelm.Drav.Criteria.h"
#include "todo/model/Kelm.Drav.Members.h"
#include "todo/storage/Kelm.Drav.TodoFolder.h"

#include <fmt/format.h>

namespace Kelm::Drav {

namespace {

TKanbanTodo ReadTodo(const TStoredTodo& AStored)
{
    const TJson& json = AStored.Json;
    const auto text = [&](const char* AName, const std::string& ADefault = {}) {
        const TJson& value = json[AName];
        return value.IsString() || !value.Text().empty() ? value.Text() : ADefault;
    };
    const auto criteria = TDravCriteriaCodec::Summary(TDravCriteriaCodec::ReadCriteria(json));
    // The service knows a to-do by its file, so a copied file whose "id" is stale must not move the original.
    return {.Id = SameText(text("id"), AStored.File.Id) ? text("id") : AStored.File.Id,
            .Title = text("title", "(untitled)"),
            .Status = text("status", "open"),
            .Priority = text("priority"),
            .Category = text("category"),
            .Owner = text("owner"),
            .SortKey = SortKeyOf(json),
            .BlockedBy = ReadRelation(json, drkBlockedBy),
            .LinkCount = static_cast<int>(std::ranges::count_if(json["links"].Items(), &TJson::IsObject)),
            .CriteriaText = TDravCriteriaCodec::SummaryText(criteria),
            .CriteriaFailed = criteria.RequiredFailed};
}

} // namespace

const std::string& TKanbanTodo::AxisValue(TKanbanAxis AAxis) const
{
    return AAxis == kaCategory ? Category : AAxis == kaPriority ? Priority : Status;
}

std::vector<TKanbanTodo> LoadTodosFromDir(const std::string& ATodoDir)
{
    if (!DirectoryExists(ATodoDir)) {
        LogReading("LoadTodosFromDir: dir empty or does not exist -> []");
        return {};
    }
    std::vector<TKanbanTodo> todos;
    try {
        TTodoFolder(ATodoDir, LogReading).ForEachTodo([&](TStoredTodo& AStored) {
            todos.push_back(ReadTodo(AStored));
        });
    } catch (const Exception& error) {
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
    Todos = LoadTodosFromDir(TodoDir);
}

std::optional<TKanbanMoveFailure> TKanbanData::MoveTodo(const TKanbanMoveRequest& ARequest, bool AOverride) const
{
    if (!UpdateCallback)
        return {{"the board was opened without the Drav service and cannot change todos"}};
    char16_t error[1024] = {};
    TLongBool overridable = 0;
    if (UpdateCallback(ToUtf16(ARequest.Id).c_str(), ToUtf16(ARequest.FieldName).c_str(),
                       ToUtf16(ARequest.NewValue).c_str(), ToUtf16(ARequest.BeforeId).c_str(),
                       ToUtf16(ARequest.AfterId).c_str(), ToLongBool(AOverride), error, std::size(error), &overridable))
        return std::nullopt;
    return {{*error ? ToUtf8(error) : "the Drav service rejected the change", overridable != 0}};
}

} // namespace Kelm::Drav
