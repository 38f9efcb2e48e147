// The tools' way to the code-signing plug-in: how the signing that follows a build gets into the compile tool's
// answer (main thread only), and the calls of its project settings (any thread).
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "platform/runtime/Json.h"
#include "signing/contract/Kelm.Inkseal.Intf.h"
#include "signing/contract/Kelm.Inkseal.OutcomeWatch.h"

#include <functional>
#include <optional>
#include <utility>

namespace Kelm::Mcp {

std::string InksealOutcomeName(Inkseal::TInksealOutcome AOutcome);

/// Runs the call against the plug-in's project settings on the main thread; tells a missing plug-in from an old one.
TMcpToolResult CallInksealConfig(const std::function<std::string(Inkseal::IInksealProjectConfig&)>& ACall);

/// The signing of the named run, for the compile tool's answer.
class TInksealOutcomeCollector
{
public:
    explicit TInksealOutcomeCollector(std::string ARunName) : FWatch(std::move(ARunName)) {}

    /// Adds "inksealing" if an outcome arrived. True if that was anything but a signed file.
    bool AddTo(TJson& AJson) const;
    /// The outcome's name and its reason, if signing failed.
    std::optional<std::pair<std::string, std::string>> Failure() const;

private:
    Inkseal::TInksealOutcomeWatch FWatch;
};

} // namespace Kelm::Mcp
