/*
 * Checks how changes to a project's files reach the program source, the project file and the disk.
 * The first tests call the text functions directly, passing source in and comparing the source
 * that comes back. The others open the example group in a model IDE and change the project through
 * its interfaces. There, the program's new text first appears in an editor buffer and reaches the
 * disk with Save, whereas a rename touches the unit's files at once.
 */
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"
#include "workbench/projects/FormFile.h"
#include "workbench/projects/ProgramRewrite.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/TestModel.h"

#include <gmock/gmock.h>

namespace Kelm::Workbench {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(ProgramRewrite, WritesOneEntryALineAndDropsCommentsInAndBeforeTheClause)
{
    // Mixes what has to go (comments before and between entries, the conditional directives) with
    // what has to stay: the resource directive, the form name in braces and the doubled quote in a
    // path.
    const auto source =
        Crlf("program P;\n\n// what it does\n{$R *.res} { the icon }\n\n\nuses\n  SysUtils, // the runtime\n"
             "\n  {$IFDEF X} A in 'A.pas' {FormA}, {$ENDIF}\n  (* b *) B in 'it''s\\B.pas' // the last\n"
             "  ;\n\nbegin\nend.\n");
    // The callback changes the parsed entries in place, and the clause is then written anew from
    // them. The comment after the old last entry is kept and ends up behind the new semicolon.
    const auto rewritten = RewriteClause(source, false, [](auto& AEntries) { AEntries.push_back({"C", "C.pas", ""}); });
    EXPECT_EQ(rewritten, Crlf("program P;\n\n{$R *.res}\n\nuses\n  SysUtils,\n  A in 'A.pas' {FormA},\n"
                              "  B in 'it''s\\B.pas',\n  C in 'C.pas'; // the last\n\nbegin\nend.\n"));
    // Reading undoes the quoting: 'it''s\B.pas' in the source is it's\B.pas in the entry. The
    // result is dereferenced, so this needs a source that has a clause.
    EXPECT_THAT(*ReadClause(rewritten, false), ElementsAre(testing::Field(&TClauseEntry::Name, "SysUtils"),
                                                           testing::Field(&TClauseEntry::Form, "FormA"),
                                                           testing::Field(&TClauseEntry::Path, "it's\\B.pas"),
                                                           testing::Field(&TClauseEntry::Name, "C")));

    const auto package = Crlf("package K;\n\nrequires\n  rtl;\n\ncontains\n  U in 'U.pas';\n\nend.\n");
    // With true the contains clause is rewritten and requires stays as it was. A clause without
    // entries keeps its keyword and a lone semicolon.
    EXPECT_EQ(RewriteClause(package, true, [](auto& AEntries) { AEntries.clear(); }),
              Crlf("package K;\n\nrequires\n  rtl;\n\ncontains\n;\n\nend.\n"));
    // A program without a uses clause comes back unchanged.
    EXPECT_EQ(RewriteClause("program P; begin end.", false, [](auto&) {}), "program P; begin end.");
}

TEST(ProgramRewrite, AddsAndRemovesAFormsCreationAndAResourceDirective)
{
    const auto program =
        Crlf("program P;\n\nuses\n  Forms;\n\nbegin\n  Application.Initialize;\n  Application.Run;\nend.\n");
    const auto withForm = AddFormCreation(program, {"TMain", "Main"});
    // The new statement goes directly before Application.Run, with the same indentation.
    EXPECT_THAT(withForm, HasSubstr(Crlf("  Application.CreateForm(TMain, Main);\n  Application.Run;")));
    // The form is found by its variable name in any case, and removal gives back the original text
    // byte for byte.
    EXPECT_EQ(RemoveFormCreation(withForm, "main"), program);
    // A form whose class is not its name with a T in front.
    const auto withPicks = AddFormCreation(program, {"TPicksForm", "Picks"});
    EXPECT_THAT(withPicks, HasSubstr(Crlf("  Application.CreateForm(TPicksForm, Picks);\n  Application.Run;")));
    EXPECT_EQ(RemoveFormCreation(withPicks, "Picks"), program);
    // PicksForm is part of the class name TPicksForm but is not the variable, so nothing is
    // removed.
    EXPECT_EQ(RemoveFormCreation(withPicks, "PicksForm"), withPicks);
    // Without an Application.Run there is no place for the statement, and the source stays as it
    // is.
    EXPECT_EQ(AddFormCreation(Crlf("program P;\nbegin\nend.\n"), {"TMain", "Main"}), Crlf("program P;\nbegin\nend.\n"));

    const auto withScript = AddResourceDirective(program, false, "Icons.res", "Icons.rc");
    // The directive names both the compiled resource and its script, and stands on its own line
    // before the uses clause.
    EXPECT_THAT(withScript, HasSubstr(Crlf("{$R 'Icons.res' 'Icons.rc'}\nuses")));
    // The script's name alone identifies the directive, again in any case.
    EXPECT_EQ(RemoveResourceDirective(withScript, "icons.rc"), program);
}

TEST(ProgramRewrite, FindsTheUnitName)
{
    // The first unit keyword stands in a comment and must be passed over. The name found starts at
    // offset 20 and is 8 characters long: dots belong to it, the blank before the semicolon does
    // not.
    const std::string unit = "{ unit Fake; } unit App.Main ;\ninterface";
    const auto name = FindUnitName(unit);
    ASSERT_TRUE(name);
    EXPECT_EQ(unit.substr(name->Offset, name->Length), "App.Main");
}

// Opens the whole example group, since some tests need a second project that uses the same unit.
class ProjectFiles : public testing::Test
{
protected:
    ProjectFiles()
    {
        Ide.Workspace.OpenProject(Example.Group(), true);
        Invoice = Modules->GetActiveProject();
    }

    // Gives the text in the editor's buffer, which may be ahead of the file on disk. The editor
    // has to exist, as the pointer is not checked.
    std::string Program() const { return Ide.Modules.FindEditor(Example.Program())->Buffer().Bytes(); }
    // Joins unit and form with a slash, so a unit without a form ends in one, as in
    // "InvoiceModel/".
    TStringArray UnitNames(const TRef<IOTAProject>& AProject) const
    {
        TStringArray names;
        for (int i = 0; i < AProject->GetModuleCount(); ++i)
            names.push_back(AProject->GetModule(i).Name + "/" + AProject->GetModule(i).FormName);
        return names;
    }

    // The order of these members matters. The folder comes before the IDE, and the IDE before the
    // services that are asked of it; destruction runs the other way, so the references go first.
    TExample Example;
    TTestModel Ide;
    TRef<IOTAModuleServices> Modules = Supports<IOTAModuleServices>(BorlandIDEServices());
    TRef<IOTAProject> Invoice;
};

TEST_F(ProjectFiles, AddingAFormChangesClauseAndProjectInMemoryInOneUndoStep)
{
    const auto onDisk = Example.Read("Invoice/Invoice.dpr");
    Example.Write("Invoice/Forms/Main.pas", "unit Main;\r\ninterface\r\nimplementation\r\nend.\r\n");
    // The form's name in the clause comes from this first line, not from the file name: the unit
    // is Main, the form MainForm.
    Example.Write("Invoice/Forms/Main.dfm", "object MainForm: TMainForm\r\nend\r\n");
    // Queues one yes for the question about the framework, after which the project reports VCL.
    Ide.FrameworkAnswers = {true};
    Invoice->AddFile(Example.Path("Invoice/Forms/Main.pas"), true);
    EXPECT_EQ(Supports<IOTAProjectFramework>(Invoice)->GetFrameworkType(), "VCL");

    // The path is written relative to the program's folder and with backslashes.
    EXPECT_THAT(Program(), HasSubstr(Crlf("  InvoiceReport in 'InvoiceReport.pas',\n"
                                          "  Main in 'Forms\\Main.pas' {MainForm};\n")));
    EXPECT_THAT(UnitNames(Invoice), ElementsAre("InvoiceModel/", "InvoiceReport/", "Main/MainForm"));
    EXPECT_TRUE(Invoice->IsModified());
    // Up to here only the buffer and the project in memory have changed.
    EXPECT_EQ(Example.Read("Invoice/Invoice.dpr"), onDisk);
    // A file that the project already has is refused.
    EXPECT_THROW(Invoice->AddFile(Example.Path("Invoice/Forms/Main.pas"), true), Exception);

    auto& buffer = Ide.Modules.FindEditor(Example.Program())->Buffer();
    // A single Undo has to bring back the text from the disk, so the whole change must be one
    // step. The Redo puts the form back before the project is saved.
    buffer.Undo();
    EXPECT_EQ(buffer.Bytes(), onDisk);
    buffer.Redo();

    ASSERT_TRUE(Invoice->Save(false, false));
    EXPECT_THAT(Example.Read("Invoice/Invoice.dproj"),
                HasSubstr(Crlf("<DCCReference Include=\"Forms\\Main.pas\">\n            <Form>MainForm</Form>\n"
                               "            <FormType>dfm</FormType>\n        </DCCReference>")));
}

TEST_F(ProjectFiles, OtherFilesGoIntoTheProjectFileAndTheResourceIsListed)
{
    Example.Write("Invoice/Icons.rc", "");
    Example.Write("Invoice/Notes.txt", "");
    Invoice->AddFile(Example.Path("Invoice/Icons.rc"), true);
    // The parent is given by its name in the project, not by a full path.
    Invoice->AddFileWithParent(Example.Path("Invoice/Notes.txt"), false, "Icons.rc");
    EXPECT_THAT(Program(), HasSubstr(Crlf("{$R 'Icons.res' 'Icons.rc'}\n\nuses\n")));
    EXPECT_THAT(Invoice->GetCompleteFileList(),
                testing::IsSupersetOf({Example.Path("Invoice/Icons.rc"), Example.Path("Invoice/Notes.txt")}));

    // The program goes on linking what the renamed script compiles to.
    Invoice->Rename(Example.Path("Invoice/Icons.rc"), Example.Path("Invoice/Pictures.rc"));
    // The rename has to change both names in the directive, as the .res is what gets linked.
    EXPECT_THAT(Program(),
                AllOf(HasSubstr(Crlf("{$R 'Pictures.res' 'Pictures.rc'}\n\nuses\n")), Not(HasSubstr("Icons"))));
    ASSERT_TRUE(Invoice->Save(false, false));
    // The nested file names its parent by file name, so its DependentOn has to follow the rename
    // as well.
    EXPECT_THAT(
        Example.Read("Invoice/Invoice.dproj"),
        AllOf(HasSubstr(Crlf("<RcCompile Include=\"Pictures.rc\">\n            <Form>Pictures.res</Form>")),
              HasSubstr(Crlf("<None Include=\"Notes.txt\">\n            <DependentOn>Pictures.rc</DependentOn>"))));

    Invoice->RemoveFile(Example.Path("Invoice/Pictures.rc"));
    EXPECT_THAT(Program(), Not(HasSubstr("Pictures")));
    EXPECT_THAT(Invoice->GetCompleteFileList(), Not(testing::Contains(Example.Path("Invoice/Pictures.rc"))));
    // The file nested under the script stays, and the project file names no parent that is gone.
    EXPECT_THAT(Invoice->GetCompleteFileList(), testing::Contains(Example.Path("Invoice/Notes.txt")));
    ASSERT_TRUE(Invoice->Save(false, false));
    EXPECT_THAT(Example.Read("Invoice/Invoice.dproj"),
                AllOf(HasSubstr("<None Include=\"Notes.txt\"/>"), Not(HasSubstr("Pictures"))));
    // The name from before the rename no longer belongs to the project, so removing it throws.
    EXPECT_THROW(Invoice->RemoveFile(Example.Path("Invoice/Icons.rc")), Exception);

    // The project's own resource is listed only while it exists on disk. Creating the file is
    // enough; nothing is added to the project.
    EXPECT_THAT(Invoice->GetCompleteFileList(), Not(testing::Contains(Example.Path("Invoice/Invoice.res"))));
    Example.Write("Invoice/Invoice.res", "");
    EXPECT_THAT(Invoice->GetCompleteFileList(), testing::Contains(Example.Path("Invoice/Invoice.res")));
}

TEST_F(ProjectFiles, RemovingAUnitTakesItsEntryAndItsFormsCreation)
{
    const auto program = Ide.Modules.FindEditor(Example.Program());
    // Gives the program a creation statement for the unit's form. The next call reads Program()
    // again, so it builds on this text instead of replacing it.
    program->SetContent(
        ReplaceAll(Program(), "    Run;\r\n", "    Run;\r\n  Application.CreateForm(TReport, Report);\r\n"));
    program->SetContent(ReplaceAll(Program(), "'InvoiceReport.pas'", "'InvoiceReport.pas' {Report}"));
    Invoice->RemoveFile(Example.Path("Invoice/InvoiceReport.pas"));
    // The removed entry was the last one, so the entry before it now ends with the semicolon
    // instead of a comma.
    EXPECT_THAT(Program(), HasSubstr(Crlf("  InvoiceModel in 'InvoiceModel.pas';\n")));
    // Covers the entry, its path, the form in braces and the creation statement in one check.
    EXPECT_THAT(Program(), Not(HasSubstr("Report")));
    EXPECT_THAT(UnitNames(Invoice), ElementsAre("InvoiceModel/"));
}

TEST_F(ProjectFiles, EachChangeOfItsFilesTellsOfTheProjectOnceWhenItIsDone)
{
    Example.Write("Invoice/Extra.pas", "unit Extra;\r\ninterface\r\nimplementation\r\nend.\r\n");
    Example.Write("Invoice/Notes.txt", "");
    std::vector<int> told; // The units that the project had when it told of a change.
    // Fires for other modules too, such as the program's editor, so only events from this project
    // are counted. Storing the unit count shows whether the change was complete when it was told.
    const auto hook = Ide.Modules.OnModuleChanged.Connect([&](TIdeModule& AModule) {
        if (dynamic_cast<IOTAProject*>(&AModule) == Invoice.Get())
            told.push_back(Invoice->GetModuleCount());
    });
    Invoice->AddFile(Example.Path("Invoice/Extra.pas"), true);
    Invoice->AddFile(Example.Path("Invoice/Notes.txt"), false);
    Invoice->Rename(Example.Path("Invoice/Extra.pas"), Example.Path("Invoice/Extras.pas"));
    Invoice->RemoveFile(Example.Path("Invoice/Extras.pas"));
    // The project starts with two units. Adding Extra makes 3, the text file is no unit and leaves
    // 3, the rename keeps 3 and the removal gives 2.
    EXPECT_THAT(told, ElementsAre(3, 3, 3, 2));

    EXPECT_THROW(Invoice->RemoveFile(Example.Path("Invoice/Extras.pas")), Exception);
    // A removal that fails tells nobody.
    EXPECT_EQ(told.size(), 4);
}

TEST_F(ProjectFiles, AFormsCreationNamesItsRealClass)
{
    const auto program = Ide.Modules.FindEditor(Example.Program());
    // The example program has no Application.Run, and without that line no creation statement
    // would be inserted.
    program->SetContent(ReplaceAll(Program(), "    Run;\r\n", "    Run;\r\n  Application.Run;\r\n"));
    Example.Write("Invoice/Picks.pas", "unit Picks;\r\ninterface\r\nimplementation\r\nend.\r\n");
    // The class is TPicksForm, so putting a T before the form's name would give the wrong TPicks.
    Example.Write("Invoice/Picks.dfm", "object Picks: TPicksForm\r\nend\r\n");
    Ide.FrameworkAnswers = {true};
    Invoice->AddFile(Example.Path("Invoice/Picks.pas"), true);
    EXPECT_THAT(Program(), HasSubstr(Crlf("  Application.CreateForm(TPicksForm, Picks);\n  Application.Run;")));

    Invoice->RemoveFile(Example.Path("Invoice/Picks.pas"));
    EXPECT_THAT(Program(), Not(HasSubstr("Picks")));
}

TEST_F(ProjectFiles, ARenameChangesTheDiskAtOnceAndSwitchesEveryProject)
{
    // A form file beside the unit has to move along with it, although the clause names no form.
    Example.Write("Invoice/InvoiceModel.dfm", "object Model: TModel\r\nend\r\n");
    // The second project of the group, which uses the same unit from its own folder.
    const auto tests = Modules->GetMainProjectGroup()->GetProject(1);
    Invoice->Rename(Example.Unit(), Example.Path("Invoice/Billing.Model.pas"));

    // Checked without a Save in between: the files have already moved, and the unit's heading on
    // disk carries the new name.
    EXPECT_FALSE(FileExists(Example.Unit()));
    EXPECT_FALSE(FileExists(Example.Path("Invoice/InvoiceModel.dfm")));
    EXPECT_TRUE(FileExists(Example.Path("Invoice/Billing.Model.dfm")));
    EXPECT_THAT(Example.Read("Invoice/Billing.Model.pas"), HasSubstr("unit Billing.Model;"));
    EXPECT_THAT(Program(), HasSubstr("  Billing.Model in 'Billing.Model.pas',\r\n"));
    // Each program names the unit relative to itself, so here the path leads through the
    // neighbouring folder.
    EXPECT_THAT(Ide.Modules.FindEditor(Example.Path("InvoiceTests/InvoiceTests.dpr"))->Buffer().Bytes(),
                HasSubstr("  Billing.Model in '..\\Invoice\\Billing.Model.pas';\r\n"));
    // The other project is switched in memory only and still has to be saved.
    EXPECT_TRUE(tests->IsModified());
    EXPECT_EQ(tests->GetModule(0).FileName, Example.Path("Invoice/Billing.Model.pas"));

    // Two refusals: the old name is no longer in the project, and the new name must not be that of
    // another unit.
    EXPECT_THROW(Invoice->Rename(Example.Unit(), Example.Path("Invoice/Other.pas")), Exception);
    EXPECT_THROW(Invoice->Rename(Example.Path("Invoice/Billing.Model.pas"), Example.Path("Invoice/InvoiceReport.pas")),
                 Exception);
}

TEST_F(ProjectFiles, ARenameOfAnOpenUnitMovesItsEditor)
{
    auto& editor = Ide.Open(Example.Unit());
    // Leaves an unsaved edit in the editor. The rename writes it to the new file together with the
    // new heading, so the editor is unmodified afterwards.
    editor.SetContent(ReplaceAll(editor.Buffer().Bytes(), "interface", "interface // edited"));
    Invoice->Rename(Example.Unit(), Example.Path("Invoice/Model.pas"));
    EXPECT_EQ(editor.GetFileName(), Example.Path("Invoice/Model.pas"));
    EXPECT_FALSE(editor.GetModified());
    EXPECT_THAT(Example.Read("Invoice/Model.pas"), HasSubstr("unit Model;"));
    EXPECT_THAT(Example.Read("Invoice/Model.pas"), HasSubstr("// edited"));
}

TEST_F(ProjectFiles, ARenameKeepsWhatAnotherProgramWroteIntoAnOpenUnit)
{
    auto& editor = Ide.Open(Example.Unit());
    const auto theirs = editor.GetContent() + "// theirs\r\n";
    // Changes the disk only, so the open editor still holds the text it read before.
    Example.Write("Invoice/InvoiceModel.pas", theirs);
    // Going on would write the editor's text over theirs. The rename therefore throws before it
    // moves anything, and file, new name and editor are all as they were.
    EXPECT_THROW(Invoice->Rename(Example.Unit(), Example.Path("Invoice/Model.pas")), EInvalidOpException);
    EXPECT_EQ(Example.Read("Invoice/InvoiceModel.pas"), theirs);
    EXPECT_FALSE(FileExists(Example.Path("Invoice/Model.pas")));
    EXPECT_EQ(editor.GetFileName(), Example.Unit());
}

} // namespace
} // namespace Kelm::Workbench
