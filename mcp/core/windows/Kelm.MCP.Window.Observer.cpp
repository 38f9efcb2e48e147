/*
 * Runs a scan loop on one thread that compares the open windows with a shared book of rules and
 * lets the rules' handlers act on them. Each scan updates the first-seen times, has the book plan
 * its steps under the lock, then logs and calls handlers outside it, so that a handler may itself
 * use the routines here. Results go back to the live rule by its id, if it still exists. Since a
 * step works on a copy, a handler can still run while or shortly after its rule is removed, and
 * must own what it uses.
 */
#include "mcp/core/windows/Kelm.MCP.Window.Observer.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.IdeLock.h"
#include "platform/runtime/DateTime.h"

#include <fmt/format.h>

#include <condition_variable>
#include <map>
#include <set>

namespace Kelm::Mcp {

using namespace std::chrono_literals;

namespace {

using THandles = std::set<TWindowHandle>;

// A pending rule only waits in the book and takes part in no scan, until ActivateStandingRule puts
// a standing one in its place.
enum TRuleKind { rkCall, rkHeld, rkStanding, rkPending };

struct TRule
{
    TRuleKind Kind = rkCall;
    std::string Owner;
    TModalHandler Handler;
    /// The windows that were open when the rule began, and those that its handler has dealt with.
    THandles Passed;
    // Kept apart from Passed, because a window is logged once but offered until the handler
    // accepts it.
    THandles Logged;
    // Taken where the rule is created, so for a call rule it is the thread of the call, by which
    // TakeHandlerOfThisCall finds it.
    std::thread::id Thread = std::this_thread::get_id();
    bool LockWarned = false;
};

/// What one rule has to do about one window. It is a copy, because handlers and the log run outside the lock.
struct TStep
{
    uint64_t RuleId;
    TRule Rule;
    TAppWindowInfo Window;
    bool FirstSight;
};

THandles OpenWindows()
{
    THandles handles;
    for (const auto& window : WindowRegistry::TopLevelWindows())
        handles.insert(window.Handle);
    return handles;
}

class TRuleBook
{
public:
    // Ids only grow, so the map keeps the rules in the order in which they were added. Only the
    // first rule after an idle pause has to wake the scan; later ones find FActive set.
    uint64_t Add(TRule ARule)
    {
        const std::lock_guard lock(FLock);
        FRules.emplace(++FLastId, std::move(ARule));
        if (!std::exchange(FActive, true))
            FWakeUp.notify_one();
        return FLastId;
    }

    // Empty when the rule has already gone. Otherwise the rule is moved out, so that the caller
    // destroys its handler after the lock is released.
    std::optional<TRule> Take(uint64_t AId)
    {
        const std::lock_guard lock(FLock);
        auto node = FRules.extract(AId);
        return node ? std::optional(std::move(node.mapped())) : std::nullopt;
    }

    /// There is at most one rule of each kind but `rkCall`.
    std::optional<TRule> Take(TRuleKind AKind)
    {
        const std::lock_guard lock(FLock);
        const auto found = std::ranges::find(FRules, AKind, [](const auto& AEntry) { return AEntry.second.Kind; });
        return found == FRules.end() ? std::nullopt : std::optional(std::move(FRules.extract(found).mapped()));
    }

    bool Has(TRuleKind AKind)
    {
        const std::lock_guard lock(FLock);
        return std::ranges::find(FRules, AKind, [](const auto& AEntry) { return AEntry.second.Kind; }) != FRules.end();
    }

    /// A copy of this thread's latest call rule, which keeps only its logging.
    std::optional<TRule> TakeHandlerOfThisCall()
    {
        const std::lock_guard lock(FLock);
        // Latest first, in case calls are nested on one thread. If that rule has no handler, or
        // has given it away, the search ends without trying older ones.
        for (auto& [id, rule] : std::views::reverse(FRules)) {
            if (rule.Kind == rkCall && rule.Thread == std::this_thread::get_id()) {
                const TRule copy = rule;
                rule.Handler = nullptr;
                return copy.Handler ? std::optional(copy) : std::nullopt;
            }
        }
        return std::nullopt;
    }

    /// Changes the rule unless it has ended; tells whether it did.
    bool Update(uint64_t AId, const std::function<void(TRule&)>& AChange)
    {
        // AChange runs under this lock, which is not recursive, so it must not call back into the
        // rule book.
        const std::lock_guard lock(FLock);
        const auto found = FRules.find(AId);
        if (found != FRules.end())
            AChange(found->second);
        return found != FRules.end();
    }

    std::vector<TStep> Plan(const std::vector<TAppWindowInfo>& AWindows)
    {
        const std::lock_guard lock(FLock);
        std::vector<TStep> steps;
        for (auto& [id, rule] : FRules) {
            for (const auto& window : AWindows) {
                if (rule.Kind == rkPending || window.IsMain || rule.Passed.contains(window.Handle))
                    continue;
                // Noted in the live rule before the copy is made. A new window has firstSight true
                // in one scan; later scans plan it with false, as long as there is a handler and
                // the window is not in Passed.
                const bool firstSight = rule.Kind == rkCall && rule.Logged.insert(window.Handle).second;
                if (firstSight || rule.Handler)
                    steps.push_back({id, rule, window, firstSight});
            }
        }
        return steps;
    }

    /// Sleeps until the next scan: briefly while there are rules, else for a second or until one is added.
    void Pause(std::stop_token AStop)
    {
        std::unique_lock lock(FLock);
        // A stream of short calls counts as activity too, so that each of them need not wake the thread.
        FActive = !FRules.empty() || FLastId != FLastIdAtPause;
        // If a call came and went since the last pause, so that FLastId is 7 and this still 6, the
        // pause stays short for one more round.
        FLastIdAtPause = FLastId;
        const bool idle = !FActive;
        // While active, the condition stays false and the wait takes its 100 ms; while idle, Add
        // sets FActive and ends it early. A stop request ends either wait.
        FWakeUp.wait_for(lock, std::move(AStop), idle ? 1000ms : 100ms, [&] { return idle && FActive; });
    }

private:
    std::mutex FLock;
    std::condition_variable_any FWakeUp;
    std::map<uint64_t, TRule> FRules;
    uint64_t FLastId = 0;
    uint64_t FLastIdAtPause = 0;
    bool FActive = false;
};

class TFirstSeen
{
public:
    int64_t OpenMs(TWindowHandle AWindow)
    {
        const std::lock_guard lock(FLock);
        // Read under the lock, so that no stored time is later and the unsigned difference cannot
        // wrap. An unseen window is entered now and gives 0; one first seen at 5000 gives 250 at
        // 5250.
        const auto now = TickCount();
        return static_cast<int64_t>(now - FTicks.try_emplace(AWindow, now).first->second);
    }

    void KeepOnly(const THandles& AOpen)
    {
        const std::lock_guard lock(FLock);
        // Closed windows are forgotten, so a handle that is used again starts at 0.
        std::erase_if(FTicks, [&](const auto& AEntry) { return !AOpen.contains(AEntry.first); });
        for (TWindowHandle window : AOpen)
            FTicks.try_emplace(window, TickCount());
    }

private:
    std::mutex FLock;
    std::map<TWindowHandle, uint64_t> FTicks;
};

TRuleBook Rules;
TFirstSeen FirstSeen;

void ReportNewWindow(const TStep& AStep)
{
    const TRule& rule = AStep.Rule;
    PluginLogInfo(IsModalWindow(AStep.Window.Handle)
                      ? Loc::FormatBoth("Observer.ModalAppeared",
                                        R"(WindowObserver: window appeared during "%s": %s [modal])", rule.Owner,
                                        AStep.Window.Label())
                      : Loc::FormatBoth("Observer.Appeared", R"(WindowObserver: window appeared during "%s": %s)",
                                        rule.Owner, AStep.Window.Label()));
    if (!rule.Handler || GetIdeLockState().OwnerThreadId == rule.Thread)
        return;
    // Stays true when the rule has ended, and then nothing is logged. Otherwise the flag is kept
    // in the live rule, as the step's copy is gone after this scan.
    bool warned = true;
    Rules.Update(AStep.RuleId, [&](TRule& ALive) { warned = std::exchange(ALive.LockWarned, true); });
    if (!warned)
        PluginLogWarning(Loc::FormatBoth("Observer.NoLock",
                                         "WindowObserver: \"%s\" acts on a dialog without holding the IDE lock - add "
                                         "AcquireIdeLock to this tool.",
                                         rule.Owner));
}

void OfferToHandler(const TStep& AStep)
{
    // After false or an exception the window stays out of Passed and is offered again at the next
    // scan. An exception that escaped from the thread's function would end the whole process.
    try {
        if (AStep.Rule.Handler(AStep.Window))
            Rules.Update(AStep.RuleId, [&](TRule& ALive) { ALive.Passed.insert(AStep.Window.Handle); });
    } catch (const std::exception& error) {
        PluginLogError(
            AStep.Rule.Kind == rkCall ? Loc::FormatBoth("Observer.HandlerFailed", "WindowObserver: handler failed - %s",
                                                        Loc::ErrorText(error))
            : AStep.Rule.Kind == rkHeld
                ? Loc::FormatBoth("Observer.HeldFailed", "WindowObserver: held rule failed - %s", Loc::ErrorText(error))
                : Loc::FormatBoth("Observer.StandingFailed", "WindowObserver: standing rule failed - %s",
                                  Loc::ErrorText(error)));
    }
}

void Observe(std::stop_token AStop)
{
    for (; !AStop.stop_requested(); Rules.Pause(AStop)) {
        // Comes first, so that a new window has its first-seen time before a handler asks for its
        // age.
        FirstSeen.KeepOnly(OpenWindows());
        for (const TStep& step : Rules.Plan(EnumIdeWindows())) {
            if (step.FirstSight)
                ReportNewWindow(step);
            if (step.Rule.Handler)
                OfferToHandler(step);
        }
    }
}

class TCallRuleHold : public TInterfacedObject<>
{
public:
    explicit TCallRuleHold(TRule ARule) : FId(Rules.Add(std::move(ARule))) {}

    ~TCallRuleHold() override
    {
        // Goes by id and not by kind, so a hold whose rule has been replaced leaves the successor
        // alone and logs nothing.
        if (const auto rule = Rules.Take(FId))
            PluginLogDebug(Loc::FormatBoth("Observer.HeldReleased",
                                           R"(WindowObserver: held rule of "%s" released - its work has ended.)",
                                           rule->Owner));
    }

private:
    uint64_t FId;
};

} // namespace

TWindowObserverThread::TWindowObserverThread() : FThread(Observe)
{
    PluginLogInfo(Loc::FormatBoth("Observer.Started", "WindowObserver: started (idle)."));
}

TWindowObserverThread::~TWindowObserverThread()
{
    // Assigning an empty thread requests a stop and joins, so the scan has ended before the held
    // rule is removed. On the observer's own thread this would wait for itself.
    FThread = {};
    Rules.Take(rkHeld);
    PluginLogInfo(Loc::FormatBoth("Observer.Stopped", "WindowObserver: stopped."));
}

// Windows that are already open count as passed: the rule neither logs nor offers them.
TCallRuleScope::TCallRuleScope(const std::string& AOwner, TModalHandler AHandler)
    : FId(Rules.Add({rkCall, AOwner, std::move(AHandler), OpenWindows()}))
{}

TCallRuleScope::~TCallRuleScope()
{
    Rules.Take(FId);
}

TRef<IInterface> HoldCallRuleBeyondCall()
{
    auto rule = Rules.TakeHandlerOfThisCall();
    if (!rule)
        return nullptr;
    if (const auto replaced = Rules.Take(rkHeld))
        PluginLogWarning(Loc::FormatBoth("Observer.HeldReplaced",
                                         "WindowObserver: the held rule of \"%s\" was replaced by the one of \"%s\" "
                                         "before its work had ended.",
                                         replaced->Owner, rule->Owner));
    PluginLogDebug(Loc::FormatBoth(
        "Observer.StaysArmed", R"(WindowObserver: rule of "%s" stays armed until its work has ended.)", rule->Owner));
    // Passed goes along, so windows that the call has dealt with are not offered again. The call
    // rule itself stays in the book without a handler and goes on logging.
    rule->Kind = rkHeld;
    return MakeRef<TCallRuleHold>(std::move(*rule));
}

void ArmStandingRule(const std::string& AOwner, TModalHandler AHandler)
{
    if (!AHandler)
        return ClearStandingRule();
    // Replaces only an earlier pending rule; a live one stays in force until this one is
    // activated.
    Rules.Take(rkPending);
    Rules.Add({rkPending, AOwner, std::move(AHandler)});
    PluginLogDebug(Loc::FormatBoth(
        "Observer.StandingArmed",
        R"(WindowObserver: standing rule armed by "%s", waiting for the debugger to report a process.)", AOwner));
}

void ActivateStandingRule()
{
    const auto pending = Rules.Take(rkPending);
    // A further report without a newly armed rule leaves the live one as it is.
    if (!pending)
        return;
    Rules.Take(rkStanding);
    // The windows open now, not those at the time of arming, are the ones the rule passes over.
    Rules.Add({rkStanding, pending->Owner, pending->Handler, OpenWindows()});
    PluginLogDebug(Loc::FormatBoth("Observer.StandingLive", R"(WindowObserver: standing rule of "%s" is now live.)",
                                   pending->Owner));
}

void DiscardPendingStandingRule()
{
    if (const auto pending = Rules.Take(rkPending))
        PluginLogDebug(Loc::FormatBoth(
            "Observer.PendingDiscarded",
            R"(WindowObserver: pending standing rule of "%s" discarded - no debug process appeared.)", pending->Owner));
}

void ClearStandingRule()
{
    // Both are taken before the test, so that a live rule does not leave a pending one behind. If
    // there were both, the log names the live one.
    const auto live = Rules.Take(rkStanding);
    const auto pending = Rules.Take(rkPending);
    if (live || pending)
        PluginLogDebug(live ? Loc::FormatBoth("Observer.StandingCleared",
                                              R"(WindowObserver: standing rule of "%s" cleared.)", live->Owner)
                            : Loc::FormatBoth("Observer.PendingCleared",
                                              R"(WindowObserver: standing rule of "%s" (only pending) cleared.)",
                                              pending->Owner));
}

bool IsStandingRuleLive()
{
    return Rules.Has(rkStanding);
}

// A window that no scan has seen yet is entered by this very call and gives 0.
int64_t WindowOpenMs(TWindowHandle AWindow)
{
    return FirstSeen.OpenMs(AWindow);
}

} // namespace Kelm::Mcp
