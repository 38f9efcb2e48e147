// The tool that describes the server, the IDE and the suite. It takes no IDE lock, so it answers while another works.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/core/server/Kelm.MCP.FileLog.h"
#include "mcp/core/server/Kelm.MCP.Main.Intf.h"
#include "mcp/core/server/Kelm.MCP.ServerHost.h"
#include "mcp/core/server/Kelm.MCP.SessionContext.h"
#include "mcp/skills/Kelm.MCP.Skills.Extension.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.ControlGuard.h"
#include "mcp/tools/server/Kelm.MCP.Server.Wordings.h"
#include "mcp/tools/server/Kelm.MCP.Status.Ide.h"

namespace Kelm::Mcp {

namespace {

// Agents learn the answer's fields from this text alone. The names are set in the Add functions
// below, in the Describe functions and in the status parts for the IDE and plug-ins, so renaming a
// field there means changing it here too.
constexpr char Description[] =
    "Returns MCP server status (running state, port and \"portSource\" - \"cmdline\" when the IDE was started with "
    "--kelm-mcp-port:<port>, then \"configuredPort\" is the saved one, otherwise \"config\" or \"default\" -, "
    "endpoint URL, tool count, uptime, contract version, active session count, and \"activeCalls\" - the tool calls "
    "currently running inside Kelm_McpTransport.dll, this one included, so it is never 0; a value that stays high "
    "points at a request that never finished) plus IDE info under \"ide\": version and base registry key (e.g. 37.0 = "
    "Delphi 13 Florence) and theming (themingEnabled, activeStyle, availableStyles). Several clients can share one "
    "IDE: \"ideLock\" says whether a tool holds the IDE right now (held, tool, heldForMs, continuesAfterCall - its "
    "work runs on after its call returned, e.g. a long build), so a call that needs the IDE would answer busy. "
    "\"activeProject\" (name, file, directory) and \"projectGroup\" (file, projects with name, file and active) show "
    "the IDE workspace; each is null when there is none. Errors: \"lastError\" is the most recent of any kind, "
    "\"lastToolError\" the most recent failed tool call and \"lastServerError\" the most recent error of the server "
    "itself (HTTP transport, start, stop, notifications) - kept apart so a rejected HTTP request does not hide a tool "
    "error. A call answered busy counts as neither. \"ideWindowControl\" says per window or command class that needs "
    "an option (ideFault, workWindow, editorDesigner, sessionCommands, buildCommands, vcsCommands, projectCommands) "
    "whether a person enabled operating it on the options page; a call must also name the class in allow. "
    "\"kelmPlugins\" lists the Kelm tool suite actually loaded in this IDE: \"host\" is the Kelm_IdeHost host BPL "
    "itself, \"plugins\" every plugin DLL it loaded, each with name, version, company, copyright, description, "
    "comments and filePath - use it to see which plugin build is live. Both VersionInfo description fields are passed "
    "through as they are: the Kelm projects keep FileDescription equal to the product name, so the actual description "
    "sits in \"comments\". It carries an \"error\" field instead of the data when the host BPL is older than this "
    "tool and does not provide the service. \"inkseal\" reports the signing service: \"available\" says whether the "
    "Inkseal plugin is loaded at all, and when it is, \"canSign\" says whether this machine can sign right now - "
    "configuration complete, signtool.exe found and the certificate ready (a hardware token that is not plugged in "
    "shows up here). \"reason\" carries the plain-text reason when it cannot. Use it before calling "
    "inkseal_sign_file. \"anvilor\" reports the build profile service: \"available\" says whether the Anvilor plugin "
    "is loaded at all, and when it is, \"configured\" says whether build profiles are set up in the open project "
    "group - true as soon as the group or one of its projects has a profile - with \"group\", \"groupProfiles\", "
    "\"projectProfiles\" and \"projectsWithProfiles\" as the counts behind it. Use it before the buildprofile_* "
    "tools. \"skills\" lists what the skill scan collected when the plugin loaded: per skill the name, the SKILL.md "
    "URI, the number of files, their total size, the frontmatter, \"problems\" (rule violations of the frontmatter: "
    "name 1-64 characters of a-z, 0-9 and \"-\" matching the directory, description 1-1024 characters, or why it "
    "could not be read; empty when the skill is fine) and the SKILL.md digest (\"sha256:\" + 64 lowercase hex over "
    "the bytes resources/read delivers - for a text file its UTF-8 bytes, so a BOM on disk is not part of it). By "
    "default the frontmatter is the list of keys in file order, which already shows which fields the author wrote; "
    "pass frontmatter=\"values\" to get the frontmatter as a JSON object instead, read as YAML with its types "
    "(string, number, boolean, null, list, object; a block scalar keeps its line breaks). That is off by default "
    "because a skill description may be long, and this tool is mostly called just to see the port, the version or the "
    "loaded plugins. Use it to see whether a deployed skill still matches the one in the repository. "
    "\"skillsExtension\" reports the MCP skills extension (io.modelcontextprotocol/skills, methods skills/list and "
    "skills/get): \"enabled\" is the skillsExtension switch of the options page, \"declared\" whether the running "
    "server declares the extension (the switch is read when the server starts), \"offered\" the skills skills/list "
    "returns while it is declared, and \"refused\" each skill it leaves out with the reason (problems, limits, a file "
    "resources/read cannot deliver). A refused skill stays readable as a resource.";

struct TStatusArgs
{
    // The allowed values are repeated in DescribeSkill, which tests only for "values" and treats
    // the rest, an omitted argument included, as "keys".
    TArg<std::string> Frontmatter{
        "frontmatter",
        "How to report each skill frontmatter: \"keys\" (default) lists the keys in file order, \"values\" gives the whole frontmatter as a JSON object. Values can be long - a skill description alone may run to a thousand characters.",
        Optional,
        {"keys", "values"}};
};

// Whole seconds, cut off and not rounded: 1999 ms gives 1. The absolute value keeps the result
// from going negative when the clock was set back, so a time 5 seconds ahead also gives 5.
int64_t SecondsSince(TTimePoint ATime)
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::abs(CurrentTime() - ATime)).count();
}

void AddServer(TJson& AStatus, const TMCPServer& AServer)
{
    AStatus.Add("running", AServer.Running()).Add("port", AServer.Port()).Add("portSource", Config().PortSource());
    // Needed only when the command line overrides the settings. With 3000 saved and 4000 given at
    // the start, "port" tells 4000 and "configuredPort" 3000; otherwise the field is left out.
    if (Config().HasCmdLinePort())
        AStatus.Add("configuredPort", Config().Port());
    AStatus.Add("endpoint", AServer.ServerUrl()).Add("toolCount", AServer.ToolCount());
    // The call that asks is counted in activeCalls, so 1 is the resting value.
    AStatus.Add("contractVersion", McpContractVersion).Add("activeCalls", AServer.ActiveCalls());
}

void AddLog(TJson& AStatus)
{
    // Text and time are added as a pair or not at all. Before the first error the fields are
    // missing, not null, so a reader has to test for their presence.
    const auto add = [&](const char* ATextName, const char* ATimeName, const std::optional<TLogRecord>& ARecord) {
        if (ARecord)
            AStatus.Add(ATextName, ARecord->Text).Add(ATimeName, FormatLocalTime(ARecord->Time));
    };
    AStatus.Add("logFile", LogFilePath());
    // The three errors are separate records and can overlap: a failed tool call may show up both
    // as the last error and as the last tool error.
    add("lastError", "lastErrorAt", LastLoggedError());
    add("lastToolError", "lastToolErrorAt", LastToolError());
    add("lastServerError", "lastServerErrorAt", LastServerError());
    add("lastStopReason", "lastStopAt", LastStopReason());
}

void AddSettings(TJson& AStatus)
{
    AStatus.Add("configFile", Config().FilePath()).Add("configProblems", TJson::ArrayOf(Config().Problems()));
    auto control = TJson::Object();
    // Walks the shared list of guarded classes, so a class added there appears here by itself. The
    // class name serves both as the field name and as the key of the setting, so the two cannot
    // drift apart.
    for (const auto guarded : GuardedClasses)
        control.Add(IdeControlClassName(guarded), Config().IdeControlEnabled(IdeControlClassName(guarded)));
    // The object is moved into the status, so control must not be used after this.
    AStatus.Add("ideWindowControl", std::move(control));

    const auto basePath = TResourceRegistry::ResourceBasePath();
    // An empty path is passed as a default TJson, so that "no base path" does not look like a path
    // of no length.
    AStatus.Add("resourceBasePath", basePath.empty() ? TJson() : TJson(basePath));
    // Present only while there is a problem; its absence is the good case.
    if (const auto problem = TResourceRegistry::ResourceBaseProblem().English; !problem.empty())
        AStatus.Add("resourceProblem", problem);
}

// A free lock is described by "held" alone. The other three fields exist only while it is held,
// and "tool" is a default TJson when the owner left no name.
TJson DescribeLock(const TIdeLockState& ALock)
{
    if (!ALock.Held)
        return TJson::Object({{"held", false}});
    return TJson::Object({{"held", true},
                          {"tool", ALock.OwnerTool.empty() ? TJson() : TJson(ALock.OwnerTool)},
                          {"heldForMs", ALock.ElapsedMs},
                          {"continuesAfterCall", ALock.ContinuesAfterCall}});
}

void AddActivity(TJson& AStatus, const TMCPServer& AServer)
{
    // A start time alone is not enough, as the server must also be running; a stopped one reports
    // neither uptime nor start.
    if (const auto start = AServer.StartTime(); start && AServer.Running())
        AStatus.Add("uptimeSeconds", SecondsSince(*start)).Add("startedAt", FormatLocalTime(*start));
    // This tool takes no IDE lock itself, so a lock shown as held belongs to other work and never
    // to the call that asks.
    AStatus.Add("activeSessions", Sessions().Count()).Add("ideLock", DescribeLock(GetIdeLockState()));
}

// Lets a reader see how near a client is to being dropped: a subscription ends after 24 hours
// without use, so "idleSeconds" close to 86400 means it is about to go.
TJson DescribeClient(const TMCPNotifyClientInfo& AClient)
{
    return TJson::Object({{"clientId", AClient.ClientId},
                          {"queued", AClient.Queued},
                          {"idleSeconds", SecondsSince(AClient.LastAccess)}});
}

// The frontmatter takes one of two shapes. For the fields name and description, "keys" gives the
// list ["name", "description"], and "values" gives the object with both texts.
TJson DescribeSkill(const TSkillManifest& ASkill, const TArg<std::string>& AFrontmatter)
{
    const auto& fields = ASkill.Frontmatter.Fields;
    // A skill without fields falls back to the key list even when values were asked for, and so
    // shows an empty list, not an object. SameText ignores case, so "VALUES" works too.
    const bool showsValues = SameText(ArgString(AFrontmatter), "values") && fields.Count() > 0;
    auto skill =
        TJson::Object({{"name", ASkill.Name},
                       {"uri", ASkill.Uri()},
                       {"files", ASkill.Files.size()},
                       {"bytes", ASkill.TotalBytes()},
                       {"frontmatter", showsValues ? fields : TJson::ArrayOf(fields.Members(), &TJsonMember::Name)},
                       {"problems", TJson::ArrayOf(ASkill.Problems)}});
    // front() needs at least one file, so a skill without files has no digest. The tool
    // description promises the digest of SKILL.md, which relies on that file standing first in
    // Files.
    if (!ASkill.Files.empty())
        skill.Add("digest", ASkill.Files.front()->Digest);
    return skill;
}

// Builds the whole answer in one pass, but not as one snapshot: the parts are read one after
// another, so the IDE can change between them. It takes no IDE lock, yet three parts wait for the
// main thread, so a blocked IDE still delays the answer.
TMcpToolResult GetStatus(const TStatusArgs& AArgs)
{
    // Held until the end, because server is a reference into this object. If the server does not
    // exist yet, the call ends with an error result and no partial status.
    const auto main = MainInstance();
    if (!main)
        return JsonErrorResult(ServerToolErrors::MainNotReady.English);
    auto& server = main->GetServer();
    // Read once and used for both "skills" and "skillsExtension", so the two describe the same set
    // of skills.
    const auto skills = main->GetSkills().SkillManifests();

    auto status = TJson::Object();
    AddServer(status, server);
    AddLog(status);
    AddSettings(status);
    AddActivity(status, server);
    // Writes straight into the top level of the status, unlike the Build functions below, whose
    // results each go under a name of their own.
    AddProjectInfo(status);
    status.Add("notificationClients", TJson::ArrayOf(server.NotifyManager().GetClientInfos(), DescribeClient));
    // From here to "anvilor" a failing part carries its own "error" field, so these calls need no
    // guard and the later fields still follow.
    status.Add("ide", BuildIdeInfo());
    status.Add("kelmPlugins", BuildPluginsInfo());
    status.Add("inkseal", BuildInksealInfo());
    status.Add("anvilor", BuildAnvilorInfo());
    status.Add("skills", TJson::ArrayOf(skills, [&](const TSkillManifest& ASkill) {
                   return DescribeSkill(ASkill, AArgs.Frontmatter);
               }));
    // Takes the extensions from the server's catalog and not from the settings, since the switch
    // is read only when the server starts and may have been changed since.
    status.Add("skillsExtension", SkillsExtensionStateJson(server.Catalog().Extensions, skills));
    return JsonResult(status);
}

} // namespace

void RegisterServerStatusTool(TToolRegistry& ARegistry)
{
    // Has to outlive the Add call below. The error text of GetStatus can be read back because
    // MainNotReady stands in ServerToolErrors::All.
    const TToolFamily family(ARegistry, ServerToolErrorText);
    ARegistry.Add({.Name = "mcp_server_status",
                   .Description = Description,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  GetStatus);
}

} // namespace Kelm::Mcp
