// The built plug-in, loaded by the host into a running workbench.
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "host/tests/support/HostInstallation.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Module.h"
#include "platform/os/Process.h"
#include "platform/ui/Menus.h"
#include "tests/support/ShownText.h"
#include "todo/contract/Kelm.Drav.Intf.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Drav {
namespace {

using namespace testing;
using Testing::ShownFormat;
using Testing::ShownLevel;

// Runs the built module in a test workbench that is started anew for each test, and reaches its
// service through the host's interface lookup.
class TodoPlugin : public Testing::TUiTest
{
public:
    void Changed(IDravChangedEvent& AEvent) { ChangedFolders.push_back(AEvent.GetTodoDir()); }

protected:
    TodoPlugin()
    {
        const auto client = Host.Path("Plugins/TodoClientPlugin.so");
        CopyFile(Testing::BinPath("../tests/modules/TodoClientPlugin.so"), client);
        Ide.emplace(Workbench::TStartup{.Package = Host.Package()});
        // This test program has no host lookup of its own, so it borrows the one that the client
        // module exports as HostLookup.
        SetHostLookup(*TModule(client).Find<const TGetInterface*()>("HostLookup")());
        SubscribeEventHandler<&TodoPlugin::Changed>(this, "Changed");
    }

    ~TodoPlugin() override
    {
        // ChangedFolders is declared after Ide and is therefore destroyed first. Without this
        // call, an event raised while the workbench closes would push into a dead array.
        UnsubscribeEventHandlers(this);
        SetHostLookup({});
    }

    static TRef<IDravService> Service() { return GetHostService<IDravService>(); }

    // Members are destroyed in reverse order, so the workbench goes before the installation and
    // the example project that it works on.
    const Testing::TExample Example;
    const std::string TodoDir = Example.Path("Invoice/.todo");
    const Testing::THostInstallation Host{{"Kelm_DravPlugin"}};
    std::optional<Testing::TTestWorkbench> Ide;
    TStringArray ChangedFolders;
};

TEST_F(TodoPlugin, AddsItsMenuItems)
{
    const auto& menus = GetNTAServices()->GetMainMenu()->Items();
    const auto& kelm = menus.Item(menus.Count() - 2);
    EXPECT_EQ(kelm.Item(0).Caption(), "Dravik...");
    EXPECT_EQ(kelm.Item(1).Caption(), "Dravik Kanban...");
}

TEST_F(TodoPlugin, ServesTheActiveProject)
{
    EXPECT_EQ(Service()->ClearDone(), R"({"error":"No active project"})");
    Ide->Open(Example.Project());
    Ide->Open(Example.Unit());
    // Opening the project and then one of its units gives a single event, not one for each file.
    EXPECT_THAT(ChangedFolders, ElementsAre(TodoDir));

    EXPECT_EQ(TJson::Parse(Service()->AddTodo("Round taxes", "", "", "", "", {}, dcsMcp))["project"], "Invoice");
    EXPECT_THAT(Example.Read("Invoice/.todo/A0001.json"), HasSubstr("Round taxes"));
    // An array is valid JSON but no to-do, so the list skips it and logs one line: two files, one
    // item.
    Example.Write("Invoice/.todo/A0002.json", "[]");
    EXPECT_EQ(Service()->ListTodos("", "")["items"].Count(), 1u);
    EXPECT_THAT(Ide->MessageLines("Kelm"),
                ElementsAre(EndsWith(
                    "[Drav] " + ShownLevel("Error") + " " +
                    ShownFormat("ServiceLog.NotAnObject", "LoadTodoJson: %s is not a valid JSON object", "A0002"))));

    GetModuleServices()->CloseAll();
    // Closing the project is announced too, with an empty folder.
    EXPECT_EQ(ChangedFolders.back(), "");
    EXPECT_EQ(Service()->ProjectName(), "");
}

TEST_F(TodoPlugin, AnEditFromAShellArrivesAsAnEvent)
{
    Example.Write("Invoice/.todo/A0001.json", R"({"title": "old"})");
    Ide->Open(Example.Project());
    // The three scripts change the folder in different ways: sed -i puts a new file in place of
    // the old one, >> appends to a file, and rm deletes one.
    for (const auto* script : {"sed -i s/old/new/ A0001.json", "echo plan >> A0001.md", "rm A0001.md"}) {
        ChangedFolders.clear();
        ASSERT_TRUE(
            RunAndCapture({.Program = "sh", .Arguments = {"-c", script}, .WorkingFolder = TodoDir}).Succeeded());
        // Shorter than the poll's interval: it is the watch that must notice.
        ASSERT_TRUE(Testing::PumpUntil([&] { return !ChangedFolders.empty(); }, std::chrono::seconds(25))) << script;
        // One edit may raise several events, so the test checks where they point and not how many
        // there are.
        EXPECT_THAT(ChangedFolders, Each(TodoDir));
    }
    EXPECT_EQ(TJson::Parse(Service()->GetTodo("a0001"))["title"], "new");
}

} // namespace
} // namespace Kelm::Drav
