// The service's errors as agents read them and as a German window shows them.
#include "platform/os/OsErrorTexts.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/ScopeGuard.h"
#include "tests/support/WordingChecks.h"
#include "todo/model/Kelm.Drav.ReasonText.h"
#include "todo/tests/ServiceFixture.h"

#include <gmock/gmock.h>

namespace Kelm::Drav {
namespace {

using namespace testing;

class TodoErrors : public TServiceFixture
{
protected:
    /// The German of an error of the replies, after checking that English windows show the error as it came.
    static std::string InGerman(const std::string& AEnglish)
    {
        // The language is one setting for the whole process, so the guard reads it before the
        // first switch below and puts it back on return, also when a check fails.
        const TScopeGuard restore([german = Loc::IsGerman()] { Loc::SetGerman(german); });
        Loc::SetGerman(false);
        // In English the shown text must equal the input exactly. These checks are EXPECT because
        // the function returns a value, and gtest allows ASSERT only in void functions.
        EXPECT_EQ(TodoErrorText(AEnglish).Shown, AEnglish);
        Loc::SetGerman(true);
        const auto text = TodoErrorText(AEnglish);
        EXPECT_EQ(text.English, AEnglish);
        return text.Shown;
    }

    std::string Workflow(std::string_view ARules) const
    {
        // SetWorkflow answers with JSON text, and the reason for refusing the rules stands in its
        // "error" member.
        return TJson::Parse(Service->SetWorkflow(std::string(ARules)))["error"].Text();
    }
};

TEST_F(TodoErrors, AGermanWindowReadsTheServicesRefusalsInGerman)
{
    // The first id handed out is A0001, and the expected texts below rely on it.
    const auto id = Add("Sums");
    // An array is valid JSON but not an object, so A0008 is refused as unreadable, while A0009,
    // which has no file, is refused as not found.
    Put("A0008.json", "[]");
    const struct
    {
        // Both texts are owned strings, as the replies and the project path are known only at run
        // time. One reply can hold several errors: the SaveTodo case breaks three lists, and the
        // German gives each its own line, parted by CR LF.
        std::string English;
        std::string German;
    } cases[] = {
        {ErrorOf(Service->GetTodo("A0009")), "Aufgabe nicht gefunden: A0009"},
        {ErrorOf(Service->GetTodo("A0008")), "Die Aufgabe A0008 lässt sich nicht lesen: Ihre Datei " +
                                                 Project.Path(".todo/A0008.json") +
                                                 " ist kein gültiges JSON-Objekt, oder das Lesen schlug fehl. "
                                                 "Reparieren oder entfernen Sie die Datei."},
        {ErrorOf(SetStatus(id, "nope")),
         "Ungültiger Status: nope. Gültige Werte: open, tbd, in_progress, testing, done, cancelled, deferred, ext"},
        {ErrorOf(Service->MoveTodo(id, id, "")), "Aufgabe verschieben: A0001 kann nicht neben sich selbst stehen"},
        {ErrorOf(Service->AddCriterion(id, {.Text = " ", .Kind = "build"}, "")),
         "Kriterium hinzufügen: Der Text des Kriteriums darf nicht leer sein"},
        {ErrorOf(Service->RemoveLink(id, "L7")), "Verknüpfung entfernen: Verknüpfung nicht gefunden: L7"},
        {ErrorOf(Service->SaveTodo(id, "Sums", "", "", "normal", "", "", {id}, {}, "", {{.LinkType = "url"}}, {},
                                   {{.Text = "Totals", .Kind = "custom"}}, {}, false)),
         "Blockiert durch: Eine Aufgabe darf nicht auf sich selbst verweisen: A0001\r\n"
         "Verknüpfungen: Verknüpfung 1: Das Ziel der Verknüpfung darf nicht leer sein\r\n"
         "Kriterien: Kriterium 1: Die Art \"eigene\" braucht einen Namen"},
        {Workflow(R"({"version": 1, "transitions": {"x": []}})"),
         "Regeln speichern: transitions.x: unbekannter Status (gültig: open, tbd, in_progress, testing, done, cancelled, "
         "deferred, ext, und new für eine neue Aufgabe)"},
        {Workflow(R"({"version": 2})"), "Regeln speichern: version: 2 wird nicht unterstützt (erwartet: 1)"},
        {Workflow(R"({"version": 1, "conditions": {"done": {"criteria": ["x"]}}})"),
         "Regeln speichern: conditions.done.criteria[0]: unbekannte Art \"x\" (gültig: build, test, debug, review, user, "
         "custom, oder * für alle Arten)"},
    };
    // Every service call has already run while the table was built, so the switching of languages
    // in InGerman cannot touch the replies.
    for (const auto& [english, german] : cases)
        EXPECT_EQ(InGerman(english), german) << english;
}

TEST_F(TodoErrors, ARejectionNamesTheStatusesAndTheReasonsInGerman)
{
    const auto id = Add();
    // One request breaks both rules: open may only become tbd, and done is reserved for the IDE
    // while the change comes with dcsMcp. The refusal therefore joins two reasons with a
    // semicolon.
    Service->SetWorkflow(R"({"version": 1, "transitions": {"open": ["tbd"]}, "ide_only": ["done"]})");
    const auto refusal = ErrorOf(SetStatus(id, "done", dcsMcp));
    EXPECT_EQ(refusal, "UpdateTodo: status change open -> done rejected by the project rules: open -> done is not an "
                       "allowed status change (allowed from open: tbd); status done is set only in the IDE, not "
                       "through the MCP");
    // The stored words inside the sentence are translated as well: open becomes Offen, done
    // becomes Erledigt and tbd in the list of allowed statuses becomes Zu klären.
    EXPECT_EQ(InGerman(refusal), "Aufgabe ändern: Der Statuswechsel Offen -> Erledigt verstößt gegen die Regeln des "
                                 "Projekts: Offen -> Erledigt ist kein erlaubter Statuswechsel (erlaubt ab Offen: Zu "
                                 "klären); Den Status Erledigt setzt nur eine Person in der IDE, nicht das MCP");
}

TEST_F(TodoErrors, AReasonOfTheSystemOrTheParserInsideIsReadInGermanToo)
{
    const auto id = Add();
    // The hook fails only the rename of a .json file, with EACCES; returning 0 lets the other
    // steps go on. It is set after Add, so the to-do itself is created normally.
    const TScopedWriteHook locked([](TWriteStep AStep, const std::string& APath) {
        return APath.ends_with(".json") && AStep == TWriteStep::wsRename ? EACCES : 0;
    });
    const auto failed = ErrorOf(SetStatus(id, "tbd"));
    const std::string head = "UpdateTodo: Cannot replace A0001.json: ";
    // This has to stop the test on a mismatch, because substr below throws when the text is
    // shorter than the head.
    ASSERT_THAT(failed, StartsWith(head));
    // The system's wording is cut from the reply instead of being written here, so the test does
    // not depend on how the system phrases EACCES.
    const auto reason = failed.substr(head.size());
    // Without this check the next one would also pass if the reason had no German text and stayed
    // English on both sides.
    EXPECT_NE(GermanOsText(reason), reason);
    EXPECT_EQ(InGerman(failed), "Aufgabe ändern: A0001.json lässt sich nicht ersetzen: " + GermanOsText(reason));

    // After the brace in column 1 the text ends, so the parser misses a member name at column 2.
    // Line and column must survive the translation.
    const auto broken = Workflow("{");
    EXPECT_EQ(broken, "SetWorkflow: invalid JSON: Expected a member name (line 1, column 2)");
    EXPECT_EQ(InGerman(broken),
              "Regeln speichern: kein gültiges JSON: Name eines Mitglieds erwartet (Zeile 1, Spalte 2)");
}

TEST_F(TodoErrors, TheBoardsOwnRefusalsHaveAGermanFormToo)
{
    // Naming std::pair for the first entry gives the list its type, so the others can be plain
    // braces. The last entry fits no wording and must come back unchanged.
    for (const auto& [english, german] :
         {std::pair{Format(Errors::NotOnBoard.English, "owner"),
                    "dieses Feld lässt sich auf dem Board nicht ändern: owner"},
          {std::string(Errors::NoTodoId.English), "keine Aufgaben-ID"},
          {std::string(Errors::NoService.English), "Der Aufgabendienst ist nicht verfügbar"},
          {"Text from elsewhere: 42", "Text from elsewhere: 42"}})
        EXPECT_EQ(InGerman(english), german);
}

/// Each error of the to-do code has its German text with the same values, and an error made from it is read back by
/// that wording rather than by a wider one that would also fit it.
TEST(TodoErrorWordings, EveryOneReadsBackInGerman)
{
    Testing::ExpectEachWordingReadsBackInGerman(Errors::All, TodoErrorText);
}

} // namespace
} // namespace Kelm::Drav
