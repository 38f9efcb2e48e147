/*
 * Drives builds the way a user does, through menu actions, tool bar lists and dialogs, and then
 * checks the files, marks and messages that they leave. Each test starts with the example group
 * open in a workbench of its own. Dialogs are modal, so a test declares its `TModalAnswer` before
 * it runs the action; the answer acts while the dialog is up, and the checks follow once the
 * action has returned. The builds are real ones: programs are run, and processes are checked to be
 * gone.
 */
#include "platform/ide/EditView.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/os/VersionResource.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/TreeView.h"
#include "workbench/configurations/ProjectOptions.h"
#include "workbench/core/Texts.h"
#include "workbench/shell/WorkbenchForm.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Workbench {
namespace {

using namespace testing;
using namespace Testing;

// GoogleTest makes a new fixture for each test, so changed options and built files do not carry
// over to the next one.
class BuildWindows : public TUiTest
{
protected:
    BuildWindows() { Ide.Open(Example.Group()); }

    // Looked up on each call because tests activate other projects. It needs an active project,
    // which the constructor's group provides.
    TProject& Project() const { return *Ide.Workspace().ActiveProject(); }
    TComboBox& List(std::string_view AName) const { return Named<TComboBox>(Ide.Window(), AName); }
    void Choose(std::string_view AList, const std::string& AItem) const
    {
        List(AList).Choose(List(AList).Items().IndexOf(AItem));
    }

    // Must stand before `Ide`: members are destroyed in reverse order, so the workbench closes
    // while the example that it has open still exists.
    TExample Example;
    TTestWorkbench Ide;
};

// The define is set on the node that the dialog opens with and the output folder on the first one
// of the list, so a single OK must keep the edits of both.
TEST_F(BuildWindows, WhatTheOptionsDialogSetsIsBuiltFromTheMenu)
{
    const TModalAnswer options([](TForm& AForm) {
        Named<TEdit>(AForm, "DCC_DefineEdit").SetText("DEBUG;SHOW_TAX");
        SaveScreenshot(AForm, "project-options");
        Named<TComboBox>(AForm, "NodeList").Choose(0);
        Named<TEdit>(AForm, "DCC_ExeOutputEdit").SetText("bin");
        Named<TButton>(AForm, "OKButton").Click();
    });
    ASSERT_TRUE(Ide.Execute("ProjectOptionsCommand"));
    EXPECT_EQ(Project().Options().GetActiveConfiguration()->GetOwnValues("DCC_Define"),
              (TStringArray{"DEBUG", "SHOW_TAX"}));
    // The configuration's own defines add to the inherited ones and do not replace them.
    EXPECT_TRUE(Project().Options().GetActiveConfiguration()->GetMerged("DCC_Define"));

    ASSERT_TRUE(Ide.Execute("ProjectCompileCommand"));
    // Running the program shows that `SHOW_TAX` reached the compiler, and its path that the folder
    // did. Cleaning must then find it in that folder too.
    EXPECT_THAT(RunAndCapture({Example.Path("Invoice/bin/Invoice")}).Output, HasSubstr("Tax at"));
    ASSERT_TRUE(Ide.Execute("ProjectCleanCommand"));
    EXPECT_FALSE(FileExists(Example.Path("Invoice/bin/Invoice")));
}

TEST_F(BuildWindows, APackagesOptionsOfferItsOwnOutputFolder)
{
    Ide.Open(Example.Path("MyComponents/MyComponents.dproj"));
    const TModalAnswer options([](TForm& AForm) {
        Named<TEdit>(AForm, "DCC_BplOutputEdit").SetText("bin");
        SaveScreenshot(AForm, "package-options");
        Named<TButton>(AForm, "OKButton").Click();
    });
    ASSERT_TRUE(Ide.Execute("ProjectOptionsCommand"));
    ASSERT_TRUE(Ide.Execute("ProjectCompileCommand"));
    // The relative `bin` counts from the project's folder, not from the folder of the group.
    EXPECT_TRUE(FileExists(Example.Path("MyComponents/bin/bplMyComponents.so")));
}

TEST_F(BuildWindows, TheToolBarChoosesWhatIsBuiltAndFollowsTheProject)
{
    Choose("ConfigurationList", "Release");
    Choose("PlatformList", "Win64");
    EXPECT_TRUE(Project().IsModified());
    // Builds the whole group, yet each project by its own choice: `Invoice` for Win64 Release as
    // just chosen, `InvoiceTests` still for Linux64 Debug.
    ASSERT_TRUE(Ide.Execute("ProjectBuildAllCommand"));
    EXPECT_EQ(ReadVersionResource(Example.Path("Invoice/Win64/Release/Invoice.exe")).FileVersionText(), "1.0.0.0");
    EXPECT_TRUE(FileExists(Example.Path("InvoiceTests/Linux64/Debug/InvoiceTests")));

    Ide.Workspace().Activate(*Ide.Workspace().Projects().back());
    EXPECT_EQ(List("ConfigurationList").Text(), "Debug");
    // Set on the project and not in the list, which must follow a change that did not come from
    // it.
    Project().SetCurrentPlatform("Win32");
    EXPECT_EQ(List("PlatformList").Text(), "Win32");
}

TEST_F(BuildWindows, AFailureWaitsForOkAndItsMessageLeadsToTheLine)
{
    const auto report = Example.Path("Invoice/InvoiceReport.pas");
    // The compiler counts the bytes of a line; the editor's columns count characters.
    WriteBytes(report, ReplaceAll(ReadBytes(report), "PrintTax(AInvoice);", "{Grüße} Lost;"));
    // An indent of 2, the 7 characters of `{Grüße}` and a blank put `Lost` in column 11. Counted
    // in bytes it would be 13, since ü and ß take two each in UTF-8.
    const int lostColumn = 11;
    const TModalAnswer acknowledge([](TForm& AForm) {
        auto& button = Named<TButton>(AForm, "CloseButton");
        // The same button cancels while the build runs, so pressing it too early would stop the
        // build. The caption OK tells that the build has ended.
        ASSERT_TRUE(PumpUntil([&] { return button.Caption() == "OK"; }));
        EXPECT_EQ(AForm.ClassName(), "TProgressForm");
        EXPECT_EQ(AForm.ModalResult(), mrNone);
        EXPECT_EQ(Named<TLabel>(AForm, "ErrorsLabel").Caption(), TrFormat("Errors: %d", "Fehler: %d", 1));
        SaveScreenshot(AForm, "build-failed");
        button.Click();
    });
    ASSERT_TRUE(Ide.Execute("ProjectCompileCommand"));
    auto* editor = Ide.Modules().CurrentEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->File().Path(), report);
    EXPECT_TRUE(editor->Marks().FlagsAt(46)[lfError]);
    EXPECT_EQ(IdeService<IOTAEditorServices>()->GetTopView()->GetCursorPos(), (TOTAEditPos{lostColumn, 46}));
    Ide.Screenshot("build-error-mark");
    // The failed build has already put the cursor on the error. Moving it away makes sure that the
    // double click below is what brings it back.
    IdeService<IOTAEditorServices>()->GetTopView()->SetCursorPos({.Col = 1, .Line = 1});

    auto& tree = Named<TVirtualStringTree>(Ide.Form("TMessageViewForm"), "MessageTreeView0");
    auto* line = tree.GetFirst();
    const auto lost = Tr("[dcc64 Error]", "[dcc64 Fehler]") + " InvoiceReport.pas(46): E5000";
    while (line && !line->Text().starts_with(lost))
        line = line->GetNextSibling();
    ASSERT_TRUE(line);
    Pump();
    SendMouseDoubleClick(tree, line->DisplayRect(true).CenterPoint());
    Pump();
    const auto view = IdeService<IOTAEditorServices>()->GetTopView();
    ASSERT_TRUE(view);
    EXPECT_EQ(Ide.Modules().CurrentEditor()->File().Path(), report);
    EXPECT_EQ(view->GetCursorPos(), (TOTAEditPos{lostColumn, 46}));
    Ide.Screenshot("build-message");

    WriteBytes(report, ReplaceAll(ReadBytes(report), "{Grüße} Lost;", "PrintTax(AInvoice);"));
    // The file was changed on disk behind the editor, so the editor has to read it again before
    // the next build.
    editor->Reload();
    ASSERT_TRUE(Ide.Execute("ProjectCompileCommand"));
    EXPECT_FALSE(editor->Marks().FlagsAt(46)[lfError]);
}

TEST_F(BuildWindows, BuildEventsRunOnlyWhenTrustedAndCanBeCancelled)
{
    const auto marker = Example.Path("Invoice/ran");
    const auto started = Example.Path("Invoice/started");
    // An event that ignores the request to stop and leaves a program of its own behind.
    Project().Options().GetBaseConfiguration()->SetValue(
        "PreBuildEvent", "trap '' TERM\nsleep 600 & echo $! > started\ntouch ran\nwait");
    {
        const TModalAnswer distrust(mrNo);
        EXPECT_FALSE(Project().GetProjectBuilder()->BuildProject(cmOTAMake, false));
        // The question shows the event's line breaks as `&&`, so the text differs from the value
        // that was set.
        EXPECT_THAT(distrust.Texts, testing::Contains(HasSubstr("touch ran&&wait")));
        EXPECT_FALSE(FileExists(marker));
        EXPECT_EQ(IdeService<IOTACompileServices>()->LastBuildEnd().Stop, bstCancelled);
    }
    // Declared once, outside the loop: the first round asks for trust, the second must run the
    // same commands without asking.
    const TModalAnswer trust(mrYes);
    for (int round = 0; round < 2; ++round) {
        const TModalAnswer cancel([&](TForm& AForm) {
            // The event writes `started` before it creates the marker, so the process number can
            // be read once the marker exists.
            ASSERT_TRUE(PumpUntil([&] { return FileExists(marker); }));
            SaveScreenshot(AForm, "build-running");
            Named<TButton>(AForm, "CloseButton").Click();
        });
        EXPECT_FALSE(Project().GetProjectBuilder()->BuildProject(cmOTAMake, false));
        EXPECT_THAT(Ide.MessageLines(Ide.Messages().BuildGroup().GetGroupName()),
                    testing::Contains(Tr("Cancelled", "Abgebrochen")));
        EXPECT_EQ(IdeService<IOTACompileServices>()->LastBuildEnd().Stop, bstCancelled);
        const int program = std::stoi(Trim(ReadFileBytes(started)));
        // The `sleep` inherits the ignored TERM signal from its shell, so a polite request ends
        // neither; the build must end them by force.
        EXPECT_TRUE(PumpUntil([&] { return !IsProcessAlive(program); })) << "the event's program is gone";
        // Otherwise the second round would find the old marker and cancel before its own event had
        // started.
        DeleteFile(marker);
    }

    // Trust covers the commands that were shown: changed ones ask again, whoever changed them.
    Project().Options().GetBaseConfiguration()->SetValue("PostBuildEvent", "touch changed");
    const TModalAnswer distrustChange(mrNo);
    EXPECT_FALSE(Project().GetProjectBuilder()->BuildProject(cmOTAMake, false));
    EXPECT_THAT(distrustChange.Texts, testing::Contains(HasSubstr("touch changed")));
    EXPECT_FALSE(FileExists(Example.Path("Invoice/changed")));
}

} // namespace
} // namespace Kelm::Workbench
