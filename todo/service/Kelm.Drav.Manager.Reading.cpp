// Reading to-dos and their times.
#include "todo/service/Kelm.Drav.Manager.h"

#include "platform/runtime/Unicode.h"
#include "todo/model/Kelm.Drav.Members.h"
#include "todo/service/Kelm.Drav.Operation.h"

#include <algorithm>

namespace Kelm::Drav {
namespace {

using TStamps = std::map<std::string, TFileTime>;

/// Brings AStamps up to date and returns the ids that are new or changed, then those that have gone.
TStringArray UpdateStamps(TStamps& AStamps, const TTodoFolder& AFolder)
{
    TStringArray changed;
    // A missing folder leaves the stamps alone, so its to-dos are not reported as gone.
    if (!DirectoryExists(AFolder.Path()))
        return changed;

    TStamps current;
    for (const auto& file : AFolder.List()) {
        // A file without a time is left out of the new stamps; if it was known before, it is
        // reported as gone.
        if (const auto time = AFolder.TodoModifiedTime(file)) {
            current[file.Id] = *time;
            if (const auto known = AStamps.find(file.Id); known == AStamps.end() || known->second != *time)
                changed.push_back(file.Id);
        }
    }
    // With a and b known, a now newer, b gone and c new, the result holds a and c, then b. The old
    // stamps are needed for both comparisons and may be replaced only after this loop.
    for (const auto& [id, time] : AStamps)
        if (!current.contains(id))
            changed.push_back(id);
    AStamps = std::move(current);
    return changed;
}

struct TListEntry
{
    std::string SortKey;
    std::string Id;
    TJson Json;
};

// Sorts pointers and then moves each JSON once into the reply. The pointers hold because AEntries
// no longer grows.
TJson InListOrder(std::vector<TListEntry> AEntries)
{
    std::vector<TListEntry*> order;
    for (auto& entry : AEntries)
        order.push_back(&entry);
    std::ranges::sort(order, [](const TListEntry* ALeft, const TListEntry* ARight) {
        return CompareOrderKeys(ALeft->SortKey, ALeft->Id, ARight->SortKey, ARight->Id) < 0;
    });
    auto items = TJson::Array();
    for (auto* entry : order)
        items.Append(std::move(entry->Json));
    return items;
}

} // namespace

std::string TDravikManager::GetTodo(const std::string& AId)
{
    return ReadText("GetTodo", [&](TDravOperation& AOperation) {
        auto todo = AOperation.RequireTodo(AId);
        // Without notes the reply has no "notes" member at all.
        if (auto notes = AOperation.Folder.ReadNotes(todo.File))
            todo.Json.Add("notes", std::move(*notes));
        return AOperation.TodoReply(std::move(todo.Json));
    });
}

TJson TDravikManager::ListTodos(const std::string& AStatusFilter, const std::string& ACategoryFilter)
{
    const auto status = TrimView(AStatusFilter);
    const bool anyStatus = status.empty() || SameText(status, "all");
    // An unknown status is answered with an error instead of an empty list that would look like a
    // valid result.
    if (!anyStatus && !IsValidStatus(status))
        return ErrorObject(Format(Errors::InvalidStatusFilter.English, status, JoinWords(Statuses)));

    return Read("ListTodos", [&](TDravOperation& AOperation) {
        AOperation.Folder.ForceTodoDir();
        std::vector<TListEntry> entries;
        AOperation.Folder.ForEachTodo([&](TStoredTodo& ATodo) {
            // An empty category filter accepts every category. The sort key comes first in the
            // braces, so it is read before the JSON is moved.
            if ((anyStatus || SameText(ATodo.Json["status"].Text(), status)) &&
                (ACategoryFilter.empty() || UnicodeSameText(ATodo.Json["category"].Text(), ACategoryFilter)))
                entries.push_back({SortKeyOf(ATodo.Json), std::move(ATodo.File.Id), std::move(ATodo.Json)});
        });
        auto reply = TJson::Object();
        reply.Add("items", InListOrder(std::move(entries)));
        return AOperation.WithProjectInfo(std::move(reply));
    });
}

std::string TDravikManager::CheckModified()
{
    return ReadText("CheckModified", [this](TDravOperation& AOperation) {
        // Held from reading the stamps to storing them, so that two calls at once do not compare
        // with the same old state.
        const std::scoped_lock lock(FStampsLock);
        const bool isFirst = !FLastStamps;
        // Works on a copy, so that an exception while reading the folder leaves the last stamps as
        // they were.
        auto stamps = FLastStamps.value_or(TStamps{});
        auto changed = UpdateStamps(stamps, AOperation.Folder);
        FLastStamps = std::move(stamps);
        // The first call has nothing to compare with and would report every to-do as new, so it
        // only sets the baseline. Later calls report a change once, since the stamps have then
        // moved on.
        if (isFirst)
            changed.clear();

        auto reply = AOperation.WithProjectInfo(TJson::Object({{"changedIds", TJson::ArrayOf(changed)}}));
        return reply.Add("modified", !changed.empty()).Add("baseline", isFirst ? "created" : "existing").Format();
    });
}

TJson TDravikManager::GetTimestamps()
{
    // Leaves FLastStamps alone, so asking for the times does not use up changes that CheckModified
    // has yet to report.
    return Read("GetTimestamps", [](TDravOperation& AOperation) {
        auto items = TJson::Array();
        for (const auto& file : AOperation.Folder.List())
            if (const auto time = AOperation.Folder.TodoModifiedTime(file))
                items.Append(TJson::Object({{"id", file.Id}, {"modified", FormatFileTime(*time)}}));
        return AOperation.WithProjectInfo(TJson::Object({{"items", std::move(items)}}));
    });
}

} // namespace Kelm::Drav
