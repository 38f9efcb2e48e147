/*
 * Opens links through TDravLinkActions in a test workbench and reads the place back with
 * CaptureFromIde, so that opening and capturing check each other. Source links lead to a line in
 * the editor, component links to the designer, web addresses to the desktop opener, and targets
 * with no place to open to the clipboard. Open returns a flag with a text, while OpenAndReport
 * returns the flag and shows a failure in a message box. The last two tests need no workbench and
 * check ReasonText and WordAtColumn. The language and the desktop opener are shared by the
 * process, so tests that change them restore them through a guard.
 */
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ide/EditView.h"
#include "platform/ide/IdeServices.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/core/BinaryForm.h"
#include "todo/dialogs/Kelm.Drav.Form.Link.h"
#include "todo/model/Kelm.Drav.ReasonText.h"
#include "todo/plugin/Kelm.Drav.LinkActions.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Drav {
namespace {

using namespace testing;

class LinkActions : public Testing::TUiTest
{
protected:
    // The order of the members matters: Unit and Actions are initialized from Project, so it must
    // be declared before them.
    const Testing::TScratchFolder Project;
    const std::string Unit = Project.Write(
        "src/Main.pas", "\xEF\xBB\xBFunit Main;\r\ntype TMain = class procedure Run; end;\r\nprocedure TMain.Run;\r\n");
    const TDravLinkActions Actions{Project.Path()};
    Testing::TTestWorkbench Ide;
};

TEST_F(LinkActions, OpensFilesAndSymbolsAtTheirLineAndCapturesThePlace)
{
    // With no file open yet, there is no place to capture.
    EXPECT_EQ(Actions.CaptureFromIde().Kind, iskNone);
    const std::tuple<TDravLink, int, const char*> cases[] = {
        {{"", "symbol", "TMain.Run", "", "SRC\\main.pas"}, 3, "procedure"},
        {{"", "symbol", "TOther.Run", "", "src/Main.pas"}, 2, "type"},
        {{"", "File", "src/Main.pas", "", "", 1}, 1, "unit"}};
    for (const auto& [link, line, word] : cases) {
        EXPECT_TRUE(Actions.OpenAndReport(link));
        EXPECT_THAT(Actions.CaptureFromIde(), FieldsAre(iskEditor, Unit, line, word, "", "", ""));
    }
    // In "procedure TMain.Run;" the name fills columns 11 to 19, so column 20 is the semicolon
    // just behind it. The whole qualified name is still taken.
    IdeService<IOTAEditorServices>()->GetTopView()->SetCursorPos({.Col = 20, .Line = 3});
    EXPECT_EQ(Actions.CaptureFromIde().Word, "TMain.Run");
}

TEST_F(LinkActions, AFormLinkOpensItsUnit)
{
    Project.Write("src/Main.dfm", "object Main: TMain\r\nend");
    // The link names the form file, yet the editor must show the unit next to it.
    Actions.Open({"", "form", "TMain", "", "src/Main.dfm"});
    EXPECT_EQ(Actions.CaptureFromIde().FileName, Unit);
}

TEST_F(LinkActions, AComponentLinkOpensTheDesignerWithItSelectedAndTheDesignerGivesItBack)
{
    const auto unit = Project.Write("src/Form1.pas", "unit Form1;\r\ninterface\r\nuses Vcl.Forms, Vcl.StdCtrls;\r\n"
                                                     "type\r\n  TForm1 = class(TForm)\r\n    Button1: TButton;\r\n"
                                                     "    Edit1: TEdit;\r\n  end;\r\nimplementation\r\nend.\r\n");
    Project.Write("src/Form1.dfm", "object Form1: TForm1\r\n  object Button1: TButton\r\n  end\r\n"
                                   "  object Edit1: TEdit\r\n  end\r\nend\r\n");
    EXPECT_THAT(Actions.Open({"", "component", "Edit1", "", "src/Form1.dfm"}), FieldsAre(true, ""));
    EXPECT_THAT(Actions.CaptureFromIde(), FieldsAre(iskComponent, unit, 0, "", "TForm1", "form", "Edit1"));
    // The link passed in is of type file; the component selected in the designer replaces its
    // type, target and file.
    const auto fromIde = LinkToIdeSpot({"", "file", "notes.txt"});
    // ASSERT, since the lines below dereference the optional.
    ASSERT_TRUE(fromIde);
    EXPECT_EQ(fromIde->LinkType, "component");
    EXPECT_EQ(fromIde->Target, "Edit1");
    EXPECT_TRUE(fromIde->FileName.ends_with("Form1.pas")) << fromIde->FileName;
    EXPECT_THAT(Actions.Open({"", "form", "TForm1", "", "src/Form1.pas"}), FieldsAre(true, ""));
    // The form is stored as text, so the check finds the missing component itself and answers with
    // its own reason.
    EXPECT_THAT(Actions.Open({"", "component", "Gone", "", "src/Form1.pas"}),
                FieldsAre(false, StartsWith("The link cannot be opened: component Gone not found in ")));
}

TEST_F(LinkActions, AComponentOfABinaryFrameOpensThoughItsFormIsNotChecked)
{
    const auto unit = Project.Write("src/Frame1.pas", "unit Frame1;\r\ninterface\r\nuses Vcl.Forms, Vcl.StdCtrls;\r\n"
                                                      "type\r\n  TFrame1 = class(TFrame)\r\n    Label1: TLabel;\r\n"
                                                      "  end;\r\nimplementation\r\nend.\r\n");
    // A form in binary format cannot be searched as text. The check leaves such a link undecided,
    // and the designer has the last word, hence the different refusal for Gone below.
    Project.Write("src/Frame1.dfm",
                  ObjectTextToBinary("object Frame1: TFrame1\r\n  object Label1: TLabel\r\n  end\r\nend\r\n"));
    EXPECT_THAT(Actions.Open({"", "component", "Frame1.Label1", "", "src/Frame1.pas"}), FieldsAre(true, ""))
        << "the designer takes the part after the last dot";
    EXPECT_THAT(Actions.CaptureFromIde(), FieldsAre(iskComponent, unit, 0, "", "TFrame1", "frame", "Label1"));
    EXPECT_THAT(Actions.Open({"", "component", "Gone", "", "src/Frame1.pas"}),
                FieldsAre(false, "Component Gone was not found on the form."));
}

TEST_F(LinkActions, OnlyWebAddressesReachTheDesktop)
{
    TStringArray opened;
    // The opener records each target and then, through the comma operator, reports failure for
    // those ending in "down", which plays a browser that does not start.
    SetDesktopOpener([&](const std::string& ATarget) { return opened.push_back(ATarget), !ATarget.ends_with("down"); });
    // The opener holds a reference to opened. The guard is declared later and so runs first, which
    // removes the opener before the list is destroyed.
    const TScopeGuard restore([] { SetDesktopOpener({}); });

    // Blanks around the address are cut, and the scheme is matched without regard to case but
    // passed on as written.
    EXPECT_THAT(Actions.Open({"", "vcs", " HTTPS://a.example/1 "}), FieldsAre(true, ""));
    EXPECT_THAT(Actions.Open({"", "url", "http://down"}),
                FieldsAre(false, "The browser could not be started for http://down."));
    // Any other scheme is not opened: the target goes to the clipboard, and the result is true
    // with a text that explains it. A project link ends the same way below.
    EXPECT_THAT(Actions.Open({"", "url", "file:///bin/sh"}),
                FieldsAre(true, StartsWith("Only http and https addresses")));
    EXPECT_EQ(ClipboardText(), "file:///bin/sh");
    EXPECT_THAT(Actions.Open({"", "project", "src/Main.pas"}), FieldsAre(true, StartsWith("This link has no place")));
    EXPECT_EQ(ClipboardText(), "src/Main.pas");
    // The refused targets must be absent here, which proves that they never reached the opener.
    EXPECT_THAT(opened, ElementsAre("HTTPS://a.example/1", "http://down"));
}

TEST_F(LinkActions, AMissingTargetIsReportedInTheUsersLanguage)
{
    Loc::SetGerman(true);
    const TScopeGuard restore([] { Loc::SetGerman(false); });
    // The box answers OK to the message that OpenAndReport shows and keeps its texts, so it must
    // exist before the call.
    const Testing::TModalAnswer box("OK");
    EXPECT_FALSE(Actions.OpenAndReport({"", "log", "gone.log"}));
    EXPECT_THAT(box.Texts, testing::Contains("Die Verknüpfung lässt sich nicht öffnen: Datei nicht gefunden: " +
                                             Project.Path("gone.log")));

    // The designer's refusal and the check's reason are two texts, each with a German wording of its own.
    Project.Write("src/Frame1.pas", "unit Frame1;\r\ninterface\r\nuses Vcl.Forms;\r\ntype\r\n  TFrame1 = "
                                    "class(TFrame)\r\n  end;\r\nimplementation\r\nend.\r\n");
    Project.Write("src/Frame1.dfm", ObjectTextToBinary("object Frame1: TFrame1\r\nend\r\n"));
    EXPECT_THAT(Actions.Open({"", "component", "Gone", "", "src/Frame1.pas"}),
                FieldsAre(false, "Die Komponente Gone steht nicht auf dem Formular."));
    // No Form1.pas is needed: the text form can be checked, and the check refuses before the
    // designer comes into play.
    Project.Write("src/Form1.dfm", "object Form1: TForm1\r\nend\r\n");
    EXPECT_THAT(Actions.Open({"", "component", "Gone", "", "src/Form1.dfm"}),
                FieldsAre(false, StartsWith("Die Verknüpfung lässt sich nicht öffnen: Komponente Gone nicht "
                                            "gefunden in ")));
}

TEST(ReasonText, NamesTheStoredWordsOfAReasonInTheWindowsLanguage)
{
    // A criterion's text may hold brackets of its own, so in "C1 Sums (match) (debug)" only the
    // last pair is the kind and becomes Debugger. A kind that is not built in, such as smoke,
    // stays as it is, and so does a reason that fits no wording.
    const std::pair<const char*, const char*> cases[] = {
        {"open -> done is not an allowed status change (allowed from open: tbd, in_progress)",
         "Offen -> Erledigt ist kein erlaubter Statuswechsel (erlaubt ab Offen: Zu klären, In Arbeit)"},
        {"open -> done is not an allowed status change (allowed from open: none)",
         "Offen -> Erledigt ist kein erlaubter Statuswechsel (erlaubt ab Offen: keiner)"},
        {"done needs criterion C1 Sums (match) (debug), which is not_applicable",
         "Erledigt verlangt das Kriterium C1 Sums (match) (Debugger) (Zustand: entfällt)"},
        {"done needs criterion C2 Own (smoke), which is open",
         "Erledigt verlangt das Kriterium C2 Own (smoke) (Zustand: offen)"},
        {"the status was changed from testing to done outside the todo service (last set at noon through mcp)",
         "der Status wurde außerhalb des Aufgabendienstes von Im Test auf Erledigt geändert (zuletzt gesetzt am noon "
         "über das MCP)"},
        {"status deferred is set only in the IDE, not through the MCP",
         "Den Status Zurückgestellt setzt nur eine Person in der IDE, nicht das MCP"},
        {"unknown link type: wiki", "unbekannter Verknüpfungstyp: wiki"},
        {"someone's own words", "someone's own words"},
    };
    Loc::SetGerman(true);
    const TScopeGuard restore([] { Loc::SetGerman(false); });
    for (const auto& [reason, shown] : cases)
        EXPECT_EQ(ReasonText(reason), shown) << reason;
    // In English the reason must come back untouched.
    Loc::SetGerman(false);
    EXPECT_EQ(ReasonText(cases[0].first), cases[0].first);
}

TEST(WordAtColumn, TakesTheQualifiedNameAtOrBeforeTheCursor)
{
    // The emoji counts as two columns and ö and ß as one each, so Self.Größe fills columns 4 to
    // 13. Column 14 is just behind it and still takes it; column 15 has a blank before it and
    // takes nothing. Column 18 is the number 1, which is no name. Columns 22 and 25 give _x
    // without the dots around it, and 26 lies past the end.
    const std::pair<int, const char*> cases[] = {{1, ""},  {4, "Self.Größe"}, {14, "Self.Größe"}, {15, ""},
                                                 {18, ""}, {22, "_x"},        {25, "_x"},         {26, ""}};
    for (const auto& [column, word] : cases)
        EXPECT_EQ(WordAtColumn("😀 Self.Größe := 1; ._x.", column), word) << column;
}

} // namespace
} // namespace Kelm::Drav
