// The built plug-in, loaded by the host into a running workbench.
#include "host/tests/support/HostInstallation.h"
#include "platform/ide/FormEditor.h"
#include "platform/ide/Project.h"
#include "platform/ide/Services.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Process.h"
#include "platform/ui/Menus.h"
#include "tests/support/ShownText.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Testing {
namespace {

using namespace std::chrono_literals;

// The plug-in's lines, as the run's language words them.
std::string Skipped(const std::string& AFile)
{
    // The level is part of the text, so the same words logged as a warning would not count.
    return ShownLevel("Info") + " " + ShownText("Monitor.Skipped", "Skipped (unsaved changes): ") + AFile;
}
std::string Requested()
{
    return ShownText("Monitor.Requested", "Reload requested: ");
}
std::string ChangeDetected(const std::string& AFile)
{
    return ShownText("Monitor.Changed", "Change detected: ") + AFile;
}
std::string FormUnitWarning()
{
    return ShownText("Monitor.FormUnit", "Form unit is not reloaded automatically - please close and reopen it: ");
}

/// A unit whose second editor is a form's.
class TFormUnit : public Workbench::TIdeModule
{
public:
    using TIdeModule::TIdeModule;

    int GetModuleFileCount() const override { return 2; }
    TRef<IOTAEditor> GetModuleFileEditor(int AIndex) const override
    {
        // Index 0 is the unit's own source editor. The other is a form that does nothing, which is
        // enough for the monitor to find a form editor and refuse the reload.
        return AIndex == 0 ? GetCurrentEditor() : MakeRef<TEmptyForm>();
    }

private:
    struct TEmptyForm : TInterfacedObject<IOTAFormEditor>
    {
        std::string GetFileName() const override { return {}; }
        bool GetModified() const override { return false; }
        void MarkModified() override {}
        TRef<IOTAModule> GetModule() const override { return {}; }
        void Show() override {}
        TRef<IOTAComponent> GetRootComponent() const override { return {}; }
        TRef<IOTAComponent> FindComponent(const std::string&) const override { return {}; }
        int GetSelCount() const override { return 0; }
        TRef<IOTAComponent> GetSelComponent(int) const override { return {}; }
    };
};

class Reload : public TUiTest
{
protected:
    int CountLines(const std::string& AText) const
    {
        // Counts over all lines logged so far in the test, which lets a test check that something
        // was logged exactly once or not at all.
        return std::ranges::count_if(Ide.MessageLines("Kelm"), [&](auto& line) { return Contains(line, AText); });
    }

    bool Logs(const std::string& AText) const
    {
        return PumpUntil([&] { return CountLines(AText) > 0; });
    }

    bool Shows(const std::string& AText) const
    {
        return PumpUntil([&] { return Editor.GetContent() == AText; });
    }

    /// Changes the unit, and waits well beyond the time it takes changes to settle.
    bool IsHeldBack()
    {
        WriteBytes(Unit, "changed");
        // Waits for the change to be detected first, so that a notice that never came cannot pass
        // for a reload held back. The 600 ms are three times the monitor's default settle time of
        // 200 ms.
        return Logs(ChangeDetected(Unit)) && !PumpUntil([&] { return Editor.GetContent() == "changed"; }, 600ms);
    }

    static TMenuItem& Toggle()
    {
        const auto& menus = IdeService<INTAServices>()->GetMainMenu()->Items();
        // Finds the item by its place, the first entry of the last menu but one, so another menu
        // added at the end would make this pick the wrong one.
        return menus.Item(menus.Count() - 2).Item(0);
    }

    // The order of these members counts: the example provides the unit's path, the host provides
    // the package, and the workbench loads it before the unit is opened. The plug-in therefore
    // learns of the unit from the IDE's events.
    const TExample Example;
    const std::string Unit = Example.Unit();
    const THostInstallation Host{{"Kelm_FlintoPlugin"}};
    TTestWorkbench Ide{{.Package = Host.Package()}};
    Workbench::TSourceEditor& Editor = Ide.OpenEditor(Unit);
};

TEST_F(Reload, FollowsEveryWayInWhichAShellSavesAFile)
{
    // With sh -c, the first argument after the script becomes $0, here the unit's path. The
    // scripts write in place in two steps, rename a new file over the old one, and remove the file
    // before creating it again.
    const std::pair<const char*, const char*> saves[]{{"printf a > $0; printf b >> $0", "ab"},
                                                      {"printf c > $0.tmp; mv $0.tmp $0", "c"},
                                                      {"rm $0; printf d > $0", "d"}};
    for (const auto& [script, content] : saves) {
        RunAndCapture({.Program = "sh", .Arguments = {"-c", script, Unit}});
        EXPECT_TRUE(Shows(content)) << script;
    }
    // A reload has to leave the editor unmodified, or the next change from outside would be
    // skipped as a clash with unsaved text.
    EXPECT_FALSE(Editor.GetModified());
}

TEST_F(Reload, FollowsAFolderThatACheckoutTookAwayAndBroughtBack)
{
    // The first script puts a new folder in place at once. The second leaves it missing for 0.3 s,
    // long enough for the first attempt to watch it again to fail and the one second retry to be
    // needed. The last is a plain write, which shows that the file really is watched again.
    const std::pair<const char*, const char*> checkouts[]{
        {"d=$(dirname $0); mv $d $d.away; mkdir $d; cp -r $d.away/. $d; rm -r $d.away; printf e > $0", "e"},
        {"d=$(dirname $0); rm -r $d; sleep 0.3; mkdir $d; printf f > $0", "f"},
        {"printf g > $0", "g"}};
    for (const auto& [script, content] : checkouts) {
        RunAndCapture({.Program = "sh", .Arguments = {"-c", script, Unit}});
        EXPECT_TRUE(Shows(content)) << script;
    }
}

TEST_F(Reload, LeavesUnsavedTextAndUnsavedProjectOptionsAlone)
{
    Editor.SetContent("mine");
    WriteBytes(Unit, "theirs");
    EXPECT_TRUE(Logs(Skipped(Unit)));
    EXPECT_EQ(Editor.GetContent(), "mine");

    Ide.Open(Example.Project());
    // Only the module is marked as modified here, with no text edited, so this covers a project
    // whose options alone are unsaved.
    Ide.Modules().Find(Example.Project())->MarkModified();
    AppendFileBytes(Example.Project(), "\r\n");
    EXPECT_TRUE(Logs(Skipped(Example.Project())));
    // Covers both halves of the test: neither the unit nor the project may have been asked to
    // reload.
    EXPECT_EQ(CountLines(Requested()), 0);
}

TEST_F(Reload, OnlyWarnsOfAUnitWithAForm)
{
    const auto path = Example.Write("Dialog.pas", "old");
    const auto unit = MakeRef<TFormUnit>(Ide.Modules(), path);
    // The announcement starts the watch and Add makes the module one the IDE knows, so the change
    // below is both noticed and traced to a unit with a form.
    Ide.Modules().AnnounceOpening(path);
    Ide.Modules().Add(unit);
    WriteBytes(path, "new");
    EXPECT_TRUE(Logs(ShownLevel("Warning") + " " + FormUnitWarning() + path));
    EXPECT_EQ(unit->Editor()->GetContent(), "old");
}

TEST_F(Reload, TakesNoSaveOfTheIdeForAChangeFromOutside)
{
    const auto path = Example.Write("Dialog.pas", "old");
    const auto formUnit = MakeRef<TFormUnit>(Ide.Modules(), path);
    Ide.Modules().AnnounceOpening(path);
    Ide.Modules().Add(formUnit);
    for (auto* editor : {&Editor, formUnit->Editor()}) {
        editor->SetContent("mine");
        ASSERT_TRUE(editor->GetModule()->Save(false, false));
        // Waiting for the notice of the IDE's own save makes sure it has reached the monitor.
        // Otherwise the silence checked below could just mean that it was late.
        EXPECT_TRUE(Logs(ChangeDetected(editor->GetFileName())));
    }
    EXPECT_FALSE(PumpUntil([&] { return CountLines(Requested()) + CountLines(FormUnitWarning()) > 0; }, 600ms));
    // An outside write after the save must still come through: only the saved state is ignored,
    // not the file from then on.
    WriteBytes(Unit, "theirs");
    EXPECT_TRUE(Shows("theirs"));
}

TEST_F(Reload, AFileThatCannotBeReadDoesNotStopTheOthers)
{
    Ide.Open(Example.Project());
    // Both files are written one right after the other, so they will normally settle together and
    // share a batch, where the project's failure could keep the unit from its turn.
    WriteBytes(Example.Project(), "<broken");
    WriteBytes(Unit, "changed");
    EXPECT_TRUE(Logs(ShownLevel("Error") + " " +
                     ShownFormat("Monitor.ReloadFailed", "Reload failed (%s): %s", Example.Project(), "")));
    EXPECT_TRUE(Shows("changed"));
}

TEST_F(Reload, WaitsForAModalDialog)
{
    // The check runs while the dialog is open, when the monitor finds the UI busy and waits again.
    // The change stays pending, so the unit reloads after the dialog closes without being written
    // a second time.
    const TModalAnswer answer([&](TForm&) { EXPECT_TRUE(IsHeldBack()); });
    TForm().ShowModal();
    EXPECT_TRUE(Shows("changed"));
}

TEST_F(Reload, WaitsForABuildButNotForCodeInsight)
{
    Ide.Open(Example.Project());
    const auto project = IdeService<IOTAModuleServices>()->GetActiveProject();
    bool cancel = false;
    Ide.Modules().Notifiers().Notify([&](IOTAIDENotifier& notifier) {
        // Has to leave the suppress count at 0. If it fell to -1, the begin that follows would
        // only bring it back to 0 and the change would not be held back.
        notifier.AfterCompile(true); // Out of turn.
        notifier.BeforeCompile(*project, cancel);
        // Must not count. If it did, the count would be 2, the single AfterCompile below would
        // leave it at 1, and the unit would never reload.
        Supports<IOTAIDENotifier50>(&notifier)->BeforeCompile(*project, true, cancel);
    });
    EXPECT_TRUE(IsHeldBack());
    // A failed build ends the hold just as a successful one does.
    Ide.Modules().Notifiers().Notify([](IOTAIDENotifier& notifier) { notifier.AfterCompile(false); });
    EXPECT_TRUE(Shows("changed"));
}

TEST_F(Reload, SwitchingOffDropsChangesForGood)
{
    const auto other = Example.Write("Invoice/Other.pas", "old");
    const auto& otherEditor = Ide.OpenEditor(other);
    // Switches off while the unit's change is still pending behind the dialog, so there is
    // something to drop.
    const TModalAnswer answer([&](TForm&) {
        EXPECT_TRUE(IsHeldBack());
        Toggle().Click();
    });
    TForm().ShowModal();
    EXPECT_FALSE(Toggle().Checked());

    Toggle().Click();
    EXPECT_TRUE(Toggle().Checked());
    WriteBytes(other, "new");
    EXPECT_TRUE(PumpUntil([&] { return otherEditor.GetContent() == "new"; }));
    // The one request is for the other file. A second would mean that the unit's dropped change
    // had come back after switching on.
    EXPECT_EQ(CountLines(Requested()), 1);
    EXPECT_EQ(CountLines(ShownText("Log.SwitchedOff", "Flinto switched off")) +
                  CountLines(ShownText("Log.SwitchedOn", "Flinto switched on")),
              2);
}

TEST_F(Reload, WatchesEachOpenFileOnceUntilItIsClosed)
{
    const auto stray = Example.Write("Stray.pas", "");
    for (const auto& name : {stray, Unit + "/", Example.Path("invoice/INVOICEMODEL.PAS"), Example.Path("none.pas")})
        Ide.Modules().Announce(ofnFileOpening, name);
    // One watch is the unit's, from opening it in the fixture, and one is the stray file's. The
    // spellings with a slash or in other letter case add none, and neither does the file that does
    // not exist.
    EXPECT_EQ(CountLines(ShownText("Monitor.Watching", "Watching file: ")), 2);

    const auto stopped = ShownText("Monitor.Stopped", "Stopped watching: ");
    // Makes the monitor compare its watches with the open modules. The stray file was announced
    // but never opened, so its watch ends here.
    Ide.Modules().Announce(ofnProjectDesktopLoad, "");
    EXPECT_EQ(CountLines(stopped + stray), 1);
    Editor.GetModule()->CloseModule(true);
    EXPECT_EQ(CountLines(stopped + Unit), 1);
}

} // namespace
} // namespace Kelm::Testing
