/*
 * Runs the form designer and the code editor of a test workbench together and checks that form,
 * unit, project and files on disk agree. Changes are made to the live form, and the unit's buffer
 * is read right after them. Saving, opening and refreshing can ask questions in modal dialogs, so
 * a test sets up its answers before the call that asks. Several tests first edit the example's
 * files on disk to create a mismatch that the designer would not produce by itself.
 */
#include "platform/ide/FormEditor.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/Files.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/EventTypes.h"
#include "platform/ui/testing/UiTest.h"
#include "tests/support/TestSupport.h"
#include "workbench/core/Texts.h"
#include "workbench/designer/FormModule.h"
#include "workbench/designer/UnitSync.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Workbench {
namespace {

using namespace Testing;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

/// What the workbench asks about a field of the main form whose component the form lacks.
std::string OrphanFieldQuestion(const char* AField)
{
    return TrFormat("The field %s.%s has no component in the form. Remove the declaration?",
                    "Das Feld %s.%s hat keine Komponente im Formular. Die Deklaration entfernen?", "TMainForm", AField);
}

/// The example's form application, with one of its forms open in the designer.
class UnitSync : public TUiTest
{
protected:
    // The project is opened before the unit, so the form belongs to an open project.
    TFormModule& Open(const std::string& AUnit)
    {
        Ide.Open(Example.Path("Notes/Notes.dproj"));
        return Ide.OpenFormUnit(Example.Path("Notes/" + AUnit));
    }
    TRef<IOTAFormEditor> FormOf(const TFormModule& AModule) const { return Ide.FormEditorOf(AModule.GetFileName()); }

    TExample Example;
    TTestWorkbench Ide;
};

TEST_F(UnitSync, TheUnitFollowsTheFormInUndoStepsAndIsReadyWhenItIsSaved)
{
    auto& module = Open("Main.pas");
    const auto form = FormOf(module);
    auto designer = Supports<INTAFormEditor>(form)->GetFormDesigner();
    auto& unit = module.Editor()->Buffer();

    // The form picks the names Panel1 and Button1 itself. The button sits inside the panel, but
    // the unit declares both as fields of the form, one below the other.
    const auto panel = form->CreateComponent(form->FindComponent("NotesPage"), "TPanel", 16, 16, 0, 0);
    const auto button = form->CreateComponent(panel, "TButton", 8, 8, 0, 0);
    auto& made = *button->GetComponentHandle();
    // CreateMethod writes the declaration and the empty body into the unit. Only the next line
    // binds the event to it.
    designer->CreateMethod("Button1Click", *FindEventSignature("TNotifyEvent"));
    SetMethodProp(made, "OnClick", "Button1Click");
    EXPECT_THAT(unit.Bytes(),
                HasSubstr("    StatusBar1: TStatusBar;\r\n    Panel1: TPanel;\r\n    Button1: TButton;\r\n"));
    EXPECT_THAT(unit.Bytes(), HasSubstr("    procedure ExitItemClick(Sender: TObject);\r\n"
                                        "    procedure Button1Click(Sender: TObject);\r\n  private\r\n"));
    EXPECT_THAT(unit.Bytes(),
                HasSubstr("\r\nprocedure TMainForm.Button1Click(Sender: TObject);\r\nbegin\r\n\r\nend;\r\n"));

    // A rename arrives through the ordinary Name property, and the field in the unit must follow
    // it.
    SetPropValue(*panel->GetComponentHandle(), "Name", std::string("Header"));
    EXPECT_THAT(unit.Bytes(), HasSubstr("    Header: TPanel;\r\n"));
    ASSERT_TRUE(form->FindComponent("StatusBar1")->Delete());
    EXPECT_THAT(unit.Bytes(), Not(HasSubstr("StatusBar1: TStatusBar;")));
    unit.Undo();
    EXPECT_THAT(unit.Bytes(), HasSubstr("    StatusBar1: TStatusBar;\r\n")) << "each change is an undo step";
    // The deletion is repeated in the text, so the unit matches the form again before the save.
    unit.Redo();

    // The save first clears up the unit: the empty handler goes, and the units for the panel and
    // the button come in. Both files are then read from disk to show that this tidied state was
    // written.
    ASSERT_TRUE(module.Save(false, false));
    EXPECT_EQ(made.EventMethod("OnClick"), "") << "the empty handler went with its binding";
    const auto saved = ReadFileBytes(Example.Path("Notes/Main.pas"));
    EXPECT_THAT(saved, Not(HasSubstr("Button1Click")));
    EXPECT_THAT(saved, HasSubstr("SummaryFrame, Vcl.ExtCtrls, Vcl.StdCtrls;"));
    EXPECT_THAT(ReadFileBytes(Example.Path("Notes/Main.dfm")), HasSubstr("object Header: TPanel"));
}

TEST_F(UnitSync, SavingAsksAboutAComponentWithoutFieldAndABindingWithoutMethod)
{
    auto& module = Open("Main.pas");
    const auto form = FormOf(module);
    auto& unit = module.Editor()->Buffer();
    // The 24 characters are the field without its CR LF, so an empty line stays in its place. The
    // edit goes straight to the buffer, and the form keeps its component.
    unit.Apply({{unit.Bytes().find("    ExitItem: TMenuItem;\r\n"), 24, ""}});
    unit.Apply({{unit.Bytes().find("    procedure AboutItemClick"), 45, ""}});
    // The class declaration has the method without "TMainForm.", so this finds the body. The text
    // from here up to the next method is cut, which relies on AboutItemClick standing directly
    // before ExitItemClick.
    const auto aboutBody = unit.Bytes().find("procedure TMainForm.AboutItemClick");
    unit.Apply({{aboutBody, unit.Bytes().find("procedure TMainForm.ExitItemClick") - aboutBody, ""}});

    // Asked in this order: the component, then the binding.
    const TModalAnswer remove(mrYes);
    const TModalAnswer keep(mrNo);
    // Save waits for each question, so both answers have to exist by now. They are used in the
    // order of their creation: Yes for the component, No for the binding.
    ASSERT_TRUE(module.Save(false, false));
    EXPECT_THAT(remove.Texts,
                Contains(TrFormat("The component %s has no field in the declaration of %s. Remove the component from "
                                  "the form?",
                                  "Die Komponente %s hat kein Feld in der Deklaration von %s. Die Komponente aus dem "
                                  "Formular entfernen?",
                                  "ExitItem", "TMainForm")));
    EXPECT_THAT(keep.Texts,
                Contains(TrFormat("%s of %s refers to the method %s, which %s does not have. Remove the reference?",
                                  "%s von %s verweist auf die Methode %s, die %s nicht hat. Den Verweis entfernen?",
                                  "OnClick", "AboutItem", "AboutItemClick", "TMainForm")));
    EXPECT_FALSE(form->FindComponent("ExitItem"));
    // After No, the event still names a method that the unit no longer has.
    EXPECT_EQ(form->FindComponent("AboutItem")->GetComponentHandle()->EventMethod("OnClick"), "AboutItemClick");
}

TEST_F(UnitSync, AFieldWhoseComponentTheFormFileLacksIsAskedAboutWhenTheFormOpens)
{
    // What a save that ends between the unit and the form file leaves: the unit declares a button that the form lacks.
    const auto unitPath = Example.Path("Notes/Main.pas");
    const auto unit = ReadFileBytes(unitPath);
    // The file is changed before anything is opened, so the designer meets the mismatch on its
    // first reading. Of the two new fields only btnLeft has a component class, so only it can lead
    // to a question.
    WriteBytes(unitPath,
               ReplaceAll(unit, "    StatusBar1: TStatusBar;\r\n",
                          "    StatusBar1: TStatusBar;\r\n    btnLeft: TButton;\r\n    FCount: Integer;\r\n"));
    // The question comes while the form is being opened, so the answer must be ready before Open.
    const TModalAnswer remove(mrYes);
    auto& module = Open("Main.pas");
    EXPECT_THAT(remove.Texts, Contains(OrphanFieldQuestion("btnLeft")));
    const auto& text = module.Editor()->Buffer().Bytes();
    EXPECT_THAT(text, Not(HasSubstr("btnLeft"))) << "Yes removes the declaration";
    EXPECT_THAT(text, HasSubstr("    FCount: Integer;\r\n")) << "a field of no component class is no component's";
    // The declaration has left the buffer but not yet the file, so the module has something to
    // save.
    EXPECT_TRUE(module.IsModified());
}

TEST_F(UnitSync, AFieldWhoseComponentTheFormLacksIsAskedAboutWhenTheFormIsReadAgain)
{
    auto& module = Open("Main.pas");
    const auto unitPath = Example.Path("Notes/Main.pas");
    // Only the unit on disk changes while the module is open. The form file still has no btnLeft.
    WriteBytes(unitPath, ReplaceAll(ReadFileBytes(unitPath), "    StatusBar1: TStatusBar;\r\n",
                                    "    StatusBar1: TStatusBar;\r\n    btnLeft: TButton;\r\n"));
    {
        const TModalAnswer remove(mrYes);
        // Refresh reads the files again and must make the same comparison as the first opening.
        module.Refresh(true);
        EXPECT_THAT(remove.Texts, Contains(OrphanFieldQuestion("btnLeft")));
    }
    EXPECT_THAT(module.Editor()->Buffer().Bytes(), Not(HasSubstr("btnLeft")));
}

TEST_F(UnitSync, AForcedSaveWritesNoFormOverWhatAnotherProgramWrote)
{
    auto& module = Open("Main.pas");
    const auto form = FormOf(module);
    const auto dfm = Example.Path("Notes/Main.dfm");
    // An extra line break is enough to make the file differ from what the module has read.
    const auto theirs = ReadFileBytes(dfm) + "\r\n";
    WriteBytes(dfm, theirs);
    // The second argument forces the save. Even so, the form file must stay as the other program
    // left it, since the form has no change to write.
    ASSERT_TRUE(module.Save(false, true));
    EXPECT_EQ(ReadFileBytes(dfm), theirs) << "an unchanged form is no change of ours";

    // Now the form has a change of its own, which also adds a field to the unit's buffer. Both
    // files would have to be written.
    form->CreateComponent(form->FindComponent("NotesPage"), "TPanel", 16, 16, 0, 0);
    const auto unit = ReadFileBytes(Example.Path("Notes/Main.pas"));
    // The conflict in the form file has to be found before the unit is written. Otherwise the unit
    // on disk would declare a panel that the form file lacks.
    EXPECT_THROW(module.Save(false, true), EInvalidOpException);
    EXPECT_EQ(ReadFileBytes(dfm), theirs);
    EXPECT_EQ(ReadFileBytes(Example.Path("Notes/Main.pas")), unit) << "all or nothing";
    EXPECT_TRUE(module.IsModified());
}

TEST_F(UnitSync, ARenamedFormTakesItsClassItsVariableAndItsProjectEntriesAlong)
{
    auto& module = Open("Main.pas");
    const auto form = FormOf(module);
    // The class name follows from the form's name with a "T" in front: Notebook gives TNotebook.
    SetPropValue(*form->GetRootComponent()->GetComponentHandle(), "Name", std::string("Notebook"));
    form->MarkModified();

    const auto& unit = module.Editor()->Buffer().Bytes();
    EXPECT_THAT(unit, HasSubstr("  TNotebook = class(TForm)\r\n"));
    EXPECT_THAT(unit, HasSubstr("var\r\n  Notebook: TNotebook;\r\n"));
    EXPECT_THAT(unit, HasSubstr("procedure TNotebook.NewNoteItemClick(Sender: TObject);"));
    // No mention of the old class may remain, whether in the declaration, the variable or the
    // method headings.
    EXPECT_THAT(unit, Not(HasSubstr("TMainForm")));
    const auto project = IdeService<IOTAModuleServices>()->GetActiveProject();
    // The project files hold the form's name too: the program source in its uses comment and its
    // CreateForm call, the project file in its Form element. The forced save writes them for the
    // checks that follow.
    ASSERT_TRUE(project->Save(false, true));
    const auto program = ReadFileBytes(Example.Path("Notes/Notes.dpr"));
    EXPECT_THAT(
        program,
        HasSubstr("  Main in 'Main.pas' {Notebook},\r\n  SummaryFrame in 'SummaryFrame.pas' {Summary: TFrame},"));
    EXPECT_THAT(program, HasSubstr("  Application.CreateForm(TNotebook, Notebook);\r\n"));
    EXPECT_THAT(ReadFileBytes(Example.Path("Notes/Notes.dproj")), HasSubstr("<Form>Notebook</Form>"));

    ASSERT_TRUE(module.Save(false, false));
    EXPECT_THAT(ReadFileBytes(Example.Path("Notes/Main.dfm")), testing::StartsWith("object Notebook: TNotebook\r\n"));
    // This rename comes after the class has changed its name. It only reaches the unit if the
    // follower now looks for TNotebook.
    SetPropValue(*form->FindComponent("NotesList")->GetComponentHandle(), "Name", std::string("Entries"));
    EXPECT_THAT(unit, HasSubstr("    Entries: TListView;\r\n")) << "the unit follows the form under its new class";
}

TEST_F(UnitSync, ARenamedInheritedFormIsStoredAsInheritedUnderItsNewClass)
{
    auto& module = Open("NoteDialog.pas");
    const auto form = FormOf(module);
    SetPropValue(*form->GetRootComponent()->GetComponentHandle(), "Name", std::string("NoteEditor"));
    form->MarkModified();
    ASSERT_TRUE(module.Save(false, false));
    const auto stored = ReadFileBytes(Example.Path("Notes/NoteDialog.dfm"));
    // A form that descends from another must keep the word "inherited" in its file. With "object"
    // it would be stored as a form without an ancestor.
    EXPECT_THAT(stored, testing::StartsWith("inherited NoteEditor: TNoteEditor\r\n"));
    EXPECT_THAT(stored, HasSubstr("  inherited ButtonPanel: TPanel\r\n"));
}

TEST_F(UnitSync, AFormThatEmbedsARenamedFrameIsStillWrittenAsItWasRead)
{
    // The main form is opened first, so it already holds the frame when the frame gets its new
    // name.
    auto& main = Open("Main.pas");
    auto& frame = Ide.OpenFormUnit(Example.Path("Notes/SummaryFrame.pas"));
    SetPropValue(*frame.Form()->GetRootComponent()->GetComponentHandle(), "Name", std::string("Overview"));
    EXPECT_THAT(frame.Editor()->Buffer().Bytes(), HasSubstr("TOverview = class(TFrame)"));
    // The text is made from the open main form and not read from its file. It must still name
    // TSummary, the class the form was read with, although the frame's unit now declares
    // TOverview.
    const auto text = WriteFormText(main.Form()->Document().Root);
    EXPECT_THAT(text, HasSubstr("inline Summary: TSummary"));
    EXPECT_THAT(text, Not(HasSubstr("CountLabel"))) << "the frame's own parts stay in the frame's file";
}

TEST_F(UnitSync, TheFormAnswersForWhatItBindsOnAFramesPartsButNotForTheBindingsOfItsAncestorOrItsFrames)
{
    // Binds an event in a form file and gives its unit the matching method, on disk and before any
    // module opens. The body calls Beep, because an empty handler would be removed by a save.
    const auto bindIn = [&](const std::string& AUnit, const std::string& AObject, const std::string& ABinding,
                            const std::string& AClass, const std::string& AMethod) {
        const auto form = Example.Path("Notes/" + AUnit + ".dfm");
        // The binding goes on the line below its object, indented by four spaces. OkButton lies
        // one level deeper than CountEdit, so its binding brings two more spaces along and ends up
        // at six.
        WriteBytes(form, ReplaceAll(ReadFileBytes(form), AObject, AObject + "    " + ABinding + "\r\n"));
        const auto unit = Example.Path("Notes/" + AUnit + ".pas");
        auto text = ReplaceAll(ReadFileBytes(unit), "\r\n  end;\r\n\r\nimplementation",
                               "\r\n    procedure " + AMethod + "(Sender: TObject);\r\n  end;\r\n\r\nimplementation");
        text = ReplaceAll(text, "{$R *.dfm}\r\n",
                          "{$R *.dfm}\r\n\r\nprocedure " + AClass + "." + AMethod +
                              "(Sender: TObject);\r\nbegin\r\n  Beep;\r\nend;\r\n");
        WriteBytes(unit, text);
    };
    bindIn("BaseDialog", "    object OkButton: TButton\r\n", "  OnClick = OkButtonClick", "TBaseDlg", "OkButtonClick");
    bindIn("SummaryFrame", "  object CountEdit: TEdit\r\n", "OnChange = CountEditChange", "TSummary",
           "CountEditChange");

    // Lists the bindings the form itself has to answer for, which can be fewer than its components
    // carry.
    const auto bindings = [&](const TFormModule& AModule) {
        std::vector<std::string> bound;
        for (const auto& binding : DescribeDesignedForm(*AModule.Form()).Bindings)
            bound.push_back(binding.Component + "." + binding.Event + "=" + binding.Method);
        return bound;
    };
    auto& dialog = Open("NoteDialog.pas");
    // The button does have the inherited handler at work, so the empty list below isn't empty for
    // lack of a binding.
    EXPECT_EQ(FormOf(dialog)->FindComponent("OkButton")->GetComponentHandle()->EventMethod("OnClick"), "OkButtonClick");
    EXPECT_THAT(bindings(dialog), testing::IsEmpty()) << "the handler is the ancestor's";

    auto& main = Ide.OpenFormUnit(Example.Path("Notes/Main.pas"));
    const auto form = FormOf(main);
    // CountEdit belongs to the Summary frame, yet the main form finds it by its own name and can
    // bind further events on it.
    auto& count = *form->FindComponent("CountEdit")->GetComponentHandle();
    Supports<INTAFormEditor>(form)->GetFormDesigner()->CreateMethod("CountEditExit",
                                                                    *FindEventSignature("TNotifyEvent"));
    SetMethodProp(count, "OnExit", "CountEditExit");
    // A question about the frame's own binding would wait for an answer.
    ASSERT_THAT(bindings(main), Contains("Summary.CountEdit.OnExit=CountEditExit"));
    ASSERT_THAT(bindings(main), Not(Contains(HasSubstr("OnChange"))));
    ASSERT_TRUE(main.Save(false, false));
    EXPECT_EQ(count.EventMethod("OnExit"), "") << "the empty handler went with its binding";
    // The save clears the main form's own binding on this component and leaves the one that came
    // with the frame.
    EXPECT_EQ(count.EventMethod("OnChange"), "CountEditChange");
    EXPECT_THAT(ReadFileBytes(Example.Path("Notes/Main.dfm")), Not(HasSubstr("CountEditExit")));
    EXPECT_THAT(ReadFileBytes(Example.Path("Notes/Main.pas")), Not(HasSubstr("CountEditExit")));
}

TEST_F(UnitSync, AnInheritedFormsHandlerCallsTheAncestor)
{
    auto& module = Open("NoteDialog.pas");
    const auto form = FormOf(module);
    auto designer = Supports<INTAFormEditor>(form)->GetFormDesigner();
    // TNoteDlg has an ancestor form, so the body the designer writes calls the inherited handler.
    designer->CreateMethod("TitleEditChange", *FindEventSignature("TNotifyEvent"));
    EXPECT_THAT(module.Editor()->Buffer().Bytes(),
                HasSubstr("procedure TNoteDlg.TitleEditChange(Sender: TObject);\r\nbegin\r\n  inherited;\r\nend;\r\n"));
    // No parent is given here, and the new component still gets its field behind the last one of
    // the class.
    form->CreateComponent(nullptr, "TCheckBox", 12, 160, 0, 0);
    EXPECT_THAT(module.Editor()->Buffer().Bytes(), HasSubstr("    TextMemo: TMemo;\r\n    CheckBox1: TCheckBox;\r\n"));
}

} // namespace
} // namespace Kelm::Workbench
