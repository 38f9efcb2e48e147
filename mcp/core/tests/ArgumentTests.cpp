#include "mcp/core/dispatch/Kelm.MCP.Tool.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

class Arguments : public testing::Test
{
    TCallScope FScope{std::make_shared<TToolCall>(
        std::make_shared<TMCPToolDef>(),
        TJson::Parse(R"({"n":12,"quoted":" 7 ","yes":"Yes ","word":"maybe","null":null,"object":{"a": 1},
                         "list":[" a","",3],"broken":"[a","commas":"a,b"})"))};
};

TEST_F(Arguments, AreReadLeniently)
{
    EXPECT_EQ(ArgInt("quoted", 0), 7);
    EXPECT_EQ(ArgInt("missing", 0, 1, 10), 0);
    EXPECT_TRUE(ArgBool("yes"));
    EXPECT_EQ(ArgString("null", "default"), "default");
    EXPECT_EQ(ArgString("object"), R"({"a":1})");
    EXPECT_THAT(ArgStringList("list"), ElementsAre("a", "3"));
    EXPECT_THAT(ArgStringList("commas"), ElementsAre("a,b"));
    EXPECT_THAT(ArgStringList("missing"), ElementsAre());
}

TEST_F(Arguments, AreRefusedWithTheReason)
{
    const std::pair<TProc, const char*> cases[] = {
        {[] { ArgInt("n", 0, 1, 10); }, R"(Invalid value for "n": 12 - must be between 1 and 10.)"},
        {[] { ArgInt("n", 0, 13); }, R"(Invalid value for "n": 12 - must be at least 13.)"},
        {[] { ArgInt("n", 0, INT_MIN, 5); }, R"(Invalid value for "n": 12 - must be at most 5.)"},
        {[] { ArgInt64("word"); }, R"(Invalid value for "word": "maybe" - expected a whole number.)"},
        {[] { ArgIntRequired("null"); }, R"(Missing value for "null" - this parameter is required.)"},
        {[] { ArgBool("word"); }, R"(Invalid value for "word": "maybe" - expected true or false.)"},
        {[] { ArgStringList("broken"); }, R"(Invalid value for "broken": [a - expected a list of strings.)"}};
    for (const auto& [read, message] : cases)
        EXPECT_THAT(read, ThrowsMessage<EArgumentException>(StrEq(message)));
}

} // namespace
} // namespace Kelm::Mcp
