// Questions about how the stored to-dos stand to each other: their relations and their order. They only read; any
// thread.
#pragma once

#include "todo/contract/Kelm.Drav.Types.h"
#include "todo/model/Kelm.Drav.Members.h"
#include "todo/model/Kelm.Drav.Vocabulary.h"
#include "todo/storage/Kelm.Drav.TodoFolder.h"

namespace Kelm::Drav {

/// Objects to a reference to ATodoId itself, to unknown ids, and to blockers that would close a cycle. Ids that the
/// stored relation already holds may have gone with their to-dos; they stay, as a deleted to-do leaves them.
TProblem ValidateRelationIds(const TTodoFolder& AFolder, const std::string& ATodoId, TDravRelationKind AKind,
                             const TStringArray& AIds, const TStringArray& AStoredIds = {});

struct TOrderEntry
{
    std::string SortKey;
    TTodoFile File;
};

/// The loadable to-dos in list order, without ALeaveOutId.
std::vector<TOrderEntry> SortedOrder(const TTodoFolder& AFolder, std::string_view ALeaveOutId = {});
std::string MaxSortKey(const TTodoFolder& AFolder);

} // namespace Kelm::Drav
