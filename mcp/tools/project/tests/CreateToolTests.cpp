/*
 * Checks what project_create makes for projects, packages, units, forms and frames: the files on
 * disk, the modules in the IDE and the entries in the project source. The fixture's two helpers
 * call the tool for a success or for a refusal, and the results are then read back through the
 * example folder and the module services. Failing writes are simulated with a scoped hook that
 * hands an error code to the write it picks. Much of the code is about what stays behind after a
 * refusal or failure, with helpers that search the IDE for leftovers.
 */
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/tools/project/files/Kelm.MCP.Project.SourceRepair.h"
#include "mcp/tools/project/tests/ProjectToolTest.h"
#include "platform/ide/Creators.h"
#include "platform/ide/Editor.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/WriteSeam.h"
#include "workbench/core/Texts.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace Kelm::Testing {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Binds the tool's name, so that a test passes just the arguments and chooses between an expected
// success and an expected refusal.
class CreateTool : public TInvoiceToolTest
{
protected:
    TJson Create(TJson AArguments) { return Answer("project_create", std::move(AArguments)); }
    // The base class has to be named: this method hides the inherited one, and an unqualified call
    // would find only the overload with one parameter and not compile.
    std::string Refusal(TJson AArguments) { return TProjectToolTest::Refusal("project_create", std::move(AArguments)); }
};

// Follows a new project from its creation through a first unit to a build, which shows that the
// files fit together and don't merely exist.
TEST_F(CreateTool, ANewConsoleProjectJoinsTheGroupAndBuilds)
{
    // The platforms may be separated by a comma and a blank and written in lower case.
    const auto answer = Create(TJson::Object(
        {{"kind", "console"}, {"name", "Hello"}, {"path", Example.Path("Hello")}, {"platforms", "linux64, win64"}}));
    EXPECT_EQ(answer["project"].AsString(), Example.Path("Hello/Hello.dproj"));
    EXPECT_EQ(answer["files"].Count(), 2u);
    EXPECT_TRUE(answer["saved"].AsBool());
    // The byte order mark is reported for the .dpr alone. It is the three bytes EF BB BF that the
    // file has to begin with, checked below.
    EXPECT_EQ(answer["utf8BomAdded"].ToString(), "[\"" + Example.Path("Hello/Hello.dpr") + "\"]");
    EXPECT_EQ(answer["framework"].AsString(), "None");
    EXPECT_EQ(answer["activePlatform"].AsString(), "Linux64");
    EXPECT_TRUE(answer["inProjectGroup"].AsBool());
    // Joining changes the group in memory, and the hint tells the agent that the group is still to
    // be saved.
    EXPECT_THAT(answer["hint"].AsString(), HasSubstr("The project group is modified"));
    EXPECT_TRUE(Example.Read("Hello/Hello.dpr").starts_with("\xEF\xBB\xBFprogram Hello;"));

    // No path is given, so the unit goes to the folder of the project it is made for.
    const auto unit = Create(TJson::Object({{"kind", "unit"}, {"name", "Greeting"}, {"project", "Hello"}}));
    EXPECT_EQ(unit["files"].ToString(), "[\"" + Example.Path("Hello/Greeting.pas") + "\"]");
    EXPECT_THAT(Example.Read("Hello/Greeting.pas"), StartsWith("\xEF\xBB\xBFunit Greeting;\r\n\r\ninterface"));

    const auto built = Call("project_compile", TJson::Object({{"project", "Hello"}, {"platform", "Linux64"}}));
    EXPECT_TRUE(built["success"].AsBool()) << built.ToString();
}

// Adding a unit makes the IDE rewrite the uses clause of the program. The test puts a comment into
// that clause first and expects to find it again afterwards.
TEST_F(CreateTool, ANewUnitKeepsTheCommentsOfTheClause)
{
    const auto module = IdeService<IOTAModuleServices>()->FindModule(Example.Program());
    const auto content = Supports<IOTAEditorContent>(module->GetModuleFileEditor(0));
    // The replacement ends with a line break and the one of the original line follows it, so a
    // blank line comes after the comment. It has to survive too, hence the two line breaks
    // expected below.
    content->SetContent(ReplaceAll(content->GetContent(), "  SysUtils,", "  SysUtils, // the runtime\r\n"));
    const auto answer = Create(TJson::Object({{"kind", "unit"}, {"name", "Taxes"}, {"project", "Invoice"}}));
    EXPECT_THAT(answer["projectSource"].AsString(), StartsWith("NOTE: the IDE rewrote the uses clause"));
    EXPECT_THAT(content->GetContent(), HasSubstr("  SysUtils, // the runtime\r\n\r\n"));
    // InvoiceReport now ends with a comma, and the new unit takes over the semicolon that closes
    // the clause.
    EXPECT_THAT(content->GetContent(), HasSubstr("'InvoiceReport.pas',\r\n  Taxes in 'Taxes.pas';"));
}

TEST_F(CreateTool, TheFirstUnitOfANewPackageGetsItsClauseAndTheRestStaysAsItWas)
{
    // A package is made for the platform of the IDE, which loads it, and builds as it is, without a unit.
    const auto created = Create(TJson::Object({{"kind", "package"}, {"name", "Pkg"}, {"path", Example.Path("Pkg")}}));
    EXPECT_EQ(created["activePlatform"].AsString(), "Linux64");
    const auto built = Answer("project_compile", TJson::Object({{"project", "Pkg"}}));
    EXPECT_TRUE(built["success"].AsBool()) << built.ToString();

    // The module is found by its .dproj, so the editor that holds the package source is looked up
    // by a helper and not taken by its index.
    const auto module = IdeService<IOTAModuleServices>()->FindModule(Example.Path("Pkg/Pkg.dproj"));
    const auto content = Supports<IOTAEditorContent>(Mcp::FindProjectSourceEditor(*module));
    const auto before = content->GetContent();
    // The expected text below is put together from this one and counts on the blank line after the
    // resource directive, so the test stops here if that is missing.
    ASSERT_THAT(before, HasSubstr("{$R *.res}\r\n\r\n"));
    const auto answer = Create(TJson::Object({{"kind", "unit"}, {"name", "First"}, {"project", "Pkg"}}));
    // Unlike the unit added to the program above, this one brings no note about a rewritten
    // clause.
    EXPECT_FALSE(answer.Has("projectSource")) << answer["projectSource"].Text();
    // The last "end." closes the package. Expecting the old text, cut at that point with the
    // clause in between, proves that nothing before or after it was touched.
    const auto end = before.rfind("end.");
    EXPECT_EQ(content->GetContent(),
              before.substr(0, end) + "contains\r\n  First in 'First.pas';\r\n\r\n" + before.substr(end));
}

TEST_F(CreateTool, RefusesBeforeAnythingIsCreated)
{
    // The file lies in the project's folder but isn't part of the project, so it stands for a
    // clash on disk, while InvoiceModel below is a clash within the project.
    Example.Write("Invoice/Taken.pas", "unit Taken;");
    // An entry pairs the arguments with a part of the refusal. Reserved words fail as names, also
    // as one part of a dotted name such as App.Type. Without a form name the class has to be
    // TForm1, so a source with TOther is refused. With the form name Main the class TMain fits,
    // but the variable MainForm doesn't.
    for (
        const auto& [arguments, text] : std::initializer_list<std::pair<const char*, const char*>>{
            {R"({"kind": "widget", "name": "X"})", "kind must be one of: application, console"},
            {R"({"kind": "unit", "name": "1st"})", "name must be a Delphi identifier"},
            {R"({"kind": "unit", "name": "Begin", "project": "Invoice"})", "name must be a Delphi identifier"},
            {R"({"kind": "unit", "name": "App.Type", "project": "Invoice"})", "name must be a Delphi identifier"},
            {R"({"kind": "form", "name": "F", "path": ".", "addToProject": false, "formName": "object"})",
             "formName is the component name of the form, an identifier"},
            {R"({"kind": "text", "name": "a/b.md", "path": "."})", "for kind text, name is the file name"},
            {R"({"kind": "unit", "name": "U", "project": "Invoice", "formName": "F"})", "formName applies to"},
            {R"({"kind": "form", "name": "F", "project": "Invoice", "framework": "None"})", "needs framework VCL"},
            {R"({"kind": "form", "name": "App.Main", "path": ".", "addToProject": false})", "needs addToProject=true"},
            {R"({"kind": "console", "name": "C", "path": ".", "platforms": "Amiga"})", "unknown platform \"Amiga\""},
            {R"({"kind": "console", "name": "C", "path": ".", "platforms": "Win32"})", "Win32 is not installed"},
            {R"({"kind": "unit", "name": "InvoiceModel", "project": "Invoice"})", "already contains a unit named"},
            {R"({"kind": "unit", "name": "invoice", "project": "Invoice"})", "is itself named invoice"},
            {R"({"kind": "form", "name": "Invoice", "project": "Invoice"})", "is itself named Invoice"},
            {R"({"kind": "unit", "name": "Taken", "project": "Invoice"})", "Taken.pas already exists"},
            {R"({"kind": "form", "name": "F", "project": "Invoice", "dfm": "object Main: TMainForm\r\nend"})",
             "the class must be T + form name"},
            {R"({"kind": "form", "name": "F", "project": "Invoice", "source": "unit F; interface type TOther = class(TForm) end; implementation end."})",
             "source does not declare TForm1 = class(...)"},
            {R"({"kind": "form", "name": "F", "project": "Invoice", "formName": "Main", "source": "unit F; interface type TMain = class(TForm) end; var MainForm: TMain; implementation end."})",
             "declares the form variable MainForm: TMain"}}) {
        EXPECT_THAT(Refusal(TJson::Parse(arguments)), HasSubstr(text)) << arguments;
    }
    // Even with overwrite set and outside a project, the tool doesn't replace the settings files
    // in the configuration folder.
    for (auto name : {"mcp-config.json", "SmartSetup.json"})
        EXPECT_THAT(Refusal(TJson::Object({{"kind", "text"},
                                           {"name", name},
                                           {"path", Mcp::ConfigDir()},
                                           {"addToProject", false},
                                           {"overwrite", true}})),
                    HasSubstr(" holds the settings of "))
            << name;
    // A share of another machine names no folder here, least of all one at the root of this disk.
    EXPECT_THAT(Refusal(TJson::Object({{"kind", "console"}, {"name", "C"}, {"path", "\\\\kelm-unc-host\\share"}})),
                HasSubstr("//kelm-unc-host/share"));
    // The backslashes become slashes, and Linux would take //kelm-unc-host/share for a folder
    // below the root. This check shows that none was made there.
    EXPECT_FALSE(PathExists("/kelm-unc-host"));
    // These are the units and forms from the refused calls above that could have left a file.
    // Taken.pas is missing from the list because the test wrote it itself.
    EXPECT_FALSE(FileExists(Example.Path("Invoice/Begin.pas")));
    EXPECT_FALSE(FileExists(Example.Path("Invoice/U.pas")));
    EXPECT_FALSE(FileExists(Example.Path("Invoice/F.pas")));
    EXPECT_FALSE(FileExists(Example.Path("Invoice/Invoice.pas")));
    EXPECT_THAT(Example.Read("Invoice/Invoice.dpr"), Not(HasSubstr("Invoice.pas")));
}

// The given form text decides the names: "object Ask: TAsk" gives the form Ask and the class TAsk,
// while the files are called Dialog after the name argument. The generated unit has to declare
// that same class, or form and unit wouldn't match.
TEST_F(CreateTool, AFormOutsideAProjectHasItsRootFromTheFormFile)
{
    const auto answer = Create(TJson::Object({{"kind", "form"},
                                              {"name", "Dialog"},
                                              {"path", Example.Path("Loose")},
                                              {"addToProject", false},
                                              {"dfm", "object Ask: TAsk\r\nend\r\n"},
                                              {"open", false}}));
    EXPECT_EQ(answer["formName"].AsString(), "Ask");
    EXPECT_EQ(answer["className"].AsString(), "TAsk");
    EXPECT_EQ(answer["framework"].AsString(), "VCL");
    EXPECT_TRUE(answer["project"].IsNull());
    EXPECT_FALSE(answer["opened"].AsBool());
    EXPECT_THAT(Example.Read("Loose/Dialog.pas"), HasSubstr("  TAsk = class(TForm)"));
    EXPECT_THAT(Example.Read("Loose/Dialog.dfm"), StartsWith("object Ask: TAsk\r\n"));
}

TEST_F(CreateTool, AFormWithADottedNameIsCreatedUnderAnotherAndRenamed)
{
    // A form with a dotted name needs a project to be added to, as the refusals above show, so one
    // is made first.
    Create(TJson::Object(
        {{"kind", "application"}, {"name", "Gui"}, {"path", Example.Path("Gui")}, {"platforms", "Win64"}}));
    const auto answer =
        Create(TJson::Object({{"kind", "form"}, {"name", "App.Main"}, {"project", "Gui"}, {"mainForm", true}}));
    // The form is first made as App_Main and then renamed. The answer names both steps, and its
    // file list shows the final names.
    EXPECT_EQ(answer["createdAs"].AsString(), Example.Path("Gui/App_Main.pas"));
    EXPECT_TRUE(answer["rename"]["success"].AsBool()) << answer.ToString();
    EXPECT_EQ(answer["files"].ToString(),
              "[\"" + Example.Path("Gui/App.Main.pas") + "\",\"" + Example.Path("Gui/App.Main.dfm") + "\"]");
    // The dotted name goes to the unit and the files; the class keeps the default name.
    EXPECT_EQ(answer["className"].AsString(), "TForm1");
    EXPECT_THAT(Example.Read("Gui/App.Main.pas"), HasSubstr("unit App.Main;"));
    EXPECT_FALSE(FileExists(Example.Path("Gui/App_Main.pas")));

    // The new form opens in the designer, whose tools change it and its unit.
    const auto added = Succeed("designer_add_component",
                               TJson::Object({{"file", Example.Path("Gui/App.Main.pas")}, {"typeName", "TButton"}}))
                           .Json();
    EXPECT_EQ(added["name"].AsString(), "Button1") << added.ToString();
    const auto module = IdeService<IOTAModuleServices>()->FindModule(Example.Path("Gui/App.Main.pas"));
    // The next line goes through the module, so a missing one has to end the test here.
    ASSERT_TRUE(module);
    EXPECT_THAT(Supports<IOTAEditorContent>(module->GetModuleFileEditor(0))->GetContent(),
                HasSubstr("    Button1: TButton;"));
}

// A form file that the IDE would write differently from the tool would change with its first save,
// without an edit by the user. The test compares the bytes before and after such a save.
TEST_F(CreateTool, ANewFormAndFrameKeepTheirBytesThroughTheirFirstSave)
{
    Create(TJson::Object(
        {{"kind", "application"}, {"name", "Gui"}, {"path", Example.Path("Gui")}, {"platforms", "Win64"}}));
    for (const auto* kind : {"form", "frame"}) {
        // The name argument is cut out of the path: "Gui/Bar.pas" loses its extension and folder
        // and becomes "Bar".
        const std::string unit = std::string(kind) == "form" ? "Gui/Main.pas" : "Gui/Bar.pas";
        Create(TJson::Object({{"kind", kind}, {"name", ExtractFileName(ChangeFileExt(unit, ""))}, {"project", "Gui"}}));
        const auto form = Example.Read(ChangeFileExt(unit, ".dfm"));
        const auto module = IdeService<IOTAModuleServices>()->FindModule(Example.Path(unit));
        ASSERT_TRUE(module) << unit;
        module->Show();
        // The second argument forces the save, which an unmodified module might otherwise skip.
        ASSERT_TRUE(module->Save(false, true)) << unit;
        EXPECT_EQ(Example.Read(ChangeFileExt(unit, ".dfm")), form) << kind;
    }
}

// Both files exist before the call, and the write of the program source fails. The project file is
// checked as well, since it must be restored or left alone whichever of the two is written first.
TEST_F(CreateTool, AFailedOverwritePutsTheOldFilesBack)
{
    Example.Write("Old/Old.dpr", "program Old; begin end.");
    Example.Write("Old/Old.dproj", "<Project/>");
    // The hook returns an errno value for the step that is to fail and 0 to let a write go on. It
    // stays in force until the end of the test.
    const TScopedWriteHook fail([this](TWriteStep AStep, const std::string& APath) {
        return AStep == TWriteStep::wsCreate && APath == Example.Path("Old/Old.dpr") ? ENOSPC : 0;
    });
    EXPECT_THAT(Refusal(TJson::Object({{"kind", "console"},
                                       {"name", "Old"},
                                       {"path", Example.Path("Old")},
                                       {"platforms", "Linux64"},
                                       {"overwrite", true}})),
                StartsWith("Error: "));
    EXPECT_EQ(Example.Read("Old/Old.dpr"), "program Old; begin end.");
    EXPECT_EQ(Example.Read("Old/Old.dproj"), "<Project/>");
}

// Lists what is left in the inner folder for the failure message, with a blank before each name. A
// missing folder gives an empty text.
std::string Leftovers(const std::string& AFolder)
{
    std::string names;
    if (DirectoryExists(AFolder + "/Deep"))
        for (const auto& entry : ListDirectory(AFolder + "/Deep"))
            names += " " + entry.Name;
    return names;
}

// The slash after the folder keeps a folder whose name merely begins the same way from matching,
// such as New1 and New10.
bool HasModuleBelow(const std::string& AFolder)
{
    const auto modules = IdeService<IOTAModuleServices>();
    for (int index = 0; index < modules->GetModuleCount(); ++index)
        if (modules->GetModule(index)->GetFileName().starts_with(AFolder + "/"))
            return true;
    return false;
}

// A project can still list a file whose module is closed, so this is checked apart from the open
// modules. Modules that are no projects give null here and are passed over.
bool HasProjectFileBelow(const std::string& AFolder)
{
    const auto modules = IdeService<IOTAModuleServices>();
    for (int index = 0; index < modules->GetModuleCount(); ++index)
        if (const auto project = Supports<IOTAProject>(modules->GetModule(index)))
            for (const auto& file : project->GetCompleteFileList())
                if (file.starts_with(AFolder + "/"))
                    return true;
    return false;
}

// A creation that fails before its module was saved leaves the disk and the IDE as they were, whichever write fails:
// the folders it made go with the files written into them, and the module is closed and out of its project, so that
// a retry gets the names it asks for.
TEST_F(CreateTool, AFailedCreationLeavesNoFileOrFolder)
{
    // Two of the cases below put their forms into Notes. It joins the current group, so that
    // Invoice stays open for the unit.
    Succeed("project_open", TJson::Object({{"path", Example.Path("Notes/Notes.dproj")}, {"newGroup", false}}));
    struct TCase
    {
        const char* Kind;
        // Empty for the console case, which makes a project of its own and gets platforms instead.
        const char* Project;
        const char* Name;
    };
    // The last case has a dotted name and so also runs through the renaming after the creation.
    for (const auto& [kind, project, name] : {TCase{"console", "", "C"}, TCase{"unit", "Invoice", "C"},
                                              TCase{"form", "Notes", "C"}, TCase{"form", "Notes", "App.C"}}) {
        // The loop has no end of its own: one round fails the first write, the next the second,
        // and so on, until a creation gets by with fewer writes than the step asks for.
        for (int step = 1;; ++step) {
            // Kind, step and length of the name make up the folder, so that no round meets the
            // files of another. At step 3 the two form cases get Newform31 and Newform35; without
            // the length they would share one.
            const auto top = Example.Path(fmt::format("New{}{}{}", kind, step, std::strlen(name)));
            auto arguments =
                TJson::Object({{"kind", kind}, {"name", fmt::format("{}{}", name, step)}, {"path", top + "/Deep"}});
            if (*project)
                arguments.Add("project", project);
            else
                arguments.Add("platforms", "Linux64");
            // The count is atomic so that the hook can lower it on whichever thread the write
            // happens, while this loop reads it afterwards.
            std::atomic<int> stepsLeft = step;
            // The lambda limits the hook to this one call, so it is gone again before the retry.
            auto reply = [&] {
                const TScopedWriteHook fail([&](TWriteStep, const std::string& APath) {
                    // Writes outside the folder don't count, as the decrement comes second in the
                    // condition. With step 3 the count goes 2, 1, 0 and the third write fails.
                    // Later writes take it below zero, so exactly one fails in a round.
                    return APath.starts_with(top) && --stepsLeft == 0 ? ENOSPC : 0;
                });
                return Client.CallTool("project_create", arguments);
            }();
            // The count didn't reach zero, so no write failed and this case has been tried at all
            // its steps.
            if (stepsLeft > 0)
                break;
            const auto context = fmt::format("{} {} failed at step {}: {}", kind, name, step, reply.Text);
            EXPECT_TRUE(reply.IsError) << context;
            // Past its first save the module is made, and the answer says what went wrong after.
            if (reply.Json().Has("saved"))
                continue;
            // The outer folder is checked, not just Deep: the creation made both, and both have to
            // go.
            EXPECT_FALSE(PathExists(top)) << context << Leftovers(top);
            EXPECT_FALSE(HasModuleBelow(top)) << context;
            EXPECT_FALSE(HasProjectFileBelow(top)) << context;

            // The same arguments have to work now. A file, module or project entry left from the
            // failed call would still hold the name.
            const auto retry = Client.CallTool("project_create", arguments);
            EXPECT_FALSE(retry.IsError) << context << "; the retry: " << retry.Text;
            // The interim name has to be free again as well: at step 3 the file is App_C3.pas once
            // more and not some substitute.
            if (Contains(name, ".")) {
                EXPECT_EQ(retry.Json()["createdAs"].AsString(), fmt::format("{}/Deep/App_C{}.pas", top, step))
                    << context;
            }
        }
    }
}

// An overwrite replaces files; a pipe, device or folder of the target's name is no file of a project.
TEST_F(CreateTool, AnOverwriteRefusesATargetThatIsNoRegularFile)
{
    ForceDirectories(Example.Path("Odd"));
    // Opening a pipe for writing waits until someone reads from it, so a tool that just tried
    // would hang.
    ASSERT_EQ(mkfifo(Example.Path("Odd/Piped.dpr").c_str(), 0600), 0);
    // The pipe stands where a program source would go and the folder where a project file would
    // go, so either file of a project is covered.
    ForceDirectories(Example.Path("Odd/Folded.dproj"));
    for (const auto* name : {"Piped", "Folded"}) {
        EXPECT_THAT(Refusal(TJson::Object({{"kind", "console"},
                                           {"name", name},
                                           {"path", Example.Path("Odd")},
                                           {"platforms", "Linux64"},
                                           {"overwrite", true}})),
                    HasSubstr("is no regular file"))
            << name;
    }
    struct stat facts
    {};
    // lstat looks at the entry itself without opening it or following a link, so a regular file
    // put in its place would show.
    ASSERT_EQ(lstat(Example.Path("Odd/Piped.dpr").c_str(), &facts), 0);
    EXPECT_TRUE(S_ISFIFO(facts.st_mode)) << "the pipe was replaced";
    EXPECT_TRUE(DirectoryExists(Example.Path("Odd/Folded.dproj")));
    std::vector<std::string> names;
    for (const auto& entry : ListDirectory(Example.Path("Odd")))
        names.push_back(entry.Name);
    // Neither Piped.dproj nor Folded.dpr may turn up: the refusal has to come before the other
    // file of the pair is written.
    EXPECT_THAT(names, testing::UnorderedElementsAre("Piped.dpr", "Folded.dproj")) << "nothing was created";
}

// Frames and forms are told apart by their ancestry, not by the direct ancestor alone: TinyBar
// descends from TSubBar and that from TFrame1. They are created in this order because an ancestor
// has to be there before its heir.
TEST_F(CreateTool, AFrameIsListedAsAFrameAndNotCreatedByTheProgram)
{
    Succeed("project_open", TJson::Object({{"path", Example.Path("Notes/Notes.dproj")}, {"newGroup", false}}));
    const auto frame = Create(TJson::Object({{"kind", "frame"}, {"name", "Toolbar"}, {"project", "Notes"}}));
    EXPECT_EQ(frame["formName"].AsString(), "Frame1");
    const auto form = Create(TJson::Object({{"kind", "form"}, {"name", "Settings"}, {"project", "Notes"}}));
    EXPECT_EQ(form["formName"].AsString(), "Form1");
    // Through an inherited frame, which inherits the project's first one: a frame too.
    for (const auto& [unit, name, ancestor] : {std::tuple{"SubBar", "SubBar", "TFrame1"},
                                               {"TinyBar", "TinyBar", "TSubBar"},
                                               {"MoreSettings", "MoreSettings", "TForm1"}})
        Create(TJson::Object({{"kind", ancestor == std::string_view("TForm1") ? "form" : "frame"},
                              {"name", unit},
                              {"project", "Notes"},
                              {"formName", name},
                              {"ancestor", ancestor}}));

    const auto program = IdeService<IOTAModuleServices>()->FindModule(Example.Path("Notes/Notes.dpr"));
    const auto source = Supports<IOTAEditorContent>(program->GetModuleFileEditor(0))->GetContent();
    // A frame's entry names TFrame even when it inherits from another frame, as SubBar and TinyBar
    // do, whereas a form's entry has just its name.
    EXPECT_THAT(source, HasSubstr("  Toolbar in 'Toolbar.pas' {Frame1: TFrame},\r\n"));
    EXPECT_THAT(source, HasSubstr("  Settings in 'Settings.pas' {Form1},\r\n"));
    EXPECT_THAT(source, HasSubstr("  SubBar in 'SubBar.pas' {SubBar: TFrame},\r\n"));
    EXPECT_THAT(source, HasSubstr("  TinyBar in 'TinyBar.pas' {TinyBar: TFrame},\r\n"));
    EXPECT_THAT(source, HasSubstr("  MoreSettings in 'MoreSettings.pas' {MoreSettings};"));
    // The class names of the frames appear nowhere in the program source, so no CreateForm
    // statement can refer to them. The two forms do have theirs.
    for (const auto* frame : {"TFrame1", "TSubBar", "TTinyBar"})
        EXPECT_THAT(source, Not(HasSubstr(frame))) << frame;
    EXPECT_THAT(source, HasSubstr("  Application.CreateForm(TForm1, Form1);\r\n"));
    EXPECT_THAT(source, HasSubstr("  Application.CreateForm(TMoreSettings, MoreSettings);\r\n"));

    // The entries are in memory until now; saving the project brings them into the file that is
    // read next.
    Succeed("editor_save_current_file", TJson::Object({{"file", Example.Path("Notes/Notes.dproj")}}));
    EXPECT_THAT(Example.Read("Notes/Notes.dproj"),
                HasSubstr("<DCCReference Include=\"Toolbar.pas\">\r\n            <Form>Frame1</Form>\r\n"
                          "            <FormType>dfm</FormType>\r\n"
                          "            <DesignClass>TFrame</DesignClass>"));
    // TinyBar gets the design class TFrame here too, although its direct ancestor is another
    // frame.
    EXPECT_THAT(Example.Read("Notes/Notes.dproj"),
                HasSubstr("<DCCReference Include=\"TinyBar.pas\">\r\n            <Form>TinyBar</Form>\r\n"
                          "            <FormType>dfm</FormType>\r\n"
                          "            <DesignClass>TFrame</DesignClass>"));
}

// Invoice has no framework, and a form needs one, so the IDE asks whether to enable VCL. The call
// returns while that question is open and goes on after the answer.
TEST_F(CreateTool, AFormForAProjectWithoutFrameworkWaitsForTheQuestion)
{
    RunAgent(Port, [](TMcpClient& AAgent) {
        const auto asked =
            AAgent.CallTool("project_create", R"({"kind": "form", "name": "Main", "project": "Invoice"})");
        // The answer is marked as an error although the creation is merely waiting; its text names
        // the dialog, which the agent then answers with a second call.
        EXPECT_TRUE(asked.IsError);
        EXPECT_THAT(asked.Json()["error"].AsString(),
                    HasSubstr("project_create (Main) is waiting for an IDE dialog it raised"));
        EXPECT_THAT(asked.Json()["error"].AsString(),
                    HasSubstr(Workbench::Tr("Enable VCL for the project?", "VCL für das Projekt aktivieren?")));
        EXPECT_FALSE(
            AAgent.CallTool("ide_click_dialog", TJson::Object({{"button", Workbench::Tr("Yes", "Ja")}})).IsError);
    });
    // The form file is written after the answer to the dialog, so the test has to wait for the
    // late result before it reads the file.
    ASSERT_TRUE(AwaitLateResult("project_create", ""));
    EXPECT_THAT(Example.Read("Invoice/Main.dfm"), StartsWith("object Form1: TForm1"));
    const auto project = IdeService<IOTAModuleServices>()->FindModule(Example.Project());
    // Yes has changed the project itself and not just let this one form through.
    EXPECT_EQ(Supports<IOTAProjectFramework>(project)->GetFrameworkType(), "VCL");
}

} // namespace
} // namespace Kelm::Testing
