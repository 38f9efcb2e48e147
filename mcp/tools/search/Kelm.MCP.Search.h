// Finding files by name and lines by content, within limits that also hold in the middle of a folder walk or of a
// single match. Any thread; it knows nothing of the IDE.
#pragma once

#include "platform/os/Directory.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Regex.h"
#include "platform/runtime/Text.h"

namespace Kelm::Mcp {

/// Visits the regular files whose names match the mask, until AGiveUp, which is asked at every entry, says so. Throws
/// `EOSError` if the folder itself cannot be read.
void ForEachMatchingFile(const std::string& AFolder, std::string_view AMask, TSearchDepth ADepth,
                         const std::function<bool()>& AGiveUp, const std::function<void(const std::string&)>& AVisit);

struct TTextQuery
{
    std::string Pattern;
    bool IsRegex = false;
    bool CaseSensitive = false;
    size_t ContextLines = 0;
    size_t MaxResults = 0;
    /// A value of `TickCount`.
    uint64_t Deadline = 0;
    /// The search is aborted once this turns false.
    std::function<bool()> IsWanted;
};

enum TSearchState { ssRunning, ssFull, ssTimedOut, ssAborted };

class TTextSearch
{
public:
    /// Throws `ERegularExpressionError`.
    explicit TTextSearch(TTextQuery AQuery);

    /// Results name a file by its path from the folder, or by its name alone.
    void SearchFolder(const std::string& AFolder, std::string_view AMask);
    void SearchSingleFile(const std::string& APath);

    TSearchState State() const { return FState; }
    /// An array of {"file", "line", "text", "context"}.
    const TJson& Matches() const { return FMatches; }
    /// The files and lines that were not searched, each with the reason.
    const TStringArray& Skipped() const { return FSkipped; }

private:
    using TLines = std::vector<std::string_view>;

    bool MustStop();
    void SearchFile(const std::string& APath, const std::string& AFolder);
    void SearchLines(const TLines& ALines, const std::string& AName);
    void AddMatch(const TLines& ALines, size_t AIndex, const std::string& AName);

    const TTextQuery FQuery;
    const TRegex FExpression;
    TSearchState FState = ssRunning;
    TJson FMatches = TJson::Array();
    TStringArray FSkipped;
};

} // namespace Kelm::Mcp
