#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "platform/os/Directory.h"
#include "platform/os/Path.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/ScopeGuard.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Kelm::Mcp {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class McpConfig : public testing::Test
{
protected:
    std::string Stored() const { return TJson::Parse(Testing::ReadBytes(Path)).ToString(); }

    Testing::TScratchFolder Folder;
    const std::string Path = Folder.Path("settings/mcp-config.json");
};

TEST_F(McpConfig, TheFirstRunWritesTheDefaults)
{
    EXPECT_THAT(TConfig(Path, {}).Problems(), ElementsAre());
    EXPECT_EQ(Stored(), R"({"port":8080,"endpoint":"/mcp","autoStart":true,"claudePushEnabled":false,)"
                        R"("skillsExtension":true,"ideWindowControl":{}})");
}

TEST_F(McpConfig, BadValuesAreReportedAndUnknownMembersKept)
{
    Testing::WriteBytes(Path, R"({"autoStart":false,"autoStart":true,"mine":1,"port":70000,"endpoint":"x",
        "skillsExtension":true,"ideWindowControl":{"workWindow":true}})");
    const TConfig config(Path, {});
    EXPECT_EQ(config.Port(), 8080);
    EXPECT_EQ(config.PortSource(), "default");
    EXPECT_EQ(config.Endpoint(), "/mcp");
    EXPECT_THAT(config.Problems(), ElementsAre("port 70000 is outside 1..65535 - 8080 applies", HasSubstr(R"("x")")));

    Loc::SetGerman(true);
    const TScopeGuard english([] { Loc::SetGerman(false); });
    EXPECT_EQ(ShownProblem(config.Problems()[0]), "Port 70000 liegt außerhalb von 1..65535 - es gilt 8080");
    EXPECT_EQ(
        ShownProblem(TConfig(Path, {"--kelm-mcp-port:x"}).Problems().back()),
        R"(der Kommandozeilenschalter --kelm-mcp-port:"x" nennt keinen Port von 1 bis 65535 - der Server startet )"
        "nicht");
    EXPECT_EQ(ShownProblem("someone else's words"), "someone else's words");
    EXPECT_EQ(Stored(), R"({"mine":1,"port":70000,"endpoint":"x","skillsExtension":true,)"
                        R"("ideWindowControl":{"workWindow":true},"autoStart":false,"claudePushEnabled":false})");
}

TEST_F(McpConfig, AValueOfTheWrongTypeKeepsTheFileAsItIsUntilTheSettingsAreSaved)
{
    const std::string written =
        R"({"port":"eighty","claudePushEnabled":"yes","ideWindowControl":{"ideFault":"true","workWindow":true}})";
    Testing::WriteBytes(Path, written);
    TConfig config(Path, {});
    EXPECT_EQ(config.Port(), 8080);
    EXPECT_FALSE(config.ClaudePushEnabled());
    EXPECT_FALSE(config.IdeControlEnabled("ideFault"));
    EXPECT_TRUE(config.IdeControlEnabled("workWindow"));
    EXPECT_THAT(config.Problems(),
                ElementsAre(R"("port" holds "eighty", which is no value of its type - 8080 applies, and the file )"
                            "stays as it is until the settings are saved",
                            HasSubstr(R"("claudePushEnabled" holds "yes")"),
                            HasSubstr(R"("ideWindowControl.ideFault" holds "true", which is no value of its type - )"
                                      "false applies")));
    EXPECT_EQ(Testing::ReadBytes(Path), written);
    Loc::SetGerman(true);
    const TScopeGuard english([] { Loc::SetGerman(false); });
    EXPECT_THAT(ShownProblem(config.Problems()[0]), HasSubstr(R"("port" enthält "eighty", das ist kein Wert)"));

    config.SetPort(9000);
    EXPECT_EQ(TConfig(Path, {}).Port(), 9000);
    const auto copies = ListFiles(Folder.Path("settings"), "*.bak");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Testing::ReadBytes(copies[0]), written);
}

TEST_F(McpConfig, AnUnreadableFileIsOnlyReplacedOnceACopyIsKept)
{
    Testing::WriteBytes(Path, "{\"port\": 9000,");
    TConfig config(Path, {});
    EXPECT_THAT(config.Problems(), ElementsAre(HasSubstr("the file is left as it is")));
    EXPECT_EQ(Testing::ReadBytes(Path), "{\"port\": 9000,");

    config.SetIdeControlEnabled("ideFault", true);
    EXPECT_TRUE(TConfig(Path, {}).IdeControlEnabled("ideFault"));
    const auto copies = ListFiles(Folder.Path("settings"), "*.bak");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Testing::ReadBytes(copies[0]), "{\"port\": 9000,");
}

TEST_F(McpConfig, AFailedSaveChangesNeitherTheFileNorTheSetting)
{
    TConfig config(Path, {});
    const auto before = Stored();
    const TWriteFault fault(2);
    EXPECT_THROW(config.SetPort(9000), Exception);
    EXPECT_EQ(config.Port(), 8080);
    EXPECT_EQ(Stored(), before);
}

TEST_F(McpConfig, TheLastPortSwitchWins)
{
    const TConfig good(Path, {"--kelm-mcp-port:abc", "--KELM-MCP-PORT:9000"});
    EXPECT_EQ(good.EffectivePort(), 9000);
    EXPECT_EQ(good.PortSource(), "cmdline");
    const TConfig bad(Path, {"--kelm-mcp-port:9000", "--kelm-mcp-port:abc"});
    EXPECT_EQ(bad.EffectivePort(), 0);
    EXPECT_THAT(bad.Problems(), ElementsAre(HasSubstr(R"(--kelm-mcp-port:"abc" is not a port)")));
}

TEST_F(McpConfig, RecognisesItsFileUnderEveryName)
{
    const TConfig config(Path, {});
    std::filesystem::create_symlink(Folder.Path("settings"), Folder.Path("link"));
    std::filesystem::create_hard_link(Path, Folder.Path("hard.txt"));
    for (auto name :
         {"link/mcp-config.json", "hard.txt", "Settings\\MCP-Config.json", "link/../settings/./mcp-config.json"})
        EXPECT_TRUE(config.IsConfigFile(Folder.Path(name))) << name;
    EXPECT_FALSE(config.IsConfigFile(Folder.Path("mcp-config.json")));
}

TEST_F(McpConfig, TheIdesSettingsAreThoseOfTheUserFolderAsItIsNow)
{
    Config().SetPort(9001);
    const auto first = Config().FilePath();
    Testing::UsePrivateUserFolders(Folder);
    EXPECT_NE(Config().FilePath(), first);
    EXPECT_EQ(Config().FilePath(), CombinePath(ConfigDir(), "mcp-config.json"));
    EXPECT_EQ(Config().Port(), 8080) << "the new folder's settings, not the first one's";
}

} // namespace
} // namespace Kelm::Mcp
