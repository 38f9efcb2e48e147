#include "mcp/tools/search/Kelm.MCP.Search.h"

#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

constexpr size_t LongestRegexLine = 64 * 1024;
constexpr size_t LinesBetweenStopChecks = 1024;

/// Lines of one file that were passed over for the same reason.
struct TUnmatchedLines
{
    size_t Count = 0;
    size_t First = 0;

    void Add(size_t ALineNumber)
    {
        if (Count++ == 0)
            First = ALineNumber;
    }
};

/// A literal goes through the engine too: it folds case by Unicode's rules and scans many bytes at a time. \w and \b
/// take letters beyond ASCII as word characters, as grep does in a UTF-8 locale: else "\bäpfel\b" finds no Äpfel.
TRegex Compile(const TTextQuery& AQuery)
{
    return TRegex(AQuery.IsRegex ? AQuery.Pattern : TRegex::Escape(AQuery.Pattern),
                  {.IgnoreCase = !AQuery.CaseSensitive, .UnicodeClasses = true, .Interruptible = AQuery.IsRegex});
}

bool IsTooLongForRegex(std::string_view ALine)
{
    return ALine.size() > LongestRegexLine && Utf16Length(ALine) > LongestRegexLine;
}

} // namespace

void ForEachMatchingFile(const std::string& AFolder, std::string_view AMask, TSearchDepth ADepth,
                         const std::function<bool()>& AGiveUp, const std::function<void(const std::string&)>& AVisit)
{
    bool isEmpty = true;
    WalkDirectory(AFolder, [&](const TDirectoryEntry& AEntry) {
        isEmpty = false;
        if (AGiveUp())
            return TWalkAction::waStop;
        if (AEntry.IsFile && MatchesMask(AEntry.Name, AMask))
            AVisit(AEntry.Path);
        return ADepth == TSearchDepth::sdRecursive ? TWalkAction::waContinue : TWalkAction::waSkipFolder;
    });
    // The walk takes a folder that it cannot read for an empty one; a listing tells the two apart.
    if (isEmpty)
        ListDirectory(AFolder);
}

TTextSearch::TTextSearch(TTextQuery AQuery) : FQuery(std::move(AQuery)), FExpression(Compile(FQuery)) {}

void TTextSearch::SearchFolder(const std::string& AFolder, std::string_view AMask)
{
    const auto mustStop = [&] { return MustStop(); };
    const auto search = [&](const std::string& APath) { SearchFile(APath, AFolder); };
    ForEachMatchingFile(AFolder, AMask, TSearchDepth::sdRecursive, mustStop, search);
}

void TTextSearch::SearchSingleFile(const std::string& APath)
{
    if (!MustStop())
        SearchFile(APath, ExtractFileDir(ExpandFileName(APath)));
}

bool TTextSearch::MustStop()
{
    if (FState == ssRunning && TickCount() >= FQuery.Deadline)
        FState = ssTimedOut;
    if (FState == ssRunning && !FQuery.IsWanted())
        FState = ssAborted;
    return FState != ssRunning;
}

void TTextSearch::SearchFile(const std::string& APath, const std::string& AFolder)
{
    const auto name = [&] { return ExtractRelativePath(AFolder, APath); };
    if (const auto tooLarge = WholeFileLimitError(APath); !tooLarge.empty()) {
        FSkipped.push_back(name() + ": " + tooLarge);
        return;
    }
    try {
        const auto text = ReadAllText(APath);
        // Most files do not hold the literal at all, and need not be split into lines.
        if (FQuery.IsRegex || FExpression.IsMatch(text))
            SearchLines(SplitLineViews(text), name());
    } catch (const EOSError& error) {
        FSkipped.push_back(name() + ": " + error.what());
    }
}

void TTextSearch::SearchLines(const TLines& ALines, const std::string& AName)
{
    const std::function<bool()> mustStop = [&] { return MustStop(); };
    TUnmatchedLines tooLong, tooHard;
    for (size_t number = 1; number <= ALines.size() && FState == ssRunning; ++number) {
        if ((number % LinesBetweenStopChecks == 0 || TickCount() >= FQuery.Deadline) && MustStop())
            break;
        const auto line = ALines[number - 1];
        try {
            if (FQuery.IsRegex && IsTooLongForRegex(line))
                tooLong.Add(number);
            else if (FExpression.IsMatch(line, mustStop).value_or(false))
                AddMatch(ALines, number - 1, AName);
        } catch (const ERegexLimitError&) {
            tooHard.Add(number);
        }
    }
    if (tooLong.Count > 0)
        FSkipped.push_back(fmt::format("{}: {} line(s) longer than {} KiB not matched by the regex (first: line {})",
                                       AName, tooLong.Count, LongestRegexLine / 1024, tooLong.First));
    if (tooHard.Count > 0)
        FSkipped.push_back(
            fmt::format("{}: {} line(s) on which the regex backtracks too much and gave up (first: line {})", AName,
                        tooHard.Count, tooHard.First));
}

void TTextSearch::AddMatch(const TLines& ALines, size_t AIndex, const std::string& AName)
{
    auto match = TJson::Object({{"file", AName}, {"line", AIndex + 1}, {"text", TrimView(ALines[AIndex])}});
    if (FQuery.ContextLines > 0) {
        auto context = TJson::Array();
        const size_t end = std::min(AIndex + FQuery.ContextLines + 1, ALines.size());
        for (size_t i = AIndex - std::min(AIndex, FQuery.ContextLines); i < end; ++i)
            context.Append(fmt::format("{}: {}", i + 1, ALines[i]));
        match.Add("context", std::move(context));
    }
    if (FMatches.Append(std::move(match)).Count() >= FQuery.MaxResults)
        FState = ssFull;
}

} // namespace Kelm::Mcp
