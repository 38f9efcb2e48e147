#include "common/plugin/Kelm.Plugin.Services.h"
#include "host/tests/support/TestHost.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/tests/ToolCalls.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/builds/Kelm.MCP.BuildData.h"
#include "platform/ide/Compile.h"
#include "platform/ide/IdeServices.h"
#include "signing/contract/Kelm.Inkseal.Intf.h"
#include "tests/support/ShownText.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/TestModel.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using namespace testing;
using namespace Inkseal;
using namespace Testing;

TEST(CompilerMessages, AreReadFromEnglishAndGermanLines)
{
    const std::pair<const char*, std::optional<TBuildMessage>> cases[] = {
        {"[dcc64 Fehler] Unit1.pas(12): E2003 Was (ist): das", {{"error", "Unit1.pas", 12, 0, "E2003 Was (ist): das"}}},
        {"[dcc32 Fatal Error] a (old).pas(1): F1 x", {{"error", "a (old).pas", 1, 0, "F1 x"}}},
        {"[dcc64 Warnung] a.pas(99999999999): W1 x", {{"warning", "a.pas", 0, 0, "W1 x"}}},
        {"[DCC32 HINT] a.pas(3): H1 x", {{"hint", "a.pas", 3, 0, "H1 x"}}},
        {"[other Error] a.c(3): E1 x", std::nullopt}};
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(ParseCompilerMessageLine(line), expected) << line;
}

TEST(CompilerMessages, ComeFromTheTextOnlyWhenTheModelFallsShort)
{
    TTestHost host;
    const TBuildMessages model{{"error", "/src/a.pas", 1, 7, "E1 x"}};
    const std::string line = "[dcc64 Error] a.pas(1): E1 x";
    EXPECT_EQ(ChooseCompilerMessages(model, {"Compiling", line}).Messages, model);
    EXPECT_THAT(host.Log(), IsEmpty());
    EXPECT_THAT(ChooseCompilerMessages(model, {line, line}).Messages, SizeIs(2));
    EXPECT_THAT(ChooseCompilerMessages(std::nullopt, {line}).Messages, SizeIs(1));
    EXPECT_THAT(host.Log(),
                ElementsAre(EndsWith(ShownFormat("BuildLog.ModelShort",
                                                 "Compiler messages: the IDE message model holds %d, the message view "
                                                 "text %d - taken from the text instead (no columns, German/English "
                                                 "IDE only)",
                                                 1, 2)),
                            EndsWith(ShownText("BuildLog.NoModel",
                                               "Compiler messages: the IDE message model could not be read - taken "
                                               "from the message view text instead (no columns, German/English IDE "
                                               "only)"))));
}

class TOutcomeEvent : public TInterfacedObject<IInksealOutcomeEvent>
{
public:
    TOutcomeEvent(std::string ARunName, TInksealOutcome AOutcome) : FRunName(std::move(ARunName)), FOutcome(AOutcome) {}

    std::string GetFileName() const override { return "/out/App.exe"; }
    std::string GetRunName() const override { return FRunName; }
    TInksealOutcome GetOutcome() const override { return FOutcome; }
    std::string GetReason() const override { return FOutcome == isoSigned ? "" : "why"; }
    bool GetUnattended() const override { return GetAutomation()->IsAutomationActive(); }

private:
    std::string FRunName;
    TInksealOutcome FOutcome;
};

/// Publishes outcomes at the moment at which the signing plug-in does.
class TSigner : public TNotifierObject<IOTACompileNotifier>
{
public:
    void ProjectCompileFinished(IOTAProject&, TOTACompileResult) override
    {
        for (const auto& [runName, outcome] : Outcomes)
            GetEventBus()->Publish(MakeRef<TOutcomeEvent>(runName, outcome));
    }

    std::vector<std::pair<std::string, TInksealOutcome>> Outcomes;
};

/// The tools in the test's own program, where it shares the event bus with them, and an IDE without windows.
class WindowlessBuild : public Test
{
protected:
    WindowlessBuild()
    {
        Ide.Workspace.Open(Example.Project());
        RegisterCompileTool(Tools);
        RegisterCleanTool(Tools);
    }

    TMcpToolResult Compile(const char* AArguments) const { return Call(*Tools.Items()[0], AArguments); }
    TMcpToolResult Clean(const char* AArguments) const { return Call(*Tools.Items()[1], AArguments); }

    TTestHost Host;
    TExample Example;
    TTestModel Ide;
    THandOverScope HandOver;
    TToolRegistry Tools;
};

TEST_F(WindowlessBuild, ItsOwnSigningOutcomeIsInTheAnswerAndDecidesWhetherTheCallFails)
{
    const auto signer = MakeRef<TSigner>();
    IdeService<IOTACompileServices>()->AddNotifier(signer);
    const struct
    {
        decltype(TSigner::Outcomes) Outcomes;
        const char* Reported;
        bool IsError;
    } cases[] = {{{{"Invoice.exe", isoFailed}}, "null", false},
                 {{{"Invoice", isoFailed}, {"INVOICE", isoSigned}},
                  R"({"outcome":"signed","file":"/out/App.exe","unattended":true})",
                  false},
                 {{{"Invoice", isoCancelled}},
                  R"({"outcome":"cancelled","file":"/out/App.exe","reason":"why","unattended":true})",
                  true}};
    for (const auto& [outcomes, reported, isError] : cases) {
        signer->Outcomes = outcomes;
        const auto result = Compile(R"({"project":"Invoice"})");
        EXPECT_EQ(TJson::Parse(result.Text)["success"], true) << result.Text;
        EXPECT_EQ(TJson::Parse(result.Text)["inksealing"].ToString(), reported);
        EXPECT_EQ(result.IsError, isError);
    }
}

class TAtBuildStart : public TNotifierObject<IOTACompileNotifier>
{
public:
    explicit TAtBuildStart(TProc AAction) : FAction(std::move(AAction)) {}
    void ProjectCompileStarted(IOTAProject&, TOTACompileMode) override { FAction(); }

private:
    TProc FAction;
};

TEST_F(WindowlessBuild, AnExceptionOfTheBuilderEndsTheCallWithItsMessageAndRestoresTheTarget)
{
    TMcpToolResult compiled, cleaned;
    IdeService<IOTACompileServices>()->AddNotifier(MakeRef<TAtBuildStart>([&] {
        compiled = Compile(R"({"project":"Invoice","configuration":"Release"})");
        cleaned = Clean(R"({"project":"Invoice"})");
    }));
    const auto project = GetActiveProject();
    project->GetProjectBuilder()->BuildProject(cmOTAMake, false);
    EXPECT_THAT(compiled, FieldsAre(R"({"error":"Error: Another build is still running."})", true, _));
    EXPECT_THAT(cleaned, FieldsAre("Error: Another build is still running.", true, _));
    EXPECT_EQ(project->GetCurrentConfiguration(), "Debug");
}

} // namespace
} // namespace Kelm::Mcp
