#include "mcp/tools/app/Kelm.MCP.App.Input.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {

namespace {

using namespace testing;

TEST(KeyExpression, NamesModifiersAndOneKeyInAnyCase)
{
    for (const auto* written : {"Ctrl+C", "ctrl+c", " Control + c "})
        EXPECT_EQ(ParseKeyExpression(written).Modifiers, std::vector<int>{17}) << written;
    EXPECT_EQ(ParseKeyExpression("Ctrl+Alt+Shift+Win+F12").Modifiers, (std::vector<int>{17, 18, 16, 91}));
    const std::vector<std::pair<const char*, int>> keys{{"F12", 123}, {"f5", 116},       {"F24", 135},  {"Enter", 13},
                                                        {"PgDn", 34}, {"ArrowLeft", 37}, {"Shift", 16}, {"7", '7'}};
    for (const auto& [written, code] : keys)
        EXPECT_EQ(ParseKeyExpression(written).Key, code) << written;
    EXPECT_EQ(KeySymbolOfVirtualKey('C'), uint32_t('c'));
}

TEST(KeyExpression, RefusesWhatNamesNoKey)
{
    const std::vector<std::pair<const char*, const char*>> cases{
        {"", "Empty key expression"}, {"Ctrl+Plus", "Unknown key: Plus"}, {"F25", "Unknown key: F25"},
        {"F0", "Unknown key: F0"},    {"Ctrl+", "Unknown key: "},         {"A+B", "Unknown modifier: A"},
        {"Ctrl+.", "Unknown key: ."}};
    for (const auto& [written, error] : cases)
        EXPECT_THAT([&] { ParseKeyExpression(written); }, ThrowsMessage<Exception>(StrEq(error))) << written;
}

TEST(InputArguments, FallBackToTheLeftButtonAndFakedInput)
{
    EXPECT_EQ(TAppInput::ParseMouseButton(" Right "), ambRight);
    EXPECT_EQ(TAppInput::ParseMouseButton("middle"), ambMiddle);
    EXPECT_EQ(TAppInput::ParseMouseButton("thumb"), ambLeft);
    EXPECT_EQ(TAppInput::ParseInputMethod("PostMessage"), imPostMessage);
    EXPECT_EQ(TAppInput::ParseInputMethod(""), imSendInput);
}

} // namespace

} // namespace Kelm::Mcp
