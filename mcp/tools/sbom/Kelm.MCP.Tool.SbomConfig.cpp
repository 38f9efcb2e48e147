/*
 * Registers sbom_get_config and sbom_set_config together through AddSettingsTools. A change runs
 * through SetConfig, which finds the project, takes the data as plain text and turns blank text
 * away; CallSbomConfig then puts both before the SBOM plug-in's service, whose answer becomes the
 * tool's result. The errors worded here come from SbomToolErrors in English, and SbomToolErrorText
 * is registered along with the tools to read them back for the Kelm tab.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.ServiceCall.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/Kelm.MCP.SettingsTools.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/sbom/Kelm.MCP.Sbom.Wordings.h"
#include "platform/runtime/Text.h"
#include "sbom/plugin/contract/Kelm.SBOM.Intf.h"

namespace Kelm::Mcp {
namespace {

// The project argument comes from TGroupProjectArgs; SetConfig reads it as AArgs.Project.
struct TSbomSetConfigArgs : TGroupProjectArgs
{
    // Declared as JSON, yet SetConfig takes it as text and does not look into it. Which members
    // exist and what values they may have is the plug-in's matter, so a new setting needs no
    // change to this argument.
    TArg<TJson> Data{"data",
                     "JSON object with the members to change, in the form sbom_get_config returns them, e.g. "
                     "{\"enabled\": true, \"configurations\": [\"ReleaseSetup\"]}.",
                     Required};
};

// This is where an agent learns the member names and their form. SetDescription points back to it
// ("as sbom_get_config returns them") instead of repeating them, so a renamed member has to be
// changed here first.
constexpr char GetDescription[] =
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

// Tells how a partial change works, which an agent cannot guess from the member list. For example,
// {"supplier": {"urls": []}} empties the supplier's web addresses and leaves its name alone, while
// a list such as "configurations" is replaced as a whole.
constexpr char SetDescription[] =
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

/// Passes the service's answer through; tells a plug-in that is missing or too old.
TMcpToolResult CallSbomConfig(const std::function<std::string(Sbom::ISBOMProjectConfig&)>& ACall)
{
    // The result is empty if the service could not be asked. Otherwise it is moved out, because
    // returning *result as it stands would copy it.
    if (auto result = CallHostService(ACall).Result("SBOM"))
        return std::move(*result);
    // The same wording is listed in SbomToolErrors::Own. SbomToolErrorText can match it only as
    // long as the text sent here is exactly its English.
    return JsonErrorResult(SbomToolErrors::NotOffered.English);
}

// Checks just what can be told without the plug-in, namely the project and whether there is any
// data, and leaves every finding about the members to the service.
TMcpToolResult SetConfig(const TSbomSetConfigArgs& AArgs)
{
    // Comes before the look at the data, so a call with neither a usable project nor data is told
    // about the project.
    const auto project = RequireGroupProject(AArgs.Project);
    // The service parses the changes and explains what is wrong with them.
    const auto data = ArgString(AArgs.Data);
    // Catches empty text and text of blanks, such as "  ". An empty object "{}" passes, and the
    // plug-in answers it with its own "Nothing to change" error.
    if (Trim(data).empty())
        return JsonErrorResult(SbomToolErrors::DataRequired.English);
    // The lambda borrows project and data. Both are locals of this function and outlive the call,
    // which returns the finished result.
    return CallSbomConfig([&](Sbom::ISBOMProjectConfig& AConfig) { return AConfig.SetConfig(project, data); });
}

} // namespace

void RegisterSbomConfigTools(TToolRegistry& ARegistry)
{
    // CallSbomConfig is handed over as the way to the service, and SetConfig as the handler of the
    // second tool. No handler for reading is passed, so AddSettingsTools has to supply that one
    // from CallSbomConfig. The two descriptions must keep this order, reading before changing.
    AddSettingsTools(ARegistry, CallSbomConfig, {.Name = "sbom_get_config", .Description = GetDescription},
                     {.Name = "sbom_set_config", .Description = SetDescription}, SetConfig, SbomToolErrorText);
}

} // namespace Kelm::Mcp
