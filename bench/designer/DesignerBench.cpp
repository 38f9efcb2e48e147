// The designer tools through HTTP in the headless workbench, on forms of 5,000 components against ones a tenth as
// large, in two shapes: what grows with the form should grow no faster than it, and what one component gives should
// not grow with the form.
#include "bench/support/Bench.h"
#include "bench/support/ToolCalls.h"
#include "platform/mcp/testing/McpClient.h"
#include "tests/support/TestSupport.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>

#include <optional>

using namespace Kelm;
using namespace Kelm::Bench;
using namespace Kelm::Testing;

namespace {

constexpr int Runs = 7;
constexpr double Growth = 15;
constexpr double OneComponentsGrowth = 2;

struct TFormFiles
{
    std::string Unit;
    std::string Form;
};

std::string UnitText(const std::string& AName, std::string_view AUses, std::string_view AFields)
{
    return fmt::format("unit {0};\r\n\r\ninterface\r\n\r\nuses\r\n  {1};\r\n\r\ntype\r\n  T{0} = class(TForm)\r\n"
                       "{2}  end;\r\n\r\nimplementation\r\n\r\n{{$R *.dfm}}\r\n\r\nend.\r\n",
                       AName, AUses, AFields);
}

/// Panels of nine: buttons, edits and labels, each with a caption of its own, and a timer for every panel. The unit
/// declares none of them.
TFormFiles PanelsOfNine(const std::string& AName, int AComponents)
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
    return {UnitText(AName, "Vcl.Forms", ""), text + "end\r\n"};
}

/// Panels of ten buttons one below the other, in the unit and the form file that the designer writes.
TFormFiles RowsOfButtons(const std::string& AName, int AComponents)
{
    std::string fields, objects;
    for (int panel = 0; panel * 11 < AComponents; ++panel) {
        fields += fmt::format("    Panel{}: TPanel;\r\n", panel + 1);
        objects += fmt::format("  object Panel{}: TPanel\r\n    Left = 8\r\n    Top = {}\r\n    Width = 600\r\n"
                               "    Height = 40\r\n    Caption = 'Row {}'\r\n",
                               panel + 1, 8 + panel * 44, panel + 1);
        for (int button = 0; button < 10 && panel * 11 + button + 1 < AComponents; ++button) {
            const int number = panel * 10 + button + 1;
            fields += fmt::format("    Button{}: TButton;\r\n", number);
            objects += fmt::format("    object Button{}: TButton\r\n      Left = {}\r\n      Top = 8\r\n"
                                   "      Width = 50\r\n      Height = 25\r\n      Caption = 'B{}'\r\n    end\r\n",
                                   number, 8 + button * 56, number);
        }
        objects += "  end\r\n";
    }
    return {UnitText(AName, "Vcl.Forms, Vcl.StdCtrls, Vcl.ExtCtrls", fields),
            fmt::format("object {0}: T{0}\r\n  Caption = '{0}'\r\n  ClientHeight = 400\r\n  ClientWidth = 640\r\n"
                        "{1}end\r\n",
                        AName, objects)};
}

struct TShape
{
    /// Of the form's class and files.
    std::string_view Name;
    std::string_view Label;
    TFormFiles (*Make)(const std::string& AName, int AComponents);
    /// One that both sizes of the form hold.
    std::string_view Component;
};

constexpr TShape Shapes[] = {{"Panels", "in panels of nine", PanelsOfNine, "c0_0"},
                             {"Rows", "in rows of buttons", RowsOfButtons, "Button1"}};

/// A workbench that has only this form open, since the other forms would add to what is measured.
class TFormBench
{
public:
    TFormBench(const TShape& AShape, int AComponents)
    {
        const auto name = fmt::format("{}{}", AShape.Name, AComponents);
        const auto files = AShape.Make(name, AComponents);
        FFolder.Write(name + ".dfm", files.Form);
        FUnit = FFolder.Write(name + ".pas", files.Unit);
        FComponent = AShape.Component;
        FWorkbench.emplace(TChildOptions{.Arguments = {FUnit}});
        FClient.emplace(FWorkbench->Port());
        FText = Succeed(*FClient, "designer_get_dfm_text", File());
    }

    TJson File() const { return TJson::Object({{"file", FUnit}}); }
    TJson Arguments(std::string_view ATool) const
    {
        if (ATool == "designer_get_component_properties")
            return TJson::Object({{"file", FUnit}, {"componentName", FComponent}});
        return ATool == "designer_set_dfm_text" ? TJson::Object({{"file", FUnit}, {"dfmText", FText}}) : File();
    }
    void Call(std::string_view ATool) { Succeed(*FClient, ATool, Arguments(ATool)); }

private:
    const TScratchFolder FFolder;
    std::string FUnit;
    std::string FComponent;
    std::string FText;
    std::optional<TChildWorkbench> FWorkbench;
    std::optional<TMcpClient> FClient;
};

/// The two forms take turns, so that a machine that gets busier meanwhile slows both alike.
void Report(const TShape& AShape)
{
    TFormBench small(AShape, 500), large(AShape, 5000);
    for (const std::string_view tool : {"designer_list_components", "designer_get_dfm_text", "designer_set_dfm_text"}) {
        const auto [smallTime, largeTime] =
            MedianMillisecondsInTurns([&] { small.Call(tool); }, [&] { large.Call(tool); }, Runs);
        ReportAtMost({fmt::format("{}, 5,000 components {}", tool, AShape.Label), largeTime}, Growth,
                     {"500 components", smallTime});
    }
    const auto [smallTime, largeTime] =
        MedianMillisecondsInTurns([&] { small.Call("designer_get_component_properties"); },
                                  [&] { large.Call("designer_get_component_properties"); }, Runs);
    ReportAtMost(
        {fmt::format("designer_get_component_properties of one, 5,000 components {}", AShape.Label), largeTime},
        OneComponentsGrowth, {"500 components", smallTime});
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    for (const auto& shape : Shapes)
        Report(shape);
}
