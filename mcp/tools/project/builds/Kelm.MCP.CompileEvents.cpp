/*
 * Keeps the build data and the clients in step with the IDE's compilations. One notifier is
 * registered with two IDE services: it clears the data when a build starts, collects the compiler
 * messages when it ends, then sends a log line and marks the log resources as updated. The same
 * object can refuse a build beforehand, by asking the guard that the compile and clean tools also
 * ask. Server and data are held by reference, so both must outlive the relay.
 */
#include "mcp/tools/project/builds/Kelm.MCP.CompileEvents.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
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

// The level follows the result alone, not the message counts. A result outside the three cases
// falls through to a warning instead of passing for a success.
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

/// The builder frames a refusal in its own words, so the tools' "Error: " goes, in the language that the text has.
std::string WithoutErrorHead(std::string_view AText, bool AShown)
{
    // The head is whatever stands before "%s" in the frame: with "Error: %s", the text "Error: X"
    // becomes "X". A text without that head comes back unchanged. The view below points into this
    // string, so it must stay a named local.
    const auto frame = AShown ? Loc::Text(RefusalWordings::AnyError.Key, RefusalWordings::AnyError.English)
                              : std::string(RefusalWordings::AnyError.English);
    const auto head = std::string_view(frame).substr(0, frame.find("%s"));
    return std::string(AText.starts_with(head) ? AText.substr(head.size()) : AText);
}

class TCompileNotifier : public TNotifierObject<IOTACompileNotifier, IOTAIDENotifier, IOTAIDENotifier50>
{
public:
    TCompileNotifier(TMCPServer& AServer, TBuildData& AData) : FServer(AServer), FData(AData) {}

    /// Whoever starts the build or clean, from a tool, a menu or another add-on. The builder hands the reason on to
    /// the caller, who tells it from a person's Cancel.
    std::optional<TOTABuildRefusal> RefuseBuild(IOTAProject& AProject, TOTACompileMode AMode) override
    {
        const bool cleans = AMode == cmOTAClean;
        const auto refusal = BuildGuardRefusal(AProject, AMode);
        if (refusal.empty())
            return std::nullopt;
        const auto shown = ProjectErrorText(refusal);
        PluginLogWarning(
            cleans ? Loc::FormatBoth("BuildLog.CleanGuardRefused", "A clean was refused before it started: %s", shown)
                   : Loc::FormatBoth("BuildLog.GuardRefused", "A build was refused before it started: %s", shown));
        // Each text must be stripped with the head of its own language, the first with the English
        // one, the second with the translated one. Swapped flags could leave the head in place.
        return TOTABuildRefusal{WithoutErrorHead(refusal, false), WithoutErrorHead(shown.Shown, true)};
    }

    void BeforeCompile(IOTAProject&, bool AIsCodeInsight, bool&) override
    {
        // Code Insight compiles for the editor while the user types; clearing then would lose the
        // messages of the last real build.
        if (!AIsCodeInsight)
            FData.Clear();
    }

    void ProjectCompileStarted(IOTAProject&, TOTACompileMode) override { FData.Clear(); }

    void ProjectCompileFinished(IOTAProject& AProject, TOTACompileResult AResult) override
    {
        // Must come before Messages(), or the counts below would miss what this compilation
        // reported.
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
    // Both registrations share one object, because its callbacks belong to interfaces of two
    // different services.
    const auto notifier = MakeRef<TCompileNotifier>(AServer, AData);
    FCompileWatch = AddServiceNotifier<IOTACompileServices>(notifier);
    FIdeWatch = AddServiceNotifier<IOTAServices>(notifier);
}

} // namespace Kelm::Mcp
