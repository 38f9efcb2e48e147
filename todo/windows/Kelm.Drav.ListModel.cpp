/*
 * Reads the to-do files into sorted entries and answers the list's questions about them. The
 * constructor does the reading, sorting and indexing; afterwards nothing changes, so pointers to
 * entries hold as long as the model is neither assigned nor destroyed. Lookups by id see one entry
 * per id, while the entries themselves may contain duplicates and files without an id.
 */
#include "todo/windows/Kelm.Drav.ListModel.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/runtime/Unicode.h"
#include "todo/model/Kelm.Drav.Links.h"
#include "todo/model/Kelm.Drav.Members.h"
#include "todo/plugin/Kelm.Drav.ListedTodos.h"

namespace Kelm::Drav {
namespace {

TTodoFileEntry MakeEntry(const TTodoFile& AFile, const TJson& ATodo, const TTodoFolder& AFolder,
                         const TDravWorkflow& ARules)
{
    TTodoFileEntry entry{ReadTodoRow(ATodo), AFile, LinkList.Read(ATodo), CriterionList.Read(ATodo), {}};
    if (ARules.Active()) {
        // The folder is asked for notes only if the rules require them; otherwise the check is
        // told that there are some.
        const bool hasNotes = !ARules.LeaveOpenRequiresNotes() || AFolder.HasNotes(AFile);
        entry.Violations = ARules.CheckState(entry.Status, ReadStatusStamp(ATodo), entry.Criteria, hasNotes);
    }
    return entry;
}

std::vector<TTodoFileEntry> ReadEntries(const TTodoFolder& AFolder, const TDravWorkflow& ARules)
{
    const auto files = AFolder.List();
    std::vector<TTodoFileEntry> entries;
    entries.reserve(files.size());
    for (const auto& file : files)
        if (const auto todo = ReadListedTodo(file))
            entries.push_back(MakeEntry(file, *todo, AFolder, ARules));
    return entries;
}

} // namespace

TDravListModel::TDravListModel(const TTodoFolder& AFolder, const TDravWorkflow& ARules)
    : FEntries(ReadEntries(AFolder, ARules))
{
    // Sorting must come before the indexing below, which stores positions. The path is compared
    // too, so that equal sort keys can still be told apart.
    std::ranges::sort(FEntries, [](const TTodoFileEntry& left, const TTodoFileEntry& right) {
        return CompareOrderKeys(left.SortKey, left.File.Path, right.SortKey, right.File.Path) < 0;
    });
    for (size_t index = 0; index < FEntries.size(); ++index) {
        if (const auto& entry = FEntries[index]; !entry.Id.empty()) {
            // A later entry overwrites an earlier one: with the same id at positions 2 and 5, Find
            // returns the entry at 5.
            FIndexById[entry.Id] = index;
            FReadiness.AddTodo(entry.Id, entry.Status, entry.BlockedBy);
        }
    }
}

const TTodoFileEntry* TDravListModel::Find(std::string_view AId) const
{
    const auto found = FIndexById.find(AId);
    return found == FIndexById.end() ? nullptr : &FEntries[found->second];
}

TStringArray TDravListModel::IncomingOf(std::string_view AId) const
{
    TStringArray ids;
    // The comparison with Find skips entries replaced by a later one with the same id, so no id is
    // returned twice.
    for (const auto& entry : FEntries)
        if (IndexOfText(entry.BlockedBy, AId) && Find(entry.Id) == &entry)
            ids.push_back(entry.Id);
    return ids;
}

TDravCriteriaSummary TDravListModel::CriteriaSummaryOf(std::string_view AId) const
{
    const auto* entry = Find(AId);
    return entry ? TDravCriteriaCodec::Summary(entry->Criteria) : TDravCriteriaSummary();
}

bool TDravListModel::PassesFilter(const TTodoFileEntry& AEntry, const TDravDockFilter& AFilter) const
{
    if (AFilter.View == dvAll)
        return AFilter.PassesStatusOptions(AEntry.Status);
    // Both remaining views look the to-do up by its id, and IsUnverifiedTodo relies on finding it.
    if (AEntry.Id.empty())
        return false;
    return AFilter.View == dvReady ? FReadiness.ReadinessOf(AEntry.Id) == trReady : IsUnverifiedTodo(AEntry);
}

bool TDravListModel::IsUnverifiedTodo(const TTodoFileEntry& AEntry) const
{
    // Find cannot return null here, since the entry belongs to this model and has an id. With
    // duplicates, violations and criteria come from the last entry, the status from AEntry.
    return !Find(AEntry.Id)->Violations.empty() ||
           TDravCriteriaCodec::MatchesQuery(CriteriaSummaryOf(AEntry.Id), AEntry.Status, true, "");
}

} // namespace Kelm::Drav
