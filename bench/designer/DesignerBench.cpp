// The designer tools through HTTP in the headless workbench, on a form of 5,000 components against one a tenth as
// large: what grows with the form should grow no faster than it.
#include "bench/support/Bench.h"
#include "platform/mcp/testing/McpClient.h"
#include "tests/support/TestSupport.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>

using namespace Kelm;
using namespace Kelm::Bench;
using namespace Kelm::Testing;

namespace {

constexpr int Runs = 7;
constexpr double Growth = 15;

void Require(const TToolReply& AReply, std::string_view ATool)
{
    if (AReply.IsError)
        throw Exception(fmt::format("{} failed: {}", ATool, AReply.Text.substr(0, 300)));
}

/// Panels of nine: buttons, edits and labels, each with a caption of its own, and a timer for every panel.
std::string FormText(const std::string& AName, int AComponents)
{
    std::string text = fmt::format("object {0}: T{0}\r\n  Caption = '{0}'\r\n  ClientWidth = 800\r\n"
                                   "  ClientHeight = 600\r\n",
                                   AName);
    int made = 0;
    for (int panel = 0; made < AComponents; ++panel) {
        text += fmt::format("  object tmr{0}: TTimer\r\n  end\r\n  object pnl{0}: TPanel\r\n    Left = {1}\r\n"
                            "    Top = {2}\r\n    Width = 200\r\n    Height = 120\r\n    TabOrder = {0}\r\n",
                            panel, panel % 4 * 200, panel / 4 % 5 * 120);
        made += 2;
        for (int child = 0; child < 8 && made < AComponents; ++child, ++made) {
            const char* kinds[] = {"TButton", "TEdit", "TLabel"};
            const char* texts[] = {"Caption", "Text", "Caption"};
            text += fmt::format("    object c{0}_{1}: {2}\r\n      Left = 8\r\n      Top = {3}\r\n      Width = 90\r\n"
                                "      Height = 13\r\n      {4} = 'Entry {0}.{1}'\r\n    end\r\n",
                                panel, child, kinds[child % 3], 4 + child * 14, texts[child % 3]);
        }
        text += "  end\r\n";
    }
    return text + "end\r\n";
}

std::string UnitText(const std::string& AName)
{
    return fmt::format("unit {0};\r\n\r\ninterface\r\n\r\nuses\r\n  Vcl.Forms;\r\n\r\ntype\r\n  T{0} = class(TForm)\r\n"
                       "  end;\r\n\r\nimplementation\r\n\r\n{{$R *.dfm}}\r\n\r\nend.\r\n",
                       AName);
}

struct TBenchForm
{
    std::string Unit;
    std::string Text;
};

TBenchForm WriteForm(const TScratchFolder& AFolder, const std::string& AName, int AComponents)
{
    AFolder.Write(AName + ".dfm", FormText(AName, AComponents));
    return {AFolder.Write(AName + ".pas", UnitText(AName)), {}};
}

double TimeTool(TMcpClient& AClient, std::string_view ATool, const TJson& AArguments)
{
    return MedianMilliseconds([&] { Require(AClient.CallTool(ATool, AArguments), ATool); }, Runs);
}

} // namespace

int main()
{
    const TScratchFolder folder;
    auto small = WriteForm(folder, "SmallForm", 500);
    auto large = WriteForm(folder, "LargeForm", 5000);
    const TChildWorkbench workbench({.Arguments = {small.Unit, large.Unit}});
    TMcpClient client(workbench.Port());
    for (auto* form : {&small, &large}) {
        const auto reply = client.CallTool("designer_get_dfm_text", TJson::Object({{"file", form->Unit}}));
        Require(reply, "designer_get_dfm_text");
        form->Text = reply.Text;
    }

    for (const auto* tool : {"designer_list_components", "designer_get_dfm_text"}) {
        const auto time = [&](const TBenchForm& AForm) {
            return TimeTool(client, tool, TJson::Object({{"file", AForm.Unit}}));
        };
        ReportAtMost({fmt::format("{}, 5,000 components", tool), time(large)}, Growth, {"500 components", time(small)});
    }
    const auto write = [&](const TBenchForm& AForm) {
        return TimeTool(client, "designer_set_dfm_text",
                        TJson::Object({{"file", AForm.Unit}, {"dfmText", AForm.Text}}));
    };
    ReportAtMost({"designer_set_dfm_text, 5,000 components", write(large)}, Growth, {"500 components", write(small)});
}
