// Finding files by name and lines by content, within limits that also hold in the middle of a folder walk or of a
// single match. Any thread; it knows nothing of the IDE.
#pragma once

#include "mcp/tools/search/Kelm.MCP.SearchFile.h"
#include "platform/os/Directory.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Regex.h"
#include "platform/runtime/Text.h"

#include <atomic>
#include <mutex>

namespace Kelm::Mcp {

/// Visits the regular files whose names match the mask, until AGiveUp, which is asked at every entry, says so. Throws
/// `EOSError` if the folder itself cannot be read.
void ForEachMatchingFile(const std::string& AFolder, std::string_view AMask, TSearchDepth ADepth,
                         const std::function<bool()>& AGiveUp, const std::function<void(const std::string&)>& AVisit);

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
    struct TWork;

    /// Asks the query whether the search is still wanted, one thread at a time.
    bool IsWanted();
    TStopCheck StopCheck(const std::atomic<bool>& AEnough);
    void Take(TFileFindings&& AFindings);

    const TTextQuery FQuery;
    const TFileSearcher FSearcher;
    std::mutex FAsking;
    TSearchState FState = ssRunning;
    std::exception_ptr FError;
    TJson FMatches = TJson::Array();
    TStringArray FSkipped;
};

} // namespace Kelm::Mcp
