// The plug-in of docs/writing-a-plugin.md, loaded by the host as any other is, and the document that shows it.
#include "common/plugin/Kelm.Plugin.Services.h"
#include "examples/plugin/Kelm.Example.Intf.h"
#include "host/package/Kelm.Main.LoadedPluginList.h"
#include "host/tests/support/TestHost.h"
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Module.h"
#include "tests/support/TestSupport.h"
#include "todo/contract/Kelm.Drav.Intf.h"

#include <gmock/gmock.h>

namespace Kelm::Testing {
namespace {

struct TTodosChanged : TInterfacedObject<Drav::IDravChangedEvent>
{
    std::string GetTodoDir() const override { return "/home/ada/Invoice/.todo"; }
};

TEST(ExamplePlugin, CountsTheChangesOfTheTodoListUntilItIsUnloaded)
{
    const TScratchFolder folder;
    const auto module = folder.Path("Kelm_ExamplePlugin.so");
    // The copy is alone in its folder, and its path is unique to this test, so the mapping check
    // at the end concerns this module only.
    CopyFile(BinPath("../tests/modules/Kelm_ExamplePlugin.so"), module);
    TTestHost host;
    TLoadedPluginList list(host.Logger());
    list.LoadPlugins(folder.Path(), host.Registry().Lookup());
    {
        // The inner scope drops this reference before the plug-in is unloaded, since the service's
        // code lives in the module.
        const auto service = GetHostService<Example::IExampleService>();
        ASSERT_TRUE(service);
        GetEventBus()->Publish(MakeRef<TTodosChanged>());
        // An event without the to-do interface must not reach the handler, so the count stays at
        // 1.
        GetEventBus()->Publish(MakeRef<TInterfacedObject<>>());
        EXPECT_EQ(service->TodoChanges(), 1);
    }
    EXPECT_THAT(host.Log(), testing::Contains("[Example] [Info] The to-dos in /home/ada/Invoice/.todo have changed."));

    list.UnloadPlugins();
    EXPECT_FALSE(GetHostService<Example::IExampleService>());
    // Unregistering the service is not enough: the module itself must have left the process.
    EXPECT_FALSE(IsModuleMapped(module));
}

TEST(ExamplePlugin, IsTheCodeThatItsDocumentShows)
{
    const auto document = "docs/writing-a-plugin.md";
    // The count guards the next check, which would pass without comparing anything if no code
    // block were found.
    EXPECT_EQ(DocumentCodeBlocks(document).size(), 2u);
    EXPECT_THAT(CodeThatFilesLack(document, ListFiles(SourcePath("examples/plugin"), "*")), testing::IsEmpty());
}

} // namespace
} // namespace Kelm::Testing
