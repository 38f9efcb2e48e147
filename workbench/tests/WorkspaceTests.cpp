/*
 * Checks the model of groups, projects and units without any windows, through the service
 * interfaces that add-ons use. The fixture opens files of an example, records the notifications
 * that result and supplies in advance the answers that a person would give to questions. The tests
 * then compare the list of open modules, the recorded events and the bytes on disk. Much of this
 * is about saving: what was not changed has to come back byte for byte, and a file that another
 * program wrote must not be overwritten.
 */
#include "platform/os/Directory.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "workbench/projects/ProgramSource.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/TestModel.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Kelm::Workbench {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;

// Turns notifications into short words such as "opened Invoice.dproj", so a test can compare a
// whole sequence at once. Codes that are not in the map are dropped, and the bool argument is left
// as it came.
class TEventLog : public TNotifierObject<IOTAIDENotifier>
{
public:
    void FileNotification(TOTAFileNotification ACode, const std::string& AFileName, bool&) override
    {
        const std::map<int, std::string> names{
            {ofnFileOpened, "opened "}, {ofnFileClosing, "closing "}, {ofnActiveProjectChanged, "active "}};
        if (names.contains(ACode))
            FEvents.push_back(names.at(ACode) + ExtractFileName(AFileName));
    }

    // Hands over the events and empties the log in one step, so the next call returns just what
    // happened since.
    TStringArray Take() { return std::exchange(FEvents, {}); }

private:
    TStringArray FEvents;
};

// Members are built in the order they are declared: the example, the model, then the log and the
// services, which are asked for after the model exists. The constructor's body runs after them, so
// Events is ready when it is added as a notifier.
class Workspace : public testing::Test
{
protected:
    Workspace() { Ide.Modules.Notifiers().Add(Events); }

    TStringArray OpenNames() const
    {
        TStringArray names;
        for (int i = 0; i < Modules->GetModuleCount(); ++i)
            names.push_back(ExtractFileName(Modules->GetModule(i)->GetFileName()));
        return names;
    }
    // Reads the newest line of the output group, so at least one problem must have been reported.
    std::string LastProblem() const { return Ide.Messages.OutputGroup().Lines().back().Text; }

    TExample Example;
    TTestModel Ide;
    TRef<TEventLog> Events = MakeRef<TEventLog>();
    TRef<IOTAModuleServices> Modules = Supports<IOTAModuleServices>(BorlandIDEServices());
    TRef<IOTAActionServices> Actions = IdeService<IOTAActionServices>();
};

TEST(ProgramSource, ListsOnlyUnitsThatNameTheirFile)
{
    // The uses clause in the comment is skipped, the keyword is found in capitals, and SysUtils is
    // left out for want of a file. Conditional directives are passed over but the unit between
    // them counts. The doubled quote becomes a single one, and the form name ends at its colon. "C
    // in D" comes after the clause and is no entry.
    EXPECT_THAT(
        ReadUnitEntries("program P; { uses X in 'x.pas'; }\nUSES SysUtils, // a, b\n"
                        "  {$IFDEF X} My.Main in 'it''s\\My.Main.pas' {frmMain: TFrame} {$ENDIF},\n  B in 'b.pas';\n"
                        "begin if C in D then Writeln('c.pas'); end."),
        ElementsAre(TOTAModuleInfo{"My.Main", "it's\\My.Main.pas", "frmMain"}, TOTAModuleInfo{"B", "b.pas", ""}));
    // A clause that breaks off at the end of the text yields an empty list and no error.
    EXPECT_THAT(ReadUnitEntries("program P; uses"), ElementsAre());
}

TEST_F(Workspace, AnnouncesTheLifeOfAGroup)
{
    ASSERT_TRUE(Actions->OpenFile(Example.Group()));
    EXPECT_THAT(Events->Take(), ElementsAre("opened Examples.groupproj", "opened Invoice.dproj",
                                            "opened InvoiceTests.dproj", "active Invoice.dproj"));
    EXPECT_FALSE(Ide.Modules.HasUnsavedChanges());

    const auto group = Modules->GetMainProjectGroup();
    const auto second = group->GetProject(1);
    EXPECT_EQ(second->GetProjectGUID().ToString(), "{C4E8A917-6B25-4D30-91FA-2D07B8E5634C}");
    ASSERT_EQ(second->GetModuleCount(), 1);
    EXPECT_EQ(second->GetModule(0).FileName, Example.Unit());
    // Asking for the program's file finds the project it belongs to, whose own file name is
    // different.
    EXPECT_EQ(Modules->FindModule(Example.Program())->GetFileName(), Example.Project());

    // The second call changes nothing and must not be announced, so the events below hold a single
    // "active InvoiceTests.dproj".
    group->SetActiveProject(*second);
    group->SetActiveProject(*second);
    EXPECT_TRUE(group->CloseModule(false));
    // The projects close before their group. The last event has no file name, because no project
    // is active any more.
    EXPECT_THAT(Events->Take(), ElementsAre("active InvoiceTests.dproj", "closing Invoice.dproj",
                                            "closing InvoiceTests.dproj", "closing Examples.groupproj", "active "));
}

TEST_F(Workspace, AProjectTakesOnlyItsOwnUnitsWithItAndARefusalClosesNothing)
{
    Actions->OpenFile(Example.Group());
    Ide.Open(Example.Unit());
    Ide.Open(Example.Path("Invoice/InvoiceReport.pas")).SetContent("changed");
    const auto project = Modules->GetActiveProject();

    // The answers are used up in order: the first attempt to close is cancelled, the second saves
    // the changed unit.
    Ide.SaveAnswers = {TSaveAnswer::saCancel, TSaveAnswer::saSave};
    EXPECT_FALSE(project->CloseModule(false));
    // The five are the group, its two projects and the two units. The refusal must come before any
    // of them is closed.
    EXPECT_EQ(Modules->GetModuleCount(), 5);
    EXPECT_TRUE(project->CloseModule(false));
    // InvoiceReport.pas goes with its project, but InvoiceModel.pas stays because InvoiceTests
    // lists it too.
    EXPECT_THAT(OpenNames(), ElementsAre("Examples.groupproj", "InvoiceTests.dproj", "InvoiceModel.pas"));
    EXPECT_EQ(Example.Read("Invoice/InvoiceReport.pas"), "changed");
    EXPECT_EQ(Modules->GetActiveProject()->GetFileName(), Example.SecondProject());
}

TEST_F(Workspace, ClosingAGroupClosesUnitsThatItsProjectsShare)
{
    Actions->OpenFile(Example.Group());
    Ide.Open(Example.Unit());
    // Here both projects that share the unit go, so no project is left to keep it open.
    Modules->GetMainProjectGroup()->CloseModule(false);
    EXPECT_THAT(OpenNames(), ElementsAre());
}

TEST_F(Workspace, ABadProjectIsExplainedAndClosesNothing)
{
    Actions->OpenFile(Example.Project());
    // The cases fail at different stages: a missing file, XML that breaks off, a wrong root
    // element, a project whose program is missing, and a file of another kind. Invoice.dproj must
    // stay open through all of them.
    const std::pair<std::string, std::string> cases[] = {
        {Example.Path("None.dproj"), "File not found"},
        {Example.Path("None.dpr"), "File not found: " + Example.Path("None.dpr")},
        {Example.Write("Cut.dproj", "<Project><PropertyGroup>"), "Cut.dproj is not a valid project file"},
        {Example.Write("Html.groupproj", "<html/>"), "is not <Project>"},
        {Example.Write("Lone.dproj", "<Project/>"), "Lone.dpr is missing"},
        {Example.Unit(), "neither a project nor a project group"},
    };
    for (const auto& [path, reason] : cases) {
        EXPECT_FALSE(Actions->OpenProject(path, true)) << path;
        EXPECT_THAT(LastProblem(), HasSubstr(reason));
        EXPECT_THAT(OpenNames(), ElementsAre("Invoice.dproj"));
    }
}

TEST_F(Workspace, SavingAGroupKeepsWhatItDoesNotKnowAndDropsARemovedProjectWhole)
{
    // Builds the start of the group file with the given dependencies, once for the file that is
    // opened and once for the file expected after the removal.
    const auto headWith = [](std::string_view ADependencies) {
        return fmt::format("<Project>\n  <!-- ours -->\n  <ItemGroup>\n    <Projects Include=\"Gone\\Gone.dproj\"/>\n"
                           "    <Projects Include=\"invoice\\INVOICE.dproj\">\n"
                           "      <Dependencies>{}</Dependencies>\n    </Projects>\n",
                           ADependencies);
    };
    const std::string head = headWith("Gone\\Gone.dproj");
    Actions->OpenFile(Example.Write(
        "G.groupproj",
        headWith("Gone\\Gone.dproj;InvoiceTests\\InvoiceTests.dproj") +
            "    <Projects Include=\"InvoiceTests\\InvoiceTests.dproj\"/>\n  </ItemGroup>\n"
            "  <Target Name=\"T\"><MSBuild Projects=\"InvoiceTests\\InvoiceTests.dproj\"/></Target>\n"
            "  <Target Name=\"I\" DependsOnTargets=\"T\"><MSBuild Projects=\"invoice\\INVOICE.dproj\"/></Target>\n"
            "  <Target Name=\"Build\"><CallTarget Targets=\"I;T\"/></Target>\n</Project>\n"));
    EXPECT_THAT(LastProblem(), HasSubstr("Gone.dproj"));
    const auto group = Modules->GetMainProjectGroup();
    // The file lists three projects, but Gone.dproj cannot be loaded and is only reported. Its
    // entry must still survive the save.
    ASSERT_EQ(group->GetProjectCount(), 2);

    group->RemoveProject(*group->GetProject(1));
    // Removing a project from the group does not close it.
    EXPECT_TRUE(Modules->FindModule(Example.SecondProject()));
    EXPECT_TRUE(Ide.Modules.SaveAll());
    // InvoiceTests disappears from its own entry, from the dependencies of the other project and
    // from the targets. Target T goes, "I;T" becomes "I", and DependsOnTargets vanishes altogether
    // since T was its only value. The comment and the odd case of "invoice\INVOICE.dproj" stay.
    EXPECT_EQ(Example.Read("G.groupproj"),
              head + "  </ItemGroup>\n  <Target Name=\"I\"><MSBuild Projects=\"invoice\\INVOICE.dproj\"/></Target>\n"
                     "  <Target Name=\"Build\"><CallTarget Targets=\"I\"/></Target>\n</Project>\n");
}

TEST_F(Workspace, AProjectThatJoinsAGroupGetsTheTargetsThatTheGroupIsBuiltThrough)
{
    // The pair of targets for one project: one that builds it and one with ":Clean" added to its
    // name.
    const auto targetsOf = [](std::string_view AName, std::string_view APath) {
        return fmt::format("    <Target Name=\"{0}\">\n        <MSBuild Projects=\"{1}\"/>\n    </Target>\n"
                           "    <Target Name=\"{0}:Clean\">\n        <MSBuild Projects=\"{1}\" Targets=\"Clean\"/>\n"
                           "    </Target>\n",
                           AName, APath);
    };
    // The same template makes the file before and after, so a difference can come only from the
    // four parts passed in.
    const auto group = [&](std::string_view AItems, std::string_view ATargets, std::string_view ABuild,
                           std::string_view AClean) {
        return fmt::format("<Project>\n    <ItemGroup>\n{}    </ItemGroup>\n{}    <Target Name=\"Build\">\n"
                           "        <CallTarget Targets=\"{}\"/>\n    </Target>\n    <Target Name=\"Clean\">\n"
                           "        <CallTarget Targets=\"{}\"/>\n    </Target>\n</Project>\n",
                           AItems, ATargets, ABuild, AClean);
    };
    const std::string tests = "        <Projects Include=\"InvoiceTests\\InvoiceTests.dproj\">\n"
                              "            <Dependencies/>\n        </Projects>\n";
    const auto testTargets = targetsOf("InvoiceTests", "InvoiceTests\\InvoiceTests.dproj");
    Actions->OpenFile(Example.Write("G.groupproj", group(tests, testTargets, "InvoiceTests", "InvoiceTests:Clean")));
    Actions->OpenProject(Example.Project(), false);
    EXPECT_TRUE(Ide.Modules.SaveAll());
    // A group without a Make target gets none for the new project either.
    EXPECT_EQ(Example.Read("G.groupproj"),
              group(tests + "        <Projects Include=\"Invoice\\Invoice.dproj\">\n            <Dependencies/>\n"
                            "        </Projects>\n",
                    testTargets + targetsOf("Invoice", "Invoice\\Invoice.dproj"), "InvoiceTests;Invoice",
                    "InvoiceTests:Clean;Invoice:Clean"));
}

TEST_F(Workspace, ASecondProjectMakesAGroupThatCanBeSavedAnywhere)
{
    Actions->OpenProject(Example.Project(), false);
    EXPECT_FALSE(Modules->GetMainProjectGroup());
    Actions->OpenProject(Example.SecondProject(), false);
    // The group came into being by itself and has no file yet, but that alone must not lead to a
    // question about saving.
    EXPECT_FALSE(Ide.Modules.HasUnsavedChanges());

    // Supplies the name that the save would otherwise ask a person for.
    Ide.FileNames = {Example.Path("Mine.groupproj")};
    EXPECT_TRUE(Modules->GetMainProjectGroup()->Save(false, false));
    EXPECT_TRUE(Actions->OpenProject(Example.Path("Mine.groupproj"), true));
    EXPECT_THAT(OpenNames(), ElementsAre("Mine.groupproj", "Invoice.dproj", "InvoiceTests.dproj"));
}

TEST_F(Workspace, ProjectFilesAreWrittenOnlyOnRequestAndUnchanged)
{
    // Empty elements keep their spelling through a save that writes the file.
    const auto before = ReplaceAll(ReadBytes(Example.Project()), "    <ItemGroup>",
                                   "    <PropertyGroup Condition=\"'$(Cfg_1_Win64)'!=''\"/>\r\n"
                                   "    <PropertyGroup Condition=\"'$(Cfg_2_Win64)'!=''\"></PropertyGroup>\r\n"
                                   "    <ItemGroup>");
    WriteBytes(Example.Project(), before);
    Actions->OpenFile(Example.Program());
    // The project is unchanged here. The save after MarkModified has something to write, so that
    // one tests the writing itself.
    EXPECT_TRUE(Modules->GetActiveProject()->Save(false, true));
    EXPECT_EQ(ReadBytes(Example.Project()), before);
    Modules->GetActiveProject()->MarkModified();
    EXPECT_TRUE(Modules->GetActiveProject()->Save(false, true));
    EXPECT_EQ(ReadBytes(Example.Project()), before);

    auto& source = Ide.Open(Example.Write("Bare.dpr", "program Bare; begin end."));
    source.SetContent("program Bare; uses U in 'U.pas'; begin end.");
    const auto bare = Modules->GetActiveProject();
    EXPECT_EQ(bare->GetModuleCount(), 1);
    // Without the request in the second argument, no project file is created for a program that
    // was opened without one.
    bare->Save(false, false);
    EXPECT_FALSE(FileExists(Example.Path("Bare.dproj")));
    bare->Save(false, true);
    EXPECT_THAT(Example.Read("Bare.dproj"), HasSubstr("<MainSource>Bare.dpr</MainSource>"));
}

TEST_F(Workspace, EveryExampleGroupProjectAndProgramMarkedChangedIsSavedToItsBytes)
{
    // The bytes are read before anything is opened, so they are what the files held before the
    // model touched them.
    std::map<std::string, std::string> stored;
    for (const auto* mask : {"*.groupproj", "*.dproj", "*.dpr", "*.dpk"})
        for (const auto& file : ListFiles(Example.Path(), mask, TSearchDepth::sdRecursive))
            stored[file] = ReadBytes(file);
    ASSERT_TRUE(Actions->OpenProject(Example.Path("Examples.groupproj"), true));
    const auto group = Modules->GetMainProjectGroup();
    ASSERT_TRUE(group);
    group->MarkModified();
    for (int i = 0; i < group->GetProjectCount(); ++i)
        group->GetProject(i)->MarkModified();
    EXPECT_TRUE(Ide.Modules.SaveAll());
    for (const auto& [file, bytes] : stored)
        EXPECT_EQ(ReadBytes(file), bytes) << file;
}

TEST_F(Workspace, AForcedSaveWritesNoOldCopyOverWhatAnotherProgramWrote)
{
    Actions->OpenProject(Example.Project(), false);
    const auto program = ReadBytes(Example.Program()) + "// theirs\r\n";
    const auto project = ReplaceAll(ReadBytes(Example.Project()), "<AppType>Console</AppType>",
                                    "<AppType>Console</AppType><!-- theirs -->");
    WriteBytes(Example.Program(), program);
    WriteBytes(Example.Project(), project);
    // The save is forced, but nothing was changed on this side, so the newer files must be left as
    // they are.
    EXPECT_TRUE(Modules->GetActiveProject()->Save(false, true));
    EXPECT_EQ(ReadBytes(Example.Program()), program);
    EXPECT_EQ(ReadBytes(Example.Project()), project);

    Modules->GetActiveProject()->MarkModified();
    // Now both sides have changes. The save refuses with an exception, and the check after it
    // makes sure that nothing was written before the refusal.
    EXPECT_THROW(Modules->GetActiveProject()->Save(false, true), EInvalidOpException)
        << "a change of ours must not go over theirs unasked";
    EXPECT_EQ(ReadBytes(Example.Project()), project);

    // Reloading takes over the other program's version, after which a change made here can be
    // saved without a conflict.
    Modules->GetActiveProject()->Refresh(true);
    Modules->GetActiveProject()->MarkModified();
    EXPECT_TRUE(Modules->GetActiveProject()->Save(false, true));
    EXPECT_EQ(ReadBytes(Example.Program()), program) << "the change of the project is no change of its program";
    EXPECT_EQ(ReadBytes(Example.Project()), project);
}

TEST_F(Workspace, ReloadingAProjectTakesTheFileUnlessThatIsBroken)
{
    Actions->OpenFile(Example.Project());
    const auto project = Modules->GetActiveProject();
    const auto original = ReadBytes(Example.Project());
    WriteBytes(Example.Project(), "<Project");
    // A file that cannot be read is refused, and the project keeps the two modules it had.
    EXPECT_FALSE(Actions->ReloadFile(Example.Project()));
    EXPECT_EQ(project->GetModuleCount(), 2);

    WriteBytes(Example.Project(), ReplaceAll(original, "InvoiceReport.pas", "Extra.pas"));
    project->Refresh(false);
    // Index 2 lies behind the two modules counted before. Only the project file was edited and not
    // the program, so the new unit can have come from nowhere but the reload.
    EXPECT_EQ(project->GetModule(2).Name, "Extra");
}

} // namespace
} // namespace Kelm::Workbench
