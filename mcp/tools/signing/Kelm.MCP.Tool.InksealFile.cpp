/*
 * Signs a single file through the service that the Inkseal plug-in registers. SignFile first
 * settles what needs no plug-in, namely the path, the guarded files and whether the file exists,
 * then whether the service is there and configured, and only then signs on the main thread. A
 * missing file, a missing configuration and the result of the signing are answered as an outcome
 * by OutcomeAnswer; the other obstacles are answered as errors.
 */
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/builds/Kelm.MCP.Inkseal.Helper.h"
#include "mcp/tools/signing/Kelm.MCP.Inkseal.Wordings.h"
#include "platform/os/Files.h"
#include "platform/runtime/Exceptions.h"

namespace Kelm::Mcp {
namespace {

using namespace Inkseal;

struct TInksealFileArgs
{
    TPathArg FilePath{"filePath",
                      "Full path of the file to sign; a relative path is resolved against the active project "
                      "directory",
                      Required};
    TArg<std::string> Description{"description", "Optional description of the signed content (signtool /d); Windows "
                                                 "shows it in the User Account Control prompt"};
    TArg<std::string> Url{"url", "Optional address with more information about the content (signtool /du)"};
};

constexpr const char* Description =
    "Signs any file with signtool, using the machine-wide code signing configuration of the Kelm Inkseal plugin "
    "(Tools > Options > Kelm > Inkseal). The signing settings of a project are read and changed with "
    "inkseal_get_config / inkseal_set_config. Needs that plugin loaded - mcp_server_status reports under \"inkseal\" "
    "whether it is there and whether this machine can sign at all. Unlike signing after a build this asks for neither "
    "the project switch nor the build configuration: the given file is signed. Returns \"outcome\" as one of signed / "
    "notConfigured / targetMissing / cancelled / failed, plus \"signed\" as a boolean; on failure the signtool output "
    "is in the \"Kelm\" tab of the IDE message window. Shows a modal progress dialog in the IDE and blocks until the "
    "run is over. When signing fails, the dialog closes by itself and \"reason\" names the cause. A hardware token may "
    "ask for its password in a dialog of its own.";

TMcpToolResult OutcomeAnswer(TInksealOutcome AOutcome, const std::string& AFilePath, const std::string& AReason)
{
    // The member signed is derived from the outcome, so the two cannot contradict each other.
    auto answer = TJson::Object(
        {{"outcome", InksealOutcomeName(AOutcome)}, {"signed", AOutcome == isoSigned}, {"filePath", AFilePath}});
    if (!AReason.empty())
        answer.Add("reason", AReason);
    if (AOutcome != isoSigned)
        answer.Add("hint", "The full signtool output is in the \"Kelm\" tab of the IDE message window.");
    return JsonResult(answer);
}

TMcpToolResult SignFile(const TInksealFileArgs& AArgs)
{
    // Trimmed before the check, so a path of nothing but blanks counts as missing.
    const auto filePath = Trim(ArgString(AArgs.FilePath));
    const auto description = Trim(ArgString(AArgs.Description));
    const auto url = Trim(ArgString(AArgs.Url));
    if (filePath.empty())
        return JsonErrorResult(Format(InksealToolErrors::FileRequired));
    // From here on the resolved path is used, also in the answer, so the agent sees which file a
    // relative path has led to.
    const auto resolved = ResolveProjectPath(filePath);
    // Signing replaces the file, after a working copy of it beside it.
    if (auto refusal = ConfigFileRefusal(resolved); !refusal.empty())
        return JsonErrorResult(refusal);
    // Stands before the search for the service, so a missing file is reported even if the plug-in
    // is not loaded.
    if (const auto reason = NoFileReason(resolved); !reason.empty())
        return OutcomeAnswer(isoTargetMissing, resolved, reason);
    const auto service = GetHostService<IInksealService>();
    if (!service)
        return JsonErrorResult(Format(InksealToolErrors::NotLoaded));
    // Filled by IsConfigured if the machine cannot sign, and otherwise handed on to the signing
    // call; what it holds in the end goes into the answer.
    std::string reason;
    if (!service->IsConfigured(reason))
        return OutcomeAnswer(isoNotConfigured, resolved, reason);
    // A service can be registered without this second interface, so it is asked for before the
    // main thread is occupied.
    const auto unattended = Supports<IInksealUnattended>(service);
    if (!unattended)
        return JsonErrorResult(Format(InksealToolErrors::Mismatch));
    // Starts as failed, so the answer can report a signature only if the signing call has returned
    // one.
    auto outcome = isoFailed;
    // The closure writes to locals of this function, and they are read right after it, so this
    // call has to wait until the main thread is done.
    SyncToolOnMainThread([&] {
        try {
            outcome = unattended->SignFileUnattended(resolved, description, url, reason);
        } catch (const std::exception& error) {
            // An exception is turned into a failed outcome with its text as the reason, so the
            // agent gets the same form of answer as for a signing that failed.
            outcome = isoFailed;
            reason = DescribeException(error);
        }
    });
    return OutcomeAnswer(outcome, resolved, reason);
}

} // namespace

void RegisterInksealSignFileTool(TToolRegistry& ARegistry)
{
    ARegistry.Add({.Name = "inkseal_sign_file",
                   .Description = Description,
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  SignFile, {.ShownError = InksealToolErrorText});
}

} // namespace Kelm::Mcp
