// Every tool that the server lists, with each argument in turn missing, of the wrong type, empty and huge. The other
// arguments are sound, so that the bad one gets past the first check; one of the wrong type never reaches the tool.
#include "platform/runtime/Regex.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TimeLimits.h"
#include "tests/agent/AgentFixture.h"

#include <filesystem>
#include <fmt/format.h>

namespace Kelm::Testing {
namespace {

constexpr int ShareCount = 8;

/// None of them is a path that leaves the folder it starts from.
const TJson& BadValues()
{
    static const auto values =
        TJson::Parse(R"([null, true, "", " ", "a\u0000%s\ud800\r\n", 0, -1, 0.5, 2147483647, -2147483648,
                         9223372036854775807, 1e400, [], [null, {}, [[]], -1], {"": {}}])")
            .Append(std::string(300'000, 'x'))
            .Append(TJson::ArrayOf(TStringArray(5'000, "x")));
    return values;
}

/// Lets the workbench start in a scratch folder, which is where the tools resolve some relative paths.
struct TScratchWorkingFolder
{
    TScratchWorkingFolder() { std::filesystem::current_path(Folder.Path()); }
    ~TScratchWorkingFolder() { std::filesystem::current_path(Previous); }

    const std::filesystem::path Previous = std::filesystem::current_path();
    const TScratchFolder Folder;
};

class BadArguments : private TScratchWorkingFolder, public TAgentTest, public testing::WithParamInterface<int>
{
protected:
    // debug_run looks for the console program's window until this limit, for each bad value.
    BadArguments() : TAgentTest({TimeLimitVariable({{TimeLimits::Mcp::RunStart, std::chrono::seconds(1)}})}) {}

    TJson SoundValue(const std::string& AName, const TJson& ASchema) const
    {
        auto byName = TJson::Parse(R"({"project": "Invoice", "id": "A0001", "todo_id": "A0001", "criterionId": "C1",
            "linkId": "L1", "filePath": "Notes.txt", "sourcePath": "Notes.txt", "oldText": "interface", "type": "file",
            "target": "InvoiceModel.pas", "kind": "review", "state": "passed", "option": "defines", "parent": "Base",
            "sql": "SELECT 1", "expression": "ARate", "newValue": "trReduced"})");
        byName.Set("file", Example.Unit()).Set("fileName", Example.Unit());
        byName.Set("url", fmt::format("http://127.0.0.1:{}/", Workbench.Port()));
        static const auto byType =
            TJson::Parse(R"({"integer": 1, "number": 1, "boolean": false, "array": [], "object": {}})");
        if (const auto* value = byName.Find(AName))
            return *value;
        const auto* value = byType.Find(ASchema["type"].AsString());
        return value ? *value : TJson("x");
    }

    /// Gives the tool something to work on, whatever the one before it has done.
    void Prepare(const std::string& ATool)
    {
        // A program that was started with bad parameters may be showing its exception, which blocks the IDE for a
        // moment.
        ASSERT_TRUE(WaitUntil([&] {
            return Agent.CallTool("debug_stop").Text.find("blocked by a modal dialog") == std::string::npos &&
                   !Agent.CallTool("project_open", TJson::Object({{"path", Example.Project()}})).IsError;
        }));
        Agent.CallTool("debug_remove_all_breakpoints");
        Succeed("editor_open_file", TJson::Object({{"fileName", Example.Unit()}}));
        Succeed("editor_reload_file", TJson::Object({{"fileName", Example.Unit()}}));
        ReadUnit();
        Example.Write("Invoice/Notes.txt", "interface\r\n");
        Example.Write("Invoice/.todo/A0001.json", FTodo);
        if (ATool.starts_with("db_"))
            ConnectDatabase();
        if (MatchText(ATool, {"debug_evaluate", "debug_set_value", "debug_set_current_thread"}))
            RunTo("Result := PercentOf");
    }

    void ExpectAnAnswer(const std::string& ATool, const TJson& AArguments)
    {
        SCOPED_TRACE(ATool + " " + AArguments.ToString().substr(0, 300));
        const auto reply = Agent.Request("tools/call", TJson::Object({{"name", ATool}, {"arguments", AArguments}}));
        const auto& text = reply.ErrorCode() ? reply.ErrorMessage() : reply.Result()["content"][0]["text"].AsString();
        EXPECT_NE(text, "");
        static const TRegex internalFailure(R"(std::|basic_string|bad_alloc|bad_optional|vector::|^Error: sto[ild])");
        EXPECT_FALSE(internalFailure.IsMatch(text)) << text.substr(0, 300);
    }

    /// Whatever the tool, a value of another type than its schema says is refused before the tool runs.
    void ExpectTheTypeRefused(const std::string& ATool, TJson AArguments, const std::string& AName,
                              const TJson& ASchema)
    {
        static const auto mistyped = TJson::Parse(
            R"({"string": 12, "integer": "1", "number": "1", "boolean": "true", "array": "x", "object": ["x"]})");
        const auto* value = mistyped.Find(ASchema["type"].AsString());
        if (!value)
            return; // The schema allows any JSON.
        const auto reply = Agent.CallTool(ATool, AArguments.Set(AName, *value));
        const auto json = TJson::TryParse(reply.Text).value_or(nullptr);
        EXPECT_THAT(
            json["error"].IsString() ? json["error"].AsString() : reply.Text,
            AllOf(testing::StartsWith("Error: " + AName + " must be "), testing::EndsWith(" - nothing was executed.")))
            << ATool;
    }

    void Provoke(const std::string& ATool, const TJson& ASchema)
    {
        auto sound = TJson::Object();
        for (const auto& name : ASchema["required"].Items())
            sound.Set(name.AsString(), SoundValue(name.AsString(), ASchema["properties"][name.AsString()]));

        ExpectAnAnswer(ATool, TJson::Object());
        for (const auto& parameter : ASchema["properties"].Members()) {
            auto arguments = sound;
            if (arguments.Remove(parameter.Name))
                ExpectAnAnswer(ATool, arguments);
            for (const auto& value : BadValues().Items())
                ExpectAnAnswer(ATool, arguments.Set(parameter.Name, value));
            ExpectTheTypeRefused(ATool, arguments, parameter.Name, parameter.Value);
        }
    }

    void SetUp() override
    {
        Succeed("drav_add", ForProject(R"({"title": "One", "criteria": [{"text": "Two", "kind": "review"}]})"));
        Succeed("drav_add_link", ForProject(R"({"id": "A0001", "type": "file", "target": "Invoice.dpr"})"));
        FTodo = Example.Read("Invoice/.todo/A0001.json");
    }

private:
    std::string FTodo;
};

TEST_P(BadArguments, AreAnsweredAndTheWorkbenchLives)
{
    const auto tools = Agent.List("tools/list", "tools");
    ASSERT_GE(tools.Count(), size_t{ShareCount});
    for (size_t index = GetParam(); index < tools.Count(); index += ShareCount) {
        const auto& name = tools[index]["name"].AsString();
        try {
            Prepare(name);
            Provoke(name, tools[index]["inputSchema"]);
        } catch (const std::exception& error) {
            const auto output = Workbench.Output();
            FAIL() << name << ": " << error.what() << "\n"
                   << output.substr(output.size() - std::min(output.size(), size_t{6000}));
        }
    }
    Succeed("ide_list_open_modules");
}

INSTANTIATE_TEST_SUITE_P(Share, BadArguments, testing::Range(0, ShareCount));

} // namespace
} // namespace Kelm::Testing
