// The lines of one file that a text search finds, on any thread: several files are searched at once, and what each
// holds is taken into the answer in the order of the walk.
#pragma once

#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/LiteralFinder.h"
#include "platform/runtime/Regex.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

namespace Kelm::Mcp {

struct TTextQuery
{
    std::string Pattern;
    bool IsRegex = false;
    bool CaseSensitive = false;
    size_t ContextLines = 0;
    size_t MaxResults = 0;
    /// A value of `TickCount`.
    uint64_t Deadline = 0;
    /// The search is aborted once this turns false. Asked by one thread at a time.
    std::function<bool()> IsWanted;
};

enum TSearchState { ssRunning, ssFull, ssTimedOut, ssAborted };

/// What one file holds for the query, up to where its search stopped.
struct TFileFindings
{
    /// The file as the answer names it.
    std::string Name;
    /// The matching lines as the answer lists them, and their numbers.
    std::vector<TJson> Matches;
    std::vector<size_t> MatchLines;
    /// The lines that the expression did not run on because they are too long, and those on which it gave up.
    std::vector<size_t> LongLines;
    std::vector<size_t> HardLines;
    /// A whole entry of "skipped": why the file was not searched, or that it is binary and matches.
    std::string Note;
    /// Not ssRunning when the search stopped inside the file, and why.
    TSearchState End = ssRunning;
    /// What went wrong beyond the file's own failures, for the caller's thread.
    std::exception_ptr Error;
};

/// Decides why a running search ends: ssRunning while it goes on.
using TStopCheck = std::function<TSearchState()>;

class TFileSearcher
{
public:
    /// Throws `ERegularExpressionError`.
    explicit TFileSearcher(const TTextQuery& AQuery);

    TFileFindings Search(const std::string& APath, const std::string& AName, const TStopCheck& AMustStop) const;

private:
    using TLines = std::vector<std::string_view>;

    bool MayMatch(std::string_view AText) const;
    void SearchLines(std::string_view AText, const TStopCheck& AMustStop, TFileFindings& AFindings) const;
    TJson MatchEntry(const TLines& ALines, size_t AIndex, const std::string& AName) const;
    void AddShownLine(TJson& AEntry, std::string_view ALine) const;

    const TTextQuery& FQuery;
    const TSecretFileGuard FSecretFiles;
    const TRegex FExpression;
    /// A part of what every match holds, found many times faster than the expression runs.
    const std::optional<TLiteralFinder> FFinder;
};

/// The entries of "skipped" for the lines of the file that came before ABeforeLine.
void AddLineNotes(const TFileFindings& AFindings, size_t ABeforeLine, std::vector<std::string>& ASkipped);

} // namespace Kelm::Mcp
