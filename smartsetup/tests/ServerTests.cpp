/*
 * Checks the functions that turn server and credentials input into argument lists for tms, and its
 * answers back into values or error texts. The builders return plain lists. The validator and the
 * parsers fill output variables and report success as a Boolean, so the tests pass the same
 * variables from call to call and also see what a later call leaves in them. The language is state
 * shared by the whole process, so the test that switches to German switches back.
 */
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "smartsetup/engine/Kelm.SmartSetup.Reasons.h"
#include "smartsetup/engine/Kelm.SmartSetup.Servers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Kelm::SmartSetup {
namespace {

using ::testing::ElementsAre;

TEST(ServerCommands, BuildTheirArguments)
{
    // Name, type and URL come back trimmed, so " x " is passed as "x", and the Boolean becomes a
    // word.
    EXPECT_THAT(ServerAddArgs(" x ", " api ", " https://a ", false),
                ElementsAre("server-add", "x", "api", "https://a", "false"));
    EXPECT_THAT(ServerEnableArgs("x", true), ElementsAre("server-enable", "x", "true"));
    EXPECT_THAT(ServerRemoveArgs(" x"), ElementsAre("server-remove", "x"));
    // A server name made of blanks counts as none, so no -server argument appears.
    EXPECT_THAT(CredentialsPrintArgs("  "), ElementsAre("credentials", "-print", "-json"));
    EXPECT_THAT(CredentialsSetArgs(" tms ", " me@example.com ", "", false),
                ElementsAre("credentials", "-server:tms", "-email:me@example.com"));
    // Unlike the e-mail address, the code keeps its leading blank.
    const auto withCode = CredentialsSetArgs("", "", " c0de", true);
    EXPECT_THAT(withCode, ElementsAre("credentials", "-code: c0de", "-check"));
    EXPECT_EQ(TmsCommandLineForLog(withCode), "tms credentials -code:*** -check");
}

TEST(ServerCommands, NameTheFirstMissingField)
{
    std::string missing;
    EXPECT_FALSE(ValidateServerFields(" ", "api", "", missing));
    EXPECT_EQ(missing, "name");
    // A blank URL counts as missing, just like a blank name.
    EXPECT_FALSE(ValidateServerFields("a", "api", " ", missing));
    EXPECT_EQ(missing, "url");
    EXPECT_TRUE(ValidateServerFields("a", "b", "c", missing));
    EXPECT_EQ(missing, "");
}

TEST(ServerCommands, ReadTheServerList)
{
    std::vector<TServerInfo> servers;
    std::string error;
    EXPECT_TRUE(ParseServerList("{}", servers, error));
    EXPECT_TRUE(servers.empty());
    EXPECT_FALSE(ParseServerList("  \r\n", servers, error));
    EXPECT_EQ(error, "parse:empty-answer");
    // An answer that is no JSON becomes the error text itself, trimmed.
    EXPECT_FALSE(ParseServerList("  Error: no config file\r\n", servers, error));
    EXPECT_EQ(error, "Error: no config file");
    // "b" is skipped because its value is no object, and "yes" is a string, so the first server
    // counts as disabled.
    EXPECT_TRUE(ParseServerList(R"({"a": {"url": "https://a", "enabled": "yes"}, "b": 3,
                                    "tms": {"type": "api", "url": "https://tms", "enabled": true}})",
                                servers, error));
    EXPECT_THAT(servers,
                ElementsAre(TServerInfo{"a", "", "https://a", false}, TServerInfo{"tms", "api", "https://tms", true}));
}

TEST(ServerCommands, LearnOnlyWhetherACodeIsStored)
{
    TCredentialsInfo info;
    std::string error;
    EXPECT_TRUE(ParseCredentials(R"({"email": "me@example.com", "code": "  "})", info, error));
    EXPECT_EQ(info.Email, "me@example.com");
    EXPECT_FALSE(info.HasCode);
    EXPECT_TRUE(ParseCredentials(R"({"code": "x"})", info, error));
    EXPECT_TRUE(info.HasCode);
    EXPECT_FALSE(ParseCredentials("", info, error));
    EXPECT_EQ(error, "parse:empty-answer");
    EXPECT_FALSE(ParseCredentials("[]", info, error));
    EXPECT_EQ(error, "parse:unexpected-format");
    // The parse before the failing ones had set this to true, so a failure must not leave the old
    // value standing.
    EXPECT_FALSE(info.HasCode);
}

TEST(ServerCommands, MaskTheSecretEverywhere)
{
    EXPECT_EQ(MaskSecret("code abc and abc", "abc"), "code *** and ***");
    EXPECT_EQ(MaskSecret("code ABC", "abc"), "code ABC");
    // An empty secret must leave the text alone.
    EXPECT_EQ(MaskSecret("text", ""), "text");
}

TEST(ServerCommands, ExplainFailureCodesInBothLanguages)
{
    EXPECT_EQ(RequestErrorText("parse:empty-answer"), "tms gave an empty answer");
    EXPECT_EQ(RequestErrorText("request:no-handler"), "no request handler");
    EXPECT_EQ(RequestErrorText("Error: what tms said"), "Error: what tms said");
    Loc::SetGerman(true);
    EXPECT_EQ(RequestErrorText("parse:empty-answer"), "tms gab eine leere Antwort");
    Loc::SetGerman(false);
}

} // namespace
} // namespace Kelm::SmartSetup
