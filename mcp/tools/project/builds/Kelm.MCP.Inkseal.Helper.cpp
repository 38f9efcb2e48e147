/*
 * Turns what the signing plug-in reports into parts of tool answers, and runs calls against its
 * project settings. The collector reads its outcome watch for the JSON answer and again for the
 * summary line; both go through the same naming function, so they agree on the word. Without an
 * outcome the answer stays as it was.
 */
#include "mcp/tools/project/builds/Kelm.MCP.Inkseal.Helper.h"

#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.ServiceCall.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"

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
    // An outcome without a case of its own counts as failed, so a new value needs an entry here to
    // get its own name.
    default:
        return "failed";
    }
}

TMcpToolResult CallInksealConfig(const std::function<std::string(IInksealProjectConfig&)>& ACall)
{
    // Separates two reasons for having no result: the plug-in's main service is there but its
    // project settings are not (too old), or neither is (missing).
    bool signerLoaded = false;
    const auto call = CallHostService<IInksealProjectConfig>(
        ACall, [&] { signerLoaded = GetHostService<IInksealService>() != nullptr; });
    if (auto result = call.Result("Inkseal"))
        return std::move(*result);
    if (signerLoaded)
        return JsonErrorResult(Format(ProjectErrors::InksealTooOld));
    return JsonErrorResult(Format(ProjectErrors::InksealMissing));
}

bool TInksealOutcomeCollector::AddTo(TJson& AJson) const
{
    const auto& signing = FWatch.Outcome();
    if (!signing)
        return false;
    auto outcome = TJson::Object({{"outcome", InksealOutcomeName(signing->Outcome)}, {"file", signing->FileName}});
    if (!signing->Reason.empty())
        outcome.Add("reason", signing->Reason);
    AJson.Add("inksealing", outcome.Add("unattended", signing->Unattended));
    return FWatch.Failed();
}

std::optional<std::pair<std::string, std::string>> TInksealOutcomeCollector::Failure() const
{
    if (!FWatch.Failed())
        return std::nullopt;
    // Relies on Failed() being true only once an outcome has been stored.
    const auto& signing = FWatch.Outcome();
    return std::pair(InksealOutcomeName(signing->Outcome), signing->Reason);
}

} // namespace Kelm::Mcp
