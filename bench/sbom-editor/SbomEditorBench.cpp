// A keystroke in the Name field of the SBOM editor view over an SBOM of 10,000 components: what it costs against
// formatting that document with the runtime's JSON alone, and what a hundred of them add to the workbench's memory.
#include "bench/support/Bench.h"
#include "host/tests/support/HostInstallation.h"
#include "platform/os/Files.h"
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
    // The focus that code gives a field selects its text, as on Windows; the typing goes before the name.
    name.SetFocus();
    name.Select(0, 0);
    const auto type = [&] {
        SendText(name, "x");
        Pump();
    };
    for (int i = 0; i < 5; ++i)
        type();

    Pump();
    EmptyDrawingCache();
    const auto before = ResidentMiB();
    const auto heapBefore = HeapMiB();
    for (int i = 0; i < Keystrokes; ++i)
        type();
    EmptyDrawingCache();
    const auto grown = ResidentMiB() - before;
    fmt::print("heap after {} keystrokes: {:+.2f} MiB\n", Keystrokes, HeapMiB() - heapBefore);
    ReportLimit({"memory grown by 100 keystrokes", grown}, 2, "MiB");

    std::vector<double> keystrokes;
    for (int i = 0; i < 25; ++i)
        keystrokes.push_back(Milliseconds(type));
    const auto parsed = TJson::Parse(editor.GetContent());
    if (const auto shown = parsed["metadata"]["component"]["name"].AsString();
        shown != std::string(130, 'x') + "Product")
        throw Exception("The keystrokes did not reach the buffer: " + shown + ", the edit shows " + name.Text());
    const auto formatting = MedianMilliseconds([&] { (void)parsed.Format(2); }, 15);
    ReportAtMost({"keystroke in Name", Median(keystrokes)}, 3, {"formatting the document", formatting});
}
