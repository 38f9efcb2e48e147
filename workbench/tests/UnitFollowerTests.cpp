/*
 * Tests how a unit's source text is kept in step with its form, without any designer running. A
 * follower is set on a text buffer, is told of the designer's changes one by one and edits the
 * declarations and method bodies at once. Before a save, PrepareSave compares the unit with a
 * description of the form, asks about mismatches through a callback, edits the unit and returns
 * what the caller has to change in the form. The tests compare exact bytes, count undo steps and
 * let Free Pascal compile the result.
 */
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/runtime/Text.h"
#include "tests/support/TestSupport.h"
#include "workbench/designer/UnitFollower.h"
#include "workbench/text/TextBuffer.h"

#include <gmock/gmock.h>

namespace Kelm::Workbench {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The example's main form, as a person would find it in the editor.
TTextBuffer MainUnit()
{
    return TTextBuffer(ReadFileBytes(Testing::SourcePath("examples/Notes/Main.pas")));
}

/// Free Pascal's verdict on the unit, compiled against the palette's declaration-only units.
TProcessResult Compile(const Testing::TScratchFolder& AFolder, std::string_view AUnit)
{
    // The compiler works on a copy, so neither the tested text nor its output touches the
    // example's folder.
    CopyTree(Testing::SourcePath("examples/Notes"), AFolder.Path("build"));
    // This replaces the copied main unit with the text under test, so it has to come after the
    // copy.
    const auto unit = AFolder.Write("build/Main.pas", AUnit);
    // The placeholder file brings the output folder into being before -FU names it.
    AFolder.Write("build/out/.keep", "");
    return RunAndCapture({"fpc",
                          {"-Mdelphi", "-FU" + AFolder.Path("build/out"),
                           "-Fu" + Testing::SourcePath("workbench/tests/fixtures/palette"), unit}});
}

TEST(UnitFollower, DeclaresWhatTheDesignerAddsInUndoStepsAndTheSavedUnitBuilds)
{
    auto unit = MainUnit();
    const auto original = unit.Bytes();
    TUnitFollower follower(unit, "TMainForm", false);

    follower.ComponentAdded("Panel1", "TPanel");
    follower.ComponentAdded("Button1", "TButton");
    // The follower gets the heading twice, for the class declaration and, qualified with the class
    // name, for the body. It writes both in one undo step.
    follower.MethodCreated("Button1Click", "procedure Button1Click(Sender: TObject)",
                           "procedure TMainForm.Button1Click(Sender: TObject)");
    follower.ComponentRenamed("Panel1", "Header");
    // The lookup ignores case, as Pascal does.
    EXPECT_TRUE(follower.MethodExists("button1click"));

    // This is a reference into the buffer, so the checks after PrepareSave see the new text
    // without fetching it again.
    const auto& text = unit.Bytes();
    // New fields go behind the last existing one in the order of their arrival, and the rename
    // changes Panel1 where it stands.
    EXPECT_THAT(text, HasSubstr("    StatusBar1: TStatusBar;\r\n    Header: TPanel;\r\n    Button1: TButton;\r\n"));
    EXPECT_THAT(text, HasSubstr("    procedure ExitItemClick(Sender: TObject);\r\n"
                                "    procedure Button1Click(Sender: TObject);\r\n  private\r\n"));
    EXPECT_THAT(text, HasSubstr("  Close;\r\nend;\r\n\r\nprocedure TMainForm.Button1Click(Sender: TObject);\r\n"
                                "begin\r\n\r\nend;\r\n\r\nend."));

    // Each component comes with its class and the unit that declares it, each binding with the
    // unit its handler's signature needs. Vcl.ComCtrls is already in the uses clause and must not
    // appear twice.
    const TDesignedForm form{.Components = {{"Header", "TPanel", "Vcl.ExtCtrls"},
                                            {"Button1", "TButton", "Vcl.StdCtrls"},
                                            {"Pages", "TPageControl", "Vcl.ComCtrls"}},
                             .Bindings = {{"Button1", "OnClick", "Button1Click", "System.Classes"},
                                          {"ExitItem", "OnClick", "ExitItemClick", "System.Classes"}}};
    const auto asked = std::make_shared<std::vector<std::string>>();
    const auto changes = follower.PrepareSave(form, [asked](const std::string& AQuestion) {
        asked->push_back(AQuestion);
        return true;
    });
    // PrepareSave has already taken the empty Button1Click out of the unit, and the result tells
    // the caller to clear the event in the form. ExitItemClick stays bound because its body calls
    // Close.
    EXPECT_THAT(changes.Unbind, ElementsAre(TBoundEvent{"Button1", "OnClick", "Button1Click", "System.Classes"}))
        << "the empty handler goes with its binding";
    EXPECT_TRUE(changes.Delete.empty());
    // Each component has its field and each binding its method, so there is nothing to ask.
    EXPECT_TRUE(asked->empty());
    EXPECT_FALSE(follower.MethodExists("Button1Click"));
    EXPECT_THAT(text, HasSubstr("System.Classes, Vcl.Controls, Vcl.Forms, Vcl.Menus, Vcl.ComCtrls, SummaryFrame, "
                                "Vcl.ExtCtrls, Vcl.StdCtrls;"));

    const Testing::TScratchFolder folder;
    const auto built = Compile(folder, text);
    EXPECT_TRUE(built.Succeeded()) << built.Output;
    // The counter-test: without the two added units the same text must fail at TPanel. This shows
    // that the first build succeeded because of the uses clause.
    const auto withoutUses = ReplaceAll(text, ", Vcl.ExtCtrls, Vcl.StdCtrls;", ";");
    const auto refused = Compile(folder, withoutUses);
    EXPECT_FALSE(refused.Succeeded());
    EXPECT_THAT(refused.Output, HasSubstr(R"(Identifier not found "TPanel")"));

    int steps = 0;
    // The undo comes last, since it also empties the text that the builds above needed of its
    // changes.
    while (unit.Undo())
        ++steps;
    EXPECT_EQ(steps, 6) << "four changes, the handler's removal and the uses clause, one step each";
    EXPECT_EQ(unit.Bytes(), original);
}

TEST(UnitFollower, AsksAboutComponentsWithoutFieldAndBindingsWithoutMethod)
{
    auto unit = MainUnit();
    TUnitFollower follower(unit, "TMainForm", false);
    // Panel2 has no field and PagesChange no method, so these two lead to questions. The fourth
    // value of OkButton marks it as inherited, which spares it one.
    const TDesignedForm form{
        .Components = {{"Pages", "TPageControl", "Vcl.ComCtrls"},
                       {"Panel2", "TPanel", "Vcl.ExtCtrls"},
                       {"Summary", "TSummary", "SummaryFrame"},
                       {"OkButton", "TButton", "Vcl.StdCtrls", true}},
        .Bindings = {{"Pages", "OnChange", "PagesChange"}, {"ExitItem", "OnClick", "ExitItemClick"}}};
    std::vector<std::string> asked;
    const auto changes = follower.PrepareSave(form, [&](const std::string& AQuestion) {
        asked.push_back(AQuestion);
        // The question has just been added, so the size is 1 at the first and 2 at the second: Yes
        // to the component, No to the binding.
        return asked.size() == 1;
    });
    EXPECT_THAT(asked, ElementsAre("The component Panel2 has no field in the declaration of TMainForm. Remove the "
                                   "component from the form?",
                                   "OnChange of Pages refers to the method PagesChange, which TMainForm does not "
                                   "have. Remove the reference?"))
        << "an inherited component has its field in the ancestor";
    EXPECT_THAT(changes.Delete, ElementsAre("Panel2"));
    EXPECT_TRUE(changes.Unbind.empty()) << "No keeps the reference";
    EXPECT_THAT(unit.Bytes(), testing::Not(HasSubstr("Vcl.ExtCtrls")))
        << "the unit names no type of a component without a field, so it needs no unit for it";
}

TEST(UnitFollower, AHandlerThatTheSaveRemovesBringsNoUnitIntoTheUsesClause)
{
    // The text is written with plain line feeds and turned into CR LF, which the check below
    // expects. FormShow has an empty body, and System.Classes is missing from the uses clause on
    // purpose.
    TTextBuffer unit(Testing::Crlf("unit Plain;\n\ninterface\n\nuses\n  Vcl.Forms;\n\ntype\n"
                                   "  TPlainForm = class(TForm)\n    procedure FormShow(Sender: TObject);\n  end;\n\n"
                                   "implementation\n\n{$R *.dfm}\n\nprocedure TPlainForm.FormShow(Sender: TObject);\n"
                                   "begin\nend;\n\nend.\n"));
    TUnitFollower follower(unit, "TPlainForm", false);
    const TDesignedForm form{.Bindings = {{"PlainForm", "OnShow", "FormShow", "System.Classes"}}};
    // The empty handler must go before the needed units are collected. In the other order its
    // signature would still bring in System.Classes.
    const auto changes = follower.PrepareSave(form, [](const std::string&) { return true; });
    EXPECT_EQ(changes.Unbind.size(), 1U);
    EXPECT_THAT(unit.Bytes(), HasSubstr("uses\r\n  Vcl.Forms;\r\n")) << unit.Bytes();
}

TEST(UnitFollower, AnInheritedFormsHandlerCallsTheAncestor)
{
    TTextBuffer unit(ReadFileBytes(Testing::SourcePath("examples/Notes/NoteDialog.pas")));
    // The last argument is true for a form that descends from another form. New handlers then
    // start with a call to the inherited one instead of an empty line.
    TUnitFollower follower(unit, "TNoteDlg", true);
    follower.MethodCreated("OkButtonClick", "procedure OkButtonClick(Sender: TObject)",
                           "procedure TNoteDlg.OkButtonClick(Sender: TObject)");
    // This class has no private section to stop at, so the method follows directly behind the last
    // field.
    EXPECT_THAT(unit.Bytes(), HasSubstr("    TextMemo: TMemo;\r\n    procedure OkButtonClick(Sender: TObject);\r\n"));
    EXPECT_THAT(unit.Bytes(), HasSubstr("{$R *.dfm}\r\n\r\nprocedure TNoteDlg.OkButtonClick(Sender: TObject);\r\n"
                                        "begin\r\n  inherited;\r\nend;\r\n\r\nend."));
    // Deleting a component takes its whole line out, so TitleEdit becomes the first field of the
    // class.
    follower.ComponentDeleted("TitleLabel");
    EXPECT_THAT(unit.Bytes(), HasSubstr("  TNoteDlg = class(TBaseDlg)\r\n    TitleEdit: TEdit;\r\n"));
}

TEST(UnitFollower, OnlyTheFormsOwnComponentsBringTheirUnitsIntoTheUsesClause)
{
    TTextBuffer unit(ReadFileBytes(Testing::SourcePath("examples/Notes/NoteDialog.pas")));
    const auto original = unit.Bytes();
    TUnitFollower follower(unit, "TNoteDlg", true);
    // Only the two inherited components are marked with true. The panel is the only one that would
    // need Vcl.ExtCtrls, so an unchanged unit proves that inherited components are passed over.
    const TDesignedForm form{.Components = {{"ButtonPanel", "TPanel", "Vcl.ExtCtrls", true},
                                            {"OkButton", "TButton", "Vcl.StdCtrls", true},
                                            {"TitleLabel", "TLabel", "Vcl.StdCtrls"},
                                            {"TitleEdit", "TEdit", "Vcl.StdCtrls"},
                                            {"TextMemo", "TMemo", "Vcl.StdCtrls"}}};
    follower.PrepareSave(form, [](const std::string&) { return false; });
    EXPECT_EQ(unit.Bytes(), original) << "the ancestor's unit uses what its panel needs";

    // The field has to be declared before the save. Without it, Shape1 would count as a component
    // without a field and bring in no unit.
    follower.ComponentAdded("Shape1", "TShape");
    auto withShape = form;
    withShape.Components.push_back({"Shape1", "TShape", "Vcl.ExtCtrls"});
    follower.PrepareSave(withShape, [](const std::string&) { return false; });
    // Now a component of the form itself needs Vcl.ExtCtrls, and the unit is added at the end of
    // the clause.
    EXPECT_THAT(unit.Bytes(), HasSubstr("Vcl.StdCtrls, BaseDialog, Vcl.ExtCtrls;"));
}

} // namespace
} // namespace Kelm::Workbench
