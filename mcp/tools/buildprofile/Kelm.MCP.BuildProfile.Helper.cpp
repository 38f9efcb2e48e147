#include "mcp/tools/buildprofile/Kelm.MCP.BuildProfile.Helper.h"
#include "mcp/tools/buildprofile/Kelm.MCP.BuildProfile.RunWaiters.h"

#include "buildprofiles/model/Kelm.Anvilor.ErrorWordings.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.ServiceCall.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.TextArgs.h"
#include "mcp/core/server/Kelm.MCP.Main.Intf.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TimeLimits.h"

#include <chrono>

namespace Kelm::Mcp {

namespace {

constexpr int MaxWaitSeconds = 1800;

} // namespace

TPathArg BuildProfileProjectArg()
{
    return {"project",
            "Project of the open project group - name without extension, file name, path relative to the group or "
            "full path - or \"GROUP\" for the project group itself. Required; an empty value is refused.",
            RequiredWordedByTool};
}

TNameArg BuildProfileNameArg(std::string ADescription)
{
    return {"profile", std::move(ADescription), RequiredWordedByTool};
}

TArg<int> WaitSecondsArg()
{
    return {"waitSeconds", "Seconds to wait until the run has finished (0 = answer at once, the default; at most "
                           "1800). The answer is the state at that moment - check \"running\"."};
}

std::string RequireBuildProfileProject(const TArg<std::string>& AProject)
{
    return Trim(NonBlankArg(AProject, Anvilor::ToolErrors::ProjectRequired.English));
}

std::string RequireBuildProfileName(const TNameArg& AProfile)
{
    return Trim(NonBlankArg(AProfile, Anvilor::ToolErrors::ProfileRequired.English));
}

int ReadWaitSeconds(const TArg<int>& AWaitSeconds)
{
    const auto text = ArgString(AWaitSeconds);
    if (Trim(text).empty())
        return 0;
    const auto value = TJson::TryParse(Trim(text));
    const auto number = value && value->IsNumber() ? value->ToInt64() : std::nullopt;
    if (!number || *number < 0 || *number > MaxWaitSeconds || Trim(text).find_first_of(".eE") != std::string::npos)
        throw EToolRefusal(Format(Anvilor::ToolErrors::WaitSeconds.English, MaxWaitSeconds, text));
    return static_cast<int>(*number);
}

TMcpToolResult CallAnvilor(const std::function<std::string(Anvilor::IAnvilorService&)>& ACall)
{
    if (auto result = CallHostService<Anvilor::IAnvilorService>(ACall).Result("Anvilor"))
        return std::move(*result);
    return JsonErrorResult(Anvilor::ToolErrors::NotLoaded.English);
}

TMcpToolResult WaitForBuildRun(int AWaitSeconds)
{
    const auto started = std::chrono::steady_clock::now();
    const auto limit = std::chrono::seconds(AWaitSeconds);
    std::optional<int64_t> waitedFor;
    TRunWaiter waiter;
    while (true) {
        auto result = waiter.Read(
            [] { return CallAnvilor([](Anvilor::IAnvilorService& AService) { return AService.GetBuildStatus(); }); });
        if (result.IsError)
            return result;
        const auto status = TJson::TryParse(result.Text).value_or(TJson());
        const bool running = status["running"].AsBool();
        const auto runId = status["runId"].ToInt64().value_or(0);
        if (!waitedFor)
            waitedFor = runId;
        if (!running || runId != *waitedFor || std::chrono::steady_clock::now() - started >= limit ||
            !IsMcpServerRunning())
            return result;
        waiter.Pause(TimeLimits::Mcp::BuildProfileStatusPoll.Value());
    }
}

} // namespace Kelm::Mcp
