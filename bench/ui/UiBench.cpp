// Lists and trees must cost no more per row when they are long, a card little more for a title far longer than it
// can show (only copying the text grows with it), and an idle application next to nothing.
#include "bench/support/Bench.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/KanbanBoard.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TreeView.h"

#include <ctime>

using namespace Kelm;
using namespace Kelm::Bench;

namespace {

constexpr int Runs = 11;

void FillList(TListView& AList, int ARows)
{
    AList.Clear();
    for (int i = 0; i < ARows; ++i)
        AList.Add("Item " + std::to_string(i), {"open"});
    AList.Item(ARows - 1).MakeVisible();
}

void FillAndWalkTree(TTreeView& ATree, int ARows)
{
    ATree.Clear();
    for (int i = 0; i < ARows; ++i)
        ATree.Add("Line " + std::to_string(i)).MakeVisible();
    for (const auto* node = ATree.GetFirst(); node;)
        node = node->GetNext();
}

/// Arranges and paints a board whose one card has a new title of that many letters, without a space to break at.
void ShowCard(TKanbanBoard& ABoard, int ATitleLength)
{
    static int shown = 0;
    std::string title = std::to_string(++shown);
    for (int i = 0; i < ATitleLength; ++i)
        title += "\u00dc";
    ABoard.SetColumns({{.Name = "open", .Cards = {{.Key = "A0001", .Title = title}}}});
    Application().ProcessMessages();
}

double IdleCpuMilliseconds(TForm& AForm)
{
    auto& timer = AForm.Make<TTimer>();
    timer.SingleShot = true;
    std::clock_t start = 0;
    // The first wait lets painting settle.
    for (const int wait : {300, 2000}) {
        start = std::clock();
        timer.SetInterval(wait);
        timer.Restart();
        Application().RunUntil([&] { return !timer.Enabled(); });
    }
    return 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC;
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    TApplication application({.Headless = true});
    TForm form;
    // A pair of each, so that the short one is refilled from its own 10,000 rows and the long one from 100,000.
    auto& list = form.Make<TListView>();
    auto& shortList = form.Make<TListView>();
    auto& tree = form.Make<TTreeView>();
    auto& shortTree = form.Make<TTreeView>();
    for (auto* each : {&list, &shortList}) {
        each->AddColumn("Name", 200);
        each->AddColumn("Status", 100);
    }
    auto& board = form.Make<TKanbanBoard>();
    form.SetLayout(Row({list, shortList, tree, shortTree, board}));
    form.SetClientSize(1400, 700);
    form.Show();
    application.ProcessMessages();

    // A sample of 10,000 rows takes a millisecond, one of 100,000 rows more than a time slice, so on a busy machine
    // only the long one would wait for the processor now and then: a short sample does the work ten times. The two
    // take turns, so that a machine that gets busier meanwhile slows both alike.
    const auto compare = [](std::string_view label, const std::function<void(int)>& onShort,
                            const std::function<void(int)>& onLong) {
        constexpr int Repeats = 10;
        const auto [small, large] = MedianMillisecondsInTurns(
            [&] {
                for (int i = 0; i < Repeats; ++i)
                    onShort(10'000);
            },
            [&] { onLong(100'000); }, Runs);
        ReportAtMost({label, large}, 15, {"10,000 rows", small / Repeats});
    };
    compare(
        "list: fill 100,000 rows", [&](int rows) { FillList(shortList, rows); },
        [&](int rows) { FillList(list, rows); });
    compare(
        "tree: append, follow and walk 100,000 rows", [&](int rows) { FillAndWalkTree(shortTree, rows); },
        [&](int rows) { FillAndWalkTree(tree, rows); });
    const auto paint = [&] {
        list.Invalidate();
        tree.Invalidate();
        application.ProcessMessages();
    };
    ReportLimit({"paint both with 100,000 rows", MedianMilliseconds(paint)}, 16, "ms");
    ReportAtMost(
        {"board: a card with a title of 100,000 letters", MedianMilliseconds([&] { ShowCard(board, 100'000); })}, 10,
        {"one of 100 letters", MedianMilliseconds([&] { ShowCard(board, 100); })});
    ReportLimit({"processor time of 2 idle seconds", IdleCpuMilliseconds(form)}, 10, "ms");
}
