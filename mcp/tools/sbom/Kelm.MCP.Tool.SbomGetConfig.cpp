/*
 * Offers sbom_get_config, which answers with a project's SBOM settings as JSON. The handler finds
 * the project in the open group and lets CallSbomConfig run GetConfig on the plug-in's service.
 * The answer is passed on unread, so its members are decided by the plug-in and merely described
 * here.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/sbom/Kelm.MCP.SBOM.Helper.h"

namespace Kelm::Mcp {
namespace {

struct TSbomGetConfigArgs
{
    // The single argument. GetConfig hands it to RequireGroupProject, which finds the project that
    // the service is then asked about.
    TArg<std::string> Project = GroupProjectArg();
};

// Nothing checks this text against the plug-in's answer, so a member added or renamed there has to
// be carried over by hand. The description of sbom_set_config refers to the members as they are
// listed here.
constexpr const char* Description =
    "Returns the SBOM settings of a Delphi project, as the Kelm SBOM plugin keeps them in the .dproj: "
    "{\"project\":<.dproj path>, \"enabled\" (generate an SBOM after a successful build), "
    "\"configurations\" (build configurations that get an SBOM; [] = every configuration), switches "
    "\"includeEvidence\", \"bsiProfile\", \"referenceModuleSboms\", \"autoOpen\", "
    "\"nameFromFileInfo\"/\"versionFromFileInfo\"/\"copyrightFromFileInfo\"/\"companyFromFileInfo\" "
    "(true = taken from the version resource of the built binary), \"dependencyCompleteness\" "
    "(\"unknown\" - the default -, \"incomplete\" or \"complete\": how complete the dependencies are, "
    "stated in compositions for every component; libraries loaded at run time stay invisible to the "
    "scan, so the developer decides), texts \"outputDir\", \"projectName\", \"projectVersion\", "
    "\"copyright\", \"companyName\" (used only when the matching ...FromFileInfo is false), "
    "\"description\", \"namespace\", \"publisher\", \"license\", \"ecosystem\", \"securityEmail\" and "
    "\"securityUrl\" (where vulnerabilities in the product can be reported: e-mail address without "
    "\"mailto:\", web address of a reporting form or the disclosure policy - both may be set), "
    "\"securityTxt\" (URL of the security.txt per RFC 9116; the SBOM states these three as "
    "security-contact and rfc-9116 references before all others), \"supplier\" and \"manufacturer\" as "
    "{\"name\", \"urls\":[...], \"contacts\":[{\"name\",\"email\"}]}, "
    "\"externalReferences\":[{\"type\",\"url\"}] (further references of the main component: website, "
    "vcs, issue-tracker ...; never security-contact or rfc-9116), \"externalPackages\":[...], "
    "\"mapFile\":[{\"configuration\",\"platform\",\"property\",\"value\",\"source\"}] (information only; "
    "for a Delphi project with the SBOM on, one entry per configuration with SBOM and enabled platform: "
    "the MAP file option as the build reads it from the saved .dproj, \"property\" = DCC_MapFile, for "
    "Linux64 DCC_AdditionalSwitches (the switch -G), \"value\" \"\" = not set, \"source\" = the property "
    "group it comes from - without a MAP file the SBOM lists no units or packages), and "
    "\"available\":{\"configs\"} (the project's buildable configurations, information only)}. Change the "
    "settings with sbom_set_config. Needs the Kelm SBOM plugin; mcp_server_status lists it under "
    "\"kelmPlugins\" when it is loaded.";

// Has no error branch of its own: a project that cannot be found is dealt with in
// RequireGroupProject, a service that cannot be reached in CallSbomConfig.
TMcpToolResult GetConfig(const TSbomGetConfigArgs& AArgs)
{
    const auto project = RequireGroupProject(AArgs.Project);
    // The lambda borrows project, a local that outlives the call because the call returns the
    // finished result.
    return CallSbomConfig([&](Sbom::ISBOMProjectConfig& AConfig) { return AConfig.GetConfig(project); });
}

} // namespace

void RegisterSbomGetConfigTool(TToolRegistry& ARegistry)
{
    // Reading changes nothing, hence both annotations. The return type is JSON for failures too,
    // since CallSbomConfig words a missing plug-in with JsonErrorResult.
    ARegistry.Add({.Name = "sbom_get_config",
                   .Description = Description,
                   .Annotations = {.ReadOnly = true, .Idempotent = true},
                   .ReturnType = mrtJson},
                  GetConfig);
}

} // namespace Kelm::Mcp
