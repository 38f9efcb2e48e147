// The plug-in of docs/writing-a-plugin.md, loaded by the host as any other is, and the document that shows it.
#include "common/plugin/Kelm.Plugin.Services.h"
#include "host/example/Kelm.Example.Intf.h"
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
    std::string GetTodoDir() const override { return "/work/Invoice/.todo"; }
};

TEST(ExamplePlugin, CountsTheChangesOfTheTodoListUntilItIsUnloaded)
{
    const TScratchFolder folder;
    // The module runs from a scratch copy, so the folder holds one plug-in and the mapping check
    // at the end asks about this very file.
    const auto module = folder.Path("Kelm_ExamplePlugin.so");
    CopyFile(BinPath("../tests/modules/Kelm_ExamplePlugin.so"), module);
    TTestHost host;
    TLoadedPluginList list(host.Logger());
    list.LoadPlugins(folder.Path(), host.Registry().Lookup());
    {
        // The scope ends before UnloadPlugins, because a service reference released later would
        // call into a module that is no longer mapped.
        const auto service = GetHostService<Example::IExampleService>();
        ASSERT_TRUE(service);
        GetEventBus()->Publish(MakeRef<TTodosChanged>());
        // An object without the event's interface must not count, so two publications leave the
        // count at 1.
        GetEventBus()->Publish(MakeRef<TInterfacedObject<>>());
        EXPECT_EQ(service->TodoChanges(), 1);
    }
    EXPECT_THAT(host.Log(), testing::Contains("[Example] [Info] The to-dos in /work/Invoice/.todo have changed."));

    list.UnloadPlugins();
    EXPECT_FALSE(GetHostService<Example::IExampleService>());
    EXPECT_FALSE(IsModuleMapped(module));
}

/// The fenced blocks of a markdown text.
std::vector<std::string> CodeBlocks(const std::string& AText)
{
    std::vector<std::string> blocks;
    for (size_t start = AText.find("\n```"); start != std::string::npos; start = AText.find("\n```", start)) {
        // Searches from behind the newline that precedes the fence, so a language name after the
        // fence is skipped. For a fence at 0 tagged cpp, with x; as the one line below it, body is
        // 8, end is 10 and the block is x; with its line break.
        const auto body = AText.find('\n', start + 1) + 1;
        const auto end = AText.find("\n```", body);
        blocks.push_back(AText.substr(body, end + 1 - body));
        start = end + 4;
    }
    return blocks;
}

TEST(ExamplePlugin, IsTheCodeThatItsDocumentShows)
{
    std::string sources;
    // The zero byte keeps a block from matching across the end of one file and the start of the
    // next.
    for (const auto& file : ListFiles(SourcePath("host/example"), "*"))
        sources += ReadBytes(file) + '\0';
    const auto blocks = CodeBlocks(ReadBytes(SourcePath("docs/writing-a-plugin.md")));
    // Without the count, a document whose blocks are not found would pass, since the loop would
    // have nothing to check.
    EXPECT_EQ(blocks.size(), 2u);
    for (const auto& block : blocks)
        EXPECT_THAT(sources, testing::HasSubstr(block));
}

} // namespace
} // namespace Kelm::Testing
