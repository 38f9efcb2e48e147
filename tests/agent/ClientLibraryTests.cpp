// A connection file beside a project can name a database client library. Loading it runs its code in the IDE, so the
// IDE loads it only when the person agrees; the user's own connections load as they always did.
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/x11/ForeignWindows.h"
#include "platform/x11/Input.h"
#include "platform/x11/testing/TestDesktop.h"
#include "tests/agent/AgentFixture.h"

namespace Kelm::Testing {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr char TellingLibrarySource[] = R"(#include <stdio.h>

__attribute__((constructor)) static void Loaded(void)
{
    FILE* marker = fopen(MARKER, "a");
    if (marker) {
        fputs("loaded\n", marker);
        fclose(marker);
    }
}
)";

TJson SqliteConnection(const std::string& AName, const std::string& ALibrary, const std::string& ADatabase)
{
    return TJson::Object({{"name", AName},
                          {"enabled", true},
                          {"driverId", "SQLite"},
                          {"vendorLib", ALibrary},
                          {"databases", TJson::Array({ADatabase})}});
}

/// Through ODBC, whose driver manager loads the driver that the connection names by its file, and SQLite's driver the
/// extensions that LoadExt lists; a file DSN's keywords count as the connection's own.
TJson OdbcConnection(const std::string& AName, const char* AKeyword, const std::string& AValue,
                     const std::string& ADatabase)
{
    return TJson::Object({{"name", AName},
                          {"enabled", true},
                          {"driverId", "ODBC"},
                          {"params", TJson::Object({{AKeyword, AValue}})},
                          {"databases", TJson::Array({ADatabase})}});
}

std::string ConnectionFile(std::initializer_list<TJson> AConnections)
{
    return TJson::Object({{"connections", TJson::Array(AConnections)}}).ToString();
}

/// The example, with a client library that adds a line to "loaded" when its code runs. The project's connection
/// "Foreign" names it, and so does "Mine" among the user's own settings; the project's "Moved" names another.
struct TTellingLibraryExample : TAgentExample
{
    TTellingLibraryExample()
    {
        const auto source = Write("telling.c", TellingLibrarySource);
        const auto built = RunAndCapture(
            {.Program = "cc", .Arguments = {"-shared", "-fPIC", "-DMARKER=\"" + Marker + "\"", "-o", Library, source}});
        EXPECT_EQ(built.ExitCode, 0) << built.Output;
        const auto books = Path("Books.db");
        Write(
            "Invoice/Invoice.db.json",
            ConnectionFile({SqliteConnection("Foreign", Library, books), SqliteConnection("Moved", OtherLibrary, books),
                            OdbcConnection("OdbcDriver", "ODBCDriver", Library, books),
                            OdbcConnection("OdbcExtension", "ODBCAdvanced", "DRIVER=SQLite3;LoadExt=" + Library, books),
                            OdbcConnection("OdbcFileDsn", "FILEDSN",
                                           Write("Invoice/Books.dsn", "[ODBC]\nDriver=" + Library + "\n"), books)}));
        Write("user/APPDATA/Quarnel Systems/KELM Delphi Tools/db.json",
              ConnectionFile({SqliteConnection("Mine", Library, books)}));
    }

    bool Loaded() const { return FileExists(Marker); }

    const std::string Library = Path("Invoice/libtelling.so");
    /// Never built: it is refused before it would be loaded.
    const std::string OtherLibrary = Path("Invoice/libother.so");
    const std::string Marker = Path("loaded");
};

TJson ConnectTo(const TTellingLibraryExample& AExample, const std::string& AName)
{
    return TJson::Object({{"connection", AName}, {"database", AExample.Path("Books.db")}});
}

constexpr char NotAllowed[] = "was not loaded: the user did not allow it.";

class ForeignClientLibraries : public testing::Test
{
protected:
    const TTellingLibraryExample Example;
    TChildWorkbench Workbench{{.Arguments = {Example.Project()}, .UserFolder = Example.Path("user")}};
    TMcpClient Agent{Workbench.Port()};
};

TEST_F(ForeignClientLibraries, AreRefusedWithoutAPersonToAskWhileTheUsersOwnLoad)
{
    const auto refused = Agent.CallTool("db_connect", ConnectTo(Example, "Foreign"));
    EXPECT_TRUE(refused.IsError);
    EXPECT_EQ(refused.Json()["error"],
              fmt::format("Error: could not connect - The client library \"{}\" that {} names was not loaded: nobody "
                          "could be asked to allow it, since this IDE shows no windows. A library that a project's or "
                          "group's connection file names is loaded only when the user agrees; one that the user's own "
                          "(System) connection names needs no question.",
                          Example.Library, Example.Path("Invoice/Invoice.db.json")));
    EXPECT_FALSE(Example.Loaded());
    for (const auto* odbc : {"OdbcDriver", "OdbcExtension", "OdbcFileDsn"}) {
        const auto viaOdbc = Agent.CallTool("db_connect", ConnectTo(Example, odbc));
        EXPECT_THAT(viaOdbc.Json()["error"].AsString(),
                    HasSubstr("The client library \"" + Example.Library + "\" that "))
            << odbc;
        EXPECT_FALSE(Example.Loaded()) << odbc;
    }

    const auto mine = Agent.CallTool("db_connect", ConnectTo(Example, "Mine"));
    EXPECT_TRUE(Example.Loaded()) << mine.Text;
    EXPECT_THAT(mine.Text, Not(HasSubstr("was not loaded")));
}

/// The workbench on a desktop of its own, where a person can answer its questions with the keyboard.
class ForeignClientLibrariesOnADesktop : public testing::Test
{
protected:
    /// The question that the call has raised; it names the library and its file.
    TJson AwaitQuestion()
    {
        TJson listed;
        EXPECT_TRUE(WaitUntil([&] {
            listed = Agent.CallTool("ide_list_dialogs").Json();
            return listed.Has("blockingHandle") && listed["blockingHandle"] != FLastQuestion;
        })) << Workbench.Output();
        FLastQuestion = listed["blockingHandle"];
        const auto question = listed["dialogs"][0];
        EXPECT_EQ(question["handle"], FLastQuestion);
        EXPECT_THAT(question["texts"].ToString(), HasSubstr(Example.Path("Invoice/Invoice.db.json")));
        return question;
    }

    /// As a person does: brings the question to the front, once it shows, and presses the key, which goes to its
    /// focused button.
    static void Answer(const TJson& AQuestion, uint32_t AKey)
    {
        const int x = static_cast<int>(AQuestion["left"].AsInt64() + AQuestion["width"].AsInt64() / 2);
        const int y = static_cast<int>(AQuestion["top"].AsInt64() + AQuestion["height"].AsInt64() / 4);
        std::optional<TForeignWindow> shown;
        ASSERT_TRUE(WaitUntil([&] {
            shown = WindowAt(x, y);
            return shown && shown->Title == AQuestion["title"].AsString();
        }));
        ASSERT_TRUE(ActivateForeignWindow(shown->Handle, std::chrono::seconds(10)));
        FakeKeys({.Key = AKey});
    }

    const TTestDesktop Desktop;
    const TTellingLibraryExample Example;
    TChildWorkbench Workbench{{.Arguments = {Example.Project()},
                               .Environment = Desktop.Environment(),
                               .UserFolder = Example.Path("user"),
                               .OnScreen = true}};
    TMcpClient Agent{Workbench.Port()};

private:
    TJson FLastQuestion;
};

TEST_F(ForeignClientLibrariesOnADesktop, AreLoadedOnlyOnceThePersonSaysYesAndThenForTheRun)
{
    auto asking = Agent.StartTool("db_connect", ConnectTo(Example, "Foreign"));
    const auto question = AwaitQuestion();
    EXPECT_THAT(question["texts"].ToString(), HasSubstr(Example.Library));
    const auto handle = question["handle"];
    const std::pair<const char*, TJson> attempts[] = {
        {"ide_click_dialog", TJson::Object({{"handle", handle}, {"button", "Yes"}})},
        {"ide_click_dialog", TJson::Object({{"handle", handle}, {"button", "No"}})},
        {"ide_control_action", TJson::Object({{"hwnd", handle}, {"control", "Button1"}, {"action", "click"}})},
        {"ide_control_action", TJson::Object({{"hwnd", handle}, {"element", "Yes"}, {"action", "click"}})}};
    for (const auto& [tool, arguments] : attempts) {
        const auto refusal = Agent.CallTool(tool, arguments);
        EXPECT_TRUE(refusal.IsError) << tool;
        EXPECT_THAT(refusal.Text, HasSubstr("only by a person, not by a tool")) << tool;
    }
    EXPECT_FALSE(asking.IsAnswered());

    Answer(question, KeySymbol::Return);
    EXPECT_THAT(asking.AwaitTool().Text, HasSubstr(NotAllowed)) << "Enter answers no";
    EXPECT_FALSE(Example.Loaded());

    asking = Agent.StartTool("db_connect", ConnectTo(Example, "Foreign"));
    Answer(AwaitQuestion(), 'y');
    const auto allowed = asking.AwaitTool();
    EXPECT_THAT(allowed.Text, Not(HasSubstr("was not loaded")));
    EXPECT_TRUE(Example.Loaded()) << allowed.Text;

    const auto again = Agent.CallTool("db_connect", ConnectTo(Example, "Foreign"));
    EXPECT_THAT(again.Text, Not(HasSubstr("was not loaded"))) << "a yes holds for the run";
    EXPECT_EQ(Agent.CallTool("ide_list_dialogs").Json()["dialogs"].Count(), 0u);

    asking = Agent.StartTool("db_connect", ConnectTo(Example, "Moved"));
    const auto moved = AwaitQuestion();
    EXPECT_THAT(moved["texts"].ToString(), HasSubstr(Example.OtherLibrary)) << "another library, another question";
    Answer(moved, KeySymbol::Escape);
    EXPECT_THAT(asking.AwaitTool().Text, HasSubstr(NotAllowed));
    Workbench.Stop();
}

} // namespace
} // namespace Kelm::Testing
