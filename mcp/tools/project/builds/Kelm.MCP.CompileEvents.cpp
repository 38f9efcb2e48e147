#include "mcp/tools/project/builds/Kelm.MCP.CompileEvents.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/ide/Kelm.MCP.Ide.BuildGuard.h"
#include "mcp/core/server/Kelm.MCP.ServerHost.h"
#include "mcp/resources/Kelm.MCP.Resource.IdeLogs.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/builds/Kelm.MCP.BuildData.h"
#include "platform/ide/Compile.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Project.h"
#include "platform/ide/Services.h"
#include "platform/os/Path.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

struct TResultWording
{
    std::string_view Word;
    std::string_view Level;
};

TResultWording WordingOf(TOTACompileResult AResult)
{
    switch (AResult) {
    case crOTAFailed:
        return {"failed", "error"};
    case crOTASucceeded:
        return {"succeeded", "info"};
    case crOTABackground:
        return {"background", "info"};
    }
    return {"unknown", "warning"};
}

class TCompileNotifier : public TNotifierObject<IOTACompileNotifier, IOTAIDENotifier, IOTAIDENotifier50>
{
public:
    TCompileNotifier(TMCPServer& AServer, TBuildData& AData) : FServer(AServer), FData(AData) {}

    /// Whoever starts the build, from a tool, a menu or another add-on.
    void BeforeCompile(IOTAProject& AProject, bool& ACancel) override
    {
        FData.Clear();
        // A make and a build write the same files.
        if (auto refusal = BuildGuardRefusal(AProject, cmOTAMake); !refusal.empty()) {
            PluginLogWarning(Loc::FormatBoth("BuildLog.GuardRefused", "A build was refused before it started: %s",
                                             ProjectErrorText(refusal)));
            ACancel = true;
        }
    }

    void BeforeCompile(IOTAProject&, bool AIsCodeInsight, bool&) override
    {
        if (!AIsCodeInsight)
            FData.Clear();
    }

    void ProjectCompileStarted(IOTAProject&, TOTACompileMode) override { FData.Clear(); }

    void BeforeClean(IOTAProject& AProject, bool& ACancel) override
    {
        if (auto refusal = BuildGuardRefusal(AProject, cmOTAClean); !refusal.empty()) {
            PluginLogWarning(Loc::FormatBoth("BuildLog.CleanGuardRefused", "A clean was refused before it started: %s",
                                             ProjectErrorText(refusal)));
            ACancel = true;
        }
    }

    void ProjectCompileFinished(IOTAProject& AProject, TOTACompileResult AResult) override
    {
        FData.CollectCompilerMessages();
        const auto messages = FData.Messages();
        const auto [word, level] = WordingOf(AResult);
        FServer.SendLogMessage(
            level, fmt::format("Compilation {}: {} ({} errors, {} warnings, {} hints)", word,
                               ExtractFileName(AProject.GetFileName()), CountBuildMessages(messages, "error"),
                               CountBuildMessages(messages, "warning"), CountBuildMessages(messages, "hint")));
        for (const auto& uri : {IdeLogUri("build"), IdeLogUri("output"), std::string(IdeLogCatalogUri)})
            FServer.NotifyResourceUpdated(uri);
    }

private:
    TMCPServer& FServer;
    TBuildData& FData;
};

} // namespace

TCompileEventRelay::TCompileEventRelay(TMCPServer& AServer, TBuildData& AData)
{
    const auto notifier = MakeRef<TCompileNotifier>(AServer, AData);
    FCompileWatch = AddServiceNotifier<IOTACompileServices>(notifier);
    FIdeWatch = AddServiceNotifier<IOTAServices>(notifier);
}

} // namespace Kelm::Mcp
