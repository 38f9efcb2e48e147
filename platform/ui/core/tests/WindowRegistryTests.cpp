#include "platform/ui/core/WindowMirror.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace Kelm {
namespace {

using namespace std::chrono_literals;

class WindowRegistryTest : public testing::Test
{
protected:
    ~WindowRegistryTest() override { std::ranges::for_each(FWindows, WindowMirror::Remove); }

    TWindowHandle Add(TWindowInfo AInfo)
    {
        AInfo.Handle = FWindows.emplace_back(WindowMirror::Add());
        AInfo.Visible = true;
        WindowMirror::Update(AInfo);
        return AInfo.Handle;
    }

private:
    std::vector<TWindowHandle> FWindows;
};

TEST_F(WindowRegistryTest, AModalFormBlocksAllButWhatItOwns)
{
    const auto main = Add({.Role = wrForm, .Rect = {100, 50, 500, 400}});
    const auto button = Add({.Parent = main, .Role = wrPushButton, .Rect = {10, 10, 90, 35}});
    const auto dialog = Add({.Owner = main, .Role = wrForm});
    const auto palette = Add({.Owner = dialog, .Role = wrForm});
    WindowMirror::BeginModal(dialog);
    for (const auto& [window, enabled] : {std::pair(main, false), {button, false}, {dialog, true}, {palette, true}})
        EXPECT_EQ(WindowRegistry::Find(window)->Enabled, enabled) << window;
    const auto root = WindowRegistry::FindRoot(button);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Handle, main);
    EXPECT_FALSE(root->Enabled);
    EXPECT_EQ(WindowRegistry::FindRoot(palette)->Handle, palette);
    WindowMirror::EndModal(dialog);
    EXPECT_TRUE(WindowRegistry::Find(button)->Enabled);
    EXPECT_EQ(WindowRegistry::Find(button)->Rect, (TRect{110, 60, 190, 85}));
}

TEST_F(WindowRegistryTest, MarksGoWithTheirWindow)
{
    const auto window = Add({.Role = wrForm});
    WindowRegistry::SetProp(window, "Work", 3);
    EXPECT_EQ(WindowRegistry::GetProp(window, "work"), 3);
    WindowMirror::Remove(window);
    EXPECT_EQ(WindowRegistry::GetProp(window, "Work"), std::nullopt);
    EXPECT_EQ(WindowRegistry::FindRoot(window), std::nullopt);
    EXPECT_FALSE(WindowRegistry::PostClose(window));
}

TEST_F(WindowRegistryTest, AWindowRespondsOnlyWhileTheMainThreadWorks)
{
    const auto window = Add({.Role = wrForm});
    EXPECT_FALSE(std::async(std::launch::async, WindowRegistry::Responds, window, 20ms).get());
    auto answer = std::async(std::launch::async, WindowRegistry::Responds, window, 60s);
    ASSERT_TRUE(Testing::WaitUntil([&] { return answer.wait_for(0s) == std::future_status::ready; }));
    EXPECT_TRUE(answer.get());
}

TEST_F(WindowRegistryTest, AReaderSeesWholeWindowsWhileTheyComeAndGo)
{
    const auto form = Add({.Role = wrForm});
    std::jthread reader([&](const std::stop_token& stop) {
        while (!stop.stop_requested())
            EXPECT_THAT(WindowRegistry::ReadContent(form).Texts, testing::Each("text"));
    });
    for (int i = 0; i < 2000; ++i)
        WindowMirror::Remove(Add({.Parent = form, .Role = wrLabel, .Title = "text"}));
}

} // namespace
} // namespace Kelm
