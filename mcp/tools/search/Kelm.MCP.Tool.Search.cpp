// The tools that find files by name and lines by content, on disk.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/server/Kelm.MCP.Main.Intf.h"
#include "mcp/tools/files/Kelm.MCP.File.Call.h"
#include "mcp/tools/search/Kelm.MCP.Search.Wordings.h"
#include "mcp/tools/search/Kelm.MCP.Search.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/DateTime.h"

namespace Kelm::Mcp {

namespace {

constexpr char FileSearchDescription[] =
    "Search for files by glob pattern (find equivalent). Returns matching file paths relative to the search "
    "directory. Uses the active project directory as default search path.";

constexpr char TextSearchDescription[] =
    "Search source files line by line. By default \"pattern\" is a LITERAL substring (like grep -F): \"A|B\" is "
    "searched as the three characters A, | and B. Pass regex=true to treat it as a regular expression (PCRE, like "
    "grep -E) - then \"A|B\" finds either; an invalid expression is rejected with the reason instead of finding "
    "nothing. Returns matching lines with file path, line number, and optional context lines. Uses the active project "
    "directory as default search path. Reads from disk as UTF-8 with BOM auto-detection; files that cannot be read, "
    "and files larger than 16 MiB, are listed in the \"skipped\" array with the reason instead of being silently "
    "omitted. If a file is open in the IDE with unsaved changes, the content and the line numbers reported here are "
    "the DISK state, not what the IDE buffer holds - call editor_save_current_file first, or read open files with "
    "editor_get_lines_range. Treat the line numbers as a place to look, not as an edit coordinate: the editing tools "
    "are anchored to content (oldText), so pass the matched lines themselves to editor_replace_block. The whole "
    "search stops after timeoutSeconds (default 30) and then reports timedOut: true with the matches found so far. "
    "With regex=true, lines longer than 64 KiB are not matched and are counted in \"skipped\". Avoid nested "
    "quantifiers such as (a+)+ or (.*)*: they can backtrack exponentially, and a single running match cannot be "
    "interrupted by the time limit.";

// The defaults in these descriptions are plain text. The ones that take effect are the literals
// that SearchFiles hands to ArgBool and ArgInt, true and 100, so a change to one has to be made in
// the other too.
struct TFileSearchArgs
{
    TArg<std::string> Pattern{"pattern", "Glob pattern to match files (e.g. \"*.pas\", \"*.dfm\", \"Test*.pas\")",
                              Required};
    TPathArg Path{"path", "Directory to search in (default: active project directory)"};
    TArg<bool> Recursive{"recursive", "Search subdirectories (default: true)"};
    TArg<int> MaxResults{"maxResults", "Maximum number of results (default: 100)"};
};

// As with the file search, the defaults named here are repeated in SearchText ("*.pas", 0, 50, 30)
// and have to stay in step with it.
struct TTextSearchArgs
{
    TArg<std::string> Pattern{
        "pattern", "Text to search for - a literal substring, or a regular expression when regex=true", Required};
    TArg<bool> Regex{"regex",
                     "Treat pattern as a regular expression (PCRE) instead of a literal substring (default: false)"};
    TArg<std::string> FilePattern{"filePattern",
                                  "Glob pattern for files to search (e.g. \"*.pas\", default: \"*.pas\")"};
    TPathArg Path{
        "path",
        "Directory to search in (default: active project directory). A single file is accepted too - it is then the only file searched and filePattern is ignored."};
    TArg<int> ContextLines{"contextLines", "Number of context lines before and after match (default: 0)"};
    TArg<int> MaxResults{"maxResults", "Maximum number of matching lines (default: 50)"};
    TArg<bool> CaseSensitive{"caseSensitive", "Case-sensitive search (default: false)"};
    TArg<int> TimeoutSeconds{
        "timeoutSeconds",
        "Time limit for the whole search in seconds (default: 30, at least 1). When it is reached, the search stops and reports timedOut: true with the matches found so far."};
};

/// Unlike the paths of the file tools, a relative one is not taken from the project's folder.
std::string SearchPath(const TArg<std::string>& APath)
{
    // An omitted path can still come out empty when there is no project folder to fall back on, so
    // both callers check the result before they walk anything.
    const auto path = ArgString(APath);
    return path.empty() ? GetActiveProjectDir() : ResolvePathCase(path);
}

// Lists the files whose names match, relative to the folder searched. The walk goes on past the
// limit so that the total is exact: with maxResults 1 and two matching files the answer has count
// 1, totalFound 2 and truncated true.
TMcpToolResult SearchFiles(const TFileSearchArgs& AArgs)
{
    const auto pattern = NonEmptyArg(AArgs.Pattern);
    const auto folder = SearchPath(AArgs.Path);
    if (!DirectoryExists(folder))
        return JsonErrorResult(Format(SearchErrors::FolderNotFound, folder));
    const auto depth = ArgBool(AArgs.Recursive, true) ? TSearchDepth::sdRecursive : TSearchDepth::sdTopOnly;
    // The last argument is the lower bound. With at least 1, the conversion to the unsigned size_t
    // cannot turn a negative number into a huge limit.
    const size_t maxResults = ArgInt(AArgs.MaxResults, 100, 1);

    auto matches = TJson::Array();
    size_t found = 0;
    bool aborted = false;
    // Assigns and returns in one step: the walk learns that it has to stop, and the flag tells the
    // code after the walk that the list is incomplete.
    const auto giveUp = [&] { return aborted = !IsMcpServerRunning(); };
    const auto take = [&](const std::string& APath) {
        // Counts first and compares afterwards, so a file beyond the limit still raises the total
        // although its path is dropped.
        if (++found <= maxResults)
            matches.Append(ExtractRelativePath(folder, APath));
    };
    FailingAs(FileErrors::EnumerationFailed, [&] { ForEachMatchingFile(folder, pattern, depth, giveUp, take); });
    // Must come before the answer is built, because a walk that was broken off would report too
    // small a totalFound as if it were the whole number.
    if (aborted)
        return JsonErrorResult(Format(SearchErrors::ServerStopping));
    return JsonResult(TJson::Object({{"matches", matches},
                                     {"path", folder},
                                     {"pattern", pattern},
                                     {"count", matches.Count()},
                                     {"totalFound", found},
                                     {"truncated", matches.Count() < found}}));
}

// Turns an expression that does not compile into a refusal that quotes the pattern and the reason.
// The search is built directly in the caller's variable, since a returned temporary needs no copy
// or move.
TTextSearch StartSearch(const TTextQuery& AQuery)
{
    try {
        return TTextSearch(AQuery);
    } catch (const ERegularExpressionError& error) {
        throw EToolRefusal(Format(SearchErrors::InvalidRegex, AQuery.Pattern, error.what()));
    }
}

// Checks the path, fills the query, runs the search and reports how it ended. Reaching the limit
// or the deadline is a normal answer with the matches so far; a stopping server is an error
// without them.
TMcpToolResult SearchText(const TTextSearchArgs& AArgs)
{
    // An empty pattern is refused because an empty text is contained in every line. IsWanted takes
    // the function itself, not its present result, so the search can ask again while it runs.
    TTextQuery query{.Pattern = NonEmptyArg(AArgs.Pattern), .IsWanted = IsMcpServerRunning};
    const auto mask = ArgString(AArgs.FilePattern, "*.pas");
    const auto path = SearchPath(AArgs.Path);
    // Tested ahead of the existence checks so that a call without a path and without a project
    // gets its own wording instead of a "not found" with nothing after it.
    if (path.empty())
        return JsonErrorResult(Format(SearchErrors::NoPath));
    const bool isFolder = DirectoryExists(path);
    if (!isFolder && !FileExists(path))
        return JsonErrorResult(Format(SearchErrors::PathNotFound, path));
    // A single file named by the caller is refused here, as a whole call. For the files of a
    // folder, TFileSearcher holds a guard of its own.
    if (!isFolder)
        RefuseIfAny(SecretFileRefusal(path));

    query.ContextLines = ArgInt(AArgs.ContextLines, 0, 0);
    query.MaxResults = ArgInt(AArgs.MaxResults, 50, 1);
    query.CaseSensitive = ArgBool(AArgs.CaseSensitive);
    query.IsRegex = ArgBool(AArgs.Regex);
    // Kept in 64 bits for the multiplication below: the largest int, 2147483647 seconds, becomes
    // 2147483647000 milliseconds, which would overflow an int.
    const uint64_t timeoutSeconds = ArgInt(AArgs.TimeoutSeconds, 30, 1);
    // An absolute time, taken before the expression is compiled, so compiling and walking share
    // one budget. The default of 30 seconds puts it 30000 ticks ahead.
    query.Deadline = TickCount() + timeoutSeconds * 1000;

    // Built outside the wrapper below, so that a bad expression is reported as such and not as a
    // failed enumeration.
    auto search = StartSearch(query);
    FailingAs(FileErrors::EnumerationFailed,
              [&] { isFolder ? search.SearchFolder(path, mask) : search.SearchSingleFile(path); });
    if (search.State() == ssAborted)
        return JsonErrorResult(Format(SearchErrors::ServerStopping));
    // The state holds a single value, so truncated and timedOut are not both true; both are false
    // when the search ran to its end. The mask is reported even for a single file, where it played
    // no part.
    return JsonResult(TJson::Object({{"matches", search.Matches()},
                                     {"skipped", TJson::ArrayOf(search.Skipped())},
                                     {"path", path},
                                     {"pattern", query.Pattern},
                                     {"regex", query.IsRegex},
                                     {"filePattern", mask},
                                     {"count", search.Matches().Count()},
                                     {"truncated", search.State() == ssFull},
                                     {"timedOut", search.State() == ssTimedOut},
                                     {"timeoutSeconds", timeoutSeconds}}));
}

} // namespace

// Finds the bilingual text for an error that arrives as finished English. The text replacement
// tool registers with this function too, so its wordings have to be in these lists as well.
Loc::TBilingual SearchErrorText(std::string_view AEnglish)
{
    // The server's wordings last, so that the family's texts read inside its frames too.
    static constexpr auto wordings = Loc::Joined(SearchErrors::All, RefusalWordings::All);
    return Loc::ReadBack(wordings, AEnglish);
}

void RegisterSearchTools(TToolRegistry& ARegistry)
{
    // Not used by name again: what counts is that it lives until the end of the function, around
    // both registrations. A temporary would be gone before the first one.
    const TToolFamily family(ARegistry, SearchErrorText);
    ARegistry.Add({.Name = "file_search",
                   .Description = FileSearchDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  SearchFiles);
    ARegistry.Add({.Name = "text_search",
                   .Description = TextSearchDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  SearchText);
}

} // namespace Kelm::Mcp
