#include "mcp/tools/search/Kelm.MCP.SearchFile.h"

#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "platform/os/Files.h"
#include "platform/os/OsError.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelm::Mcp {

namespace {

constexpr size_t LongestRegexLine = 64 * 1024;
constexpr size_t LinesBetweenStopChecks = 1024;
/// A longer line, such as minified code, is shown only around its match; a context line only from its start.
constexpr size_t LongestShownLine = 1000;
constexpr size_t ShownBeforeMatch = 300;

/// A literal goes through the engine too: it folds case by Unicode's rules and scans many bytes at a time. \w and \b
/// take letters beyond ASCII as word characters, as grep does in a UTF-8 locale: else "\bäpfel\b" finds no Äpfel.
TRegex Compile(const TTextQuery& AQuery)
{
    return TRegex(AQuery.IsRegex ? AQuery.Pattern : TRegex::Escape(AQuery.Pattern),
                  {.IgnoreCase = !AQuery.CaseSensitive, .UnicodeClasses = true, .Interruptible = AQuery.IsRegex});
}

std::optional<TLiteralFinder> FinderFor(const TTextQuery& AQuery)
{
    return TLiteralFinder::ForPartOf(AQuery.IsRegex ? LiteralPrefix(AQuery.Pattern) : AQuery.Pattern,
                                     !AQuery.CaseSensitive);
}

bool IsTooLongForRegex(std::string_view ALine)
{
    return ALine.size() > LongestRegexLine && Utf16Length(ALine) > LongestRegexLine;
}

/// Text whose lines the expression cannot take whole may lack the literal and still have lines to report. Such a line
/// is longer in bytes than in UTF-16 units, so every stretch of the text one byte longer than the limit holds a line
/// break unless one is too long: a large file of short lines is searched for its literal alone.
bool MayHaveLongLines(const TTextQuery& AQuery, std::string_view AText)
{
    if (!AQuery.IsRegex)
        return false;
    for (size_t start = 0; AText.size() - start > LongestRegexLine;) {
        const auto lastBreak = AText.substr(start, LongestRegexLine + 1).find_last_of("\r\n");
        if (lastBreak == std::string_view::npos)
            return true;
        start += lastBreak + 1;
    }
    return false;
}

/// A part of the line, in UTF-16 units as columns count; `End` is past its last unit.
struct TLineWindow
{
    size_t Start = 0;
    size_t End = 0;
};

std::string_view UnitsOf(std::string_view ALine, TLineWindow AWindow)
{
    const size_t start = Utf16ToByteOffset(ALine, AWindow.Start);
    return ALine.substr(start, Utf16ToByteOffset(ALine.substr(start), AWindow.End - AWindow.Start));
}

/// How many of the lines come before ABeforeLine, and the first of them.
std::optional<std::pair<size_t, size_t>> LinesBefore(const std::vector<size_t>& ALines, size_t ABeforeLine)
{
    const auto count = size_t(std::ranges::lower_bound(ALines, ABeforeLine) - ALines.begin());
    return count == 0 ? std::nullopt : std::optional(std::pair(count, ALines.front()));
}

} // namespace

TFileSearcher::TFileSearcher(const TTextQuery& AQuery)
    : FQuery(AQuery), FExpression(Compile(AQuery)), FFinder(FinderFor(AQuery))
{}

TFileFindings TFileSearcher::Search(const std::string& APath, const std::string& AName,
                                    const TStopCheck& AMustStop) const
{
    TFileFindings findings{.Name = AName};
    try {
        if (!FSecretFiles.Refusal(APath).empty()) {
            findings.Note = AName + ": not searched - it holds the key of the stored secrets, which no tool reads";
            return findings;
        }
        if (const auto tooLarge = WholeFileLimitError(APath); !tooLarge.empty()) {
            findings.Note = AName + ": " + tooLarge;
            return findings;
        }
        const auto text = ReadAllText(APath);
        if (MayMatch(text) || MayHaveLongLines(FQuery, text))
            SearchLines(text, AMustStop, findings);
    } catch (const EOSError& error) {
        findings.Note = AName + ": " + error.what();
    } catch (...) {
        findings.Error = std::current_exception();
    }
    return findings;
}

/// Most files do not hold the literal at all, and need not be split into lines.
bool TFileSearcher::MayMatch(std::string_view AText) const
{
    if (FFinder)
        return FFinder->Find(AText) != TLiteralFinder::npos;
    return FQuery.IsRegex || FExpression.IsMatch(AText);
}

void TFileSearcher::SearchLines(std::string_view AText, const TStopCheck& AMustStop, TFileFindings& AFindings) const
{
    const auto lines = SplitLineViews(AText);
    const bool isBinary = Contains(AText, std::string_view("\0", 1));
    const std::function<bool()> mustStop = [&] { return (AFindings.End = AMustStop()) != ssRunning; };
    const bool mayHaveLongLines = MayHaveLongLines(FQuery, AText);
    // Where the finder saw the literal next; a line that lacks it cannot match.
    std::optional<size_t> next;
    for (size_t number = 1; number <= lines.size() && AFindings.End == ssRunning; ++number) {
        if ((number % LinesBetweenStopChecks == 0 || TickCount() >= FQuery.Deadline) && mustStop())
            break;
        const auto line = lines[number - 1];
        if (FQuery.IsRegex && IsTooLongForRegex(line)) {
            AFindings.LongLines.push_back(number);
            continue;
        }
        if (FFinder) {
            const size_t start = line.data() - AText.data();
            if (!next || (*next != TLiteralFinder::npos && *next < start))
                next = FFinder->Find(AText, start);
            if (*next == TLiteralFinder::npos && !mayHaveLongLines)
                break;
            if (*next == TLiteralFinder::npos || *next + FFinder->Size() > start + line.size())
                continue;
        }
        try {
            if (!FExpression.IsMatch(line, mustStop).value_or(false))
                continue;
        } catch (const ERegexLimitError&) {
            AFindings.HardLines.push_back(number);
            continue;
        }
        // As grep does: a binary file's lines mean nothing to a reader.
        if (isBinary) {
            AFindings.Note = AFindings.Name + ": binary file matches";
            break;
        }
        AFindings.Matches.push_back(MatchEntry(lines, number - 1, AFindings.Name));
        AFindings.MatchLines.push_back(number);
        if (AFindings.Matches.size() >= FQuery.MaxResults)
            break;
    }
}

TJson TFileSearcher::MatchEntry(const TLines& ALines, size_t AIndex, const std::string& AName) const
{
    auto match = TJson::Object({{"file", AName}, {"line", AIndex + 1}});
    AddShownLine(match, ALines[AIndex]);
    if (FQuery.ContextLines > 0) {
        auto context = TJson::Array();
        const size_t end = std::min(AIndex + FQuery.ContextLines + 1, ALines.size());
        for (size_t i = AIndex - std::min(AIndex, FQuery.ContextLines); i < end; ++i) {
            const auto line = ALines[i];
            const size_t units = line.size() > LongestShownLine ? Utf16Length(line) : line.size();
            context.Append(units <= LongestShownLine ? fmt::format("{}: {}", i + 1, line)
                                                     : fmt::format("{}: {} [cut: the line has {} characters]", i + 1,
                                                                   UnitsOf(line, {0, LongestShownLine}), units));
        }
        match.Add("context", std::move(context));
    }
    return match;
}

/// The line without the white space around it, or a part around its first match when it is long.
void TFileSearcher::AddShownLine(TJson& AEntry, std::string_view ALine) const
{
    const auto trimmed = TrimView(ALine);
    const size_t units = trimmed.size() > LongestShownLine ? Utf16Length(trimmed) : trimmed.size();
    if (units <= LongestShownLine) {
        AEntry.Add("text", trimmed);
        return;
    }
    const size_t lead = Utf16Length(ALine.substr(0, trimmed.data() - ALine.data()));
    const auto match = FExpression.Match(ALine);
    const size_t matchStart = match ? Utf16Length(ALine.substr(0, match->Offset)) : lead;
    TLineWindow window{std::max(lead, matchStart - std::min(matchStart, ShownBeforeMatch)), 0};
    window.End = std::min(window.Start + LongestShownLine, lead + units);
    window.Start = std::min(window.Start, window.End - LongestShownLine);
    AEntry.Add("text", UnitsOf(ALine, window));
    AEntry.Add("textCut", fmt::format("the line has {} characters; text holds characters {} to {}, around the match",
                                      Utf16Length(ALine), window.Start + 1, window.End));
}

void AddLineNotes(const TFileFindings& AFindings, size_t ABeforeLine, TStringArray& ASkipped)
{
    if (const auto tooLong = LinesBefore(AFindings.LongLines, ABeforeLine))
        ASkipped.push_back(fmt::format("{}: {} line(s) longer than {} KiB not matched by the regex (first: line {})",
                                       AFindings.Name, tooLong->first, LongestRegexLine / 1024, tooLong->second));
    if (const auto tooHard = LinesBefore(AFindings.HardLines, ABeforeLine))
        ASkipped.push_back(
            fmt::format("{}: {} line(s) on which the regex backtracks too much and gave up (first: line {})",
                        AFindings.Name, tooHard->first, tooHard->second));
}

} // namespace Kelm::Mcp
