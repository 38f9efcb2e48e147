#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "host/tests/support/TestHost.h"
#include "platform/os/FileWrite.h"
#include "platform/runtime/MainThread.h"
#include "smartsetup/engine/Kelm.SmartSetup.SbomReport.h"
#include "smartsetup/engine/Kelm.SmartSetup.Settings.h"
#include "smartsetup/plugin/Kelm.SmartSetup.Requests.h"
#include "smartsetup/tests/support/TmsStandInFolder.h"
#include "smartsetup/window/Kelm.SmartSetup.UIRequest.h"
#include "tests/support/ShownText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Kelm::SmartSetup {
namespace {

using namespace std::chrono_literals;
using Kelm::Testing::ShownFormat;
using Kelm::Testing::ShownLevel;
using Kelm::Testing::ShownText;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using Testing::TTmsStandInFolder;

// Without a usable answer the message is a fixed code such as "request:no-handler" and not a
// sentence. The first part needs the handler to be empty, so the test clears what may be left from
// before.
TEST(UIRequests, FailWithACodeWhenNoAnswerComes)
{
    SetUIRequestHandler(nullptr);
    EXPECT_FALSE(HasUIRequestHandler());
    std::vector<TServerInfo> servers;
    std::string message;
    EXPECT_FALSE(RequestServerList(servers, message));
    EXPECT_EQ(message, "request:no-handler");
    EXPECT_FALSE(RequestServerRemove("x", message));
    EXPECT_EQ(message, "request:no-handler");

    // "[]" is valid JSON but not an object, so it counts as malformed just like the text that
    // breaks off. An empty answer has a code of its own.
    for (const auto& [answer, code] : {std::pair{"[]", "request:malformed-answer"},
                                       {"", "request:no-answer"},
                                       {"{\"ok\": ", "request:malformed-answer"}}) {
        SetUIRequestHandler([answer](const std::string&) { return answer; });
        EXPECT_FALSE(RequestServerRemove("x", message));
        EXPECT_EQ(message, code);
    }
    // The message still holds the code from the last round of the loop. A well-formed refusal
    // without a message has to clear it, so that no old code is taken for the reason.
    SetUIRequestHandler([](const std::string&) { return R"({"ok": false})"; });
    EXPECT_FALSE(RequestServerRemove("x", message));
    EXPECT_EQ(message, "") << "the message of a successful send stays";

    std::string seen;
    SetUIRequestHandler([&](const std::string& ARequest) {
        seen = ARequest;
        // The ids travel as one text with an id per line. Both kinds of line ending are accepted,
        // the empty line is dropped and "  c.d " is trimmed, which leaves two ids.
        return R"({"ids": "a.b\r\n\r\n  c.d \n", "ok": true})";
    });
    std::vector<std::string> ids;
    EXPECT_TRUE(RequestSbomList(ids, message));
    EXPECT_THAT(ids, ElementsAre("a.b", "c.d"));
    EXPECT_TRUE(RequestSetCredentials("tms", "me@example.com", "c", true, message));
    // Compares the whole text, so the names of the fields and their order are part of what is
    // checked.
    EXPECT_EQ(seen, R"({"cmd":"credentials-set","server":"tms","email":"me@example.com","code":"c","check":true})");
    // The handler refers to the local "seen" and must not outlive it.
    SetUIRequestHandler(nullptr);
}

class RequestHandlerTest : public ::testing::Test
{
protected:
    RequestHandlerTest()
    {
        // The private folders have to be in place before the settings are written in the lines
        // below.
        Kelm::Testing::UsePrivateUserFolders(FHome);
        SetLogSource("SmartSetup");
        NewSmartSetupSettings()->SetFolder(FFolder.Path());
        FFolder.AddRemote("tms.biz.aurelius", TJson::Object({{"name", "TMS Aurelius"}, {"version", "5.2"}}));
        FFolder.AddRemote("tms.vcl.crypto", TJson::Object({{"url", "ftp://old.example"}}));
        FFolder.AddServer("tms", "api", "https://api.example", true);
        SetUIRequestHandler([this](const std::string& ARequest) { return FRequests.HandleRequest(ARequest); });
    }
    ~RequestHandlerTest() override
    {
        // The handler captures this object, so it is removed first. Cancel then ends a run that a
        // failed test may have left behind.
        SetUIRequestHandler(nullptr);
        FActions->Cancel();
    }

    // Gives the refresher a catalog, which the product details need. It may be called again after
    // products were added, since a catalog shows the folder as it was at the time of the fetch.
    void Fetch()
    {
        FRefresher->Refresh(FFolder.Path());
        ASSERT_TRUE(Kelm::Testing::WaitUntil([&] { return !FRefresher->IsRefreshing(); }));
    }

    // Goes past the Request functions and the shared handler, so a test can compare the raw JSON
    // of an answer.
    std::string Answer(const TJson& ARequest) { return FRequests.HandleRequest(ARequest.ToString()); }

    Kelm::Testing::TScratchFolder FHome;
    Kelm::Testing::TTestHost FHost;
    TTmsStandInFolder FFolder;
    const TRef<ISmartSetupRefresher> FRefresher = NewSmartSetupRefresher();
    const TRef<ISmartSetupActions> FActions = NewSmartSetupActions();
    // Stays the last member: members are initialised in the order of their declaration, and this
    // one is built from the refresher and the actions above.
    TProductRequests FRequests{FRefresher, FActions, [this] { return FFolder.Path(); }};
};

TEST_F(RequestHandlerTest, ManagesServersThroughTms)
{
    std::vector<TServerInfo> servers;
    std::string message;
    ASSERT_TRUE(RequestServerList(servers, message)) << message;
    EXPECT_THAT(servers, ElementsAre(TServerInfo{"tms", "api", "https://api.example", true}));

    EXPECT_EQ(Answer(TJson::Object({{"cmd", "server-add"}, {"name", "x"}, {"type", "y"}, {"url", "z"}})),
              R"({"ok":true,"message":"Server x added"})");
    // The request did not say whether the server is enabled; tms is given "true" as the last
    // argument.
    EXPECT_THAT(FFolder.RunLines(), Contains("server-add x y z true"));
    EXPECT_THAT(FHost.Log(), Contains("[SmartSetup] [Info] Server x added"));

    EXPECT_TRUE(RequestServerEnable("x", false, message));
    EXPECT_FALSE(RequestServerRemove("nowhere", message));
    // What tms prints about its failure reaches the caller unchanged.
    EXPECT_EQ(message, "error: there is no server named nowhere");
    EXPECT_TRUE(RequestServerRemove("x", message));
    // Server x is gone again, which leaves the one the fixture added.
    EXPECT_EQ(FFolder.State()["servers"].Count(), 1u);
}

TEST_F(RequestHandlerTest, NeverShowsTheAccountCode)
{
    // Makes tms print the account code once, as a program might do in its progress output. The
    // code must be replaced by *** before the text goes into the answer or the log.
    FFolder.AddFault(TJson::Object({{"command", "credentials"}, {"print", "echo-code"}, {"times", 1}}));
    std::string message;
    EXPECT_TRUE(RequestSetCredentials(" tms ", " me@example.com ", "s3cret-code", false, message));
    EXPECT_EQ(message, "checking code *** with the server");
    for (const auto& line : FHost.Log())
        EXPECT_THAT(line, Not(HasSubstr("s3cret-code")));
    EXPECT_THAT(FHost.Log(), Contains("[SmartSetup] [Info] checking code *** with the server"));

    // The fault is used up, so this call stores the credentials that the next request reads back.
    ASSERT_TRUE(RequestSetCredentials("tms", "me@example.com", "s3cret-code", false, message));
    TCredentialsInfo info;
    EXPECT_TRUE(RequestCredentials("tms", info, message)) << message;
    EXPECT_EQ(info.Email, "me@example.com");
    EXPECT_TRUE(info.HasCode);
    EXPECT_EQ(message, "") << "the answer of tms is not passed on";

    // Output made up of blanks and line breaks counts as no answer, even though tms itself did not
    // fail.
    FFolder.AddFault(TJson::Object({{"command", "credentials"}, {"output", " \n"}}));
    EXPECT_EQ(Answer(TJson::Object({{"cmd", "credentials-get"}, {"server", "tms"}})),
              TJson::Object({{"ok", false}, {"message", ShownText("Request.EmptyAnswer", "tms gave an empty answer")}})
                  .ToString());

    // The window sends the user to the log, which must then say why tms did not run.
    DeleteFile(FFolder.ProgramPath());
    EXPECT_FALSE(RequestCredentials("tms", info, message));
    EXPECT_THAT(FHost.Log().back(),
                EndsWith(Loc::Format("Cli.ProgramMissing", "tms.exe not found: %s", FFolder.ProgramPath())));
    // The English log keeps the English text whatever language the visible log uses.
    EXPECT_EQ(FHost.EnglishLog().back(), "[SmartSetup] [Warning] tms.exe not found: " + FFolder.ProgramPath());
}

TEST_F(RequestHandlerTest, RefusesWhatItCannotServe)
{
    // Valid JSON that is not an object is refused before a command is looked up.
    EXPECT_EQ(FRequests.HandleRequest("[1]"), R"({"ok":false,"message":"malformed request"})");
    // Command names are matched with exact case.
    EXPECT_EQ(Answer(TJson::Object({{"cmd", "Server-List"}})),
              R"({"ok":false,"message":"unknown request \"Server-List\""})");

    FFolder.AddFault(TJson::Object({{"command", "doctor"}, {"hang", true}}));
    ASSERT_TRUE(FActions->Start(TSmartSetupAction::saDoctor, FFolder.Path(), {}, false));
    // Waits until tms has really started, because the request below has to meet a run in progress.
    ASSERT_TRUE(Kelm::Testing::SleepUntil([&] { return FFolder.Runs().size() == 1; }));
    EXPECT_EQ(Answer(TJson::Object({{"cmd", "server-list"}})),
              TJson::Object({{"ok", false},
                             {"message", ShownFormat("Action.Busy", "A run is already in progress: %s", "tms doctor")}})
                  .ToString());
    FActions->Cancel();
    ASSERT_TRUE(Kelm::Testing::SleepUntil([&] { return !FActions->IsRunning(); }));
    // The refused request never started tms: the run of "doctor" is still the only one recorded.
    EXPECT_THAT(FFolder.RunLines(), ElementsAre("doctor"));

    // Settings objects share what they store. Clearing the folder through a new object is enough
    // for the handler to answer that no folder is set, although the function given to FRequests
    // still returns a path.
    NewSmartSetupSettings()->SetFolder("");
    EXPECT_EQ(Answer(TJson::Object({{"cmd", "sbom-list"}})),
              TJson::Object({{"ok", false}, {"message", NoFolderMessage().Shown}}).ToString());
}

TEST_F(RequestHandlerTest, StopsATmsThatDoesNotAnswer)
{
    FFolder.AddFault(TJson::Object({{"command", "server-list"}, {"hang", true}}));
    // Shortens the time limit within this test. With the normal limit the hanging tms would hold
    // the test up for much longer.
    const TScopedTimeLimit limit(TimeLimits::SmartSetup::TmsRequest, 200ms);
    EXPECT_EQ(Answer(TJson::Object({{"cmd", "server-list"}})),
              TJson::Object({{"ok", false}, {"message", ShownText("Request.TimedOut", "tms did not answer in time.")}})
                  .ToString());
}

TEST_F(RequestHandlerTest, ListsTheProductsWithSboms)
{
    // No products with an SBOM is a success with an empty text, not a failure.
    EXPECT_EQ(Answer(TJson::Object({{"cmd", "sbom-list"}})), R"({"ids":"","ok":true})");
    ASSERT_TRUE(
        NewTmsCli(FFolder.Path())->Run({"install", "tms.biz.aurelius", "tms.vcl.crypto"}, {}, nullptr).Succeeded());
    // Just one of the two installed products gets an SBOM, so the answer proves that being
    // installed is not enough. Each id ends with a line break, the form RequestSbomList splits
    // again.
    ASSERT_TRUE(NewTmsCli(FFolder.Path())->Run({"sbom-generate", "tms.vcl.crypto"}, {}, nullptr).Succeeded());
    Fetch();
    EXPECT_EQ(Answer(TJson::Object({{"cmd", "sbom-list"}})), R"({"ids":"tms.vcl.crypto\n","ok":true})");
}

TEST_F(RequestHandlerTest, DescribesAProduct)
{
    // An empty object stands for "nothing known", both before the first fetch and for an id the
    // catalog does not have.
    EXPECT_EQ(FRequests.ProductMetaJson("tms.biz.aurelius"), "{}") << "before the first catalog";
    ASSERT_TRUE(
        NewTmsCli(FFolder.Path())->Run({"install", "tms.biz.aurelius", "tms.vcl.crypto"}, {}, nullptr).Succeeded());
    // Added without any fields, to show the details of a product that has defaults only. It has to
    // be there before Fetch, which takes the catalog.
    FFolder.AddRemote("solo");
    Fetch();
    EXPECT_EQ(FRequests.ProductMetaJson("unknown"), "{}");

    const auto meta = TJson::Parse(FRequests.ProductMetaJson("tms.biz.aurelius"));
    EXPECT_EQ(meta["docs"].AsString(), "https://example.com/tms.biz.aurelius");
    EXPECT_EQ(meta["helpFile"].AsString(), FFolder.Path("Products/tms.biz.aurelius/Doc/tms.biz.aurelius.chm"));
    EXPECT_EQ(meta["docsRefused"].AsString(), "");
    EXPECT_TRUE(meta["installed"].AsBool());
    EXPECT_FALSE(meta["updatable"].AsBool());
    EXPECT_EQ(meta.Members()[0].Name, "docs");
    // A fact ends with a hard line break, a backslash at the end of the line.
    EXPECT_THAT(meta["details"].AsString(),
                HasSubstr("### TMS Aurelius\r\n`tms.biz.aurelius`\r\n\r\n" +
                          ShownFormat("Details.Installed", "Installed: %s", "**5.2**") + "\\\r\n" +
                          ShownFormat("Details.Available", "Available: %s", "5.2") + "\\\r\n"));
    EXPECT_THAT(meta["details"].AsString(), HasSubstr(ShownText("Details.SbomMissing", "SBOM: none yet") + "\r\n"));
    EXPECT_THAT(meta["details"].AsString(),
                HasSubstr("#### " + ShownText("Details.Frameworks", "Frameworks") +
                          "\r\n- **vcl**: win32intel, win64intel (" +
                          ShownFormat("Details.IdeSince", "since %s", "delphi10") + ")\r\n"));

    const auto refusal = "tms.vcl.crypto: " + ShownFormat("Meta.RefusedScheme",
                                                          "The documentation address \"%s\" does not start with "
                                                          "http:// or https:// - it is not opened.",
                                                          "ftp://old.example");
    // Every request returns the refusal, but the log gets it once. Otherwise, selecting the same
    // product again and again would fill the log with the same warning.
    for (int i = 0; i < 3; ++i)
        EXPECT_THAT(TJson::Parse(FRequests.ProductMetaJson("tms.vcl.crypto"))["docsRefused"].AsString(),
                    HasSubstr("ftp://old.example"));
    EXPECT_EQ(
        std::count(FHost.Log().begin(), FHost.Log().end(), "[SmartSetup] " + ShownLevel("Warning") + " " + refusal), 1);

    // Without a name the id serves as the heading. The backslash joins facts within a paragraph,
    // so the last fact, the license, has none before the blank line.
    EXPECT_EQ(TJson::Parse(FRequests.ProductMetaJson("solo"))["details"].AsString(),
              "### solo\r\n`solo`\r\n\r\n*" + ShownText("Details.NotInstalled", "Not installed") + "*\\\r\n" +
                  ShownFormat("Details.Available", "Available: %s", "1.0.0") + "\\\r\n" +
                  ShownFormat("Details.Server", "Server: %s", "tms") + "\\\r\n" +
                  ShownFormat("Details.License", "License: %s", "registered") + "\r\n\r\n*" +
                  ShownText("Details.OnlyWhenInstalled", "More details are available once the product is installed.") +
                  "*");
}

TEST(ProductDetails, OfAProductWithoutNameOrInstallation)
{
    TProductInfo product;
    // With neither name nor versions the id itself becomes the heading, set as code, and is not
    // repeated below. Facts without a value, such as the available version, get no line at all.
    product.Id = "a.b";
    EXPECT_EQ(TProductRequests::DetailsMarkdown(product, nullptr, ""),
              "### `a.b`\r\n\r\n*Not installed*\r\n\r\n*More details are available once the product is installed.*");
}

/// The text of a paragraph as it shows, with "|" where a line breaks.
std::string ShownLines(const TMdNode& AParagraph)
{
    std::string text;
    // A node with children adds nothing of its own and is followed down to its leaves. "Installed:
    // **13.1**" therefore yields "Installed: " from the plain text and "13.1" from inside the bold
    // node.
    for (const auto& child : AParagraph.Children)
        text += child->NodeType == ntLineBreak ? "|" : child->Children.empty() ? child->Text : ShownLines(*child);
    return text;
}

TEST(ProductDetails, ShowEachFactOnALineOfItsOwn)
{
    TProductInfo product{.Id = "tms.vcl.uipack",
                         .Name = "TMS VCL UI Pack",
                         .InstalledVersion = "13.1",
                         .RemoteVersion = "13.2",
                         .LicenseStatus = "registered",
                         .Server = "tms",
                         .Pinned = true,
                         .Installed = true};
    // Runs the text through the Markdown parser, since a plain line end would look right in the
    // source and still flow into one line when shown.
    const auto document = TMdParser().Parse(TProductRequests::DetailsMarkdown(product, nullptr, ""));
    // The three blocks are the heading, the id and the facts; the last one is examined below.
    ASSERT_EQ(document->ChildCount(), 3);
    EXPECT_EQ(ShownLines(document->GetChild(2)),
              "Installed: 13.1|Available: 13.2|Server: tms|License: registered|SBOM: none yet|Pinned to this version");
}

TEST(SbomReport, CountsFilesWrittenJustBeforeTheFileTimeTicked)
{
    Kelm::Testing::TTestHost host;
    SetLogSource("SmartSetup");
    const Kelm::Testing::TScratchFolder tms;
    const auto start = CurrentTime();
    TTimePoint startedAt;
    {
        // Holds the clock still while the start of the run is taken. The block ends the fake time
        // before any file is written.
        const TFakeClock clock(start);
        startedAt = SbomRunStart();
    }
    // A file system with coarse times gives a file written right after the start an earlier time.
    SetFileModified(tms.Write("Products/a/a.cdx.json", "{}"), start - 1s);
    SetFileModified(tms.Write("Products/b/b.cdx.json", "{}"), start - 1h);
    // The start has to lie early enough to count a file dated one second before it, but not one
    // dated an hour before. So "a" is written and "b" is unchanged. "c" has no file and "-x" is
    // not accepted as an id, which makes two products without an SBOM.
    ReportSboms(tms.Path(), {"a", "b", "c", "-x"}, startedAt);
    const auto info = "[SmartSetup] " + ShownLevel("Info") + " ";
    EXPECT_THAT(host.Log(),
                ElementsAre(info + ShownFormat("Sbom.Written", "SBOM written: %s", tms.Path("Products/a/a.cdx.json")),
                            info + ShownFormat("Sbom.Summary",
                                               "%d SBOM file(s) written, %d left unchanged, %d product(s) without "
                                               "one. They lie next to the product under %s.",
                                               1, 1, 2, tms.Path("Products"))));
    // Checked in a German run alone, because there the wording changes with the number: one
    // "Datei" but two "Produkte".
    if (Kelm::Testing::RunInGerman()) {
        EXPECT_THAT(host.Log().back(), HasSubstr("1 SBOM-Datei geschrieben, 1 unverändert gelassen, 2 Produkte ohne."));
    }
    EXPECT_THAT(host.EnglishLog().back(), HasSubstr("1 SBOM file(s) written, 1 left unchanged, 2 product(s) without"));
}

} // namespace
} // namespace Kelm::SmartSetup
