// Filling the list and the status bar, and finding to-dos in the list.
#include "todo/windows/Kelm.Drav.DockForm.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/os/Path.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/FormatFloat.h"
#include "platform/runtime/ScopeGuard.h"
#include "todo/dialogs/Kelm.Drav.Prompts.h"
#include "todo/model/Kelm.Drav.ReasonText.h"
#include "todo/model/Kelm.Drav.WordCaptions.h"
#include "todo/plugin/Kelm.Drav.Lookup.h"
#include "todo/windows/Kelm.Drav.StatusLook.h"

#include <array>
#include <unordered_set>

namespace Kelm::Drav {
namespace {

/// The columns after the row's number.
TStringArray CellsOf(const TTodoFileEntry& AEntry, const TTodoFolder& AFolder)
{
    // The cells must stand in the order of TTodoColumn from tcStatus on, since DrawCell picks them
    // by that enum. A to-do without links gets an empty cell instead of a zero.
    return {WordCaption(dwsStatus, AEntry.Status),
            WordCaption(dwsPriority, AEntry.Priority),
            AFolder.LocateNotes(AEntry.File) ? "X" : "",
            AEntry.Title,
            AEntry.Category,
            AEntry.Owner,
            AEntry.Id,
            AEntry.UpdatedAt,
            AEntry.Links.empty() ? "" : std::to_string(AEntry.Links.size()),
            TDravCriteriaCodec::SummaryText(TDravCriteriaCodec::Summary(AEntry.Criteria))};
}

std::string StatusCaption(const TStatusLook& ALook)
{
    // The last entry of StatusLooks takes its caption from a key of its own and not from the
    // status words.
    if (ALook.Status == StatusLooks[std::size(StatusLooks) - 1].Status)
        return Loc::Text("Dock.Status.unknown", ALook.Caption);
    return WordCaption(dwsStatus, ALook.Status, ALook.Caption);
}

std::string SegmentHintText(const TStatusLook& ALook, int ACount, int ATotal)
{
    // ATotal must be above zero; UpdateSegmentBar ensures it by asking only for statuses with a
    // count. 3 of 8 gives 3 * 100.0 / 8 = 37.5, written with the decimal separator of the locale.
    return Loc::Format("Dock.StatusSegmentHint",
                       "### %0:s\r\n\r\n**%1:d** of %2:d todos (%3:s %%)\r\n\r\nStatus `%4:s`", StatusCaption(ALook),
                       ACount, ATotal, FormatFloat("0.#", ACount * 100.0 / ATotal, Loc::Numbers().DecimalSeparator),
                       ALook.Status);
}

} // namespace

void TfrmDravFrame::RefreshLogged()
{
    // For refreshes that start from the constructor or the refresh signal: a failure ends in the
    // log. SetFilter and the list's reset call RefreshTodos directly, so there it reaches the
    // caller.
    if (const auto failure = CatchFailure([this] { RefreshTodos(); }))
        PluginLogError("RefreshTodos: " + failure->ClassName + ": " + TodoErrorText(failure->Message));
}

void TfrmDravFrame::RefreshTodos()
{
    // Comes before any reading, so a change announced during the reading still leads to another
    // refresh.
    FRefreshSignal.ClearPending();
    const auto previousFolder = FTodoDir;
    // The ids are copied while the rows and the entries behind them still exist.
    auto selected = SelectedTodoIds();
    FListHelper.InvalidateItemHint();
    // The rows point into FModel, so they have to go before the model is replaced.
    lvTodos.Clear();
    FModel = {};
    // Runs on every way out, also on the early return and after an exception, so the bar matches
    // whatever FModel holds by then.
    const TScopeGuard recount([this] { UpdateSegmentBar(); });
    // LoadProject comes first because it sets FTodoDir. Without a project or its folder the list
    // stays empty and the notice gets an empty path and error.
    if (!LoadProject() || !DirectoryExists(FTodoDir))
        return FRulesNotice.SetWorkflowError({}, {});
    // In another project the same ids name other to-dos.
    if (FTodoDir != previousFolder)
        selected.clear();
    LoadTodos();
    FListHelper.Reapply();
    RestoreSelection(std::move(selected));
}

bool TfrmDravFrame::LoadProject()
{
    const auto service = TryGetDravService();
    const auto project = service ? service->GetProjectContext() : std::nullopt;
    // Without a project both paths become empty, so no folder of the previous project stays
    // behind.
    FTodoDir = project ? project->TodoDir : "";
    FProjectDir = project ? project->ProjectDir : "";
    // ExtractFileName would return nothing for a path that ends in a delimiter; without it,
    // "C:\Work\App\" gives "App".
    lblProjectInfo.SetCaption(project   ? ExtractFileName(ExcludeTrailingPathDelimiter(FProjectDir))
                              : service ? Loc::Text("Dock.NoActiveProject", "No active project")
                                        : ServiceUnavailableText());
    return project.has_value();
}

void TfrmDravFrame::LoadTodos()
{
    const TTodoFolder folder(FTodoDir);
    const auto rulesFile = folder.WorkflowPath();
    TDravWorkflow rules;
    // The rules are loaded before the model, which checks each entry against them. The list is
    // filled whatever LoadFromFile reports to the notice.
    FRulesNotice.SetWorkflowError(rulesFile, rules.LoadFromFile(rulesFile));
    FModel = TDravListModel(folder, rules);
    FillList(folder);
}

// Each row keeps a pointer to its entry, valid until FModel is next assigned. The number counts
// the rows added: if the filter drops the second of three entries, the others become 1 and 2.
void TfrmDravFrame::FillList(const TTodoFolder& AFolder)
{
    for (const auto& entry : FModel.Entries())
        if (FModel.PassesFilter(entry, FFilter))
            lvTodos.Add(std::to_string(lvTodos.Count() + 1), CellsOf(entry, AFolder)).Data = &entry;
}

void TfrmDravFrame::UpdateSegmentBar()
{
    std::array<int, std::size(StatusLooks)> counts{};
    int total = 0;
    for (const auto& entry : FModel.Entries()) {
        // Counts an id once, for the entry that Find returns, and leaves out entries without an
        // id. The bar can therefore count fewer to-dos than the list has rows.
        if (FModel.Find(entry.Id) == &entry && FModel.PassesFilter(entry, FFilter)) {
            ++counts[StatusLookIndex(entry.Status)];
            ++total;
        }
    }
    auto& segments = segBarStatus.Segments();
    segments.Clear();
    for (size_t index = 0; index < counts.size(); ++index)
        if (const auto& look = StatusLooks[index]; counts[index] > 0)
            segments.AddSegment(StatusCaption(look), counts[index], look.Color,
                                SegmentHintText(look, counts[index], total));
}

/// Every row that was selected: a person may have chosen them for an agent, whose own changes come before it reads
/// them.
void TfrmDravFrame::RestoreSelection(TStringArray AIds)
{
    // An id left in FSelectAfterRefresh replaces the old selection, and the exchange makes it
    // count for one refresh.
    if (auto wanted = std::exchange(FSelectAfterRefresh, {}); !wanted.empty())
        AIds = {std::move(wanted)};
    // One pass, since all rows may be selected; of two rows with one id the first is taken, as SelectTodoById does.
    std::unordered_set<std::string, TTextHash, TTextEqual> ids(AIds.begin(), AIds.end());
    TListItem* topmost = nullptr;
    for (int index = 0; !ids.empty() && index < lvTodos.Count(); ++index) {
        if (auto& row = lvTodos.Item(index); ids.erase(EntryOf(row).Id) > 0) {
            row.SetSelected(true);
            topmost = topmost ? topmost : &row;
        }
    }
    // Focus and scrolling go to the topmost restored row. If the wanted rows are gone or filtered
    // out, nothing is selected.
    if (topmost) {
        lvTodos.SetItemFocused(topmost);
        topmost->MakeVisible();
    }
}

const TTodoFileEntry& TfrmDravFrame::EntryOf(const TListItem& ARow) const
{
    // The cast needs exactly the type that FillList stores, including the const, or it throws.
    return *std::any_cast<const TTodoFileEntry*>(ARow.Data);
}

TListItem* TfrmDravFrame::FindRow(std::string_view AId) const
{
    // An empty id finds nothing, although rows of files without an id may be in the list. A to-do
    // that the filter hides has no row and gives null.
    for (int index = 0; !AId.empty() && index < lvTodos.Count(); ++index)
        if (auto& row = lvTodos.Item(index); SameText(EntryOf(row).Id, AId))
            return &row;
    return nullptr;
}

std::string TfrmDravFrame::TodoIdOfRow(int AIndex) const
{
    return AIndex >= 0 && AIndex < lvTodos.Count() ? EntryOf(lvTodos.Item(AIndex)).Id : "";
}

void TfrmDravFrame::SelectTodoById(std::string_view AId)
{
    if (auto* row = FindRow(AId)) {
        row->SetSelected(true);
        lvTodos.SetItemFocused(row);
        row->MakeVisible();
    }
}

bool TfrmDravFrame::ShowsActiveProject() const
{
    const auto service = TryGetDravService();
    // FTodoDir dates from the last refresh while the service answers for now, so the two differ
    // between a project switch and the refresh after it.
    return service && service->TodoDir() == FTodoDir;
}

TStringArray TfrmDravFrame::SelectedTodoIds() const
{
    TStringArray ids;
    for (const auto* row : lvTodos.SelectedItems())
        if (const auto& id = EntryOf(*row).Id; !id.empty())
            ids.push_back(id);
    return ids;
}

} // namespace Kelm::Drav
