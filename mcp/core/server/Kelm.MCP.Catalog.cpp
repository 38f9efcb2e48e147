/*
 * Fills the transport with the server's tools, resources, extensions, version and instructions,
 * working from the registries in the catalog. PushCatalog is the way in: it clears the transport
 * and then runs the push helpers in turn, each of which logs what it did. Resource contents are
 * not read during the push, as the transport gets a loader for each resource. Extension methods
 * are wrapped, so that an exception in one becomes an error result with a log line.
 */
#include "mcp/core/server/Kelm.MCP.Catalog.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/dispatch/Kelm.MCP.Dispatcher.h"
#include "mcp/core/server/Kelm.MCP.FileLog.h"
#include "mcp/core/server/Kelm.MCP.Transport.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/VersionResource.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

constexpr char SkillsHeading[] =
    "Available skills. Fetch a skill with resources/read on its SKILL.md URI (in Claude Code: ReadMcpResourceTool "
    "with server \"delphi-ide\" and that URI), then follow its references: a skill's companion files (scripts, "
    "templates, assets) are resources under the same prefix, corvane://skill/<name>/<path>, listed by resources/list.";

void PushTools(const TToolRegistry& ATools, const TTransport& ATransport)
{
    for (const auto& tool : ATools.Items()) {
        // The definition is copied, so the prefix reaches the transport while the description in
        // the registry stays as it was registered.
        TMcpToolDef pushed{*tool, MakeToolFunc(tool, ATransport.McpSessionProtocol)};
        pushed.Description = WithIdePrefix(pushed.Description);
        ATransport.McpAddTool(pushed);
    }
    LogServerInfo(Loc::FormatBoth("Server.PushedTools", "Pushed %d tools", ATools.Count()));
}

void PrepareResourceFolder()
{
    if (const auto base = TResourceRegistry::ResourceBasePath(); !base.empty()) {
        try {
            ForceDirectories(base);
        } catch (const Exception& error) {
            // The tools work without it.
            LogServerWarning(Loc::ErrorText(error));
        }
        LogServerInfo(Loc::FormatBoth("Server.ResourceBase", "Resource base path: %s", base));
    }
    // Asked even when the base path is empty, since the registry may have a problem to report in
    // either case.
    if (const auto problem = TResourceRegistry::ResourceBaseProblem(); !problem.English.empty())
        LogServerWarning(problem);
}

void PushResources(const TResourceRegistry& AResources, const TTransport& ATransport)
{
    for (const auto& resource : AResources.Items())
        ATransport.McpAddResource(ToTransportResource(resource));
    LogServerInfo(Loc::FormatBoth("Server.PushedResources", "Pushed %d resources", AResources.Count()));
}

// Wraps one extension method: it measures the call, turns a std::exception into an internal error
// that names the method, and logs the outcome. The transport therefore gets a result to send even
// when the method throws.
TMcpMethodResult CallMethod(const TMCPMethodDef& AMethod, const std::string& AParams, const std::string& ASessionId)
{
    const auto start = TickCount();
    TMcpMethodResult result;
    try {
        result = AMethod.Func(AParams, ASessionId);
    } catch (const std::exception& error) {
        result = TMcpMethodResult::FromError(McpErrorInternal, AMethod.Name + " failed: " + DescribeException(error));
    }
    // Built after the call, so the time covers a failed call too. A method "x/y" that took 12 ms
    // gives "x/y (12ms)", which also opens the error line.
    const auto line = fmt::format("{} ({}ms)", AMethod.Name, TickCount() - start);
    if (result.ErrorCode != 0)
        LogToolError(Loc::FormatBoth("Server.MethodError", "%s - error %d: %s", line, result.ErrorCode, result.Data));
    else
        LogServerInfo(Loc::Untranslated(line));
    return result;
}

void PushExtension(TMCPExtensionDef& AExtension, const TTransport& ATransport)
{
    // Reset first, because the catalog can be pushed again: an extension that was declared last
    // time and is now switched off, or whose registration throws, must not keep the old true.
    AExtension.Declared = false;
    // An extension without an Enabled function counts as switched on.
    if (AExtension.Enabled && !AExtension.Enabled())
        return LogServerInfo(
            Loc::FormatBoth("Server.ExtensionOff", "Extension %s is switched off - not declared", AExtension.Id));
    ATransport.McpRegisterExtension(AExtension.Id, AExtension.ConfigJson);
    // bind_front stores its own copy of the method definition, so the handler does not point into
    // the extension's list.
    for (const auto& method : AExtension.Methods)
        ATransport.McpAddMethod(method.Name, std::bind_front(CallMethod, method));
    AExtension.Declared = true;
    LogServerInfo(Loc::FormatBoth("Server.ExtensionDeclared", "Declared extension %s with %d methods", AExtension.Id,
                                  AExtension.Methods.size()));
}

void PushVersion(const TTransport& ATransport)
{
    const auto version = ReadVersionResource(OwnModulePath()).FileVersionText();
    // A missing version is logged but does not stop the push; the empty text is still handed on.
    if (version.empty())
        LogServerError(Loc::FormatBoth(
            "Server.NoVersion", R"(The plugin DLL has no version resource; serverInfo.version reads "unknown")"));
    ATransport.McpSetServerVersion(version);
}

} // namespace

void PushCatalog(TCatalog& ACatalog, const TTransport& ATransport)
{
    // Must come first: whatever an earlier push registered is dropped here, and after the other
    // steps it would drop the new entries.
    ATransport.McpClear();
    PushTools(ACatalog.Tools, ATransport);
    PrepareResourceFolder();
    PushResources(ACatalog.Resources, ATransport);
    for (auto& extension : ACatalog.Extensions.ExtensionList())
        PushExtension(extension, ATransport);
    PushVersion(ATransport);
    // This callback is optional, so it is tested before the instructions are built.
    if (ATransport.McpSetInstructions)
        ATransport.McpSetInstructions(BuildInstructions(ACatalog.Resources));
}

TMcpResourceDef ToTransportResource(const TResourceRef& AResource)
{
    // The base path is captured now, so later reads use the folder as it was at the push. The
    // request's own argument is ignored, as the resource is already fixed.
    const auto loadFile = [AResource, base = TResourceRegistry::ResourceBasePath()](const std::string&) {
        return TResourceRegistry::LoadContent(*AResource, base);
    };
    // A resource's own loader takes precedence over reading its file.
    TMcpResourceDef pushed{*AResource, AResource->Loader ? AResource->Loader : loadFile};
    // The registered size is passed on just for a file resource that has a digest; a resource with
    // its own loader, or without a digest, gets -1 instead.
    if (AResource->Loader || AResource->Digest.empty())
        pushed.Size = -1;
    return pushed;
}

std::string WithIdePrefix(const std::string& ADescription)
{
    // Without ". " find returns npos, and the whole description is taken as the first sentence.
    // "Builds a project. Needs Delphi." yields "Builds a project", which does not name the IDE, so
    // the prefix is added despite the later mention.
    const auto firstSentence = std::string_view(ADescription).substr(0, ADescription.find(". "));
    const bool namesTheIde = ContainsText(firstSentence, "delphi") || ContainsText(firstSentence, "rad studio");
    return namesTheIde ? ADescription : "Delphi IDE: " + ADescription;
}

std::string BuildInstructions(const TResourceRegistry& AResources)
{
    // The instructions file is optional: without it the text is empty, and the skills list may
    // still follow.
    const auto path = TResourceRegistry::ResourcePath("ref/instructions.md");
    std::string text = FileExists(path) ? Trim(ReadAllText(path)) : "";
    if (!text.empty())
        text += CrLf;

    std::string skills;
    // Gives "- name: description (URI)", or "- name (URI)" when the description is empty.
    for (const auto& resource : AResources.Items())
        if (resource->IsSkillEntry)
            skills += fmt::format("- {}{}{} ({})\r\n", resource->Name, resource->Description.empty() ? "" : ": ",
                                  resource->Description, resource->URI);
    // No skills means no heading either, and the result may be empty.
    if (skills.empty())
        return text;
    // The text already ends with a line break, so the second one leaves an empty line before the
    // heading.
    return text + (text.empty() ? "" : CrLf) + SkillsHeading + CrLf + skills;
}

} // namespace Kelm::Mcp
