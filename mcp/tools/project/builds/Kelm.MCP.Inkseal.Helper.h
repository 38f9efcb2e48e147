// The tools' way to the code-signing plug-in: how the signing that follows a build gets into the compile tool's
// answer (main thread only), and the calls of its project settings (any thread).
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "platform/runtime/Json.h"
#include "signing/contract/Kelm.Inkseal.Intf.h"

#include <functional>

namespace Kelm::Mcp {

std::string InksealOutcomeName(Inkseal::TInksealOutcome AOutcome);

/// Runs the call against the plug-in's project settings on the main thread; tells a missing plug-in from an old one.
TMcpToolResult CallInksealConfig(const std::function<std::string(Inkseal::IInksealProjectConfig&)>& ACall);

/// Keeps the last outcome of the named run that is published while it exists. It never waits for one.
class TInksealOutcomeCollector
{
public:
    explicit TInksealOutcomeCollector(std::string ARunName);
    ~TInksealOutcomeCollector();
    TInksealOutcomeCollector(const TInksealOutcomeCollector&) = delete;
    TInksealOutcomeCollector& operator=(const TInksealOutcomeCollector&) = delete;

    /// Adds "inksealing" if an outcome arrived. True if that was anything but a signed file.
    bool AddTo(TJson& AJson) const;
    /// Empty unless signing failed.
    std::string FailureSummary() const;

private:
    void OnOutcome(Inkseal::IInksealOutcomeEvent& AEvent);
    bool Failed() const { return FFound && FOutcome != Inkseal::isoSigned; }

    std::string FRunName;
    bool FFound = false;
    Inkseal::TInksealOutcome FOutcome = Inkseal::isoSigned;
    std::string FReason;
    std::string FFileName;
    bool FUnattended = false;
};

} // namespace Kelm::Mcp
