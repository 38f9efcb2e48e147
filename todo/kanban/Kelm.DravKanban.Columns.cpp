/*
 * Turns loaded to-dos and settings into board columns with their cards, and lists the values that
 * a card can be moved to. BuildColumns collects the values in use on the current axis, lets
 * EmptyColumns lay out the columns, has TCardMaker fill them, and writes the headings last, when
 * the cards can be counted. The sets and the map of values ignore case, so "Bug" and "bug" share a
 * column. Colours come from the settings; a value without an entry there gets one from a hash of
 * its text, or the alarm colour if it is a status.
 */
#include "todo/kanban/Kelm.DravKanban.Columns.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Unicode.h"
#include "todo/model/Kelm.Drav.Readiness.h"
#include "todo/model/Kelm.Drav.WordCaptions.h"

#include <fmt/format.h>

#include <cmath>

namespace Kelm::Drav {

namespace {

constexpr TColor AlarmColor = HtmlColor(0xD32F2F);

/// Sorted ignoring case, each spelled as it was first met.
using TValues = std::set<std::string, TTextLess>;

std::string EmptyValueTitle(TKanbanAxis AAxis)
{
    if (AAxis == kaCategory)
        return Loc::Text("Kanban.NoCategory", "(no category)");
    return AAxis == kaPriority ? Loc::Text("Kanban.NoPriority", "(no priority)")
                               : Loc::Text("Kanban.NoStatus", "(no status)");
}

/// A title that the settings took from the defaults is shown in the user's language; one written by hand as it is.
std::string ShownTitle(const TKanbanColumn& AColumn)
{
    const auto defaults = DefaultKanbanSettings();
    const TKanbanColumn* standard = defaults.Views[kaStatus].Find(AColumn.Value);
    return standard && standard->Title == AColumn.Title ? WordCaption(dwsStatus, AColumn.Value, AColumn.Title)
                                                        : AColumn.Title;
}

/// The configured titles are used for statuses only; a priority has its name in the user's language.
std::string ColumnTitle(const TKanbanSettings& ASettings, const std::string& AValue)
{
    if (AValue.empty())
        return EmptyValueTitle(ASettings.GroupBy);
    if (ASettings.GroupBy == kaPriority)
        return WordCaption(dwsPriority, AValue);
    const TKanbanColumn* configured = ASettings.GroupBy == kaStatus ? ASettings.Views[kaStatus].Find(AValue) : nullptr;
    return configured ? ShownTitle(*configured) : AValue;
}

std::string Heading(const TKanbanSettings& ASettings, const TBoardColumn& AColumn)
{
    const TKanbanColumn* configured = ASettings.Views[ASettings.GroupBy].Find(AColumn.Name);
    // Four cards and a limit of 3 give "(4 / 3)" after the title; a limit of 0 or less is left
    // out. The limit is only displayed here and holds no card back.
    const auto limit = configured && configured->WipLimit > 0 ? fmt::format(" / {}", configured->WipLimit) : "";
    return fmt::format("{}  ({}{})", ColumnTitle(ASettings, AColumn.Name), AColumn.Cards.size(), limit);
}

/// Every status has its column; the other axes have only those of the values in use.
std::vector<TBoardColumn> EmptyColumns(const TKanbanSettings& ASettings, TValues AInUse)
{
    const bool byStatus = ASettings.GroupBy == kaStatus;
    // Taken out first, because an empty text would sort ahead of the others, while its column is
    // to stand last.
    const bool anyWithoutValue = AInUse.erase("") > 0;
    std::vector<TBoardColumn> columns;
    for (const auto& configured : ASettings.Views[ASettings.GroupBy].Columns) {
        // Extracting each configured value leaves in AInUse just those without an entry in the
        // settings, which the loop below adds after the configured ones. On the other axes the
        // column keeps the spelling of the to-dos, taken from the extracted node.
        const auto used = AInUse.extract(configured.Value);
        if (byStatus ? ASettings.ShowsStatus(configured.Value) : !used.empty())
            columns.push_back(
                {.Name = byStatus ? configured.Value : used.value(), .HeaderColor = HexToColor(configured.Color)});
    }
    for (const auto& value : AInUse)
        columns.push_back({.Name = value, .HeaderColor = byStatus ? AlarmColor : ColorForValue(value)});
    if (anyWithoutValue)
        columns.push_back({.HeaderColor = ColorForValue("")});
    return columns;
}

class TCardMaker
{
public:
    explicit TCardMaker(const TKanbanData& AData)
    {
        // Takes every to-do, also those whose status is hidden, since a shown card may be blocked
        // by one of them.
        for (const auto& todo : AData.Todos)
            FGraph.AddTodo(todo.Id, todo.Status, todo.BlockedBy);
        const TKanbanColumn* done = AData.Settings.Views[kaStatus].Find("done");
        // A missing or malformed colour keeps the default green.
        if (done && HexToColor(done->Color) != clNone)
            FDoneColor = HexToColor(done->Color);
    }

    TBoardCard operator()(const TKanbanTodo& ATodo) const
    {
        const TDravBlockMark mark = FGraph.BlockMarkOf(ATodo.Id);
        TBoardCard card{.Key = ATodo.Id,
                        .Title = fmt::format("[{}] {}", ATodo.Id, ATodo.Title),
                        .Mark = mark == dbmBlocked    ? clRed
                                : mark == dbmReleased ? FDoneColor
                                                      : clNone,
                        .Stroke = MatchText(ATodo.Priority, {"high", "critical"}) ? clRed : clNone};
        const auto addLine = [&](const std::string& ALabel, const std::string& AValue) {
            if (!AValue.empty())
                card.Lines.push_back({{ALabel + " ", true, clGrayText}, {AValue}});
        };
        addLine(Loc::Text("Kanban.CardPriority", "Prio:"), WordCaption(dwsPriority, ATodo.Priority));
        addLine(Loc::Text("Kanban.CardOwner", "Owner:"), ATodo.Owner);
        addLine(Loc::Text("Kanban.CardCategory", "Cat:"), ATodo.Category);
        addLine(Loc::Text("Kanban.CardStatus", "Status:"), WordCaption(dwsStatus, ATodo.Status));
        addLine(Loc::Text("Kanban.CardLinks", "Links:"), ATodo.LinkCount > 0 ? std::to_string(ATodo.LinkCount) : "");
        addLine(FCriteriaLabel, ATodo.CriteriaText);
        // Continues the criteria line added just above, so the order matters: a failed count needs
        // a non-empty CriteriaText, or it would end up on the line before.
        if (ATodo.CriteriaFailed > 0)
            card.Lines.back().push_back(
                {" " + Loc::Format("Kanban.CardCriteriaFailed", "%d failed", ATodo.CriteriaFailed), false, AlarmColor});
        return card;
    }

private:
    TDravReadinessGraph FGraph;
    TColor FDoneColor = HtmlColor(0x4CAF50);
    const std::string FCriteriaLabel = Loc::Text("Kanban.CardCriteria", "Criteria:");
};

/// Each of the three runs from 0 to 240.
TColor HlsToColor(int AHue, int ALuminance, int ASaturation)
{
    // Hue is split into 12 sectors of 20, and three offsets read red, green and blue from the same
    // curve. Hue 0, luminance 120 and saturation 240 give light 0.5 and amplitude 0.5, hence 255,
    // 0, 0.
    const double light = ALuminance / 240.0;
    const double amplitude = ASaturation / 240.0 * std::min(light, 1 - light);
    const auto channel = [&](int AOffset) {
        const double sector = std::fmod(AOffset + AHue / 20.0, 12);
        return static_cast<int>(
            std::lround(255 * (light - amplitude * std::clamp(std::min(sector - 3, 9 - sector), -1.0, 1.0))));
    };
    return Rgb(channel(0), channel(8), channel(4));
}

} // namespace

std::vector<TBoardColumn> BuildColumns(const TKanbanData& AData)
{
    const auto& settings = AData.Settings;
    // The view filters lazily, so both loops below apply the same test. Hidden statuses are left
    // out on the category and priority axes too.
    auto shown = std::views::filter(AData.Todos, [&](const auto& ATodo) { return settings.ShowsStatus(ATodo.Status); });
    TValues inUse;
    for (const auto& todo : shown)
        inUse.insert(todo.AxisValue(settings.GroupBy));

    auto columns = EmptyColumns(settings, std::move(inUse));
    // Points into columns, which must not grow once the map is filled.
    std::map<std::string, TBoardColumn*, TTextLess> byValue;
    for (auto& column : columns)
        byValue.emplace(column.Name, &column);
    const TCardMaker makeCard(AData);
    // at() throws for a value without a column; inUse was filled from the same view, so that
    // EmptyColumns provides one for each card.
    for (const auto& todo : shown)
        byValue.at(todo.AxisValue(settings.GroupBy))->Cards.push_back(makeCard(todo));
    for (auto& column : columns)
        column.HeaderText = Heading(settings, column);
    return columns;
}

std::vector<TKanbanColumn> MoveTargets(const TKanbanData& AData)
{
    const auto& settings = AData.Settings;
    std::vector<TKanbanColumn> targets;
    // Holding the empty text from the start keeps it from being offered, so no target removes a
    // value.
    TValues offered{""};
    const auto offer = [&](const std::string& AValue) {
        if (offered.insert(AValue).second)
            targets.push_back({AValue, ColumnTitle(settings, AValue)});
    };
    for (const auto& configured : settings.Views[settings.GroupBy].Columns)
        offer(configured.Value);
    TValues inUse;
    // To-dos with a hidden status count here too; values not yet offered follow the configured
    // ones in sorted order.
    for (const auto& todo : AData.Todos)
        inUse.insert(todo.AxisValue(settings.GroupBy));
    std::ranges::for_each(inUse, offer);
    return targets;
}

TColor HexToColor(std::string_view AText)
{
    // "#FF8000" gives 255, 128, 0.
    const auto bytes = AText.size() == 7 && AText.starts_with('#') ? HexDecode(AText.substr(1)) : std::nullopt;
    return bytes ? Rgb((*bytes)[0], (*bytes)[1], (*bytes)[2]) : clNone;
}

TColor ColorForValue(std::string_view AValue)
{
    uint32_t hash = 0x811C9DC5; // FNV-1a
    for (const char16_t unit : ToUtf16(AValue))
        hash = (hash ^ unit) * 16777619;
    // Luminance stays within 80 to 109 and saturation within 100 to 139, so values differ mainly
    // in hue. The hash depends on letter case, so the colour of a column follows the spelling that
    // was met first.
    return HlsToColor(hash % 240, (hash >> 8) % 30 + 80, (hash >> 16) % 40 + 100);
}

} // namespace Kelm::Drav
