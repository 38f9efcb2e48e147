// What one refresh of the list window has read from the to-do folder. It knows no control. One thread at a time.
#pragma once

#include "todo/model/Kelm.Drav.Criteria.h"
#include "todo/model/Kelm.Drav.Readiness.h"
#include "todo/model/Kelm.Drav.TodoRow.h"
#include "todo/model/Kelm.Drav.Workflow.h"
#include "todo/storage/Kelm.Drav.TodoFolder.h"
#include "todo/windows/Kelm.Drav.DockFilter.h"

#include <unordered_map>

namespace Kelm::Drav {

struct TTodoFileEntry : TTodoRow
{
    TTodoFile File;
    TDravLinks Links;
    TDravCriteria Criteria;
    TDravViolations Violations;
};

class TDravListModel
{
public:
    TDravListModel() = default;
    /// Logs the files that it has to skip. Throws when the folder cannot be listed.
    TDravListModel(const TTodoFolder& AFolder, const TDravWorkflow& ARules);

    /// In the stored order.
    const std::vector<TTodoFileEntry>& Entries() const { return FEntries; }
    /// Of several files with that id, the last one. Ignores case.
    const TTodoFileEntry* Find(std::string_view AId) const;
    /// The to-dos that name this one as a blocker.
    TStringArray IncomingOf(std::string_view AId) const;
    TDravBlockMark BlockMarkOf(std::string_view AId) const { return FReadiness.BlockMarkOf(AId); }
    TDravCriteriaSummary CriteriaSummaryOf(std::string_view AId) const;
    bool PassesFilter(const TTodoFileEntry& AEntry, const TDravDockFilter& AFilter) const;

private:
    bool IsUnverifiedTodo(const TTodoFileEntry& AEntry) const;

    std::vector<TTodoFileEntry> FEntries;
    std::unordered_map<std::string, size_t, TTextHash, TTextEqual> FIndexById;
    TDravReadinessGraph FReadiness;
};

} // namespace Kelm::Drav
