// One piece of work through the built programs: planned, edited, compiled, debugged and stepped through, described in
// an SBOM and its report, and closed.
#include "platform/runtime/Text.h"
#include "tests/agent/AgentFixture.h"

namespace Kelm::Testing {
namespace {

using testing::HasSubstr;

// A failed program is recorded but does not stop the test, so callers that ignore the output still
// check the exit status.
std::string OutputOf(const std::string& AProgram, const TStringArray& AArguments = {})
{
    const auto result = RunAndCapture({AProgram, AArguments});
    EXPECT_TRUE(result.Succeeded()) << AProgram << ":\n" << result.Output;
    return result.Output;
}

class WorkLoop : public TAgentTest
{
protected:
    /// Returns the answer of the build that follows the edit.
    TJson SetRates(const std::string& AOld, const std::string& ANew)
    {
        // The declaration is part of the text to replace, so the rates are changed only there.
        // AOld must be what the unit holds now, which is why the calls below form a chain: (19,
        // 7), (Sixteen, 5), (16, 5).
        const std::string start = "  TaxPercent: array[TTaxRate] of Integer = ";
        Succeed("editor_replace_block", ForUnit().Set("oldText", start + AOld).Set("newText", start + ANew));
        Succeed("editor_save_current_file", ForUnit());
        return Agent.CallTool("project_compile", ForProject()).Json();
    }

    void EditUntilItCompiles()
    {
        ReadUnit();
        // The compiler has to reject the unknown identifier and name it in its messages, and the
        // next edit has to mend the build.
        const auto failed = SetRates("(19, 7);", "(Sixteen, 5);");
        EXPECT_EQ(failed["success"], false);
        EXPECT_THAT(failed["messages"].ToString(), HasSubstr("Sixteen"));
        EXPECT_EQ(SetRates("(Sixteen, 5);", "(16, 5);")["success"], true);
    }

    std::string Evaluate(std::string_view AExpression)
    {
        const auto answer = Succeed("debug_evaluate", TJson::Object({{"expression", AExpression}})).Json();
        return answer["value"].AsString();
    }

    void SeeTheRateInTheDebugger()
    {
        RunTo("Result := PercentOf");
        EXPECT_EQ(Evaluate("TaxPercent[ARate]"), "16");

        // The argument of PercentOf is evaluated before the call, so the first step lands in
        // TInvoice.NetAt. Stepping out returns to the same line with PercentOf still to run, and
        // stepping over finishes the line and sets Result.
        Succeed("debug_step_into");
        const auto stack = Succeed("debug_get_call_stack").Json();
        EXPECT_THAT(stack["frames"][0]["header"].AsString(), HasSubstr("TInvoice.NetAt")) << stack.ToString();
        EXPECT_EQ(Succeed("debug_step_out").Json()["currentLine"], LineOf("Result := PercentOf"));
        EXPECT_EQ(Succeed("debug_step_over").Json()["currentLine"], LineOf("Result := PercentOf") + 1);
        // The exact value is 10.144, and Result holds it in hundredths: 1014.
        EXPECT_EQ(Evaluate("Result"), "1014"); // 16 % of 63.40, rounded
        Succeed("debug_stop");
    }

    // The Release build has to come first, because kelmsbom describes that binary and the files
    // checked here lie beside it.
    void DescribeTheProgram()
    {
        Succeed("project_compile", ForProject(R"({"configuration": "Release"})"));
        OutputOf(BinPath("kelmsbom"), {"-project=" + Example.Project(), "-platform=Linux64", "-config=Release"});
        const auto sbom = Program + ".cdx.json";
        // sha256sum prints 64 hexadecimal digits and then the file name, which is cut off.
        EXPECT_THAT(ReadBytes(sbom), HasSubstr(OutputOf("sha256sum", {Program}).substr(0, 64)));
        EXPECT_THAT(OutputOf(BinPath("kelmsbom"), {"-validate=" + sbom}), HasSubstr("Compliant"));
        EXPECT_THAT(OutputOf("pdftotext", {Program + ".cdx.pdf", "-"}), HasSubstr("TinyMoney"));
        OutputOf(BinPath("kelmreport"), {"-sbom=" + sbom, "-format=spdx"});
        EXPECT_THAT(ReadBytes(Program + ".spdx.json"), HasSubstr("pkg:generic/TinyMoney@1.2.0"));
    }

    // Example belongs to the base class and therefore exists before this member is initialised.
    const std::string Program = Example.Path("Invoice/Linux64/Release/Invoice");
};

TEST_F(WorkLoop, GoesFromATodoToAnSbom)
{
    Succeed("drav_add", ForProject(R"({"title": "Lower the tax rates", "status": "in_progress"})"));

    EditUntilItCompiles();
    SeeTheRateInTheDebugger();
    DescribeTheProgram();

    Succeed("drav_update", ForProject(R"({"id": "A0001", "status": "done"})"));
    EXPECT_THAT(Example.Read("Invoice/.todo/A0001.json"), HasSubstr(R"("done")"));

    // Another program takes the change back, and the editor follows.
    WriteBytes(Example.Unit(), ReplaceAll(ReadBytes(Example.Unit()), "(16, 5)", "(19, 7)"));
    // The editor takes up the change on its own, some time after the write, so its text is polled.
    EXPECT_TRUE(WaitUntil([&] { return Contains(Succeed("editor_get_lines_range", ForUnit()).Text, "(19, 7)"); }));
}

} // namespace
} // namespace Kelm::Testing
