#include "host/tests/support/TestHost.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.TextArgs.h"
#include "mcp/core/tests/ToolCalls.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StrEq;
using testing::ThrowsMessage;

struct TProbeArgs
{
    TArg<int> N{"n", "A number.", Required};
    TArg<int> Quoted{"quoted", ""};
    TArg<int> Missing{"missing", ""};
    TArg<bool> Yes{"yes", ""};
    TArg<bool> Word{"word", ""};
    TArg<int64_t> Number{"number", ""};
    TArg<std::string> Null{"null", ""};
    TArg<int> Nothing{"nothing", ""};
    TArg<TJson> Object{"object", "Any JSON."};
    TArg<TStringArray> List{"list", "Some of them.", Optional, {"a", "3"}};
    TArg<TStringArray> NoList{"nolist", ""};
    TArg<TStringArray> Broken{"broken", ""};
    TArg<TStringArray> Commas{"commas", ""};
};

class Arguments : public testing::Test
{
protected:
    const TProbeArgs& Args() const { return FDeclared->Args; }

private:
    std::shared_ptr<const TDeclaredArgs<TProbeArgs>> FDeclared = std::make_shared<TDeclaredArgs<TProbeArgs>>();
    TCallScope FScope{std::make_shared<TToolCall>(
        std::make_shared<TToolDef>(TToolDef{{.Name = "probe"}, {}, {}, FDeclared}),
        TJson::Parse(R"({"n":12,"quoted":" 7 ","yes":"Yes ","word":"maybe","number":"maybe","null":null,
                         "nothing":null,"object":{"a": 1},"list":[" a","",3],"broken":"[a","commas":"a,b"})"))};
};

TEST_F(Arguments, AreReadLeniently)
{
    EXPECT_EQ(ArgInt(Args().Quoted, 0), 7);
    EXPECT_EQ(ArgInt(Args().Missing, 0, 1, 10), 0);
    EXPECT_TRUE(ArgBool(Args().Yes));
    EXPECT_EQ(ArgString(Args().Null, "default"), "default");
    EXPECT_FALSE(HasArg(Args().Null));
    EXPECT_TRUE(HasArg(Args().Object));
    EXPECT_EQ(ArgString(Args().Object), R"({"a":1})");
    EXPECT_EQ(ArgString(Args().N), "12");
    EXPECT_THAT(ArgStringList(Args().List), ElementsAre("a", "3"));
    EXPECT_THAT(ArgStringList(Args().Commas), ElementsAre("a,b"));
    EXPECT_THAT(ArgStringList(Args().NoList), ElementsAre());
}

TEST_F(Arguments, AreRefusedWithTheReason)
{
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { ArgInt(Args().N, 0, 1, 10); }, R"(Invalid value for "n": 12 - must be between 1 and 10.)"},
        {[&] { ArgInt(Args().N, 0, 13); }, R"(Invalid value for "n": 12 - must be at least 13.)"},
        {[&] { ArgInt(Args().N, 0, INT_MIN, 5); }, R"(Invalid value for "n": 12 - must be at most 5.)"},
        {[&] { ArgInt64(Args().Number); }, R"(Invalid value for "number": "maybe" - expected a whole number.)"},
        {[&] { ArgIntRequired(Args().Nothing); }, R"(Missing value for "nothing" - this parameter is required.)"},
        {[&] { ArgBool(Args().Word); }, R"(Invalid value for "word": "maybe" - expected true or false.)"},
        {[&] { ArgStringList(Args().Broken); }, R"(Invalid value for "broken": [a - expected a list of strings.)"}};
    for (const auto& [read, message] : cases)
        EXPECT_THAT(read, ThrowsMessage<EArgumentException>(StrEq(message)));
}

TEST_F(Arguments, MakeTheSchemaInTheirOrder)
{
    TToolRegistry tools;
    tools.Add<TProbeArgs>({.Name = "probe"}, [](const TProbeArgs&) { return TMcpToolResult(); });
    const auto& params = tools.Items()[0]->Params;
    ASSERT_EQ(params.size(), 13);
    EXPECT_EQ(params[0].Name, "n");
    EXPECT_EQ(params[0].Description, "A number.");
    EXPECT_TRUE(params[0].Required);
    EXPECT_FALSE(params[1].Required);
    const std::pair<size_t, TMcpParamType> kinds[] = {{0, mptInteger}, {3, mptBoolean}, {5, mptInteger},
                                                      {6, mptString},  {8, mptJson},    {9, mptArrayOfStrings}};
    for (const auto& [index, kind] : kinds)
        EXPECT_EQ(params[index].ParamType, kind) << params[index].Name;
    EXPECT_THAT(params[9].EnumValues, ElementsAre("a", "3"));
}

struct TOtherArgs
{
    TArg<std::string> Path{"path", ""};
};

TEST(DeclaredArguments, AreReadOnlyByTheToolThatDeclaresThem)
{
    const Testing::TTestHost host;
    TToolRegistry tools;
    const TOtherArgs loose;
    tools.Add<TOtherArgs>({.Name = "reads_own"}, [](const TOtherArgs& AArgs) { return ArgString(AArgs.Path); });
    tools.Add<TOtherArgs>({.Name = "reads_loose"}, [&](const TOtherArgs&) { return ArgString(loose.Path); });
    const auto& other = *tools.Items()[0];
    tools.Add<TOtherArgs>({.Name = "reads_other"}, [&](const TOtherArgs&) {
        return ArgString(std::static_pointer_cast<const TDeclaredArgs<TOtherArgs>>(other.Arguments)->Args.Path);
    });

    EXPECT_EQ(Call(*tools.Items()[0], R"({"path": "a"})").Text, "a");
    for (const auto& tool : {tools.Items()[1], tools.Items()[2]}) {
        const auto result = Call(*tool, R"({"path": "a"})");
        EXPECT_TRUE(result.IsError);
        EXPECT_THAT(result.Text,
                    HasSubstr(tool->Name + R"( reads the argument "path", which is not one of the members)"));
    }
}

TEST(DeclaredArguments, RequiredTextsAreRefusedInTheFormInWhichTheToolAnswers)
{
    const Testing::TTestHost host;
    TToolRegistry tools;
    const auto bracketed = [](std::string AText) { return TMcpToolResult("[" + AText + "]"); };
    tools.Add<TOtherArgs>({.Name = "non_empty", .ReturnType = mrtJson},
                          [&](const TOtherArgs& AArgs) { return bracketed(NonEmptyArg(AArgs.Path)); });
    tools.Add<TOtherArgs>({.Name = "non_blank"}, [&](const TOtherArgs& AArgs) {
        return bracketed(NonBlankArg(AArgs.Path, "Error: no path"));
    });
    tools.Add<TOtherArgs>({.Name = "trimmed"},
                          [&](const TOtherArgs& AArgs) { return bracketed(TrimmedNonBlankArg(AArgs.Path)); });
    const std::tuple<size_t, const char*, const char*, bool> cases[] = {
        {0, R"({"path": " "})", "[ ]", false},     {0, R"({})", R"({"error":"Error: path is required"})", true},
        {1, R"({"path": " a "})", "[ a ]", false}, {1, R"({"path": " "})", "Error: no path", true},
        {2, R"({"path": " a "})", "[a]", false},   {2, R"({"path": "\t"})", "Error: path is required", true}};
    for (const auto& [tool, arguments, text, isError] : cases) {
        const auto result = Call(*tools.Items()[tool], arguments);
        EXPECT_EQ(result.Text, text) << arguments;
        EXPECT_EQ(result.IsError, isError) << arguments;
    }
}

TEST(DeclaredArguments, RefuseANameDeclaredTwice)
{
    struct TTwice
    {
        TArg<std::string> Path{"path", ""};
        TArg<int> Again{"path", ""};
    };
    TToolRegistry tools;
    EXPECT_THAT([&] { tools.Add<TTwice>({.Name = "t"}, [](const TTwice&) { return TMcpToolResult(); }); },
                ThrowsMessage<EInvalidOpException>(StrEq(R"(The argument "path" is declared twice.)")));
}

} // namespace
} // namespace Kelm::Mcp
