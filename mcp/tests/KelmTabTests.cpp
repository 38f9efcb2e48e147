// The plug-ins' own lines in a German IDE: the Kelm tab shows them in German, an agent reads them in English.
#include "mcp/tests/support/McpWorkbench.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Form.h"
#include "workbench/testing/MainMenu.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using testing::HasSubstr;
using testing::Not;

struct KelmTabInGerman : TMcpWorkbenchTest
{
    KelmTabInGerman() : TMcpWorkbenchTest(TJson::Object(), {.Language = Workbench::TLanguage::lgGerman}) {}
};

// The to-do service logs through callbacks of its own; SmartSetup logs the line that its window shows.
TEST_F(KelmTabInGerman, AgentsReadTheWarningsOfThePlugInsInEnglish)
{
    Ide.Open(Example.Project());
    WriteBytes(Example.Path("Invoice/.todo/A0042.json"), "[]");
    Succeed("drav_list", R"({"project": "Invoice"})");

    const TModalAnswer products([](TForm& AWindow) { AWindow.Close(); });
    ClickMenuEntry("TMS SmartSetup");

    struct TLine
    {
        const char* German;
        const char* English;
    };
    const TLine lines[] = {
        {"[Drav] [Fehler] LoadTodoJson: A0042 ist kein gültiges JSON-Objekt",
         "[Drav] [Error] LoadTodoJson: A0042 is not a valid JSON object"},
        {"[SmartSetup] [Warnung] Kein Ordner von TMS SmartSetup eingestellt - bitte unter Tools > Optionen",
         "[SmartSetup] [Warning] No TMS SmartSetup folder configured - set it under Tools > Options"},
    };
    const auto shown = Join(Ide.MessageLines("Kelm"), "\n");
    const auto resource = Client.ReadResource("delphi-ide://logs/kelm");
    const auto tabs = Succeed("ide_list_messages").Text;
    for (const auto& line : lines) {
        EXPECT_THAT(shown, HasSubstr(line.German));
        for (const auto& read : {resource, tabs}) {
            EXPECT_THAT(read, HasSubstr(line.English));
            EXPECT_THAT(read, Not(HasSubstr(line.German)));
        }
    }
}

} // namespace
} // namespace Kelm::Mcp
