// Searching sources and listing to-dos through HTTP in the headless workbench, against `grep`, ripgrep and `cat`.
#include "bench/support/Bench.h"
#include "bench/support/ToolCalls.h"
#include "platform/mcp/testing/McpClient.h"
#include "platform/os/Directory.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>

#include <set>

using namespace Kelm;
using namespace Kelm::Bench;
using namespace Kelm::Testing;

namespace {

constexpr int Runs = 11;

// The text may be a whole answer of the server, so only its first 200 characters go into the
// message.
void Require(bool ACondition, const std::string& AWhat)
{
    if (!ACondition)
        throw Exception("Unexpected result: " + AWhat.substr(0, 200));
}

/// The tool and the program take turns, so that a machine that gets busier or quieter meanwhile, as a shared one does,
/// slows both alike. The client's time to decode the answer is included.
void CompareTimes(TMcpClient& AClient, std::string_view ALabel, std::string_view ATool, const TJson& AArguments,
                  double AFactor, const TProcessOptions& AProgram, std::string_view AProgramLabel)
{
    // Both sides throw when they fail, so a quick failure never enters the medians.
    const auto [ours, yardstick] =
        MedianMillisecondsInTurns([&] { Succeed(AClient, ATool, AArguments); },
                                  [&] { Require(RunAndCapture(AProgram).Succeeded(), AProgram.Program); }, Runs);
    ReportAtMost({ALabel, ours}, AFactor, {AProgramLabel, yardstick});
}

/// The lines that text_search found, as "file:line" below the folder.
std::set<std::string> FoundLines(const TJson& AAnswer)
{
    // A set, because ripgrep searches files in parallel and prints them in varying order.
    std::set<std::string> lines;
    for (const auto& match : AAnswer["matches"].Items())
        lines.insert(match["file"].AsString() + ":" + match["line"].ToString());
    return lines;
}

/// The lines that ripgrep printed as "path:line:text", in the same form.
std::set<std::string> FoundLines(std::string_view AOutput, const std::string& AFolder)
{
    std::set<std::string> lines;
    for (const auto line : SplitLineViews(AOutput)) {
        // Drops the folder and the slash after it, then cuts at the second colon. Below /t/f, the
        // line "/t/f/part0/Unit0.pas:9:text" becomes "part0/Unit0.pas:9".
        const auto place = line.substr(AFolder.size() + 1);
        if (!line.empty())
            lines.insert(std::string(place.substr(0, place.find(':', place.find(':') + 1))));
    }
    return lines;
}

/// The same search through the server and with ripgrep, which must find the same lines.
void CompareWithRipgrep(TMcpClient& AClient, std::string_view ALabel, const TJson& AArguments,
                        const std::vector<std::string>& AOptions, const std::string& AFolder)
{
    // --no-config keeps a user's own ripgrep settings out of the comparison. -n prints the line
    // numbers that FoundLines needs, and -i is needed because the patterns are in lower case and
    // the text is not.
    TProcessOptions ripgrep{"rg", {"--no-config", "-n", "-i"}};
    ripgrep.Arguments.insert(ripgrep.Arguments.end(), AOptions.begin(), AOptions.end());
    ripgrep.Arguments.insert(ripgrep.Arguments.end(), {AArguments["pattern"].AsString(), AFolder});
    const auto found = FoundLines(AClient.CallTool("text_search", AArguments).Json());
    // The fixed count matters as well: two searches that both found nothing would agree. This is
    // settled before anything is timed.
    Require(found.size() == 40 && found == FoundLines(RunAndCapture(ripgrep).Output, AFolder),
            "ripgrep found other lines than text_search");
    CompareTimes(AClient, ALabel, "text_search", AArguments, 1.2, ripgrep, AOptions.empty() ? "rg -ni" : "rg -niF");
}

/// 100 MB in 2,000 units, every fiftieth of which holds the text.
void MeasureSearch(TMcpClient& AClient, const TExample& AExample)
{
    std::string source = Utf8Bom;
    // Repeats the example's unit up to at least 50,000 bytes, which makes about 100 MB over 2,000
    // files.
    while (source.size() < 50'000)
        source += ReadBytes(AExample.Unit());
    const TScratchFolder folder;
    // Spreads the units over 20 folders of 100. The text goes into units 0, 50 and so on up to
    // 1950, which gives the 40 matches expected below.
    for (int i = 0; i < 2000; ++i)
        folder.Write(fmt::format("part{}/Unit{}.pas", i / 100, i),
                     source + (i % 50 == 0 ? "  InvoiceArchive.Store;\r\n" : ""));

    const auto literal = TJson::Object({{"pattern", "invoicearchive"}, {"path", folder.Path()}});
    const auto answer = AClient.CallTool("text_search", literal);
    Require(answer.Json()["count"] == 40, answer.Text);
    CompareTimes(AClient, "text_search, 100 MB", "text_search", literal, 3,
                 {"grep", {"-rniF", "invoicearchive", folder.Path()}}, "grep -rniF");
    CompareWithRipgrep(AClient, "text_search, 100 MB, literal", literal, {"-F"}, folder.Path());
    const auto expression =
        TJson::Object({{"pattern", R"(invoicearchive\.(store|load)\b)"}, {"regex", true}, {"path", folder.Path()}});
    // Without -F, ripgrep reads the pattern as an expression, as the tool does with regex set.
    CompareWithRipgrep(AClient, "text_search, 100 MB, regular expression", expression, {}, folder.Path());
}

void MeasureTodoList(TMcpClient& AClient, const TExample& AExample)
{
    constexpr size_t Count = 2000;
    // The first to-do is made by the tool itself, so that the file read below is a template in the
    // format that the tool writes. The other 1,999 are copies of it, written straight to disk.
    AClient.CallTool("drav_add",
                     R"({"project": "Invoice", "title": "Export the order list as CSV", "category": "feature",
        "description": "Customers want to open their orders in a spreadsheet.",
        "criteria": [{"text": "The project builds", "kind": "build"}, {"text": "Tests pass", "kind": "test"}]})");
    auto todo = TJson::Parse(WithoutUtf8Bom(AExample.Read("Invoice/.todo/A0001.json")));
    for (size_t number = 2; number <= Count; ++number) {
        const auto id = fmt::format("A{:04}", number);
        // 7919 has no factor in common with 2000, so the copies get distinct keys in scattered
        // order: number 2 gets i18381, number 3 gets i17571. The list then does not lie sorted on
        // disk.
        todo.Set("id", id).Set("sort_key", fmt::format("i{:04}1", number * 7919 % Count));
        // Puts back the byte order mark that was taken off for parsing.
        AExample.Write("Invoice/.todo/" + id + ".json", Utf8Bom + todo.Format());
    }

    const auto arguments = TJson::Object({{"project", "Invoice"}});
    const auto answer = AClient.CallTool("drav_list", arguments);
    // The copies did not pass through the server, so this makes sure that it lists them all before
    // it is timed.
    Require(answer.Json()["items"].Count() == Count, answer.Text);
    // cat reads the same files without parsing or sorting them, hence the wide factor of 8. Its
    // list of files is made before the timing starts.
    CompareTimes(AClient, "drav_list, 2,000 to-dos, window open", "drav_list", arguments, 8,
                 {"cat", ListFiles(AExample.Path("Invoice/.todo"), "*.json")}, "cat");
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    // Declared first and so destroyed last: the workbench has this example's project open until it
    // ends.
    const TExample example;
    const TChildWorkbench workbench({.Arguments = {example.Project()}});
    TMcpClient client(workbench.Port());
    MeasureSearch(client, example);
    MeasureTodoList(client, example);
}
