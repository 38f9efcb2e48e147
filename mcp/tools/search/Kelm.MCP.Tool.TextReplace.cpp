// The tool that replaces a text in one file on disk.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/files/Kelm.MCP.File.Analysis.h"
#include "mcp/tools/files/Kelm.MCP.File.Call.h"
#include "mcp/tools/search/Kelm.MCP.Search.Wordings.h"
#include "platform/runtime/TextPlace.h"

namespace Kelm::Mcp {

namespace {

constexpr char Description[] =
    "Replace text in a file on disk (sed equivalent). Reads the file, replaces oldText with newText, writes back. "
    "Destructive operation. AMBIGUITY IS AN ERROR: if oldText occurs more than once and neither replaceAll nor "
    "occurrence is given, the file is left UNCHANGED and the response lists every match with its line number - extend "
    "oldText with surrounding context, or pick one explicitly. oldText not found is an error too. Line endings are "
    "always CRLF, whatever the file type: the file, oldText and newText are brought to CRLF before the search, so "
    "multi-line matches work on any file, and the file is written with CRLF throughout - a file with LF or CR line "
    "endings is converted as a whole. lineEndingsConverted in the response counts the line breaks of the file that "
    "were not CRLF. The file's existing encoding/BOM is preserved by default; override via the encoding parameter. "
    "IMPORTANT: Refuses to operate on files currently open in the IDE. For an open source file use "
    "editor_replace_block / editor_insert_block / editor_delete_block instead; an open form file (.dfm) belongs to "
    "the designer_* tools, an open project or project group to the project_* tools. Refuses the settings file of the "
    "MCP server (mcp-config.json), which a person changes on the options page. Refuses files larger than 16 MiB "
    "before reading them.";

// Bounds the length of a refusal. With 15 matches, the first 12 are listed, followed by "... (3
// more)".
constexpr size_t MostListedOccurrences = 12;

using TOffsets = std::vector<size_t>;

// Apart from the path and the two texts, everything may be left out. ReplaceText reads a missing
// occurrence as 0, which stands for "none chosen", as real numbers start at 1.
struct TReplaceArgs
{
    TPathArg FilePath{"filePath",
                      "Full or relative path to the file (relative resolves against the active project directory)",
                      Required};
    TArg<std::string> OldText{"oldText", "Text to search for", Required};
    TArg<std::string> NewText{"newText", "Replacement text", Required};
    TArg<bool> ReplaceAll{"replaceAll",
                          "Replace every occurrence (default: false). Mutually exclusive with occurrence."};
    TArg<int> Occurrence{
        "occurrence",
        "Replace exactly this occurrence (1-based) when oldText is not unique. Mutually exclusive with replaceAll."};
    TArg<std::string> Encoding{
        "encoding",
        "Output encoding family: auto (default; preserve the file's existing encoding), utf-8, utf-8-bom, utf-16le, utf-16be. Any other value is rejected.",
        Optional, EncodingNames()};
    TArg<std::string> Bom{
        "bom",
        "Write a byte-order mark: auto (default; preserve the file's existing BOM; utf-16 always gets a BOM), true, false. Any other value is rejected.",
        Optional, BomChoices()};
};

/// They never overlap.
TOffsets FindOccurrences(std::string_view AText, std::string_view APart)
{
    TOffsets offsets;
    // Going on behind the whole match keeps the offsets apart: "aa" in "aaa" is found at 0, and
    // the next search starts at 2. APart must not be empty, or the offset would not advance and
    // the loop would not end; ReplaceText refuses an empty oldText.
    for (size_t offset = AText.find(APart); offset != AText.npos; offset = AText.find(APart, offset + APart.size()))
        offsets.push_back(offset);
    return offsets;
}

// Numbers the matches from 1, as the occurrence argument counts them, so that a caller can repeat
// the call with a number taken from the refusal.
std::string OccurrenceList(std::string_view AText, const TOffsets& AOffsets)
{
    TStringArray entries;
    for (size_t i = 0; i < std::min(AOffsets.size(), MostListedOccurrences); ++i)
        entries.push_back(fmt::format("#{} at line {}", i + 1, LineAtOffset(AText, AOffsets[i])));
    if (AOffsets.size() > MostListedOccurrences)
        entries.push_back(fmt::format("... ({} more)", AOffsets.size() - MostListedOccurrences));
    return Join(entries, ", ");
}

/// The offset of the occurrence with that number or, for 0, of the only one.
size_t PickOccurrence(const std::string& APath, std::string_view AText, const TOffsets& AOffsets, size_t ANumber)
{
    // Needs at least one offset, because the last line reads the first element for 0; ReplaceText
    // has answered "not found" by then. With two matches, 3 is refused here, 0 is refused as
    // ambiguous, and 2 gives the offset at index 1.
    if (ANumber > AOffsets.size())
        throw EToolRefusal(Format(SearchErrors::OccurrenceMissing, int64_t(ANumber), int64_t(AOffsets.size()),
                                  OccurrenceList(AText, AOffsets)));
    if (ANumber == 0 && AOffsets.size() > 1)
        throw EToolRefusal(
            Format(SearchErrors::Ambiguous, int64_t(AOffsets.size()), APath, OccurrenceList(AText, AOffsets)));
    return AOffsets[ANumber == 0 ? 0 : ANumber - 1];
}

// The size is checked before the content is loaded, so an oversized file costs no memory. The last
// refusal has to wait until after the reading, as it judges the analysed file.
TTextFileAnalysis ReadForRewriting(const std::string& APath)
{
    if (const auto tooLarge = WholeFileLimitError(APath); !tooLarge.empty())
        throw EToolRefusal(Format(SearchErrors::ReplaceTooLarge, tooLarge));
    auto file = FailingAs(FileErrors::CannotRead, [&] { return AnalyzeTextFile(APath); });
    RefuseIfAny(RewriteRefusal(APath, file));
    return file;
}

// Works on the whole text in memory and writes once at the end, so each refusal on the way leaves
// the file as it was.
TMcpToolResult ReplaceText(const TReplaceArgs& AArgs)
{
    const auto givenPath = NonEmptyArg(AArgs.FilePath);
    // The file's text gets the same treatment below. Without it, an oldText of several lines sent
    // with LF would not be found in a file with CRLF.
    const auto oldText = NormalizeLineBreaks(NonEmptyArg(AArgs.OldText));
    // May be empty, unlike oldText: that deletes the match.
    const auto newText = NormalizeLineBreaks(ArgString(AArgs.NewText));
    const auto path = RequireFile(ResolveProjectPath(givenPath));
    RefuseIfAny(FileChangeRefusal(path, foWrite));
    const bool replaceAll = ArgBool(AArgs.ReplaceAll);
    // The default of 0 lies below the lower bound of 1 and so marks an argument that was not
    // given.
    const int occurrence = ArgInt(AArgs.Occurrence, 0, 1);
    if (replaceAll && occurrence > 0)
        return JsonErrorResult(Format(SearchErrors::Exclusive));

    // Taken before the reading and held until the function returns. Otherwise another change made
    // under this lock could fall between reading and writing and be overwritten with the older
    // text.
    const auto lock = LockFileChanges();
    const auto file = ReadForRewriting(path);
    auto text = NormalizeLineBreaks(file.Text);
    // The offsets refer to the normalized text, so they fit neither file.Text nor the text after a
    // replacement. From there on, their number alone is used.
    const auto offsets = FindOccurrences(text, oldText);
    if (offsets.empty())
        return JsonErrorResult(Format(SearchErrors::NotFound, path));
    if (replaceAll)
        text = ReplaceAll(text, oldText, newText);
    else
        text.replace(PickOccurrence(path, text, offsets, occurrence), oldText.size(), newText);

    // Settled while the file on disk still has its old bytes, since "auto" means to keep the
    // encoding and the mark found there.
    const auto encoding = RequestedEncoding(AArgs.Encoding, AArgs.Bom, path);
    FailingAs(FileErrors::CannotWrite, [&] { WriteTextFileEncoded(path, text, encoding); });
    // "matches" counts what was found, "replaced" what was changed: one chosen out of three gives
    // 3 and 1. The converted breaks are those of the file as read, not of newText; three lone LF
    // and one lone CR give 4.
    return JsonResult(TJson::Object({{"file", path},
                                     {"replaced", replaceAll ? offsets.size() : 1},
                                     {"matches", offsets.size()},
                                     {"lineEndingsConverted", file.Breaks.LoneLf + file.Breaks.LoneCr},
                                     {"encoding", FileEncodingName(encoding)}}));
}

} // namespace

void RegisterTextReplaceTool(TToolRegistry& ARegistry)
{
    // Shares the error texts of the search tools and, as there, has to outlive the registration
    // below.
    const TToolFamily family(ARegistry, SearchErrorText);
    ARegistry.Add({.Name = "text_replace",
                   .Description = Description,
                   .Annotations = {.Destructive = true},
                   .ReturnType = mrtJson},
                  ReplaceText);
}

} // namespace Kelm::Mcp
