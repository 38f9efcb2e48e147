#include "mcp/tools/search/Kelm.MCP.Search.h"

#include "platform/os/Path.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/ScopeGuard.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <thread>

namespace Kelm::Mcp {

namespace {

/// As many as a quick search of a large tree gains from; each thread reads and searches whole files.
size_t SearchThreads()
{
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 12);
}

/// The threads of all running searches. Agents search at the same time, and with the threads of one search each they
/// put many times the cores to work, each thread with a heap arena of its own that stays after the thread has ended.
std::atomic<size_t> BusySearchThreads = 0;

/// A search's share of the threads: those that the running searches leave free, and at least one.
class TThreadShare
{
public:
    TThreadShare() : FCount(Take()) {}
    ~TThreadShare() { BusySearchThreads -= FCount; }
    TThreadShare(const TThreadShare&) = delete;
    TThreadShare& operator=(const TThreadShare&) = delete;

    size_t Count() const { return FCount; }

private:
    static size_t Take()
    {
        auto busy = BusySearchThreads.load();
        size_t count = 0;
        do
            count = busy < SearchThreads() ? SearchThreads() - busy : 1;
        while (!BusySearchThreads.compare_exchange_weak(busy, busy + count));
        return count;
    }

    size_t FCount;
};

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

/// The files of the walk in its order: threads take the next one to search, and whichever thread finishes the file
/// that is next in order takes it, and those after it that are ready, into the answer.
struct TTextSearch::TWork
{
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<std::string> Paths;
    bool Walked = false;
    size_t NextToSearch = 0;
    std::map<size_t, TFileFindings> Found;
    size_t NextToTake = 0;
    /// The answer is complete: what is searched after this is dropped.
    std::atomic<bool> Enough = false;
};

TTextSearch::TTextSearch(TTextQuery AQuery) : FQuery(std::move(AQuery)), FSearcher(FQuery) {}

bool TTextSearch::IsWanted()
{
    const std::lock_guard lock(FAsking);
    return FQuery.IsWanted();
}

TStopCheck TTextSearch::StopCheck(const std::atomic<bool>& AEnough)
{
    return [this, &AEnough] {
        if (AEnough)
            return ssFull;
        if (TickCount() >= FQuery.Deadline)
            return ssTimedOut;
        return IsWanted() ? ssRunning : ssAborted;
    };
}

void TTextSearch::SearchFolder(const std::string& AFolder, std::string_view AMask)
{
    TWork work;
    const auto mustStop = StopCheck(work.Enough);
    const auto searchFiles = [&] {
        std::unique_lock lock(work.Lock);
        for (;;) {
            work.Changed.wait(lock,
                              [&] { return work.Enough || work.Walked || work.NextToSearch < work.Paths.size(); });
            if (work.Enough || work.NextToSearch == work.Paths.size())
                return;
            const size_t index = work.NextToSearch++;
            const auto path = work.Paths[index];
            lock.unlock();
            auto findings = FSearcher.Search(path, ExtractRelativePath(AFolder, path), mustStop);
            lock.lock();
            work.Found.emplace(index, std::move(findings));
            for (auto ready = work.Found.begin();
                 !work.Enough && ready != work.Found.end() && ready->first == work.NextToTake;
                 ready = work.Found.erase(ready), ++work.NextToTake) {
                Take(std::move(ready->second));
                work.Enough = FState != ssRunning || FError;
            }
            if (work.Enough)
                work.Changed.notify_all();
        }
    };

    const auto endWalk = [&] {
        const std::lock_guard lock(work.Lock);
        work.Walked = true;
        work.Changed.notify_all();
    };
    const TThreadShare share;
    std::vector<std::jthread> threads;
    const TScopeGuard release(endWalk);
    for (size_t i = 0; i < share.Count(); ++i)
        threads.emplace_back(searchFiles);
    TSearchState walkEnd = ssRunning;
    const auto walkMustStop = [&] {
        walkEnd = mustStop();
        return walkEnd != ssRunning;
    };
    ForEachMatchingFile(AFolder, AMask, TSearchDepth::sdRecursive, walkMustStop, [&](const std::string& APath) {
        const std::lock_guard lock(work.Lock);
        work.Paths.push_back(APath);
        work.Changed.notify_one();
    });
    endWalk();
    threads.clear();
    if (FState == ssRunning && walkEnd != ssFull)
        FState = walkEnd;
    if (FError)
        std::rethrow_exception(FError);
}

void TTextSearch::SearchSingleFile(const std::string& APath)
{
    const std::atomic<bool> never = false;
    const auto mustStop = StopCheck(never);
    if ((FState = mustStop()) == ssRunning)
        Take(FSearcher.Search(APath, ExtractFileName(APath), mustStop));
    if (FError)
        std::rethrow_exception(FError);
}

/// What the file holds up to where the answer is full, as a search of one file after the other would have found it.
void TTextSearch::Take(TFileFindings&& AFindings)
{
    if (AFindings.Error) {
        FError = AFindings.Error;
        return;
    }
    const size_t room = FQuery.MaxResults - FMatches.Count();
    const size_t taken = std::min(room, AFindings.Matches.size());
    for (size_t i = 0; i < taken; ++i)
        FMatches.Append(std::move(AFindings.Matches[i]));
    const bool isFull = taken > 0 && taken == room;
    AddLineNotes(AFindings, isFull ? AFindings.MatchLines[taken - 1] : SIZE_MAX, FSkipped);
    if (!AFindings.Note.empty())
        FSkipped.push_back(AFindings.Note);
    if (isFull)
        FState = ssFull;
    else if (AFindings.End != ssRunning)
        FState = AFindings.End;
}

} // namespace Kelm::Mcp
