/*
 * Offers the signing settings of a project as one tool that reads them and one that changes them.
 * SetConfig gathers the arguments that were passed into a JSON object and hands it, with the
 * project, to the plug-in through CallInksealConfig. It checks no more than that the
 * configurations form a list and that there is something to change; judging the values is left to
 * the plug-in.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/Kelm.MCP.SettingsTools.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/builds/Kelm.MCP.Inkseal.Helper.h"
#include "mcp/tools/signing/Kelm.MCP.Inkseal.Wordings.h"

namespace Kelm::Mcp {
namespace {

/// Tells an absent argument from an empty one.
const std::string Absent(1, '\0');

// No argument here is marked as required, because leaving one out means that the stored value
// stays.
struct TInksealSetConfigArgs : TGroupProjectArgs
{
    TArg<bool> Enabled{"enabled", "Sign after each successful build of a listed configuration."};
    TArg<std::string> Description{"description", "Description of the signed content (signtool /d); Windows shows it "
                                                 "in the User Account Control prompt. \"\" clears it."};
    TArg<std::string> Url{"url", "Address with more information about the content (signtool /du). \"\" clears it."};
    TArg<TStringArray> Configurations{"configurations",
                                      "Build configurations after whose build the project is signed, e.g. "
                                      "[\"ReleaseSetup\"]; replaces the whole list, must not be empty."};
};

constexpr char GetDescription[] =
    "Returns the code signing settings of a project, as the Kelm Inkseal plugin keeps them in the .dproj: "
    "{\"project\":<.dproj path>, \"enabled\" (sign after a successful build), \"description\" (signtool /d), \"url\" "
    "(signtool /du), \"configurations\" (build configurations after whose build the project is signed), "
    "\"available\":{\"configs\"} (the project's buildable configurations), \"canSign\" and \"reason\" (whether this "
    "machine can sign at all)}. \"available\", \"canSign\" and \"reason\" are information only; the machine-wide "
    "signing configuration itself is not part of the answer. Change the settings with inkseal_set_config. Needs the "
    "Kelm Inkseal plugin; mcp_server_status reports under \"inkseal\" whether it is loaded and whether this machine "
    "can sign.";

// Agents rely on this text, yet much of what it promises, such as the refusal of an empty list, is
// not checked in SetConfig but left to the plug-in. A change of behaviour there has to be followed
// here.
constexpr char SetDescription[] =
    "Changes the code signing settings of a project - only the parameters passed change, at least one is needed. "
    "enabled=true signs the build output after each successful build of a listed configuration; description and url "
    "go to signtool /d and /du (\"\" clears them); configurations replaces the whole list and must name buildable "
    "configurations of the project (not the common base \"Base\"). An empty list is refused, because the Inkseal "
    "would load it as \"Release\" - switch signing off with enabled=false. All findings come back together in "
    "\"errors\" and nothing is written. On success the answer is the settings as stored (like inkseal_get_config) "
    "plus \"pendingSave\": true - the .dproj is marked modified and written with the IDE's next save "
    "(editor_save_current_file with that .dproj writes just it now, editor_save_all everything). Refused while a "
    "modal IDE dialog is open (an open Inkseal project dialog would overwrite the change). Builds started by "
    "project_compile trigger the signing like a build from the IDE (verified); the Anvilor uses the same build call. "
    "Needs the Kelm Inkseal plugin; mcp_server_status reports under \"inkseal\" whether it is loaded and whether "
    "this machine can sign.";

TMcpToolResult SetConfig(const TInksealSetConfigArgs& AArgs)
{
    // Absent is a single NUL character, so an empty text from the caller remains a value of its
    // own: "" is passed on and clears the setting, while Absent adds no member and leaves the
    // setting alone.
    const auto description = ArgString(AArgs.Description, Absent);
    const auto url = ArgString(AArgs.Url, Absent);
    const auto configurations = ArgString(AArgs.Configurations, Absent);
    // Comes before the checks of the other arguments, so a problem with the project is met first.
    const auto project = RequireGroupProject(AArgs.Project);
    auto changes = TJson::Object();
    // As given: the plug-in takes only a Boolean, and says so among its other findings.
    if (HasArg(AArgs.Enabled))
        changes.Add("enabled", AArgs.Enabled.Value());
    if (description != Absent)
        changes.Add("description", description);
    if (url != Absent)
        changes.Add("url", url);
    if (configurations != Absent) {
        // The list arrives as JSON text. ["ReleaseSetup"] is added as an array; a bare
        // ReleaseSetup does not parse, and the same word in quotes parses but is no array, so both
        // are refused. An empty list passes here.
        auto list = TJson::TryParse(configurations);
        if (!list || !list->IsArray())
            return JsonErrorResult(Format(InksealToolErrors::ConfigurationsNotAList));
        changes.Add("configurations", std::move(*list));
    }
    // Counts the arguments passed, not real differences, so passing the value that is already
    // stored still reaches the plug-in.
    if (changes.Count() == 0)
        return JsonErrorResult(Format(InksealToolErrors::NothingToChange));
    const auto text = changes.ToString();
    // The closure borrows project and text by reference, so it must not be kept beyond this call.
    return CallInksealConfig([&](Inkseal::IInksealProjectConfig& AConfig) { return AConfig.SetConfig(project, text); });
}

} // namespace

void RegisterInksealConfigTools(TToolRegistry& ARegistry)
{
    // Both tools get CallInksealConfig as their way to the plug-in and InksealToolErrorText for
    // their errors; just the changing tool needs a function from this file.
    AddSettingsTools(ARegistry, CallInksealConfig, {.Name = "inkseal_get_config", .Description = GetDescription},
                     {.Name = "inkseal_set_config", .Description = SetDescription}, SetConfig, InksealToolErrorText);
}

} // namespace Kelm::Mcp
