/*
 * Exercises the project setup on real files in a scratch folder and checks the files and the log
 * afterwards. The fixture copies the repository's reference files to where the server looks for
 * its resources, so the plug-in is built from the real template. Two tests inject a write fault at
 * step 1, 2, 3 and so on until a run ends without the fault having fired, which covers each write
 * in turn. The others fix the merging rules, the choice of address, the version comparison and the
 * messages.
 */
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "host/tests/support/TestHost.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/core/server/Kelm.MCP.Resources.Reg.h"
#include "mcp/core/server/Kelm.MCP.ServerHost.h"
#include "mcp/setup/Kelm.MCP.AgentFiles.h"
#include "mcp/setup/Kelm.MCP.ClaudePlugin.h"
#include "mcp/setup/Kelm.MCP.ProjectSetup.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/ScopeGuard.h"
#include "tests/support/ShownText.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using testing::HasSubstr;

class ProjectSetup : public testing::Test
{
protected:
    // The members are constructed before this body runs, so the test host already exists when the
    // resource path is asked for.
    ProjectSetup() { CopyTree(Testing::SourcePath("mcp/ref"), TResourceRegistry::ResourcePath("ref")); }

    TJson Json(const std::string& AFile) const { return TJson::Parse(Root.Read(AFile)); }
    std::string InstalledVersion() const { return Json(Plugin + ".claude-plugin/plugin.json")["version"].AsString(); }

    Testing::TTestHost Host;
    Testing::TScratchFolder Root;
    // Server is built from Settings, so this order of declaration has to stay.
    TConfig Settings{ConfigDir() + "/mcp-config.json", {}};
    TMCPServer Server{Settings, ""};
    const std::string Plugin = ".claude/skills/corvane-ide-mcp/";
};

TEST_F(ProjectSetup, AddsItsEntriesAndKeepsTheUsers)
{
    Root.Write(".mcp.json",
               R"({"mcpServers":{"other":1,"delphi-ide":{"url":"https://me:secret@[::1]:1/x","keep":2}}})");
    Root.Write(".claude/settings.json", R"({"permissions":{"allow":["mine","mcp__delphi-ide__file_read"]}})");
    Root.Write(".claude/skills/corvane/SKILL.md", "---\r\nname: corvane\r\n---\r\nSee corvane://skill");
    Root.Write(".claude/skills/SKILL.md", "name: corvane\nThe user's own");
    // The second run meets the results of the first and must neither duplicate entries nor lose
    // any.
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(RunProjectSetup(Root.Path(), Server), soComplete);

    // Port and path are new, while scheme, user and host come from the old address. "url" stood
    // before "keep" and now stands last, because replacing a member puts it at the end.
    EXPECT_EQ(
        Json(".mcp.json").ToString(),
        R"({"mcpServers":{"other":1,"delphi-ide":{"keep":2,"type":"http","url":"https://me:secret@[::1]:8080/mcp"}}})");
    // The user's two entries plus the 17 of the setup's 18 that were missing; "file_read" was
    // there already.
    EXPECT_EQ(Json(".claude/settings.json")["permissions"]["allow"].Count(), 19u);
    EXPECT_TRUE(FileExists(Root.Path(Plugin + "hooks/hooks.json")));
    EXPECT_TRUE(FileExists(Root.Path(Plugin + "skills/ide-editing/SKILL.md")));
    EXPECT_FALSE(PathExists(Root.Path(".claude/skills/corvane")));
    EXPECT_TRUE(FileExists(Root.Path(".claude/skills/SKILL.md")));
    EXPECT_THAT(Host.Log(), Not(testing::Contains(HasSubstr("secret"))));
}

TEST_F(ProjectSetup, NamesThePortTheServerUsesRatherThanTheSavedOne)
{
    // The port comes from the switch alone and is not saved, so the address must be taken from the
    // running server's configuration.
    TConfig config(ConfigDir() + "/mcp-config.json", {"--kelm-mcp-port:9123"});
    config.SetEndpoint("/agents");
    TMCPServer server(config, "");
    RunProjectSetup(Root.Path(), server);
    EXPECT_EQ(Json(".mcp.json")["mcpServers"]["delphi-ide"]["url"], "http://127.0.0.1:9123/agents");
}

TEST_F(ProjectSetup, NamesTheSavedPortWhenTheSwitchNamesNone)
{
    // Saved through one configuration and read by the next from the same file. "abc" is no port,
    // so 9124 has to win over both the switch and the default.
    Settings.SetPort(9124);
    TConfig config(ConfigDir() + "/mcp-config.json", {"--kelm-mcp-port:abc"});
    TMCPServer server(config, "");
    RunProjectSetup(Root.Path(), server);
    EXPECT_EQ(Json(".mcp.json")["mcpServers"]["delphi-ide"]["url"], "http://127.0.0.1:9124/mcp");
}

TEST_F(ProjectSetup, ChangesNothingWhenAFileCannotBeRead)
{
    // Not blank and not valid JSON, so loading throws. This file is loaded second, and the missing
    // ".mcp.json" below proves that the first was not written before that.
    Root.Write(".claude/settings.json", "{ // a comment");
    EXPECT_THROW(RunProjectSetup(Root.Path(), Server), Exception);
    EXPECT_EQ(Root.Read(".claude/settings.json"), "{ // a comment");
    EXPECT_FALSE(PathExists(Root.Path(".mcp.json")));
}

TEST_F(ProjectSetup, ChangesNeitherAgentFileWhenOneCannotBeWritten)
{
    const std::string servers = R"({"mcpServers":{"other":1}})";
    const std::string settings = R"({"permissions":{"allow":["mine"]}})";
    for (int step = 1;; ++step) {
        // Both files are reset in each round, since a round whose fault hit only the plug-in has
        // already changed them.
        Root.Write(".mcp.json", servers);
        Root.Write(".claude/settings.json", settings);
        const TWriteFault fault(step);
        const bool failed = [&] {
            try {
                RunProjectSetup(Root.Path(), Server);
                return false;
            } catch (const Exception&) {
                return true;
            }
        }();
        // No fault fired, so step has passed the last write and this run was undisturbed. The
        // check after the loop looks at its result.
        if (!fault.Fired())
            break;
        // Only a thrown error promises unchanged files. A fault while the plug-in is placed is
        // logged, and the agent files rightly keep their new content.
        if (failed) {
            EXPECT_EQ(Root.Read(".mcp.json"), servers) << step;
            EXPECT_EQ(Root.Read(".claude/settings.json"), settings) << step;
        }
    }
    EXPECT_EQ(Json(".mcp.json")["mcpServers"]["delphi-ide"]["type"], "http");
}

TEST_F(ProjectSetup, SaysInGermanWhichFileItLeavesAloneWhileTheErrorStaysEnglish)
{
    Loc::SetGerman(true);
    // Resets the language however the test ends, so that later tests see English again.
    const TScopeGuard english([] { Loc::SetGerman(false); });
    // Valid JSON but an array, so it is the check for an object that fails and not the parser.
    Root.Write(".mcp.json", "[]");
    try {
        RunProjectSetup(Root.Path(), Server);
        ADD_FAILURE() << "the setup went on";
    } catch (const Exception& error) {
        const auto text = SetupErrorText(error);
        EXPECT_EQ(text.English, error.what());
        EXPECT_EQ(text.English, Root.Path(".mcp.json") + " contains no JSON object");
        EXPECT_EQ(text.Shown, Root.Path(".mcp.json") + " enthält kein JSON-Objekt");
    }
}

TEST_F(ProjectSetup, NamesATemplateManifestThatHoldsNoJsonObject)
{
    // Spoils the fixture's copy of the template. The file still exists, so BuildCopy gets past its
    // first check and fails when it stamps the version, which is why the message names the ".new"
    // folder.
    ReplaceFileBytes(TResourceRegistry::ResourcePath("ref/claude-plugin/.claude-plugin/plugin.json"), "[]");
    EXPECT_FALSE(InstallAgentPlugin(Root.Path(), "1"));
    EXPECT_THAT(Host.Log(), testing::Contains(testing::EndsWith(Testing::ShownFormat(
                                "Setup.NoJsonObject", "%s contains no JSON object",
                                Root.Path(".claude/.corvane-ide-mcp.new/.claude-plugin/plugin.json")))));
    EXPECT_THAT(Host.EnglishLog(), testing::Contains(testing::EndsWith("/.claude-plugin/plugin.json contains no JSON "
                                                                       "object")));
}

TEST_F(ProjectSetup, KeepsSchemeUserAndHostOfAnEarlierAddress)
{
    // User information runs to the last "@" before a slash, so "a@b@" belongs to it and "box" is
    // the host, while the "@" in "/a@b" is part of the path. A bracket that is not closed before
    // the slash gives no host, and the whole default address is used.
    for (auto [old, expected] : {std::pair{"", "http://127.0.0.1:9/e"},
                                 {"no address", "http://127.0.0.1:9/e"},
                                 {"http://LocalHost:1/a@b", "http://127.0.0.1:9/e"},
                                 {"https://a@b@box", "https://a@b@box:9/e"},
                                 {"https://me@:1/", "http://127.0.0.1:9/e"},
                                 {"https://[::1/x]", "http://127.0.0.1:9/e"}})
        EXPECT_EQ(BuildServerUrl(old, 9, "/e"), expected) << old;
}

TEST_F(ProjectSetup, LeavesAWorkingPluginWhicheverStepOfAnUpdateFails)
{
    for (int step = 1;; ++step) {
        // Puts version 1 back before the fault is armed; after a successful round this is itself a
        // replacement of version 2.
        ASSERT_TRUE(InstallAgentPlugin(Root.Path(), "1"));
        const TWriteFault fault(step);
        const bool updated = InstallAgentPlugin(Root.Path(), "2");
        // The expected version follows the returned value and not the fault, because an update
        // that merely fails to remove its backup still counts as done.
        EXPECT_EQ(InstalledVersion(), updated ? "2" : "1") << step;
        EXPECT_TRUE(FileExists(Root.Path(Plugin + "hooks/hooks.json"))) << step;
        if (!fault.Fired())
            break;
    }
}

TEST_F(ProjectSetup, ComparesThePluginsVersionAsNumbers)
{
    ASSERT_TRUE(InstallAgentPlugin(Root.Path(), "1.9"));
    ASSERT_TRUE(InstallAgentPlugin(Root.Path(), "1.10"));
    EXPECT_EQ(InstalledVersion(), "1.10");
    ASSERT_TRUE(InstallAgentPlugin(Root.Path(), "1.10.0.0"));
    EXPECT_EQ(InstalledVersion(), "1.10");
    const auto updated = Testing::ShownFormatUpTo("ClaudePlugin.Updated", "Claude Code plugin %s updated %s -> %s: %s",
                                                  " %s ->", "corvane-ide-mcp");
    // Only the step from 1.9 to 1.10 is an update. The first call logs a placement, and the third
    // returns before it logs anything.
    EXPECT_EQ(std::ranges::count_if(Host.Log(), [&](auto& ALine) { return Contains(ALine, updated); }), 1);
}

TEST_F(ProjectSetup, NeverReplacesAForeignFolder)
{
    // The version differs from the requested one, so only the foreign name keeps the folder from
    // being replaced.
    Root.Write(Plugin + ".claude-plugin/plugin.json", R"({"name":"another","version":"0"})");
    EXPECT_FALSE(InstallAgentPlugin(Root.Path(), "1"));
    EXPECT_EQ(InstalledVersion(), "0");
}

TEST_F(ProjectSetup, ReadsTheAgentsTrustInTheFolder)
{
    // Makes the trust check look for ".claude.json" in the scratch folder. The file does not exist
    // yet, hence ftUnknown first.
    const TScopedEnvironmentVariable folder("CLAUDE_CONFIG_DIR", Root.Path());
    EXPECT_EQ(CheckFolderTrust(Root.Path()), ftUnknown);
    Root.Write(".claude.json", R"({"projects":{)" + QuoteJson(Root.Path()) + R"(:{"hasTrustDialogAccepted":true}}})");
    EXPECT_EQ(CheckFolderTrust(Root.Path() + "/"), ftTrusted);
    // The configuration is readable now but has no entry for this subfolder, and the trust in its
    // parent is not inherited.
    EXPECT_EQ(CheckFolderTrust(Root.Path("other")), ftNotConfirmed);
}

} // namespace
} // namespace Kelm::Mcp
