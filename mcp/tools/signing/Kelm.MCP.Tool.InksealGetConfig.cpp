/*
 * Registers the read-only tool that hands out one project's signing settings as JSON. A call first
 * resolves its project argument against the open group and then asks the plug-in's project
 * configuration for that project; what GetConfig returns becomes the answer of the tool.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/builds/Kelm.MCP.Inkseal.Helper.h"

namespace Kelm::Mcp {
namespace {

struct TInksealGetConfigArgs
{
    TArg<std::string> Project = GroupProjectArg();
};

constexpr const char* Description =
    "Returns the code signing settings of a project, as the Kelm Inkseal plugin keeps them in the .dproj: "
    "{\"project\":<.dproj path>, \"enabled\" (sign after a successful build), \"description\" (signtool /d), \"url\" "
    "(signtool /du), \"configurations\" (build configurations after whose build the project is signed), "
    "\"available\":{\"configs\"} (the project's buildable configurations), \"canSign\" and \"reason\" (whether this "
    "machine can sign at all)}. \"available\", \"canSign\" and \"reason\" are information only; the machine-wide "
    "signing configuration itself is not part of the answer. Change the settings with inkseal_set_config. Needs the "
    "Kelm Inkseal plugin; mcp_server_status reports under \"inkseal\" whether it is loaded and whether this machine "
    "can sign.";

TMcpToolResult GetConfig(const TInksealGetConfigArgs& AArgs)
{
    // Resolved before the plug-in is asked for, so a blank or unknown project is refused with its
    // own message. The lambda borrows the local by reference and must therefore not outlive this
    // call.
    const auto project = RequireGroupProject(AArgs.Project);
    return CallInksealConfig([&](Inkseal::IInksealProjectConfig& AConfig) { return AConfig.GetConfig(project); });
}

} // namespace

void RegisterInksealGetConfigTool(TToolRegistry& ARegistry)
{
    // The annotations tell clients that a call changes nothing and may be repeated, so the body
    // must stay a pure read.
    ARegistry.Add({.Name = "inkseal_get_config",
                   .Description = Description,
                   .Annotations = {.ReadOnly = true, .Idempotent = true},
                   .ReturnType = mrtJson},
                  GetConfig);
}

} // namespace Kelm::Mcp
