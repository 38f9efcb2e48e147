/*
 * Offers sbom_set_config, which changes the SBOM settings of one project. The handler finds the
 * project, refuses blank data and passes the rest as text to SetConfig of the plug-in's service
 * through CallSbomConfig. Parsing, checking and saving are all left to the service, and its answer
 * goes back to the agent as it is.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/sbom/Kelm.MCP.SBOM.Helper.h"
#include "platform/runtime/Text.h"

namespace Kelm::Mcp {
namespace {

struct TSbomSetConfigArgs
{
    TArg<std::string> Project = GroupProjectArg();
    // The example inside the text shows the smallest useful change: two members, with the others
    // left as they are. SetConfig reads the value as text, so the JSON type serves the declaration
    // of the argument and not a check in this handler.
    TArg<TJson> Data{"data",
                     "JSON object with the members to change, in the form sbom_get_config returns them, e.g. "
                     "{\"enabled\": true, \"configurations\": [\"ReleaseSetup\"]}.",
                     Required};
};

// The rules in this text are applied by the plug-in, not by the handler below. A rule that changes
// there has to be changed here by hand, or agents will go on sending values that are refused.
constexpr const char* Description =
    "Changes the SBOM settings of a project through the Kelm SBOM plugin - only the members passed in "
    "\"data\" change, at least one is needed. Members and their form as sbom_get_config returns them "
    "(without \"project\", \"mapFile\" and \"available\"): switches as true/false, texts as text (\"\" "
    "clears them), lists replace the whole list. \"configurations\" must name buildable configurations "
    "of the project (not the common base \"Base\"); [] means every configuration. "
    "\"dependencyCompleteness\" is one of \"unknown\", \"incomplete\", \"complete\". In \"supplier\" and "
    "\"manufacturer\" each member given (name, urls, contacts) replaces only itself; a contact is "
    "{\"name\", \"email\"} and needs a name. Entries of \"urls\" and \"externalPackages\" and contacts "
    "must not contain \";\", a contact name no \"=\" - the plugin stores these lists with these "
    "separators. \"securityEmail\" takes an e-mail address name@domain (a leading \"mailto:\" is "
    "dropped), \"securityUrl\" a web address with http:// or https://, \"securityTxt\" a URL with "
    "https://. \"externalReferences\" is a list of {\"type\", \"url\"} - exactly these two members, both "
    "required; the type must not contain \";\" or \"=\" and must not be security-contact or rfc-9116 "
    "(these have the three members above); a \";\" in the url is allowed and is stored as %3B. Whether a "
    "type is a valid CycloneDX type is checked by the SBOM validation, not here. \"enabled\": true on a "
    "project whose SBOM was off first fills its empty fields from the project defaults (Tools > Options "
    "> Kelm > SBOM > Project Defaults): supplier and manufacturer only as a whole, license, "
    "configuration list, BSI profile, the vulnerability contact (e-mail and web address) and the "
    "security.txt URL; members given in the call win, and the answer shows the result. Unknown members "
    "and invalid values are errors: all findings come back together in \"errors\" and nothing is "
    "written. On success the plugin saves the .dproj (engine and command line read the settings from "
    "disk) and the answer is the settings as read back from the saved file plus \"saved\": true. With "
    "the SBOM on, the plugin also sets the MAP file option for every configuration with SBOM and enabled "
    "platform of a Delphi project: DCC_MapFile at least 1 (a higher value stays), for Linux64 the switch "
    "-G in DCC_AdditionalSwitches; \"mapFile\" in the answer marks with \"set\": true where it wrote. If "
    "the option does not take effect in the saved .dproj, the answer is an error that names it - the "
    "SBOM settings themselves are saved by then. Refused while a modal IDE dialog is open - an open SBOM "
    "project settings dialog would overwrite the change when it closes. Needs the Kelm SBOM plugin; "
    "mcp_server_status lists it under \"kelmPlugins\" when it is loaded.";

// Returns early for blank data; otherwise the service's answer is the result, whether it reports
// the saved settings or a list of errors.
TMcpToolResult SetConfig(const TSbomSetConfigArgs& AArgs)
{
    // Done first, so that a wrong project is reported even if the data is blank as well.
    const auto project = RequireGroupProject(AArgs.Project);
    // The service parses the changes and explains what is wrong with them.
    const auto data = ArgString(AArgs.Data);
    // Text of blanks ends here, while "{}" goes on to the service, which answers it with an error
    // that lists the members.
    if (Trim(data).empty())
        return JsonErrorResult("data is required - a JSON object with the members to change.");
    // Both captures are locals that stay alive until the call has returned its result.
    return CallSbomConfig([&](Sbom::ISBOMProjectConfig& AConfig) { return AConfig.SetConfig(project, data); });
}

} // namespace

void RegisterSbomSetConfigTool(TToolRegistry& ARegistry)
{
    // Marked idempotent because lists are replaced and not appended to: sending the same data
    // twice leaves the same settings. It is not marked read-only, since a successful call writes
    // the .dproj.
    ARegistry.Add({.Name = "sbom_set_config",
                   .Description = Description,
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  SetConfig);
}

} // namespace Kelm::Mcp
