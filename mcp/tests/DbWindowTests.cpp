/*
 * Drives the window's connection list, its connection editor and its delete prompt as a user
 * would, and checks the outcome in the stored JSON files and in what db_connect and db_sql answer.
 * Connections come from two places: db.json in the config folder and a .db.json file beside the
 * project. Modal boxes are answered by a TModalAnswer that must exist before the click that opens
 * the box. The German fixtures write the project's file before they open the project, then compare
 * the English an agent gets with the German line of the tab. The last test works on the wording
 * table alone, without the workbench.
 */
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/tests/support/McpWorkbench.h"
#include "mcp/tools/database/Kelm.MCP.Db.Wordings.h"
#include "platform/db/testing/TestEngine.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "tests/support/ShownText.h"
#include "tests/support/WordingChecks.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using namespace std::chrono_literals;
using testing::HasSubstr;

// Tests that need the project's own connections call OpenGroup; the others work with db.json in
// the config folder alone.
class DbWindows : public TMcpWorkbenchTest
{
protected:
    // The assertion leaves only this void helper when it fails. The failure is recorded, but the
    // calling test runs on.
    void OpenGroup() { ASSERT_TRUE(IdeService<IOTAActionServices>()->OpenProject(Example.Group(), true)); }

    // The page at index 2 holds the connection lists, and showing it is also a moment at which the
    // files are read. A test that wants its connections listed therefore writes them before it
    // calls this.
    TForm& OpenPage()
    {
        TForm& window = ServerWindow();
        Named<TPageControl>(window, "pgcMain").Choose(2);
        return window;
    }

    /// Presses the button, confirms the box that opens, and returns its text.
    static std::string MessageAfter(TForm& ADialog, const char* AButton)
    {
        // Has to stand before the press: the box is modal, so Press comes back only after the box
        // is closed. The texts gathered meanwhile are read afterwards.
        TModalAnswer box("OK");
        Named<TButton>(ADialog, AButton).Press();
        return Join(box.Texts, "\n");
    }

    // Runs as the answer to the open editor, so the editor is modal throughout. The failing steps
    // come first because each leaves the editor open for the next one: no name, no database, a
    // file that does not exist. Only then does a test succeed, and the final OK closes the editor.
    void FillInAndTest(TForm& ADialog)
    {
        // With a project group open, a new connection is offered for the project and not for the
        // user.
        EXPECT_EQ(Named<TComboBox>(ADialog, "cbxScope").Text(), ShownText("DbScope.Project", "Project"));
        EXPECT_THAT(MessageAfter(ADialog, "btnOK"),
                    HasSubstr(ShownText("DbEdit.NoName", "The connection needs a name.")));
        // Typed with blanks and a capital on purpose. The test later connects to "sales", so
        // neither may count when a connection is looked up.
        Named<TEdit>(ADialog, "edtName").SetText(" Sales ");
        Named<TComboBox>(ADialog, "cbxDriver").SetText("FB");
        // The database layer's own errors read in the window's language.
        EXPECT_EQ(MessageAfter(ADialog, "btnTest"),
                  ShownFormat("DbEdit.Failed", "Connection failed:\\n\\n%s",
                              ShownText("DbError.NeedsDatabase", "This driver cannot connect without a database.")));

        Named<TComboBox>(ADialog, "cbxDriver").SetText("SQLite");
        Named<TEdit>(ADialog, "edtServer").SetText("localhost");
        // The test later searches the project file for the start of this password and must not
        // find it.
        Named<TEdit>(ADialog, "edtPassword").SetText("hunter-2");
        // Three lines of which one is usable: "=x" has no name, "no value" has no equals sign, and
        // " BusyTimeout=5 " is good once trimmed. What is stored is {"BusyTimeout":"5"} and
        // nothing else.
        Named<TMemo>(ADialog, "memParams").SetText("=x\nno value\n BusyTimeout=5 ");
        {
            // The edit that takes the path is found by focus, not by name. If another kind of
            // control had the focus, the cast to a reference would throw instead of typing into
            // the wrong place. The enclosing block ends this answer before the next message box is
            // awaited.
            TModalAnswer name([&](TForm& ABox) {
                dynamic_cast<TEdit&>(*ABox.ActiveControl()).SetText(Database);
                ABox.SetModalResult(mrOk);
            });
            Named<TButton>(ADialog, "btnDbAdd").Press();
        }
        // A test connects as it finds things: it makes no database of a name that leads nowhere.
        EXPECT_EQ(
            MessageAfter(ADialog, "btnTest"),
            ShownFormat("DbEdit.Failed", "Connection failed:\\n\\n%s",
                        ShownFormat("DbError.NoDatabaseFile", R"(The database file "%s" does not exist.)", Database)));
        // Must come before the file is written below, or it could no longer tell whether the
        // failed test had made one.
        EXPECT_FALSE(PathExists(Database));
        // From here on the path leads somewhere, so the same button with the same entries now
        // reports the database it reached.
        WriteBytes(Database, "");
        EXPECT_THAT(MessageAfter(ADialog, "btnTest"),
                    HasSubstr(ShownFormat("DbEdit.Database", "Database: %s", Database)));
        SaveScreenshot(ADialog, "db-connection-editor");
        // Saves and closes the editor, which lets the menu click that opened it return.
        Named<TButton>(ADialog, "btnOK").Press();
    }

    // Both paths are built from the example project of the base class, which is complete before
    // these initialisers run.
    const std::string Database = Example.Path("sales.db");
    // The project's file name with its extension replaced, so App.dproj would give App.db.json in
    // the same folder.
    const std::string ProjectFile = ChangeFileExt(Example.Project(), ".db.json");
};

// Follows one connection through its life. Each stage builds on the one before: the editor stores
// it, an agent connects through it, unchecking it cuts the agent off, and deleting it empties the
// list.
TEST_F(DbWindows, AConnectionIsCreatedTestedUsedDisabledAndDeleted)
{
    OpenGroup();
    TForm& window = OpenPage();
    auto& list = Named<TListView>(window, "lvDbConnections");
    {
        // Lives in a block of its own so that it is gone before the delete prompt gets a different
        // answer further down.
        TModalAnswer editor([&](TForm& ADialog) { FillInAndTest(ADialog); });
        Named<TMenuItem>(window, "miDbNew").Click();
    }
    ASSERT_EQ(list.Count(), 1);
    EXPECT_THAT(ReadBytes(ProjectFile), testing::Not(HasSubstr("hunter")));
    // The value is expected as the text "5" and not as a number, just as it was typed into the
    // memo.
    EXPECT_EQ(Succeed("db_connect", R"({"connection": ""})").Json()["connections"][0]["params"].ToString(),
              R"({"BusyTimeout":"5"})");
    // What the window showed in German an agent reads in English.
    ASSERT_TRUE(DeleteFile(Database));
    // Text is the answer in its JSON form, which is why the quotes around the path are expected
    // with a backslash before them.
    EXPECT_THAT(Fail("db_connect", TJson::Object({{"connection", "sales"}, {"database", Database}})).Text,
                HasSubstr(R"(Error: could not connect - The database file \")" + Database + R"(\" does not exist.)"));
    WriteBytes(Database, "");
    Succeed("db_connect", TJson::Object({{"connection", "sales"}, {"database", Database}}));
    // Proves that the session works while the connection is enabled. Without this, the failure of
    // the same statement below would say nothing about the check box.
    Succeed("db_sql", R"({"sql": "SELECT 1"})");

    // The databases list and the delete command below both work on the selected row.
    list.SetItemIndex(0);
    // Unchecking is all the user does here; there is no separate step to save. It has to reach a
    // session that is already open, not just later calls of db_connect.
    list.Item(0).SetChecked(false);
    Fail("db_sql", R"({"sql": "SELECT 1"})");
    EXPECT_EQ(Named<TListView>(window, "lvDbDatabases").Item(0).Caption(), Database);
    SaveScreenshot(window, "db-connections-page");

    // Stays in place to the end of the test, so its texts can be read after the click. The prompt
    // has to name the file that the connection is deleted from.
    TModalAnswer confirmation(mrYes);
    Named<TMenuItem>(window, "miDbDelete").Click();
    EXPECT_THAT(confirmation.Texts, testing::Contains(HasSubstr(ProjectFile)));
    EXPECT_EQ(list.Count(), 0);
}

// Tries the buttons through two different tools, since each finds its button in its own way, and
// does so for the editor and for the delete prompt. The stored file must come out unchanged.
TEST_F(DbWindows, OnlyAPersonTestsSavesOrDeletesAConnection)
{
    // A tool that pointed the connection at a server of its own and pressed Test or OK would have the stored password
    // sent there.
    const std::string stored = R"({"connections": [{"name": "prod", "enabled": true, "driverId": "PG", )"
                               R"("server": "db.example", "user": "alice", "password": "hunter-1"}]})";
    // Written before the page is opened, because the page reads the file when it is shown. No
    // project is open, so this is the only connection listed.
    WriteBytes(ConfigDir() + "/db.json", stored);
    TForm& window = OpenPage();
    auto& list = Named<TListView>(window, "lvDbConnections");
    ASSERT_EQ(list.Count(), 1);
    list.SetItemIndex(0);
    // Returns the answer as JSON without judging it, so the caller can expect success or look into
    // "error". The value is used by set_text; a click leaves it at its default.
    const auto act = [&](TForm& AWindow, const char* AControl, const char* AAction, const char* AValue = "") {
        return Client
            .CallTool("ide_control_action",
                      TJson::Object(
                          {{"hwnd", AWindow.Handle()}, {"control", AControl}, {"action", AAction}, {"value", AValue}}))
            .Json();
    };
    {
        // The tools are called from inside the answer because the editor exists only while it is
        // modal. The same holds for the delete prompt further down.
        TModalAnswer editor([&](TForm& ADialog) {
            // Closes what a press that went through would show, so that such a test ends.
            const TMessageBoxes boxes;
            // Typing into the field is allowed to a tool; what is refused is the press that would
            // act on it. The editor now holds a changed server, so it must not be closed with OK.
            EXPECT_FALSE(act(ADialog, "edtServer", "set_text", "127.0.0.1").Has("error"));
            for (const auto* button : {"btnTest", "btnOK"})
                EXPECT_THAT(act(ADialog, button, "click")["error"].AsString(),
                            HasSubstr("changed only by a person, not by a tool"))
                    << button;
            // The same OK button, this time named by the dialog's handle and the button's caption
            // and not by the control's name.
            EXPECT_THAT(Fail("ide_click_dialog", TJson::Object({{"handle", ADialog.Handle()}, {"button", "OK"}})).Text,
                        HasSubstr("changed only by a person"));
            // Set directly, without pressing a button. It drops the changed server and lets the
            // menu click return.
            ADialog.SetModalResult(mrCancel);
        });
        Named<TMenuItem>(window, "miDbEdit").Click();
    }
    {
        // The caption is taken from the box itself, as it depends on the language the test runs
        // in.
        TModalAnswer confirmation([&](TForm& ABox) {
            EXPECT_THAT(Fail("ide_click_dialog",
                             TJson::Object({{"handle", ABox.Handle()}, {"button", ButtonCaption(ABox, mrYes)}}))
                            .Text,
                        HasSubstr("changed only by a person"));
            // Answers No after the refused click, so that the connection is still there for the
            // comparison below.
            ABox.SetModalResult(mrNo);
        });
        Named<TMenuItem>(window, "miDbDelete").Click();
    }
    // Compares the whole text, so saving the same connection again in another layout would fail
    // here too.
    EXPECT_EQ(ReadBytes(ConfigDir() + "/db.json"), stored);
}

// Names are compared without case and outer blanks, so "prod " and "Prod" are the same connection.
// The project's one wins even though it is disabled and the user's is enabled.
TEST_F(DbWindows, TheActiveProjectsConnectionsShadowTheUsers)
{
    WriteBytes(ConfigDir() + "/db.json", R"({"connections": [{"name": "prod ", "enabled": true}]})");
    // Has no "enabled" entry, and the message below lists it as disabled: a connection must be
    // switched on explicitly.
    WriteBytes(ProjectFile, R"({"connections": [{"name": "Prod"}]})");
    OpenGroup();
    // "x" matches neither name, so the error lists both. The two blanks before "(shadowed)" are
    // right: one belongs to the stored name "prod ", the other separates it from the bracket.
    EXPECT_THAT(Fail("db_connect", R"({"connection": "x"})").Text, HasSubstr("prod  (shadowed), Prod (disabled)"));
    // Reaches the project's connection and stops there. It does not fall back to the enabled one
    // of the same name that it shadows.
    EXPECT_THAT(Fail("db_connect", R"({"connection": "PROD"})").Text, HasSubstr("is disabled"));
    // The page names the scopes in the window's language; agents read the stored names.
    const auto& list = Named<TListView>(OpenPage(), "lvDbConnections");
    // Column 1 is the scope. The rows come in the order of the error text above, the user's
    // connection first.
    EXPECT_EQ(list.Item(0).Cell(1),
              ShownFormat("DbPage.Shadowed", "%s (shadowed)", ShownText("DbScope.System", "System")));
    EXPECT_EQ(list.Item(1).Cell(1), ShownText("DbScope.Project", "Project"));
    EXPECT_THAT(Fail("db_connect", R"({"connection": "x"})").Text, HasSubstr(R"("scope":"Project")"));
}

// Covers the two ways to have a changed file read: coming back to the tab, and the refresh command
// while the tab stays in view.
TEST_F(DbWindows, AFileChangedMeanwhileIsReadWhenTheTabIsShownAgainOrRefreshed)
{
    TForm& window = OpenPage();
    auto& pages = Named<TPageControl>(window, "pgcMain");
    auto& list = Named<TListView>(window, "lvDbConnections");
    ASSERT_EQ(list.Count(), 0);
    // Leaves the tab before the file changes, so that choosing page 2 again really shows it anew.
    pages.Choose(0);
    WriteBytes(ConfigDir() + "/db.json", R"({"connections": [{"name": "Added", "enabled": true}]})");
    // The file already holds "Added", yet the tool still answers from what was read earlier.
    EXPECT_THAT(Fail("db_connect", R"({"connection": "Added"})").Text, HasSubstr("<none configured"))
        << "read at the moments the window names, not at every call";
    pages.Choose(2);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0).Caption(), "Added");

    // The tab stays chosen this time, so only the refresh can account for the row going away.
    WriteBytes(ConfigDir() + "/db.json", R"({"connections": []})");
    Named<TMenuItem>(window, "miDbRefresh").Click();
    EXPECT_EQ(list.Count(), 0);
}

/// Pins German: the Kelm tab shows the database tools' errors in German while agents read them in English.
/// Pins German: the Kelm tab shows the database tools' errors in German while agents read them in English.
class TDbToolsInGerman : public TMcpWorkbenchTest
{
protected:
    // The language goes to the base constructor, which runs before a derived fixture writes its
    // connections and opens the project.
    TDbToolsInGerman() : TMcpWorkbenchTest(TJson::Object(), {.Language = Workbench::TLanguage::lgGerman}) {}

    /// Opens the example's project with these connections of its own.
    void OpenWith(TJson AConnections)
    {
        // The file has to be there before the project is opened below, so that the tools find its
        // connections from the first call on.
        WriteBytes(ChangeFileExt(Example.Project(), ".db.json"),
                   TJson::Object({{"version", 1}, {"connections", std::move(AConnections)}}).ToString());
        Ide.Open(Example.Project());
    }
};

// Provides three connections for the error cases: "sales" is enabled and stores one database that
// exists and one that does not, "old" is disabled, and "settings" points at the connection file
// itself.
class DbToolsInGerman : public TDbToolsInGerman
{
protected:
    DbToolsInGerman()
    {
        WriteBytes(Database, "");
        const auto connection = [&](const char* AName, bool AEnabled) {
            return TJson::Object({{"name", AName},
                                  {"enabled", AEnabled},
                                  {"driverId", "SQLite"},
                                  {"server", "localhost"},
                                  {"databases", TJson::Array({Database, Example.Path("gone.db")})}});
        };
        auto settings = connection("settings", true);
        // Storing the path on the connection gets the call past the check that a database belongs
        // to it. Only then does it reach the refusal to open a settings file as a database.
        settings.Set("databases", TJson::Array({ConnectionFile}));
        OpenWith(TJson::Array({connection("sales", true), connection("old", false), settings}));
    }

    // Initialised before the constructor's body runs, although declared below it, so the body can
    // use both paths.
    const std::string Database = Example.Path("sales.db");
    const std::string ConnectionFile = ChangeFileExt(Example.Project(), ".db.json");
};

// The cases run in three groups because the error depends on the session: none yet, readonly, then
// full. Each group must run in its own state, so the order of the checks matters.
TEST_F(DbToolsInGerman, AToolsErrorShowsInGermanInTheKelmTabWhileAgentsReadItInEnglish)
{
    // English is the text expected in the agent's answer, German the text expected in the tab's
    // line. Both may be just a part of the whole message.
    struct TCase
    {
        const char* Tool;
        TJson Arguments;
        std::string English, German;
    };
    const auto connect = [&](const char* AMode) {
        return TJson::Object({{"connection", "sales"}, {"database", Example.Path("sales.db")}, {"mode", AMode}});
    };
    // Every connect in this group is refused, so no case leaves a session behind that would change
    // the outcome of another.
    const TCase beforeConnecting[] = {
        {"db_sql", TJson::Object({{"sql", "SELECT 1"}}), "Error: no active database connection. Call db_connect first.",
         "Fehler: Es besteht keine Datenbankverbindung. Rufen Sie zuerst db_connect auf."},
        {"db_connect", TJson::Object({{"connection", "sales"}, {"mode", "admin"}}),
         R"(Error: unknown mode "admin". Use readonly, readwrite or full.)",
         R"(Fehler: unbekannter Modus "admin". Verwenden Sie readonly, readwrite oder full.)"},
        // The names are the user's own, and stay as they are.
        {"db_connect", TJson::Object({{"connection", "nosuch"}}),
         R"(Error: no connection named "nosuch". Known connections: old (disabled), sales, settings)",
         R"(Fehler: Es gibt keine Verbindung namens "nosuch". Bekannte Verbindungen: old (disabled), sales, settings)"},
        {"db_connect", TJson::Object({{"connection", "old"}}), R"(Error: connection "old" is disabled.)",
         R"(Fehler: Die Verbindung "old" ist ausgeschaltet. Nur der Benutzer kann sie einschalten)"},
        {"db_connect", TJson::Object({{"connection", "sales"}, {"database", "other.db"}}),
         R"(Error: database "other.db" is not stored on connection "sales".)",
         R"(Fehler: Die Datenbank "other.db" ist bei der Verbindung "sales" nicht hinterlegt.)"},
        // The database layer's own message inside the tool's.
        {"db_connect", TJson::Object({{"connection", "sales"}, {"database", Example.Path("gone.db")}}),
         "Error: could not connect - The database file \"" + Example.Path("gone.db") + "\" does not exist.",
         "Fehler: Die Verbindung ließ sich nicht herstellen - Die Datenbankdatei \"" + Example.Path("gone.db") +
             "\" existiert nicht."},
        // Why a settings file is no database, as the file tools say it.
        {"db_connect", TJson::Object({{"connection", "settings"}, {"database", ConnectionFile}}),
         "is refused: " + ConnectionFile + " holds the database connections of ", "wird abgelehnt: " + ConnectionFile}};
    // A refused statement leaves the session as it is, so these cases share one readonly session.
    // "SELECT 1--1 # one" holds both "--" and "#" and so has to yield both hints. In 'C:\' the
    // string ends at the second quote for PostgreSQL, while MySQL takes \' as a quote inside the
    // string and reads on.
    const TCase connected[] = {
        {"db_sql", TJson::Object({{"sql", "DELETE FROM t"}}), R"(Error: statement is classified as "write")",
         R"(Fehler: Die Anweisung ist als "write" eingestuft, was der aktuelle Zugriffsmodus "readonly" nicht erlaubt.)"},
        {"db_sql", TJson::Object({{"sql", "VACUUM"}}), R"(Error: statement not recognised (leading keyword "VACUUM").)",
         R"(Fehler: Die Anweisung wurde nicht erkannt (erstes Schlüsselwort "VACUUM").)"},
        {"db_sql", TJson::Object({{"sql", "SELECT 1; SELECT 2"}}), R"(Error: "sql" contains more than one statement.)",
         R"(Fehler: "sql" enthält mehr als eine Anweisung.)"},
        // Each hint that applies, in English as before; the tab shows the start of the line.
        {"db_sql", TJson::Object({{"sql", "SELECT 1--1 # one"}}),
         R"(Error: "sql" reads differently depending on the SQL dialect, so it cannot be classified safely. # starts )"
         R"(a comment in MySQL, but is an operator in PostgreSQL (#, #>, #>>, #-): start comments with "-- " (two )"
         R"(dashes and a space) and use the function form of such an operator (e.g. jsonb_extract_path). -- starts a )"
         R"(comment in PostgreSQL even without a space after it, in MySQL only with one (1--1 is 1 - -1 there): write )"
         R"("-- " with a space for a comment and put a space between minus signs (1 - -1).)",
         R"(Fehler: "sql" liest sich je nach SQL-Dialekt verschieden und lässt sich daher nicht sicher einordnen. # )"
         R"(beginnt in MySQL einen Kommentar)"},
        {"db_sql", TJson::Object({{"sql", R"(SELECT 'C:\', 1)"}}),
         R"(Error: "sql" reads differently depending on the SQL dialect, so it cannot be classified safely. A )"
         R"(backslash escapes a quote in MySQL, but not in PostgreSQL or with NO_BACKSLASH_ESCAPES: write a quote )"
         R"(inside a string as '' instead of \', and avoid a backslash right before the closing quote.)",
         R"(Fehler: "sql" liest sich je nach SQL-Dialekt verschieden und lässt sich daher nicht sicher einordnen. In )"
         R"(MySQL maskiert ein Backslash ein Anführungszeichen)"},
        {"db_sql", TJson::Object({{"sql", "SELECT 1"}, {"script", true}}),
         R"(Error: script=true requires access mode full, but the session is "readonly".)",
         R"(Fehler: script=true verlangt den Zugriffsmodus full, die Sitzung hat aber "readonly".)"},
        // SQLite's own message stays as it is.
        {"db_sql", TJson::Object({{"sql", "SELECT * FROM nosuch"}}), "Error: no such table: nosuch",
         "ms) - no such table: nosuch"},
        {"db_schema", TJson::Object({{"action", "bogus"}}), R"(Error: unknown action "bogus".)",
         R"(Fehler: unbekannte Aktion "bogus". Verwenden Sie list_tables, describe, indexes, foreign_keys oder ddl.)"},
        {"db_schema", TJson::Object({{"action", "describe"}}), R"(Error: "table" is required for action "describe".)",
         R"(Fehler: "table" ist für die Aktion "describe" erforderlich.)"},
        {"db_schema", TJson::Object({{"action", "describe"}, {"table", "nosuch"}}),
         R"(Error: "nosuch" does not exist in schema "main".)", R"(Fehler: "nosuch" gibt es im Schema "main" nicht.)"}};
    // Full mode lets script=true through, so the script is split and its second statement, VACUUM,
    // is reported as 2 of 2. The connection file stays protected even in this mode: a SELECT that
    // would write to it is refused.
    const TCase inFullMode[] = {
        {"db_sql", TJson::Object({{"sql", "SELECT 1; VACUUM"}, {"script", true}}),
         R"(Error: statement 2 of 2: statement not recognised (leading keyword "VACUUM").)",
         R"(Fehler: Anweisung 2 von 2: Die Anweisung wurde nicht erkannt (erstes Schlüsselwort "VACUUM").)"},
        {"db_sql", TJson::Object({{"sql", "SELECT 1 INTO OUTFILE '" + ConnectionFile + "'"}}),
         "Error: the statement would have the database write " + ConnectionFile + ": " + ConnectionFile + " holds",
         "Fehler: Die Anweisung würde die Datenbank " + ConnectionFile + " schreiben lassen: " + ConnectionFile +
             " enthält die Datenbankverbindungen"}};
    const auto check = [&](std::span<const TCase> ACases) {
        for (const auto& [tool, arguments, english, german] : ACases) {
            const auto line = FailedCallLine(tool, arguments, english);
            EXPECT_THAT(line, HasSubstr(german));
            // Catches a line that contains the German text but still carries the English message,
            // or part of it, as well.
            EXPECT_THAT(line, testing::Not(HasSubstr("Error"))) << english;
        }
    };
    check(beforeConnecting);
    Succeed("db_connect", connect("readonly"));
    check(connected);
    // Connecting again to the same database replaces the readonly session; there is no separate
    // call to change the mode.
    Succeed("db_connect", connect("full"));
    check(inFullMode);
}

/// A database server's own message stays as the server wrote it, inside the tool's German words.
class PostgresInGerman : public TDbToolsInGerman
{
protected:
    // Takes a fresh database from the test engine and turns its parameters into a stored
    // connection. Values with a key of their own are taken out one by one, and what is left goes
    // under "params".
    PostgresInGerman()
    {
        auto params = Engine.NewDatabase();
        Database = params.Take("Database");
        const auto server = params.Take("Server", "localhost"), port = params.Take("Port"),
                   user = params.Take("User_Name"), password = params.Take("Password");
        // The result is dropped on purpose: taking the value out keeps it from being passed on
        // among the remaining parameters below.
        params.Take("CharacterSet");
        auto more = TJson::Object();
        for (const auto& [name, value] : params.Items())
            more.Add(name, value);
        // The two connections differ only in name and password, so a failure of "wrong" alone can
        // be put down to the password.
        const auto connection = [&](const char* AName, const std::string& APassword) {
            return TJson::Object({{"name", AName},
                                  {"enabled", true},
                                  {"driverId", "PG"},
                                  {"server", server},
                                  {"port", StrToIntDef(port, 0)},
                                  {"user", user},
                                  {"password", APassword},
                                  {"params", more},
                                  {"databases", TJson::Array({Database})}});
        };
        OpenWith(TJson::Array({connection("pg", password), connection("wrong", "not the password")}));
    }

    Testing::TTestEngine& Engine = Testing::TTestEngine::Of("PG");
    std::string Database;
};

TEST_F(PostgresInGerman, TheServersMessageStaysAsItCameInsideTheToolsGermanWords)
{
    // Needs a server that checks passwords. One set to trust its local users would let this
    // connection in, and the call would not fail.
    const auto refused = FailedCallLine("db_connect", TJson::Object({{"connection", "wrong"}, {"database", Database}}),
                                        "Error: could not connect - ");
    EXPECT_THAT(refused, HasSubstr("ms) - Fehler: Die Verbindung ließ sich nicht herstellen - "));
    EXPECT_THAT(refused, HasSubstr("password authentication failed"));

    Succeed("db_connect", TJson::Object({{"connection", "pg"}, {"database", Database}}));
    // Division by zero passes the tool's own check as a plain SELECT and fails only in the server,
    // so the message is the server's.
    const auto failed = FailedCallLine("db_sql", TJson::Object({{"sql", "SELECT 1/0"}}), "Error: ");
    EXPECT_THAT(failed, HasSubstr("division by zero"));
    EXPECT_THAT(failed, testing::Not(HasSubstr("Error")));
    // Refused by its classification, before it matters whether such a table exists. The call above
    // named no mode, so this is the access a session gets by default.
    EXPECT_THAT(
        FailedCallLine("db_sql", TJson::Object({{"sql", "DROP TABLE customer"}}), "Error: statement is classified"),
        HasSubstr(R"(ms) - Fehler: Die Anweisung ist als "ddl" eingestuft)"));
}

/// Each wording of the database layer and tools has its German text with the same values, and a message made from it
/// is found again by that wording rather than by a wider one that would also fit.
TEST(DbWordings, EveryErrorOfTheDatabaseLayerAndToolsReadsInGerman)
{
    Testing::ExpectEachWordingReadsBackInGerman(DbWordings::All(), ShownDbText);
    Loc::SetGerman(true);
    // Switches back on every way out, so that tests run later in the same process do not read
    // German. It sets English outright and does not restore an earlier state.
    const TScopeGuard english([] { Loc::SetGerman(false); });
    // A text that fits none of the wordings must come back exactly as it was.
    EXPECT_EQ(ShownDbText("ORA-12541: TNS:no listener"), "ORA-12541: TNS:no listener") << "a client library's own";
    // Why a settings file is no database, as the file tools word it.
    const TScratchFolder project;
    // Only the project is written. The refusal goes by the path App.db.json beside App.dproj, so
    // the connection file need not exist.
    project.Write("App.dproj", "<Project/>");
    const auto file = project.Path("App.db.json");
    const auto refusal = RefusalReason(ConfigFileRefusal(file));
    // The message is put together in English with the reason inside it. Reading it back has to
    // translate both the outer sentence and that inner reason.
    EXPECT_THAT(ShownDbText(Format(DbWordings::DatabaseFileRefused.English, file, "x", refusal)),
                HasSubstr("wird abgelehnt: " + file + " enthält die Datenbankverbindungen von "));
}

} // namespace
} // namespace Kelm::Mcp
