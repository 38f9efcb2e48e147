/*
 * Checks how skill folders on disk become parsed frontmatter, MCP resources and entries of
 * skills/list, first on plain strings and then against a running server. The server tests write
 * files below the skills folder, start library, extension and watcher together, and compare what a
 * client receives with what the log says. Files written before the start can be asked for at once;
 * later changes arrive through the watcher, so those tests poll or wait for a notification before
 * they compare. A skill that breaks a rule is expected to stay readable as a resource while the
 * extension refuses it with a reason.
 */
#include "host/tests/support/TestHost.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/core/server/Kelm.MCP.ServerHost.h"
#include "mcp/skills/Kelm.MCP.Resource.SkillWatcher.h"
#include "mcp/skills/Kelm.MCP.Skills.Extension.h"
#include "platform/mcp/testing/McpClient.h"
#include "platform/os/FileWrite.h"
#include "platform/runtime/Hash.h"
#include "tests/support/ShownText.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using namespace std::literals;
using testing::HasSubstr;

// Name and description go in unquoted, so YAML decides their type: "42" becomes a number and "[a,
// b]" a list. The extra "---" in the body shows that the block ends at the second marker, not at
// the last one.
std::string SkillText(std::string_view AName, std::string_view ADescription = "Does it.")
{
    return fmt::format("---\nname: {}\ndescription: {}\n---\n# Body\n---\n", AName, ADescription);
}

TEST(SkillFrontmatter, KeepsEveryKeyAsJson)
{
    // Blank lines before the block are skipped, with either line ending, and "k: v" after it is
    // ignored. JSON has no NaN, so ".nan" stays a string, while "~" becomes null. Name() finds the
    // key although it is written "Name", and Fields keeps that spelling.
    const auto frontmatter =
        ParseFrontmatter("\n \r\n---\nName: x\nn: 42\nf: .nan\nm:\n  a: [true, ~, 1.5]\n---\nk: v");
    EXPECT_EQ(frontmatter.Name(), "x");
    EXPECT_EQ(frontmatter.Fields.ToString(), R"({"Name":"x","n":42,"f":".nan","m":{"a":[true,null,1.5]}})");
}

TEST(SkillFrontmatter, NamesEveryProblem)
{
    // One character above the limit of 64.
    const std::string longName(65, 'a');
    // Each case holds the text, the directory name and the expected problems joined by "|", where
    // an empty string means none. "My" in directory "My" breaks just the character rule, while
    // "my" there breaks just the comparison, which is case-sensitive. The name of 100000
    // characters is counted in full but quoted with its first 100. A name that is no string counts
    // as missing and is not compared with the directory. An opening marker with a trailing space,
    // or a block without an end, is no frontmatter.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {SkillText("ok", std::string(1024, 'x')), "ok", ""},
        {SkillText("ok", std::string(1025, 'x')), "ok", "description has 1025 characters, at most 1024 are allowed"},
        {SkillText(longName), longName, "name has 65 characters, at most 64 are allowed"},
        {SkillText("My"), "My", R"(name may only contain a-z, 0-9 and "-")"},
        {SkillText("my"), "My", R"(name "my" differs from the directory name "My")"},
        {SkillText(std::string(100'000, 'n')), "n",
         "name has 100000 characters, at most 64 are allowed|name \"" + std::string(100, 'n') +
             "...\" differs from the directory name \"n\""},
        {SkillText("-a--b"), "-a--b", R"(name must not start or end with "-"|name must not contain "--")"},
        {SkillText("42", "[a, b]"), "42",
         "name is missing or not a string|description is missing, empty or not a string"},
        {"--- \nname: x\n---", "x", "no frontmatter: the file does not start with a ---/--- block"},
        {"---\nname: x\n", "x", "no frontmatter: the file does not start with a ---/--- block"}};
    for (const auto& [text, folder, problems] : cases)
        EXPECT_EQ(Join(ValidateSkillFrontmatter(ParseFrontmatter(text), folder), "|"), problems);
    // A YAML error is stored in ReadError instead of being thrown. What follows the prefix is left
    // open here.
    EXPECT_THAT(ParseFrontmatter("---\na: [}\n---").ReadError, testing::StartsWith("frontmatter is no valid YAML: "));
}

// Members are destroyed in reverse order: the watcher first, then the server, then the library
// that both the watcher and the extension were given. Keep the library declared before the server.
class Skills : public testing::Test
{
protected:
    static std::string Path(const std::string& ABelow) { return TSkillLibrary::Folder() + "/" + ABelow; }
    static void Write(const std::string& ABelow, std::string_view ABytes) { Testing::WriteBytes(Path(ABelow), ABytes); }

    // Call it after the test has written its first files. Extension and watcher are set up before
    // Start, so the first request of the returned client already meets them. The settle time is
    // how long the watcher lets changes come to rest; a short one keeps the waits of the tests
    // short.
    Testing::TMcpClient Serve(std::chrono::milliseconds ASettleTime = std::chrono::milliseconds(200))
    {
        Library.emplace(Server.Catalog().Resources);
        RegisterSkillsExtension(Server.Catalog().Extensions, *Library, nullptr);
        Watcher.emplace(*Library, Server, ASettleTime);
        Server.Start();
        return Testing::TMcpClient(Server.Port());
    }

    // Declared first, so it is constructed before the settings and the server and outlives them.
    Testing::TTestHost Host;
    TConfig Settings{ConfigDir() + "/mcp-config.json", {fmt::format("--kelm-mcp-port:{}", Testing::FreePort())}};
    std::optional<TSkillLibrary> Library;
    TMCPServer Server{Settings, Testing::BinPath("Plugins")};
    std::optional<TSkillWatcher> Watcher;
};

TEST_F(Skills, AreOfferedWithTheDigestsOfWhatAClientReads)
{
    Write("demo/SKILL.md", SkillText("demo"));
    // Three bytes of BOM and four of text: 7 bytes on disk, of which a client reads 4.
    Write("demo/docs/a.md", "\xEF\xBB\xBFtext");
    // The sv literal keeps the zero byte; as a plain C string the content would end after "a". The
    // three bytes 61 00 62 are expected below as Base64, "YQBi".
    Write("demo/blob", "a\0b"sv);
    // A folder without SKILL.md is no skill, which is why the list below has one entry.
    Write("no-skill/readme.md", "");
    auto client = Serve();

    const auto skills = client.Request("skills/list").Result()["skills"];
    ASSERT_EQ(skills.Count(), 1u);
    EXPECT_EQ(client.Request("skills/get", R"({"uri":"corvane://skill/demo/SKILL.md"})").Result()["skill"], skills[0]);
    // Digest and size belong to "text" without the BOM, so a client can verify exactly what it has
    // read.
    EXPECT_EQ(skills[0]["resources"][2], TJson::Object({{"uri", "corvane://skill/demo/docs/a.md"},
                                                        {"digest", "sha256:" + HashHex(haSha256, "text")},
                                                        {"size", 4}}));
    // Only agents read what a resource is, in a German IDE too.
    EXPECT_THAT(client.List("resources/list", "resources").ToString(),
                HasSubstr(R"("description":"Companion file of the \"demo\" skill.")"));
    EXPECT_EQ(client.ReadResource("corvane://skill/demo/docs/a.md"), "text");
    EXPECT_EQ(client.ReadResource("corvane://skill/demo/blob"), "YQBi");
    EXPECT_THAT(Host.Log(), testing::Contains(testing::EndsWith(Testing::ShownFormat(
                                "Skills.SizeDiffers",
                                "%s: resources/read delivers %d bytes, the file has %d (a BOM or an encoding the text "
                                "reader changes). Digest and size follow the delivered bytes.",
                                Path("demo/docs/a.md"), 4, 7))));
}

TEST_F(Skills, WithAProblemStayReadableButAreRefusedWithTheReason)
{
    Write("many/SKILL.md", SkillText("other"));
    // 511 text files plus SKILL.md and big.png make 513, one above the limit of 512.
    for (int i = 0; i < 511; ++i)
        Write(fmt::format("many/{}.txt", i), "");
    Write("many/big.png", std::string(9 * 1024 * 1024, 'x'));
    auto client = Serve();

    EXPECT_EQ(client.Request("skills/list").Result()["skills"], TJson::Array());
    EXPECT_EQ(client.ReadResource("corvane://skill/many/SKILL.md"), SkillText("other"));
    // All three reasons come in one message, separated by "; ": the name, the number of files,
    // then the file that is too big to deliver.
    EXPECT_EQ(client.Request("skills/get", R"({"uri":"corvane://skill/many/SKILL.md"})").ErrorMessage(),
              R"(Skill many is not offered: name "other" differs from the directory name "many"; 513 files exceed the )"
              "limit of 512; file corvane://skill/many/big.png cannot be delivered");
    // The inner text is a translated message of its own and is put into the outer one, so both are
    // looked up in the language shown.
    EXPECT_THAT(
        Host.Log(),
        testing::Contains(HasSubstr(Testing::ShownFormat(
            "Skills.OverLimit", R"(Skill "%s": %s. Registered as resource; the skills extension does not offer it.)",
            "many", Testing::ShownFormat("Skills.TooManyFiles", "%d files exceed the limit of %d", 513, 512)))));
    // A uri of the wrong type is answered like a missing one, and an empty cursor is an error, not
    // a request for the first page.
    EXPECT_THAT(client.Request("skills/get", R"({"uri":1})").ErrorMessage(), HasSubstr("uri is required"));
    EXPECT_THAT(client.Request("skills/list", R"({"cursor":""})").ErrorMessage(), HasSubstr("Invalid cursor"));
}

TEST_F(Skills, AWrongFrontmatterIsReportedOnceInOneSentence)
{
    Write("demo/SKILL.md", SkillText("demo"));
    auto client = Serve();
    // Reads the log anew on each call and keeps the lines about "bad", so messages about "demo" do
    // not count.
    const auto warnings = [&] {
        TStringArray lines;
        std::ranges::copy_if(Host.Log(), std::back_inserter(lines),
                             [](const std::string& ALine) { return Contains(ALine, R"(Skill "bad")"); });
        return lines;
    };
    const auto listed = [&](const std::string& AUri) {
        return Contains(client.List("resources/list", "resources").ToString(), AUri);
    };
    Write("bad/SKILL.md", "---\nname: [}\n---\n");
    // The broken file is still registered as a resource, which makes its arrival visible to a
    // client.
    ASSERT_TRUE(Testing::WaitUntil([&] { return listed("corvane://skill/bad/SKILL.md"); }));
    // Changes reach the library in order: once this one is there, every event of the broken file has been handled.
    Write("demo/later.md", "");
    ASSERT_TRUE(Testing::WaitUntil([&] { return listed("corvane://skill/demo/later.md"); }));

    const auto lines = warnings();
    ASSERT_EQ(lines.size(), 1u) << Join(lines, "\n");
    const auto* english = R"(Skill "%s": %s. The skills extension does not offer it.)";
    const auto notOffered = Testing::ShownText("Skills.NotOffered", english);
    // The parser's own message lies in the middle of the line and is not fixed here. So the text
    // up to it is compared, and the end of the line separately.
    EXPECT_THAT(lines[0],
                HasSubstr(Testing::ShownFormatUpTo("Skills.NotOffered", english, "%s.", "bad") +
                          Testing::ShownFormatUpTo("Skills.NoYaml", "frontmatter is no valid YAML: %s", "%s")));
    // Takes what follows the last placeholder, in English ". The skills extension does not offer
    // it.", whatever the language shown.
    EXPECT_THAT(lines[0], testing::EndsWith(notOffered.substr(notOffered.rfind("%s") + 2)));
    EXPECT_THAT(lines[0], testing::Not(HasSubstr(".. The skills"))) << "one full stop";
    EXPECT_THAT(lines[0], testing::Not(testing::ContainsRegex("[\r\n]"))) << "one line";
}

/// The warnings of the log that name the skill.
TStringArray WarningsAbout(Testing::TTestHost& AHost, std::string_view ASkill)
{
    TStringArray lines;
    // Searches the English log, so callers can compare with English text in any IDE language. The
    // closing quote in the pattern keeps a longer name with the same beginning out.
    std::ranges::copy_if(AHost.EnglishLog(), std::back_inserter(lines), [&](const std::string& ALine) {
        return Contains(ALine, fmt::format(R"(Skill "{}")", ASkill));
    });
    return lines;
}

TEST_F(Skills, ThatBreakARuleAreRefusedWithTheirReasonOnceAndStayReadable)
{
    const std::string longName(65, 'n');
    Write("long-desc/SKILL.md", SkillText("long-desc", std::string(1068, 'a')));
    Write(longName + "/SKILL.md", SkillText(longName));
    Write("wrong-name/SKILL.md", SkillText("other"));
    // Exactly at the limit of 1024, so it is offered. The end of the test adds one character to
    // it.
    Write("edge/SKILL.md", SkillText("edge", std::string(1024, 'a')));
    Write("fine/SKILL.md", SkillText("fine"));
    auto client = Serve();

    // Asks the server anew on each call, so it can also serve as the condition of a wait.
    const auto offered = [&] {
        TStringArray names;
        const auto skills = client.Request("skills/list").Result()["skills"];
        for (const auto& skill : skills.Items())
            names.push_back(skill["frontmatter"]["name"].AsString());
        return names;
    };
    EXPECT_THAT(offered(), testing::UnorderedElementsAre("edge", "fine"));
    EXPECT_EQ(client.ReadResource("corvane://skill/long-desc/SKILL.md"),
              SkillText("long-desc", std::string(1068, 'a')));
    const std::pair<std::string, std::string> refused[] = {
        {"long-desc", "description has 1068 characters, at most 1024 are allowed"},
        {longName, "name has 65 characters, at most 64 are allowed"},
        {"wrong-name", R"(name "other" differs from the directory name "wrong-name")"}};
    const auto state = SkillsExtensionStateJson(Server.Catalog().Extensions, Library->SkillManifests());
    // The reason must read the same in the extension's state and in the log. ElementsAre with a
    // single matcher also demands that there is exactly one warning for each skill.
    for (const auto& [skill, reason] : refused) {
        EXPECT_THAT(state["refused"].ToString(),
                    HasSubstr(TJson::Object({{"name", skill}, {"reason", reason}}).ToString()));
        EXPECT_THAT(WarningsAbout(Host, skill),
                    testing::ElementsAre(HasSubstr(
                        fmt::format(R"(Skill "{}": {}. The skills extension does not offer it.)", skill, reason))));
    }

    EXPECT_THAT(Host.Log(),
                testing::Contains(HasSubstr(Testing::ShownFormat(
                    "Skills.TooLong", "%s has %d characters, at most %d are allowed", "description", 1068, 1024))));

    // One character more, and the skill that was offered is refused, with one line.
    Write("edge/SKILL.md", SkillText("edge", std::string(1025, 'a')));
    ASSERT_TRUE(Testing::WaitUntil([&] { return offered() == TStringArray{"fine"}; }));
    // The skill had no reason to be warned about while it was offered, so this one line comes from
    // the change.
    EXPECT_THAT(WarningsAbout(Host, "edge"), testing::ElementsAre(HasSubstr("description has 1025 characters")));
}

TEST_F(Skills, MovedInWholeAreRegisteredOnce)
{
    Write("fine/SKILL.md", SkillText("fine"));
    auto client = Serve();
    // Beside the skills folder, on the same file system.
    const auto outside = TSkillLibrary::Folder() + "/../moved";
    // The name differs from the directory "moved" on purpose: each time the folder is handled, the
    // mismatch can add a warning, which makes a second handling countable.
    Testing::WriteBytes(outside + "/SKILL.md", SkillText("other"));
    Testing::WriteBytes(outside + "/a.md", "a");
    // Renaming the folder makes both files appear at once, unlike writing them one after the
    // other.
    MoveFile(outside, Path("moved"));

    ASSERT_TRUE(Testing::WaitUntil(
        [&] { return Contains(client.List("resources/list", "resources").ToString(), "corvane://skill/moved/a.md"); }));
    // Settles once more, so that a second handling of the move would be over by now.
    Write("fine/later.md", "");
    ASSERT_TRUE(Testing::WaitUntil([&] {
        return Contains(client.List("resources/list", "resources").ToString(), "corvane://skill/fine/later.md");
    }));
    EXPECT_EQ(WarningsAbout(Host, "moved").size(), 1u) << Join(WarningsAbout(Host, "moved"), "\n");
    for (const auto* uri : {"corvane://skill/moved/SKILL.md", "corvane://skill/moved/a.md"})
        EXPECT_EQ(
            std::ranges::count_if(Host.EnglishLog(), [&](const std::string& ALine) { return Contains(ALine, uri); }), 1)
            << uri << "\n"
            << Join(Host.EnglishLog(), "\n");
}

/// Hears whether its file has changed.
struct TChangeSeen
{
    void Changed(IFileSystemMonitor&, const std::string&, TFileChangeType) { Seen = true; }
    // The handler points to this object, so it must be removed from the monitor before the object
    // goes. A second call gives a handler for the same target, which RemoveFile is passed.
    TMonitorChangeHandler Handler() { return TMonitorChangeHandler::Of<&TChangeSeen::Changed>(this); }
    bool Seen = false;
};

TEST_F(Skills, AreReadOnceTheirSaveHasSettled)
{
    Write("demo/SKILL.md", SkillText("demo"));
    // Long enough that the save below is surely over within it, also in a slow build.
    auto client = Serve(std::chrono::seconds(2));
    const auto monitor = NewFileSystemMonitor();
    TChangeSeen emptied;
    ASSERT_TRUE(monitor->AddFile(Path("demo/SKILL.md"), emptied.Handler(), nfSize | nfLastWrite));

    // A save that empties the file first, and writes it only once the change has reached the IDE.
    Write("demo/SKILL.md", "");
    // Once this monitor has seen the empty file, the change was observable from outside, so the
    // test does not pass merely because both writes fell together.
    ASSERT_TRUE(Testing::WaitUntil([&] { return emptied.Seen; }));
    Write("demo/SKILL.md", SkillText("demo", "Saved."));
    ASSERT_TRUE(Testing::WaitUntil(
        [&] { return client.Request("skills/list").Result()["skills"][0]["frontmatter"]["description"] == "Saved."; }));
    // An empty SKILL.md has no frontmatter and would be warned about, so a silent log shows that
    // the state in between was not taken over.
    EXPECT_THAT(Host.Log(), testing::Not(testing::Contains(HasSubstr(R"(Skill "demo")"))));
    monitor->RemoveFile(Path("demo/SKILL.md"), emptied.Handler());
}

TEST_F(Skills, FollowTheDiskAlsoWhenTheirEntryIsDeletedAndCreated)
{
    Write("demo/SKILL.md", SkillText("demo"));
    auto client = Serve();
    // Opened before the first change, so that its notification is not missed.
    auto stream = client.Listen();
    const auto offered = [&] { return client.Request("skills/list").Result()["skills"][0]; };

    Write("demo/new/a.md", "one");
    // A new file changes the list; new content in a known file is announced for its URI instead.
    stream.WaitFor("notifications/resources/list_changed");
    Write("demo/new/a.md", "three");
    stream.WaitFor("notifications/resources/updated", "corvane://skill/demo/new/a.md");
    // The list announces the new size, once.
    const auto listed = [&] { return client.List("resources/list", "resources"); };
    // "one" has 3 bytes and "three" has 5. The entry at index 1 is the companion file, after
    // SKILL.md.
    EXPECT_TRUE(Testing::WaitUntil([&] { return listed()[1]["size"] == 5; }));
    EXPECT_EQ(listed().Count(), 2u);

    // Without its SKILL.md the folder is no skill any more, so the companion file leaves the list
    // too, although it is still on disk.
    DeleteFile(Path("demo/SKILL.md"));
    ASSERT_TRUE(Testing::WaitUntil([&] { return offered().IsNull(); }));
    EXPECT_EQ(client.List("resources/list", "resources"), TJson::Array());

    Write("demo/SKILL.md", SkillText("demo", "Changed."));
    ASSERT_TRUE(Testing::WaitUntil([&] { return offered()["frontmatter"]["description"] == "Changed."; }));
    // The companion file was not written again, so its return shows that the new SKILL.md brings
    // back the whole folder.
    EXPECT_EQ(client.ReadResource("corvane://skill/demo/new/a.md"), "three");
}

} // namespace
} // namespace Kelm::Mcp
