/*
 * Times parsing and rewriting one JSON text of 17,000 entries, and holds the median of nine rounds
 * to twice the figure that a Node script prints for the same text, handed to it as a file.
 */
#include "bench/support/Bench.h"
#include "platform/os/Process.h"
#include "platform/runtime/Hash.h"
#include "platform/runtime/Json.h"
#include "tests/support/TestSupport.h"

#include <fmt/format.h>

using namespace Kelm;

namespace {

// Mixes the kinds of value: Entry(3) has the size 2931, a fractional share and optional true. The
// description needs escapes for its quotes and line break.
TJson Entry(int ANumber)
{
    const auto name = fmt::format("package-{}", ANumber);
    return TJson::Object(
        {{"name", name},
         {"size", ANumber * 977},
         {"share", ANumber / 7.0},
         {"optional", ANumber % 3 == 0},
         {"description", "Größere \"Sammlung\" of units for " + name + ".\nSecond line."},
         {"hashes", TJson::Array({TJson::Object({{"alg", "SHA-512"}, {"content", HashHex(haSha512, name)}})})},
         {"tags", TJson::Array({"runtime", "third-party", nullptr})}});
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    auto entries = TJson::Array();
    for (int i = 0; i < 17'000; ++i)
        entries.Append(Entry(i));
    const auto text = entries.ToString();

    const Testing::TScratchFolder folder;
    const auto node = RunAndCapture(
        {Testing::NodeProgram(), {Testing::SourcePath("bench/json/node-json.mjs"), folder.Write("a.json", text)}});
    const double ours = Bench::MedianMilliseconds([&] { TJson::Parse(text).ToString(); }, 9);
    // std::stod throws on output that begins with no number, so a silent script cannot pass as a
    // time of zero.
    Bench::ReportAtMost({fmt::format("JSON: parse and write {:.1f} MB", text.size() / 1e6), ours}, 2,
                        {"Node", std::stod(node.Output)});
}
