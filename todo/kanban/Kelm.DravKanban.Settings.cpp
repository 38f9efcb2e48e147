/*
 * Loads and saves the settings in "_kanban.json". Loading starts from the built-in defaults and
 * lays over them what the file supplies, so a partial file still gives complete settings. Entries
 * that cannot be used are logged and passed over; a file that fails as a whole gives the defaults
 * with Problem set. Saving loads the file again first and refuses to go on when that reports a
 * Problem, so what a person could still repair by hand is not overwritten.
 */
#include "todo/kanban/Kelm.DravKanban.Settings.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "todo/storage/Kelm.Drav.TodoFolder.h"

#include <fmt/format.h>

namespace Kelm::Drav {

namespace {

// The axes that are loaded and saved. An axis missing here would keep its defaults and be lost
// from the file on the next save.
constexpr TKanbanAxis Axes[] = {kaStatus, kaCategory, kaPriority};

std::string SettingsPath(const std::string& ATodoDir)
{
    return ResolvePathCase(CombinePath(ATodoDir, "_kanban.json"));
}

// Only a missing or null value gives the default; an empty text in the file stays empty.
std::string TextOr(const TJson& AValue, const std::string& ADefault)
{
    return AValue.IsNull() ? ADefault : AValue.Text();
}

std::vector<TKanbanColumn> ReadColumns(const TJson& AList)
{
    std::vector<TKanbanColumn> columns;
    for (size_t i = 0; i < AList.Items().size(); ++i) {
        const TJson& column = AList[i];
        // The first schema names the status under "status". An absent or empty "value" falls back
        // to it, so one loop reads both schemas.
        const auto value = column[column["value"].Text().empty() ? "status" : "value"].Text();
        // The limit is read through its text, so "2" counts like 2, while 1.5, a word or a
        // negative number ends as 0, which is no limit.
        if (value.empty())
            LogReading(fmt::format("ReadColumnsInto: columns[{}] {} - skipped", i,
                                   column.IsObject() ? "has no value" : "is not an object"));
        else
            columns.push_back({value, TextOr(column["title"], value), TextOr(column["color"], "#888888"),
                               std::max(0, StrToIntDef(column["wip_limit"].Text(), 0))});
    }
    return columns;
}

void ReadColumnsInto(const TJson& AObject, const char* AHiddenKey, TKanbanView& AView)
{
    // A list without one usable column leaves the defaults in place instead of emptying the view.
    if (auto columns = ReadColumns(AObject["columns"]); !columns.empty())
        AView.Columns = std::move(columns);
    // Numbers and other non-strings are logged, empty strings dropped silently: ["ext", 1, ""]
    // keeps just "ext".
    const auto& hidden = AObject[AHiddenKey].Items();
    for (size_t i = 0; i < hidden.size(); ++i) {
        if (!hidden[i].IsString())
            LogReading(fmt::format("ReadColumnsInto: {}[{}] is not a string - skipped", AHiddenKey, i));
        else if (!hidden[i].AsString().empty())
            AView.HiddenValues.push_back(hidden[i].AsString());
    }
}

/// A missing status goes after the one that precedes it by default, so no card is ever without a column.
void EnsureStatusColumns(TKanbanView& AView)
{
    // With done and open in the file, open stands at 1, so tbd, in_progress and testing go in
    // behind it. Then done is found at 0, and cancelled, deferred and ext follow it: done,
    // cancelled, deferred, ext, open, tbd, in_progress, testing.
    const auto defaults = DefaultKanbanSettings().Views[kaStatus].Columns;
    // Starts at the end, so a missing first status is appended after the file's own columns.
    size_t next = AView.Columns.size();
    for (const auto& column : defaults) {
        if (!AView.Find(column.Value)) {
            AView.Columns.insert(AView.Columns.begin() + next, column);
            LogReading("LoadKanbanSettings: added missing status column " + column.Value);
        }
        // Looked up anew because the insertion may have moved the columns in memory. It covers
        // both cases, the column just added and the one already there.
        next = AView.Find(column.Value) - AView.Columns.data() + 1;
    }
}

TKanbanSettings SettingsFromJson(const TJson& AFile)
{
    auto settings = DefaultKanbanSettings();
    settings.ShowDone = AFile["show_done"].AsBool();
    settings.ShowCancelled = AFile["show_cancelled"].AsBool();
    for (const TKanbanAxis axis : Axes) {
        // An unknown or missing name matches no axis and leaves the grouping by status.
        if (SameText(AFile["group_by"].Text(), AxisName(axis)))
            settings.GroupBy = axis;
        ReadColumnsInto(AFile["views"][AxisName(axis)], "hidden_values", settings.Views[axis]);
    }
    // Only a file without a "views" object counts as the first schema. The loop above then found
    // no columns, so the status view still has its defaults here.
    if (!AFile["views"].IsObject() && AFile["columns"].IsArray()) {
        ReadColumnsInto(AFile, "hidden_statuses", settings.Views[kaStatus]);
        LogReading("LoadKanbanSettings: migrated V1 schema (columns/hidden_statuses) -> views.status");
    }
    // Has to follow both ways of reading, since either may have replaced the status columns with
    // an incomplete list. The other axes are not completed.
    EnsureStatusColumns(settings.Views[kaStatus]);
    return settings;
}

TJson ViewToJson(const TKanbanView& AView)
{
    const auto describe = [](const TKanbanColumn& AColumn) {
        return TJson::Object({{"value", AColumn.Value},
                              {"title", AColumn.Title},
                              {"color", AColumn.Color},
                              {"wip_limit", AColumn.WipLimit}});
    };
    return TJson::Object(
        {{"columns", TJson::ArrayOf(AView.Columns, describe)}, {"hidden_values", TJson::ArrayOf(AView.HiddenValues)}});
}

} // namespace

void LogReading(const std::string& AText)
{
    OutputDebugString("[Kanban-IO] " + AText);
}

std::string AxisName(TKanbanAxis AAxis)
{
    // Indexed by the enum, so the order must stay that of TKanbanAxis. The names are also the keys
    // under "views", and renaming one would orphan what is stored there.
    constexpr const char* Names[] = {"status", "category", "priority"};
    return Names[AAxis];
}

// The pointer leads into Columns and is stale once a column is added or removed. Of several
// columns with the same value the first one wins.
const TKanbanColumn* TKanbanView::Find(std::string_view AValue) const
{
    const auto found =
        std::ranges::find_if(Columns, [&](const auto& AColumn) { return SameText(AColumn.Value, AValue); });
    return found == Columns.end() ? nullptr : &*found;
}

bool TKanbanSettings::ShowsStatus(std::string_view AStatus) const
{
    // Only these two statuses can be switched off; an unknown or empty one is shown. The case does
    // not matter: "DONE" is hidden as long as ShowDone is false.
    return (ShowDone || !SameText(AStatus, "done")) && (ShowCancelled || !SameText(AStatus, "cancelled"));
}

TKanbanSettings DefaultKanbanSettings()
{
    TKanbanSettings settings;
    // The order matters beyond the display: EnsureStatusColumns uses it to place what a file
    // lacks. The fourth value is the limit, which only in_progress has.
    settings.Views[kaStatus].Columns = {{"open", "Backlog", "#888888"},
                                        {"tbd", "TBD", "#e91e63"},
                                        {"in_progress", "In Progress", "#1976d2", 3},
                                        {"testing", "Testing", "#f9a825"},
                                        {"done", "Done", "#4caf50"},
                                        {"cancelled", "Cancelled", "#9e9e9e"},
                                        {"deferred", "Deferred", "#9c27b0"},
                                        {"ext", "External", "#607d8b"}};
    settings.Views[kaCategory].Columns = {{"bugfix", "Bugfix", "#d32f2f"},
                                          {"feature", "Feature", "#1976d2"},
                                          {"refactor", "Refactor", "#f57c00"},
                                          {"test", "Test", "#388e3c"},
                                          {"docs", "Docs", "#7b1fa2"}};
    settings.Views[kaPriority].Columns = {{"critical", "Critical", "#b71c1c"},
                                          {"high", "High", "#d32f2f"},
                                          {"normal", "Normal", "#1976d2"},
                                          {"low", "Low", "#7e57c2"}};
    return settings;
}

TKanbanSettings LoadKanbanSettings(const std::string& ATodoDir)
{
    auto defaults = DefaultKanbanSettings();
    const auto path = SettingsPath(ATodoDir);
    // No file is the normal state of a new folder, so the defaults go back without a Problem and a
    // later save may create the file.
    if (ATodoDir.empty() || !PathExists(path))
        return defaults;
    try {
        if (const auto file = TJson::Parse(ReadAllText(path)); file.IsObject())
            return SettingsFromJson(file);
        LogReading("LoadKanbanSettings: " + path + " is not a JSON object - defaults kept");
    } catch (const Exception& error) {
        LogReading("LoadKanbanSettings exception " + DescribeException(error));
    }
    // Reached both after an exception and for valid JSON that is not an object.
    defaults.Problem =
        Loc::Format("Kanban.SettingsUnreadable",
                    "%s cannot be read. The board uses its defaults and leaves the file as it is.", path);
    return defaults;
}

void SaveKanbanSettings(const std::string& ATodoDir, const TKanbanSettings& ASettings)
{
    if (!DirectoryExists(ATodoDir))
        return;
    // The file on disk decides here, not the Problem in ASettings.
    if (const auto problem = LoadKanbanSettings(ATodoDir).Problem; !problem.empty())
        throw Exception(problem);
    // Writes the current schema with the columns of every axis, so a file of the first schema is
    // converted by its first save.
    auto views = TJson::Object();
    for (const TKanbanAxis axis : Axes)
        views.Add(AxisName(axis), ViewToJson(ASettings.Views[axis]));
    const auto file = TJson::Object({{"group_by", AxisName(ASettings.GroupBy)},
                                     {"show_done", ASettings.ShowDone},
                                     {"show_cancelled", ASettings.ShowCancelled},
                                     {"views", views}});
    WriteTextAtomic(SettingsPath(ATodoDir), file.Format());
}

} // namespace Kelm::Drav
