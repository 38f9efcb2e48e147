/*
 * Builds the Markdown tooltip of a row: title, fields, sections for related to-dos, links,
 * criteria and violations, then a preview of the notes. All but the notes comes from the entry and
 * the model. Titles and field values are escaped by Plain, whereas the notes are Markdown
 * themselves and are shortened and adjusted by NotesPreview to fit below the rest.
 */
#include "todo/windows/Kelm.Drav.RowHint.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/runtime/Unicode.h"
#include "todo/model/Kelm.Drav.Links.h"
#include "todo/model/Kelm.Drav.ReasonText.h"
#include "todo/model/Kelm.Drav.WordCaptions.h"

namespace Kelm::Drav {
namespace {

constexpr size_t PreviewLength = 800;
constexpr char Fence[] = "```";

/// Titles and the other texts of a to-do are plain text, which "*" or "_" must not turn into emphasis.
std::string Plain(std::string_view AText)
{
    return TrimRight(MarkdownOfPlainText(AText));
}

std::string CutAtLineEnd(std::string AText)
{
    if (Utf16Length(AText) <= PreviewLength)
        return AText;
    const auto start = Utf16Left(AText, PreviewLength);
    // Cuts back to the last line break within the limit, so no line is shown in part. If there is
    // none, rfind returns npos and the whole 800 units stay.
    return TrimRight(start.substr(0, start.rfind('\n'))) + "\r\n\r\n…";
}

std::string DemoteHeading(std::string ALine)
{
    constexpr size_t LowestLevel = 6;
    const size_t start = ALine.size() - TrimLeft(ALine).size();
    const size_t end = ALine.find_first_not_of('#', start);
    // Moves a heading four levels down, at most to six: "# Goal" becomes "##### Goal" and "##
    // Goal" becomes "###### Goal". "#tag", a line of nothing but "#" and a run of seven are no
    // headings here and stay as they are.
    if (end != ALine.npos && end > start && end - start <= LowestLevel && ALine[end] == ' ')
        ALine.replace(start, end - start, std::min(end - start + 4, LowestLevel), '#');
    return ALine;
}

std::string ReadNotesPreview(const TTodoFolder& AFolder, const TTodoFile& AFile)
{
    try {
        // Missing notes count as empty. An EOSError costs the hint its preview and leaves a
        // warning in the log; other exceptions pass through.
        return NotesPreview(AFolder.ReadNotes(AFile).value_or(""));
    } catch (const EOSError& error) {
        PluginLogWarning(Loc::FormatBoth("Dock.HintNotes", "Notes not readable for the hint: %s: %s",
                                         AFolder.TodoNotesPath(AFile), Loc::ErrorText(error)));
        return {};
    }
}

std::string RelatedTodoLine(const std::string& AId, const TDravListModel& AModel)
{
    // The id is shown even if the model has no such to-do. A closed one with a title reads "-
    // `T-7` *(done)* — Write docs".
    auto line = Format("- `%s`", AId);
    const auto* todo = AModel.Find(AId);
    if (todo && IsClosedStatus(todo->Status))
        line += Format(" *(%s)*", WordCaption(dwsStatus, todo->Status));
    if (todo && !todo->Title.empty())
        line += " — " + Plain(todo->Title);
    return line;
}

void AddFields(TStringArray& ALines, const TTodoFileEntry& AEntry)
{
    const std::pair<std::string, std::string> fields[] = {
        {Loc::Text("Dock.HintStatus", "Status"), WordCaption(dwsStatus, AEntry.Status)},
        {Loc::Text("Dock.HintPriority", "Priority"), WordCaption(dwsPriority, AEntry.Priority)},
        {Loc::Text("Dock.HintCategory", "Category"), AEntry.Category},
        {Loc::Text("Dock.HintOwner", "Owner"), AEntry.Owner},
        {Loc::Text("Dock.HintUpdated", "Updated"), AEntry.UpdatedAt},
        {Loc::Text("Dock.HintCriteria", "Criteria"),
         TDravCriteriaCodec::SummaryText(TDravCriteriaCodec::Summary(AEntry.Criteria))}};
    for (const auto& [label, value] : fields)
        if (!value.empty())
            ALines.push_back(Format("- **%s:** %s", label, Plain(value)));
}

/// Nothing for no items.
void AddSection(TStringArray& ALines, const std::string& ATitle, const auto& AItems, auto ALineOf)
{
    if (AItems.empty())
        return;
    // The blank lines make the title a paragraph of its own, apart from the list before and after
    // it.
    ALines.insert(ALines.end(), {"", "**" + ATitle + "**", ""});
    for (const auto& item : AItems)
        ALines.push_back(ALineOf(item));
}

// Takes the criteria by value, so the erasing leaves those of the entry alone.
TDravCriteria OpenCriteria(TDravCriteria ACriteria)
{
    std::erase_if(ACriteria, [](const auto& criterion) { return !criterion.Required || IsCriterionMet(criterion); });
    return ACriteria;
}

} // namespace

std::string NotesPreview(std::string_view ANotes)
{
    // The cut comes before the fences are counted, because it can fall inside a code block and
    // remove its closing fence.
    auto lines = SplitLines(CutAtLineEnd(TrimRight(ANotes)));
    bool inCode = false;
    for (auto& line : lines) {
        // Each fence line switches the state. Inside a block a line that starts with "#" is code,
        // such as a shell comment, and must not change.
        if (TrimView(line).starts_with(Fence))
            inCode = !inCode;
        else if (!inCode)
            line = DemoteHeading(line);
    }
    // Closes a block that the notes or the cut left open, so that it ends with the preview.
    if (inCode)
        lines.push_back(Fence);
    return Join(lines, CrLf);
}

std::string TodoHint(const TTodoFileEntry& AEntry, const TDravListModel& AModel, const TTodoFolder& AFolder)
{
    TStringArray lines{"##### " + AEntry.Id + " — " + Plain(AEntry.Title), ""};
    AddFields(lines, AEntry);

    const auto related = [&](const std::string& id) { return RelatedTodoLine(id, AModel); };
    AddSection(lines, Loc::Text("Dock.BlockedBy", "Blocked by:"), AEntry.BlockedBy, related);
    // The model stores only what blocks a to-do, so the opposite direction is searched for among
    // all entries.
    AddSection(lines, Loc::Text("Dock.Blocks", "Blocks:"), AModel.IncomingOf(AEntry.Id), related);
    AddSection(lines, Loc::Text("Dock.Links", "Links:"), AEntry.Links, [](const TDravLink& link) {
        return Format("- `%s` %s", WordCaption(dwsLinkType, link.LinkType), Plain(TDravLinkCodec::DisplayText(link)));
    });
    AddSection(lines, Loc::Text("Dock.OpenCriteria", "Open criteria:"), OpenCriteria(AEntry.Criteria),
               [](const TDravCriterion& criterion) {
                   return Format("- %s %s", WordCaption(dwsCriterionState, criterion.State),
                                 Plain(TDravCriteriaCodec::ShownDisplayText(criterion)));
               });
    AddSection(lines, Loc::Text("Dock.RuleViolations", "Rule violations:"), AEntry.Violations,
               [](const TDravViolation& violation) { return "- " + ReasonText(violation.Reason); });

    // The blank line before "---" matters: directly below a text line, Markdown would read it as
    // the underline of a heading.
    if (const auto notes = ReadNotesPreview(AFolder, AEntry.File); !notes.empty())
        lines.insert(lines.end(), {"", "---", "", notes});
    return TrimRight(Join(lines, CrLf));
}

} // namespace Kelm::Drav
