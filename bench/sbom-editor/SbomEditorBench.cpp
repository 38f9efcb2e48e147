// A keystroke in the Name field of the SBOM editor view over an SBOM of 10,000 components: what it costs against
// formatting that document with the runtime's JSON alone, and what a hundred of them add to the workbench's memory,
// typed before the name and over the name once it is selected.
#include "bench/support/Bench.h"
#include "host/tests/support/HostInstallation.h"
#include "platform/os/Files.h"
#include "platform/os/Heap.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Json.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Pages.h"
#include "platform/ui/testing/UiTest.h"
#include "tests/support/TestSupport.h"
#include "workbench/editor/Editors.h"
#include "workbench/modules/SourceEditor.h"
#include "workbench/testing/TestWorkbench.h"

#include <fmt/format.h>

using namespace Kelm;
using namespace Kelm::Bench;
using namespace Kelm::Testing;

namespace {

constexpr int Components = 10000;
constexpr int Keystrokes = 100;
/// Keystrokes before those measured, so that the first's layout and the caches of drawing count for nothing.
constexpr int Warming = 5;

/// Components as a build writes them: purl, hashes, licence, properties; about 600 bytes each once formatted.
std::string Document()
{
    auto components = TJson::Array();
    for (int i = 0; i < Components; ++i) {
        const auto name = fmt::format("Vendor.Library.Unit{:05}", i);
        const auto purl = fmt::format("pkg:generic/{}@1.{}.{}", name, i % 17, i % 5);
        components.Append(TJson::Object(
            {{"type", "library"},
             {"bom-ref", fmt::format("c{}", i)},
             {"name", name},
             {"version", fmt::format("1.{}.{}", i % 17, i % 5)},
             {"purl", purl},
             {"licenses", TJson::Array({TJson::Object({{"license", TJson::Object({{"id", "MIT"}})}})})},
             {"hashes", TJson::Array({TJson::Object(
                            {{"alg", "SHA-256"}, {"content", std::string(64, "0123456789abcdef"[i % 16])}})})},
             {"properties", TJson::Array({TJson::Object({{"name", "kelm:unit"}, {"value", name + ".pas"}})})}}));
    }
    const auto document = TJson::Object(
        {{"bomFormat", "CycloneDX"},
         {"specVersion", "1.7"},
         {"serialNumber", "urn:uuid:3e671687-395b-41f5-a30f-a58921a69b79"},
         {"version", 1},
         {"metadata", TJson::Object({{"component", TJson::Object({{"type", "application"},
                                                                  {"name", "Product"},
                                                                  {"version", "1.0"},
                                                                  {"purl", "pkg:generic/Product@1.0"}})}})},
         {"components", std::move(components)}});
    return document.Format(2);
}

struct TMemory
{
    double Resident;
    double Heap;
};

TMemory Memory()
{
    EmptyDrawingCache();
    // What the allocator keeps of freed blocks comes and goes with the order of the frees; without it, the resident
    // memory is what the workbench holds.
    ReturnFreeHeap();
    return {ResidentMiB(), HeapMiB()};
}

/// Two rows: what the keystrokes add to the resident memory and to the heap, which also holds an undo history.
void ReportGrowth(std::string_view AHow, const std::function<void()>& AType)
{
    for (int i = 0; i < Warming; ++i)
        AType();
    const auto before = Memory();
    for (int i = 0; i < Keystrokes; ++i)
        AType();
    const auto after = Memory();
    ReportLimit({fmt::format("memory grown by {} keystrokes {}", Keystrokes, AHow), after.Resident - before.Resident},
                2, "MiB");
    ReportLimit({fmt::format("heap grown by {} keystrokes {}", Keystrokes, AHow), after.Heap - before.Heap}, 2, "MiB");
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const TScratchFolder folder;
    UsePrivateUserFolders(folder);
    const THostInstallation host({"Kelm_SBOMPlugin"});
    TTestWorkbench ide({.Package = host.Package()});

    const auto text = Document();
    const auto path = folder.Write("Product.cdx.json", text);
    fmt::print("SBOM of {} components, {:.1f} MB\n", Components, double(text.size()) / 1e6);
    auto& editor = ide.OpenEditor(path);
    auto& page = *ide.Feature<Workbench::TEditors>().PageOf(&editor);
    Named<TTabSet>(page, "ViewTabs").Choose(1);
    Pump();
    auto& name = Named<TEdit>(NamedComponent(page, "frmFileEditorFrame"), "edtName");
    const auto type = [&] {
        SendText(name, "x");
        Pump();
    };
    const auto buffered = [&] { return TJson::Parse(editor.GetContent())["metadata"]["component"]["name"].AsString(); };

    // The focus that code gives a field selects its text, as on Windows; the typing goes before the name.
    name.SetFocus();
    name.Select(0, 0);
    ReportGrowth("before the name", type);
    std::vector<double> keystrokes;
    for (int i = 0; i < 25; ++i)
        keystrokes.push_back(Milliseconds(type));
    if (const auto shown = buffered(); shown != std::string(Warming + Keystrokes + 25, 'x') + "Product")
        throw Exception("The keystrokes did not reach the buffer: " + shown + ", the edit shows " + name.Text());
    const auto parsed = TJson::Parse(editor.GetContent());
    const auto formatting = MedianMilliseconds([&] { (void)parsed.Format(2); }, 15);
    ReportAtMost({"keystroke in Name", Median(keystrokes)}, 3, {"formatting the document", formatting});

    // A person replacing the name selects it whole and types over it.
    name.SelectAll();
    ReportGrowth("over the selected name", type);
    if (const auto shown = buffered(); shown != std::string(Warming + Keystrokes, 'x'))
        throw Exception("The keystrokes did not replace the name in the buffer: " + shown);
}
