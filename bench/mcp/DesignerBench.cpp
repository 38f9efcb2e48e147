// How the cost of reading and writing a form through HTTP grows with its number of components.
#include "bench/support/Bench.h"
#include "platform/mcp/testing/McpClient.h"
#include "workbench/testing/ChildWorkbench.h"

#include "platform/runtime/Text.h"

#include <fmt/format.h>

#include <thread>

using namespace Kelm;
using namespace Kelm::Bench;
using namespace Kelm::Testing;

namespace {

// The two texts belong together: each component has a field in the class of the unit and an object
// of the same name in the form.
struct TFormFiles
{
    std::string Unit;
    std::string Form;
};

/// A form of panels with ten buttons each, in the unit and the form file that the designer writes.
TFormFiles GenerateForm(int AComponents)
{
    std::string fields, objects;
    // A panel and its ten buttons make 11 components. For 500, the loop runs for panels 0 to 45,
    // since 45 * 11 = 495 is still below 500.
    for (int panel = 0; panel * 11 < AComponents; ++panel) {
        fields += fmt::format("    Panel{}: TPanel;\r\n", panel + 1);
        objects += fmt::format("  object Panel{}: TPanel\r\n    Left = 8\r\n    Top = {}\r\n    Width = 600\r\n"
                               "    Height = 40\r\n    Caption = 'Row {}'\r\n",
                               panel + 1, 8 + panel * 44, panel + 1);
        // The second condition cuts the last panel short, so that the total is exact: at 495, it
        // allows four buttons, and 495 + 1 + 4 = 500.
        for (int button = 0; button < 10 && panel * 11 + button + 1 < AComponents; ++button) {
            // Numbers run on across the panels, so the second panel begins with Button11 and no
            // name occurs twice in the class.
            const int number = panel * 10 + button + 1;
            fields += fmt::format("    Button{}: TButton;\r\n", number);
            objects += fmt::format("    object Button{}: TButton\r\n      Left = {}\r\n      Top = 8\r\n"
                                   "      Width = 50\r\n      Height = 25\r\n      Caption = 'B{}'\r\n    end\r\n",
                                   number, 8 + button * 56, number);
        }
        objects += "  end\r\n";
    }
    return {
        fmt::format("unit Big{0};\r\n\r\ninterface\r\n\r\nuses\r\n  Vcl.Forms, Vcl.StdCtrls, Vcl.ExtCtrls;\r\n\r\n"
                    "type\r\n  TBig{0} = class(TForm)\r\n{1}  end;\r\n\r\nimplementation\r\n\r\n{{$R *.dfm}}\r\n\r\n"
                    "end.\r\n",
                    AComponents, fields),
        fmt::format("object Big{0}: TBig{0}\r\n  Caption = 'Big'\r\n  ClientHeight = 400\r\n  ClientWidth = 640\r\n"
                    "{1}end\r\n",
                    AComponents, objects)};
}

// Throws on an error answer, so that a refused call ends the benchmark and is not timed as a fast
// one.
std::string Call(TMcpClient& AClient, std::string_view ATool, const TJson& AArguments)
{
    const auto reply = AClient.CallTool(ATool, AArguments);
    if (reply.IsError)
        throw Exception(std::string(ATool) + ": " + reply.Text);
    return reply.Text;
}

// Median milliseconds for one call of each tool.
struct TFormFigures
{
    double List = 0;
    double Read = 0;
    double Write = 0;
};

TFormFigures Measure(TMcpClient& AClient, const TScratchFolder& AFolder, int AComponents)
{
    const auto files = GenerateForm(AComponents);
    const auto unit = AFolder.Write(fmt::format("Big{}.pas", AComponents), files.Unit);
    // The form must lie beside the unit, under the same base name, before the unit is opened: the
    // unit's {$R *.dfm} refers to it.
    AFolder.Write(fmt::format("Big{}.dfm", AComponents), files.Form);
    // A large form takes longer to open than the tool waits; the open goes on in the IDE.
    if (const auto opened = AClient.CallTool("editor_open_file", TJson::Object({{"fileName", unit}})); opened.IsError)
        while (!Contains(AClient.CallTool("ide_list_open_modules").Text, fmt::format("Big{}.pas", AComponents)))
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto file = TJson::Object({{"file", unit}});
    // Read once, outside the timing. The timed writes send this same text back, so they all carry
    // a form of the same size.
    const auto text = Call(AClient, "designer_get_dfm_text", file);
    // Braces evaluate their items from left to right, so both reading tools are measured before
    // the first write.
    return {MedianMilliseconds([&] { Call(AClient, "designer_list_components", file); }, 7),
            MedianMilliseconds([&] { Call(AClient, "designer_get_dfm_text", file); }, 7),
            MedianMilliseconds(
                [&] {
                    Call(AClient, "designer_set_dfm_text", TJson::Object({{"file", unit}, {"dfmText", text}}));
                },
                5)};
}

} // namespace

int main()
{
    const TScratchFolder folder;
    const TChildWorkbench workbench;
    TMcpClient client(workbench.Port());
    // The small form is measured before the large one is opened, so the large one cannot add to
    // its figures.
    const auto small = Measure(client, folder, 500);
    const auto large = Measure(client, folder, 5'000);
    // The large form has ten times the components, so a factor of 15 allows somewhat more than
    // linear growth.
    ReportAtMost({"designer_list_components: 5,000 components", large.List}, 15, {"500 components", small.List});
    ReportAtMost({"designer_get_dfm_text: 5,000 components", large.Read}, 15, {"500 components", small.Read});
    ReportAtMost({"designer_set_dfm_text: 5,000 components", large.Write}, 15, {"500 components", small.Write});
}
