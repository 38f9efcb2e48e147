#include "mcp/tools/project/builds/Kelm.MCP.Inkseal.Helper.h"

#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.ServiceCall.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

namespace Kelm::Mcp {

using namespace Inkseal;

std::string InksealOutcomeName(TInksealOutcome AOutcome)
{
    switch (AOutcome) {
    case isoSigned:
        return "signed";
    case isoSkipped:
        return "skipped";
    case isoNotConfigured:
        return "notConfigured";
    case isoTargetMissing:
        return "targetMissing";
    case isoCancelled:
        return "cancelled";
    default:
        return "failed";
    }
}

TMcpToolResult CallInksealConfig(const std::function<std::string(IInksealProjectConfig&)>& ACall)
{
    bool signerLoaded = false;
    const auto call = CallHostService<IInksealProjectConfig>(
        ACall, [&] { signerLoaded = GetHostService<IInksealService>() != nullptr; });
    if (auto result = call.Result("Inkseal"))
        return std::move(*result);
    if (signerLoaded)
        return JsonErrorResult("The loaded Kelm Inkseal plugin does not offer project settings yet - it is older "
                               "than this MCP server. Rebuild and reload the Inkseal plugin.");
    return JsonErrorResult("The Kelm Inkseal plugin is not loaded in this IDE - no code signing service available.");
}

TInksealOutcomeCollector::TInksealOutcomeCollector(std::string ARunName) : FRunName(std::move(ARunName))
{
    SubscribeEventHandler<&TInksealOutcomeCollector::OnOutcome>(this, "OnOutcome");
}

TInksealOutcomeCollector::~TInksealOutcomeCollector()
{
    UnsubscribeEventHandlers(this);
}

bool TInksealOutcomeCollector::AddTo(TJson& AJson) const
{
    if (!FFound)
        return false;
    auto outcome = TJson::Object({{"outcome", InksealOutcomeName(FOutcome)}, {"file", FFileName}});
    if (!FReason.empty())
        outcome.Add("reason", FReason);
    AJson.Add("inksealing", outcome.Add("unattended", FUnattended));
    return Failed();
}

std::string TInksealOutcomeCollector::FailureSummary() const
{
    return Failed() ? "code signing " + InksealOutcomeName(FOutcome) + ": " + FReason : "";
}

void TInksealOutcomeCollector::OnOutcome(IInksealOutcomeEvent& AEvent)
{
    if (!UnicodeSameText(AEvent.GetRunName(), FRunName))
        return;
    FFound = true;
    FOutcome = AEvent.GetOutcome();
    FReason = AEvent.GetReason();
    FFileName = AEvent.GetFileName();
    FUnattended = AEvent.GetUnattended();
}

} // namespace Kelm::Mcp
