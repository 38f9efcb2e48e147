/*
 * Calls the server's tools by name with JSON arguments, as an agent would, and compares the
 * answers, mainly as text. Fixtures derived from TProjectToolTest supply the IDE, an example
 * project and the client; one plain test builds parts of the status directly. The hook tests read
 * the answer of hook_check, where an empty object means that the call is allowed. The HTTP tests
 * talk to a local web server that their fixture starts. The German fixtures start the IDE in
 * another language and compare what the agent reads with what the Kelm tab shows.
 */
#include "common/plugin/Kelm.Plugin.Services.h"
#include "host/tests/support/TestHost.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/tests/support/ProjectFixture.h"
#include "mcp/tools/server/Kelm.MCP.Status.Ide.h"
#include "platform/mcp/testing/ServerProcess.h"
#include "platform/os/DataProtection.h"
#include "platform/os/Path.h"
#include "signing/contract/Kelm.Inkseal.Intf.h"
#include "tests/support/ShownText.h"

#include <fmt/format.h>

#include <filesystem>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using testing::Contains;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

class ServerTools : public TProjectToolTest
{
protected:
    /// The reason of a denial, or "allowed".
    std::string HookReason(const char* ATool, const char* AName, const std::string& AValue)
    {
        // An answer without members means no objection; a denial carries its reason two levels
        // down. AName is the key of the checked argument, "path" or "command", so file tools and
        // shells share this helper.
        const auto answer = Answer("hook_check", TJson::Object({{"tool", ATool}, {AName, AValue}}));
        return answer.Count() == 0 ? "allowed" : answer["hookSpecificOutput"]["permissionDecisionReason"].AsString();
    }
};

TEST_F(ServerTools, TheStatusDescribesServerWorkspaceAndSkills)
{
    Ide.Open(Example.Group());
    // Fails on purpose, so that lastToolError has something to show below.
    Fail("file_read", R"({"filePath": "missing"})");
    Succeed("mcp_notifications_subscribe", R"({"clientId": "me"})");
    const auto status = Answer("mcp_server_status");
    // The two lists pin the start and the end of the key order and leave the keys between them
    // open. The blank after lastToolErrorAt keeps a longer key with the same beginning from
    // passing.
    EXPECT_THAT(
        Listed(status),
        testing::StartsWith(
            "running port portSource endpoint toolCount contractVersion activeCalls logFile lastError lastErrorAt lastToolError lastToolErrorAt "));
    EXPECT_THAT(
        Listed(status),
        EndsWith(
            "configFile configProblems ideWindowControl resourceBasePath uptimeSeconds startedAt activeSessions ideLock activeProject projectGroup notificationClients ide kelmPlugins inkseal anvilor skills skillsExtension"));
    EXPECT_EQ(status["port"], Port);
    EXPECT_EQ(status["toolCount"], Client.List("tools/list", "tools").Count());
    EXPECT_THAT(status["lastToolError"].AsString(), HasSubstr("File not found"));
    // The status tool takes no IDE lock, so asking for the status must not itself show up as a
    // held lock.
    EXPECT_EQ(status["ideLock"].ToString(), R"({"held":false})");
    EXPECT_EQ(status["activeProject"]["directory"], Example.Path("Invoice"));
    // The example group has two projects, of which the first is active.
    EXPECT_EQ(Listed(status["projectGroup"]["projects"], "active"), "true false");
    EXPECT_EQ(Listed(status["notificationClients"], "clientId"), "me");
    EXPECT_THAT(status["ide"]["baseRegistryKey"].AsString(), EndsWith("\\" + status["ide"]["version"].AsString()));
    EXPECT_THAT(Listed(status["kelmPlugins"]["plugins"], "filePath"), HasSubstr("Kelm_McpPlugin.so"));
    // By default the status lists just the names of the front matter fields. With "Values" the
    // same member becomes an object, and its name must agree with the name of the skill.
    EXPECT_EQ(status["skills"][0]["frontmatter"], TJson::Array({"name", "description"}));
    EXPECT_EQ(Answer("mcp_server_status", R"({"frontmatter": "Values"})")["skills"][0]["frontmatter"]["name"],
              status["skills"][0]["name"]);
}

// A signing service that is present but cannot sign. IsBroken switches IsConfigured from a refusal
// with a reason to an exception, so one registered object covers both cases.
struct TUnreadySigner : TInterfacedObject<Inkseal::IInksealService>
{
    bool IsBroken = false;

    bool IsConfigured(std::string& AReason) override
    {
        if (IsBroken)
            throw Exception("no settings");
        AReason = "no token";
        return false;
    }
    Inkseal::TInksealOutcome SignFile(const std::string&, const std::string&, const std::string&) override
    {
        return Inkseal::isoNotConfigured;
    }
};

TEST(ServerStatus, AMissingOrFailingServiceShowsInItsOwnPart)
{
    const TTestHost host;
    const THandOverScope handOver;
    // Nothing has registered either service in this host yet, so each part answers on its own that
    // it is not available.
    EXPECT_EQ(BuildInksealInfo().ToString(), R"({"available":false})");
    EXPECT_EQ(BuildAnvilorInfo().ToString(), R"({"available":false})");

    // Keeping a reference here lets the test change IsBroken after the service has been
    // registered.
    const auto signer = MakeRef<TUnreadySigner>();
    GetMainFunctions()->RegisterInterface(signer);
    EXPECT_EQ(BuildInksealInfo().ToString(), R"({"available":true,"canSign":false,"reason":"no token"})");
    signer->IsBroken = true;
    // The service was found, so available stays true although the question failed; the error takes
    // the place of canSign and reason.
    EXPECT_EQ(BuildInksealInfo().ToString(), R"({"available":true,"error":"Error: no settings"})");
    // Locals are destroyed in reverse order, signer before host, so the registration is taken back
    // while both still live.
    GetMainFunctions()->UnregisterInterface(signer);
}

TEST_F(ServerTools, NotificationsWaitUntilTheyAreFetched)
{
    constexpr char me[] = R"({"clientId": "me"})";
    Succeed("mcp_notifications_subscribe", me);
    // The stream has to listen before the unit is opened, or the update could pass unseen. Waiting
    // for it also makes sure that the notification has been raised before the fetch asks for it.
    auto stream = Client.Listen();
    Ide.Open(Example.Unit());
    stream.WaitFor("notifications/resources/updated", "delphi-ide://open-modules");
    EXPECT_THAT(
        Succeed("mcp_notifications_fetch", me).Text,
        HasSubstr(R"("method":"notifications/resources/updated","params":{"uri":"delphi-ide://open-modules"})"));
    // A fetch empties the client's queue, so the second one no longer holds the update.
    EXPECT_THAT(Succeed("mcp_notifications_fetch", me).Text, testing::Not(HasSubstr("open-modules")));

    TJson answer;
    // Pins the limit of 32 clients. "me" and the ids 0 to 30 fill it, and the last round, with id
    // 31, pushes out the oldest, "me". With a lower limit "me" would have gone in an earlier
    // round, and the last answer would name another client.
    for (int i = 0; i < 32; ++i)
        answer = Answer("mcp_notifications_subscribe", TJson::Object({{"clientId", std::to_string(i)}}));
    EXPECT_EQ(answer["evictedClientId"], "me");
    // Subscribing with enabled set to false ends the subscription, so a fetch is then refused as
    // for a client that never subscribed.
    Succeed("mcp_notifications_subscribe", R"({"clientId": "7", "enabled": false})");
    EXPECT_THAT(Refusal("mcp_notifications_fetch", R"({"clientId": "7"})"), HasSubstr("not subscribed"));
}

TEST_F(ServerTools, MessagesArePagedFromTheNewest)
{
    Succeed("ide_add_message", R"({"message": "old"})");
    // Removes "old", so that the offsets below count three messages and no more.
    Succeed("ide_clear_messages");
    // A missing prefix and an empty one both give [MCP], and an empty message still makes a line.
    for (auto arguments :
         {R"({"message": "a"})", R"({"message": "b", "prefix": "X"})", R"({"message": "", "prefix": ""})"})
        Succeed("ide_add_message", arguments);
    // Offsets count back from the newest line, while a page lists its lines oldest first. With the
    // lines a, b and an empty one, offset 1 skips the empty line, limit 1 takes b, and a is left
    // over, so hasMore is true. Limit 0 returns all the lines, and an offset past the end gives an
    // empty page and no error. The names "0" and "messagetreeview0" reach the same tab.
    for (auto [arguments, end] :
         {std::pair{R"({"tab": "0", "limit": 0})", R"("hasMore":false,"lines":["[MCP] a","[X] b","[MCP] "]}]})"},
          {R"({"tab": "messagetreeview0", "limit": 1, "offset": 1})", R"("hasMore":true,"lines":["[X] b"]}]})"},
          {R"({"tab": "0", "offset": 9})", R"("returnedLines":0,"hasMore":false,"lines":[]}]})"}})
        EXPECT_THAT(Succeed("ide_list_messages", arguments).Text, EndsWith(end));
    EXPECT_GE(Answer("ide_list_messages")["tabs"].Count(), 2u);
    // The filter is trimmed before it is matched, and the refusal quotes the trimmed text.
    EXPECT_EQ(Refusal("ide_list_messages", R"({"tab": " 99 "})"), "No tab matched filter: 99");
}

/// Pins German: it checks the Kelm tab's German beside the English that agents read.
struct ServerToolsInGerman : TProjectToolTest
{
    ServerToolsInGerman() : TProjectToolTest({.Language = Workbench::TLanguage::lgGerman}) {}
};

TEST_F(ServerToolsInGerman, AToolsErrorShowsInGermanInTheKelmTabWhileAgentsReadItInEnglish)
{
    ExpectShownErrors({{"ide_list_messages", TJson::Object({{"tab", "99"}}), "No tab matched filter: 99",
                        "Kein Tab passt zum Filter: 99"},
                       {"mcp_notifications_fetch", TJson::Object({{"clientId", "me"}}),
                        "Error: clientId not subscribed.", "Fehler: clientId ist nicht angemeldet."},
                       {"mcp_notifications_subscribe", TJson::Object({{"clientId", ""}}),
                        "Error: clientId must not be empty", "Fehler: clientId darf nicht leer sein"}});
}

TEST_F(ServerTools, TheHookGuardNamesTheToolToUse)
{
    // Endings count regardless of letter case and outer blanks, as "New.PAS " shows. A unit that
    // exists leads to the tool that opens it, a new one to the creation of a unit. The settings
    // files are recognised by their place: a detour through "/./" or upper case does not hide
    // them, while mcp-config.json in the test's own folder is allowed. A write without a path is
    // refused.
    for (auto [path, reason] : {std::pair{Example.Unit(), "editor_open_file"},
                                {"New.PAS ", "Create a new unit"},
                                {"Main.dfm", "designer_*"},
                                {"App.dproj", "project_set_options"},
                                {"App.groupproj", "project_remove_from_group"},
                                {" ", "no file path for write"},
                                {ConfigDir() + "/./mcp-config.json", "Only a person"},
                                {ConfigDir() + "/INKSEAL.json", "holds the machine's code signing settings"},
                                {Path("mcp-config.json"), "allowed"},
                                {"README.md", "allowed"}})
        EXPECT_THAT(HookReason("write", "path", path), HasSubstr(reason)) << path;
    // A compiler is refused where it would run: after "cd src &&", behind "cmd /c", with a folder
    // before it or in quotes. The same name as an argument of echo or grep passes, and so does
    // fpcmake, which merely begins like a compiler. For bds the switch decides, so /b is refused
    // and -build is not. A settings file may be read by cat here, but not written by a redirection
    // or cp.
    for (auto [command, reason] : {std::pair{"dcc32 -B App.dpr", "no compiler"},
                                   {"cd src && MSBuild App.dproj", "no compiler"},
                                   {"cmd /c rsvars.bat", "no compiler"},
                                   {"/usr/bin/fpc -B App.dpr", "no compiler"},
                                   {"fpcmake", "allowed"},
                                   {R"(& "C:\Program Files\dcc64.exe" a)", "no compiler"},
                                   {"start bds.exe /b App.dproj", "bds -b"},
                                   {"echo {} > ~/mcp-config.json", "A shell command"},
                                   {"cp a MCP-config.json", "A shell command"},
                                   {"echo dcc32", "allowed"},
                                   {"grep msbuild log", "allowed"},
                                   {"bds -build", "allowed"},
                                   {"cat mcp-config.json", "allowed"},
                                   {"cp a b", "allowed"}})
        EXPECT_THAT(HookReason("Bash", "command", command), HasSubstr(reason)) << command;
    // Reading the unit is allowed, although writing the same path is refused above.
    EXPECT_EQ(HookReason("Read", "path", Example.Unit()), "allowed");
    // The refusal of Main.dfm above has also left a line in the Kelm tab, with the tool and the
    // path as they were passed.
    EXPECT_THAT(
        Ide.MessageLines("Kelm"),
        Contains(EndsWith(ShownFormat("HookCheck.RefusedFile", "hook_check: %s on %s refused", "write", "Main.dfm"))));
}

TEST_F(ServerTools, TheHookGuardRefusesWhatTheFileToolsRefuse)
{
    // The cases come from the guards' own list, so a file that is added there is tested here
    // without a new row.
    for (const auto& file : GuardedSettingsFiles()) {
        const auto name = ExtractFileName(file.Path);
        // Upper case in the name must not get past the guard, even on a file system that tells the
        // two spellings apart.
        const auto upperCased = CombinePath(ExtractFileDir(file.Path), UpperCase(name));
        EXPECT_THAT(HookReason("Edit", "path", upperCased), StartsWith("corvane-ide-mcp: ")) << name;
        // Changing is refused for each file on the list, reading just for those marked as secret.
        EXPECT_THAT(HookReason("Read", "path", upperCased),
                    HasSubstr(file.IsSecret ? std::string(file.Holds) : "allowed"))
            << name;
        // Three ways for a shell to change a file: copying onto it, redirecting into it without a
        // blank before the name, and editing it in place.
        for (const auto& command : {"cp x " + name, "echo {} >" + name, "sed -i s/a/b/ " + file.Path})
            EXPECT_THAT(HookReason("Bash", "command", command), HasSubstr("holds")) << command;
        EXPECT_THAT(HookReason("PowerShell", "command", "Get-Content " + file.Path),
                    HasSubstr(file.IsSecret ? "every stored secret" : "allowed"))
            << name;
    }
    // The hard link further down can only be made to a file that exists, so a key is written if
    // there is none. A key that is already there stays as it is.
    const auto key = DataProtectionKeyPath();
    if (!FileExists(key))
        WriteBytes(key, std::string(32, 'k'));
    // The name of the link says nothing about its target, so a refusal shows that the guard
    // follows links.
    std::filesystem::create_symlink(key, Path("key-link"));
    EXPECT_THAT(HookReason("Read", "path", Path("key-link")), HasSubstr("No tool reads it"));
    // The agent's tools run here, where two leading slashes are the root, and a hard link is the file itself.
    for (const auto& file : GuardedSettingsFiles())
        EXPECT_THAT(HookReason("Write", "path", "/" + file.Path), HasSubstr("holds")) << file.Path;
    // The second name has nothing in common with the key's and lies one folder down, so the search
    // guard has to recognise the file itself, and below the folder that was named. A hard link
    // cannot cross file systems, so the scratch folder must be on the same one as the key.
    const TScratchFolder elsewhere;
    std::filesystem::create_directories(elsewhere.Path("deeper"));
    std::filesystem::create_hard_link(key, elsewhere.Path("deeper/notes.txt"));
    for (const auto& folder : {elsewhere.Path(), "/" + elsewhere.Path()})
        EXPECT_THAT(HookReason("Grep", "path", folder), HasSubstr("No search reads it")) << folder;
    // With the link gone the same folder is allowed, which shows that the link caused the refusal
    // and not the folder.
    std::filesystem::remove(elsewhere.Path("deeper/notes.txt"));
    EXPECT_EQ(HookReason("Grep", "path", elsewhere.Path()), "allowed");
    EXPECT_EQ(HookReason("Read", "path", ""), "allowed");
    EXPECT_EQ(HookReason("Bash", "command", "cat registry.json"), "allowed");
    // The files with a project's database connections are known by the ending .db.json. Writing
    // them is refused, reading by cat is allowed, and a further .txt behind the ending makes it an
    // ordinary file.
    EXPECT_THAT(HookReason("Bash", "command", "cp x.json Invoice.db.json"), HasSubstr("connections of a project"));
    EXPECT_THAT(HookReason("Write", "path", ChangeFileExt(Example.Project(), ".db.json")),
                HasSubstr("holds the database connections of"));
    EXPECT_EQ(HookReason("Bash", "command", "cat Invoice.db.json"), "allowed");
    EXPECT_EQ(HookReason("Write", "path", Path("Invoice.db.json.txt")), "allowed");

    // A search reads the files below its folder.
    for (const auto& folder : {ExtractFileDir(key), ExtractFileDir(ExtractFileDir(key))})
        EXPECT_THAT(HookReason("Grep", "path", folder), HasSubstr("No search reads it")) << folder;
    for (const auto& path : {std::string(), Example.Unit(), ExtractFileDir(Example.Unit())})
        EXPECT_EQ(HookReason("Grep", "path", path), "allowed") << path;
}

// The agent's tools take a relative path from the folder that the agent works in, which is not the IDE's.
TEST_F(ServerTools, TheHookGuardPlacesARelativePathInTheAgentsFolder)
{
    const auto key = DataProtectionKeyPath();
    if (!FileExists(key))
        WriteBytes(key, std::string(32, 'k'));
    // Works like HookReason but also passes the agent's folder. An empty AFolder leaves cwd out
    // altogether, so those rows test a call that does not tell its folder.
    const auto reason = [this](const char* ATool, std::string_view APath, const std::string& AFolder) {
        auto arguments = TJson::Object({{"tool", ATool}, {"path", APath}});
        if (!AFolder.empty())
            arguments.Add("cwd", AFolder);
        const auto answer = Answer("hook_check", arguments);
        return answer.Count() == 0 ? "allowed" : answer["hookSpecificOutput"]["permissionDecisionReason"].AsString();
    };
    const auto keyFolder = ExtractFileDir(key);
    const auto project = ExtractFileDir(Example.Unit());
    struct TCase
    {
        const char* Tool;
        std::string Path;
        std::string Folder;
        const char* Reason;
    };
    // For Grep an empty path means the working folder, just as "." does, and ".." from the key's
    // folder still has the key below it. The detour "../folder/key" leads back to the same file.
    // The name mcp-config.json is refused or allowed depending on the folder it is placed in.
    for (const auto& [tool, path, folder, expected] :
         {TCase{"Grep", ".", keyFolder, "No search reads it"}, TCase{"Grep", "", keyFolder, "No search reads it"},
          TCase{"Grep", "..", keyFolder, "No search reads it"}, TCase{"Grep", ".", project, "allowed"},
          TCase{"Grep", "", project, "allowed"}, TCase{"Read", ExtractFileName(key), keyFolder, "No tool reads it"},
          TCase{"Read", "../" + ExtractFileName(keyFolder) + "/" + ExtractFileName(key), keyFolder, "No tool reads it"},
          TCase{"Read", ExtractFileName(Example.Unit()), project, "allowed"},
          TCase{"Edit", "mcp-config.json", ConfigDir(), "Only a person"},
          TCase{"Edit", "mcp-config.json", project, "allowed"},
          TCase{"Write", ExtractFileName(Example.Unit()), project, "editor_open_file"},
          // Without the folder a relative path may lead anywhere: only a guarded file's name is refused.
          TCase{"Edit", "mcp-config.json", "", "Pass the absolute path"},
          TCase{"Read", ExtractFileName(key), "", "Pass the absolute path"}, TCase{"Grep", ".", "", "allowed"},
          TCase{"Write", "notes.md", "", "allowed"}})
        EXPECT_THAT(reason(tool, path, folder), HasSubstr(expected)) << tool << " " << path << " in " << folder;
}

TEST_F(ServerTools, TheShippedHooksPassWhatTheGuardReads)
{
    const auto hooks =
        TJson::Parse(ReadBytes(SourcePath("mcp/ref/claude-plugin/hooks/hooks.json")))["hooks"]["PreToolUse"];
    // A lost entry would merely shorten the loop below and pass unnoticed, so the number is
    // checked first.
    ASSERT_EQ(hooks.Count(), 3u);
    for (const auto& entry : hooks.Items())
        for (const auto& tool : Split(entry["matcher"].AsString(), '|')) {
            const auto& hook = entry["hooks"][0];
            // The placeholders are filled in within the JSON text and without escaping, so the
            // values must not hold quotes or backslashes. Replacing a placeholder that a hook does
            // not use changes nothing.
            auto input = ReplaceAll(hook["input"].ToString(), "${tool_name}", tool);
            // Every tool that the hooks watch can reach the key of stored secrets, and none may, also by a path
            // relative to the folder that the agent works in.
            const auto key = DataProtectionKeyPath();
            // The folder goes into cwd and the bare file name into the path, so a hook has to pass
            // both for the guard to find the key.
            input = ReplaceAll(input, "${cwd}", ExtractFileDir(key));
            for (const auto* path : {"${tool_input.file_path}", "${tool_input.path}"})
                input = ReplaceAll(input, path, ExtractFileName(key));
            input = ReplaceAll(input, "${tool_input.command}", "base64 " + key);
            EXPECT_THAT(Succeed(hook["tool"].AsString(), input).Text,
                        HasSubstr("the key that protects every secret stored for this user"))
                << input;
        }
}

// Gives each test a web server of its own, since the fixture and its members are created anew for
// every test. The startup settings are passed on so that a derived fixture can choose the
// language.
class HttpTool : public TProjectToolTest
{
protected:
    explicit HttpTool(Workbench::TStartup AStartup = {}) : TProjectToolTest(std::move(AStartup)) {}

    // AArguments is a copy, to which the address is added; the port is asked of the running
    // server.
    TJson To(std::string_view APath, TJsonArgument AArguments = {}) const
    {
        return AArguments.Value.Set("url", fmt::format("http://127.0.0.1:{}{}", Server.Port(), APath));
    }

    const TServerProcess Server{NodeProgram(), {SourcePath("tests/peers/web-server.mjs")}};
};

TEST_F(HttpTool, SendsTheRequestAndReportsEveryStatus)
{
    // The peer answers with the request it received as JSON, and the tool returns that as the text
    // of body, hence the second parse. It shows that " put" is trimmed and put in upper case, that
    // the number 3 is sent as text, and that the content type is application/json if none is
    // given.
    const auto echo = TJson::Parse(
        Answer("net_http_request", To("/echo", R"({"method": " put", "body": "ä", "headers": {"X-Count": 3}})"))["body"]
            .AsString());
    EXPECT_EQ(echo["method"], "PUT");
    EXPECT_EQ(echo["body"], "ä");
    EXPECT_EQ(echo["headers"]["x-count"], "3");
    EXPECT_EQ(echo["headers"]["content-type"], "application/json");

    // A status of 404 is still an answer, so the tool succeeds. A repeated header appears twice
    // under the same key, which is why the text is compared and not a parsed object.
    const auto missing = Succeed("net_http_request", To("/missing")).Text;
    EXPECT_THAT(missing, HasSubstr(R"("statusCode":404,"statusText":"Not Here")"));
    EXPECT_THAT(missing, HasSubstr(R"("X-Twice":"a","X-Twice":"b")"));

    // The echo wraps the 12,000 characters in JSON, so bodyBytes is larger than that. The text is
    // cut after 10,000 characters: index 9,999 holds the last x, and the mark follows it.
    const auto cut = Answer("net_http_request",
                            To("/echo", TJson::Object({{"method", "POST"}, {"body", std::string(12'000, 'x')}})));
    EXPECT_GT(cut["bodyBytes"].AsInt(), 12'000);
    EXPECT_EQ(cut["body"].AsString().substr(9'999), "x... (truncated)");
}

TEST_F(HttpTool, RefusesWhatIsUnsafeOrTooLarge)
{
    // The length 16777217 is 16 * 1024 * 1024 + 1, one byte over the limit, and is refused as
    // announced; for /endless the limit is met while reading. The \r\n in the JSON texts becomes a
    // real line break in the header value. The redirect starts at an http address, so its target
    // has to be checked as well. With B valid before A, the error must name the header at fault.
    for (auto [path, arguments, error] :
         {std::tuple{"/echo", R"({"method": "Patch"})", R"(method "Patch" is not supported)"},
          {"/echo", R"({"body": "x"})", "only sent with POST or PUT"},
          {"/echo", R"({"headers": "[]"})", "headers must be a JSON object"},
          {"/echo", R"({"headers": {"A": "b\r\nC: d"}})", "header"},
          {"/echo", R"({"headers": {"A": ["b"]}})",
           "the value of the header A must be a text, a number or true or false"},
          {"/echo", R"({"headers": {"B": 1, "A": {"b": 1}}})", "the value of the header A must be a text"},
          {"/echo", R"({"headers": {"A": null}})", "the value of the header A must be a text"},
          {"/echo", R"({"method": "POST", "contentType": "a\r\nC: d"})", "header"},
          {"/redirect?to=file:///etc/passwd", "{}", "file"},
          {"/announce?length=16777217", "{}", "a body of 16777217 bytes (16.0 MiB)"},
          {"/endless", "{}", "larger than the limit of 16 MiB; reading stopped there"}})
        EXPECT_THAT(Refusal("net_http_request", To(path, arguments)), HasSubstr(error));
    // The unit exists, so the call does not fail for want of a file.
    Fail("net_http_request", TJson::Object({{"url", "file://" + Example.Unit()}}));
}

/// Pins German: it checks the Kelm tab's German beside the English that agents read.
class HttpToolInGerman : public HttpTool
{
protected:
    HttpToolInGerman() : HttpTool({.Language = Workbench::TLanguage::lgGerman}) {}
};

TEST_F(HttpToolInGerman, ARefusalShowsInGermanInTheKelmTabWhileAgentsReadItInEnglish)
{
    const auto echo = [&](const char* AArguments) { return To("/echo", AArguments); };
    // Each row holds the tool, its arguments, the English for the agent and the German for the
    // tab. Where the German begins with "ms) - ", a measured time stands before it, which no test
    // can pin.
    ExpectShownErrors({
        {"net_http_request", echo(R"({"method": "Patch"})"),
         "Error: method \"Patch\" is not supported - nothing was sent.",
         "Fehler: Die Methode \"Patch\" wird nicht unterstützt - nichts wurde gesendet."},
        {"net_http_request", echo(R"({"body": "x"})"), "Error: a body is only sent with POST or PUT",
         "Fehler: Ein Inhalt wird nur mit POST oder PUT gesendet"},
        {"net_http_request", echo(R"({"headers": "[]"})"), "Error: headers must be a JSON object",
         "Fehler: headers muss ein JSON-Objekt {\"key\":\"value\"} sein - nichts wurde gesendet"},
        {"net_http_request", To("/announce?length=16777217"),
         "Error: the response (status 200) announces a body of 16777217 bytes (16.0 MiB)",
         "Fehler: Die Antwort (Status 200) kündigt mit Content-Length einen Inhalt von 16777217 Bytes (16.0 MiB) an"},
        {"net_http_request", echo(R"({"headers": {"A": "b\r\nC: d"}})"),
         "Error: the value of the header A holds a line break",
         "ms) - Der Wert des Headers A enthält einen Zeilenumbruch"},
        {"net_http_request", echo(R"({"headers": {"A": []}})"),
         "Error: the value of the header A must be a text, a number or true or false - nothing was sent",
         "Fehler: Der Wert des Headers A muss ein Text, eine Zahl oder true oder false sein - nichts wurde gesendet"},
        {"net_http_request", TJson::Object({{"url", "file://" + Example.Unit()}}),
         "Error: only http:// and https:// addresses are supported",
         "ms) - Nur http://- und https://-Adressen werden unterstützt"},
        {"net_http_request", To("/endless"),
         "Error: the response body is larger than the limit of 16 MiB; reading stopped there",
         "ms) - Der Inhalt der Antwort ist größer als die Grenze von 16 MiB; das Lesen hat dort aufgehört"},
    });
}

} // namespace
} // namespace Kelm::Mcp
