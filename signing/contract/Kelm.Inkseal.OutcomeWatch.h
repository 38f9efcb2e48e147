// How a plug-in that starts a build learns how the signing after it went: the signing plug-in publishes each run's
// outcome on the event bus before the build returns, and a watch keeps the last one of its run. Compiled into the
// plug-in that uses it, which reaches the signing plug-in through nothing but the event. Main thread only.
#pragma once

#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/runtime/Unicode.h"
#include "signing/contract/Kelm.Inkseal.Intf.h"

#include <optional>
#include <string>

namespace Kelm::Inkseal {

struct TInksealRunOutcome
{
    TInksealOutcome Outcome = isoSigned;
    /// Empty for `isoSigned`.
    std::string Reason;
    std::string FileName;
    bool Unattended = false;
};

/// Keeps the last outcome published for the run while it lives: a project's name without folder and extension, or a
/// single file's name with it, ignoring case. It never waits for one.
class TInksealOutcomeWatch
{
public:
    explicit TInksealOutcomeWatch(std::string ARunName) : FRunName(std::move(ARunName))
    {
        SubscribeEventHandler<&TInksealOutcomeWatch::OnOutcome>(this, "OnOutcome");
    }
    ~TInksealOutcomeWatch() { UnsubscribeEventHandlers(this); }
    TInksealOutcomeWatch(const TInksealOutcomeWatch&) = delete;
    TInksealOutcomeWatch& operator=(const TInksealOutcomeWatch&) = delete;

    /// Nothing until an outcome of the run was published.
    const std::optional<TInksealRunOutcome>& Outcome() const { return FOutcome; }
    /// An outcome arrived, and it is not a signed file.
    bool Failed() const { return FOutcome && FOutcome->Outcome != isoSigned; }

private:
    void OnOutcome(IInksealOutcomeEvent& AEvent)
    {
        if (UnicodeSameText(AEvent.GetRunName(), FRunName))
            FOutcome = TInksealRunOutcome{AEvent.GetOutcome(), AEvent.GetReason(), AEvent.GetFileName(),
                                          AEvent.GetUnattended()};
    }

    std::string FRunName;
    std::optional<TInksealRunOutcome> FOutcome;
};

} // namespace Kelm::Inkseal
