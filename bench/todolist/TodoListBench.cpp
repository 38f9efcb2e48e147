// Refreshing the list and the board against the service's own listing, and the refreshes that a burst of changes
// causes.
#include "bench/support/Bench.h"
#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "host/tests/support/TestHost.h"
#include "platform/ide/IdeServices.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Unicode.h"
#include "todo/kanban/Kelm.DravKanban.Form.h"
#include "todo/plugin/Kelm.Drav.Lookup.h"
#include "todo/windows/Kelm.Drav.DockForm.h"
#include "workbench/testing/TestWorkbench.h"

#include <fmt/core.h>
#include <future>

using namespace Kelm;
using namespace Kelm::Drav;

namespace {

/// Copies of a to-do that the service has written. Every third has notes.
void AddTodos(IDravService& AService, const Testing::TExample& AExample, int ACount)
{
    // The service writes one to-do, and its answer then serves as the pattern for all files.
    // Number 1 has the id of the pattern itself, so exactly ACount to-dos result.
    AService.SetWorkflow(WorkflowTemplateText("acceptance"));
    AService.AddTodo("Export the orders", "As CSV.", "", "feature", "ann", {{"", "Tests pass", true, "test"}}, dcsMcp);
    auto todo = TJson::Parse(AService.AddLink("A0001", {"", "file", "Invoice.dpr"}, ""));
    for (int number = 1; number <= ACount; ++number) {
        const auto id = fmt::format("A{:04}", number);
        todo.Set("id", id).Set("status", Statuses[number % std::size(Statuses)]);
        // The padding makes the keys sort as text in the order of their numbers, up to a count of
        // 10,000. With 2,000 to-dos no key repeats, and neighbours lie far apart: number 1 gets
        // "19191", number 2 "18381".
        todo.Set("sort_key", fmt::format("{:04}1", number * 7919 % ACount));
        AExample.Write("Invoice/.todo/" + id + ".json", Utf8Bom + todo.Format());
        if (number % 3 == 0)
            AExample.Write("Invoice/.todo/" + id + ".md", "One line for each order.");
    }
}

int RefreshesForBurst(const TRef<IDravService>& AService, int AChanges)
{
    int refreshes = 0;
    // Listens before the first change is made, so that no refresh of the burst is missed.
    const TDravRefreshSignal signal(AService, [&] { ++refreshes; });
    // The changes come from a second thread, which leaves this one free to pump messages while
    // they arrive.
    auto agent = std::async(std::launch::async, [&] {
        for (int change = 1; change <= AChanges; ++change)
            AService->UpdateTodo(fmt::format("A{:04}", change), "Renamed", "", "", "", "", "", dcsMcp, false);
    });
    (void)Testing::PumpUntil([&] { return agent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    (void)Testing::PumpUntil([] { return false; }, std::chrono::seconds(1));
    // Another second of pumping has passed since the wait for the agent, so a delayed refresh is
    // counted too.
    return refreshes;
}

void MeasureBoard(IDravService& AService, const Testing::TExample& AExample)
{
    // Written before the form loads its data. If done and cancelled to-dos were hidden, the count
    // below would fall short of 2,000.
    AExample.Write("Invoice/.todo/_kanban.json", R"({"show_done":true,"show_cancelled":true})");
    TfrmMain form(nullptr, nullptr);
    form.ShowData(u"Invoice", ToUtf16(AService.TodoDir()).c_str());
    Testing::ShowAndWait(form);
    std::size_t cards = 0;
    for (const auto& column : Testing::Named<TKanbanBoard>(form, "Board").Columns())
        cards += column.Cards.size();
    // A board with fewer cards would refresh faster and make the comparison worthless.
    if (cards != 2000)
        throw Exception("The board does not show every to-do");
    // Pumping belongs to the measured work, so that whatever the refresh leaves in the message
    // queue is timed as well.
    const auto refresh = [&] {
        form.ShowData(nullptr, nullptr);
        Testing::Pump();
    };
    const auto [refreshing, listing] = Bench::MedianMillisecondsInTurns(
        refresh, [&] { AService.ListTodos("", ""); }, 11);
    Bench::ReportAtMost({"refreshing 2,000 cards", refreshing}, 2, {"ListTodos", listing});
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    // These objects build on one another and are destroyed in reverse order, so the application
    // outlives the workbench and the host.
    const TApplication application({.Headless = true});
    const Testing::TExample example;
    Testing::TTestWorkbench ide;
    const Testing::TTestHost host;
    GetMainFunctions()->RegisterInterface(IdeService<IOTAModuleServices>());
    ide.Open(example.Project());
    const auto service = TryGetDravService();
    AddTodos(*service, example, 2000);
    {
        // The block ends the frame's life before the board is measured, so that its own refreshing
        // cannot slow the board's, and before the service is shut down.
        TfrmDravFrame frame;
        // The check below needs a filter that lets to-dos of every status through.
        frame.SetFilter({dvAll, true, true});
        if (frame.lvTodos.Count() != 2000)
            throw Exception("The list does not show every to-do");
        const auto [refreshing, listing] =
            Bench::MedianMillisecondsInTurns([&] { frame.RefreshTodos(); }, [&] { service->ListTodos("", ""); }, 11);
        Bench::ReportAtMost({"refreshing 2,000 rows", refreshing}, 2, {"ListTodos", listing});
        // Comes after the timing because it renames the first 200 to-dos. Ten refreshes for 200
        // changes means that on average at least 20 changes must share one.
        Bench::ReportLimit({"a burst of 200 changes", static_cast<double>(RefreshesForBurst(service, 200))}, 10,
                           "refreshes");
    }
    MeasureBoard(*service, example);
    // Frame and board form are both gone by now, so nothing on screen still uses what is released
    // here.
    FreeMdHint();
    ShutdownDravikManager();
}
