// Listing and querying a long to-do list, against `cat` of its files and against a list a tenth as long.
#include "bench/support/Bench.h"
#include "platform/os/Directory.h"
#include "platform/os/Process.h"
#include "platform/runtime/Encoding.h"
#include "tests/support/TestSupport.h"
#include "todo/model/Kelm.Drav.LexoRank.h"
#include "todo/model/Kelm.Drav.Members.h"
#include "todo/model/Kelm.Drav.Workflow.h"
#include "todo/service/Kelm.Drav.Manager.h"

#include <fmt/core.h>

using namespace Kelm;
using namespace Kelm::Drav;

namespace {

// An odd count, so that the median is a run that really lies in the middle.
constexpr int Runs = 11;
// Not a query of the service: Asking recognises this name and calls ListTodos instead.
constexpr std::string_view Listing = "listing";
constexpr std::string_view Questions[] = {Listing, "ready",     "blocked", "needs_review", "recently_changed",
                                          "next",  "unverified"};

enum TShape { shMixed, shChain };

std::string IdOf(int ANumber)
{
    // Four digits are a minimum: 7 gives A0007, and 20000 gives A20000.
    return fmt::format("A{:04}", ANumber);
}

void Fail(const std::string& AMessage)
{
    throw Exception(AMessage);
}

void FailOnLine(const Loc::TBilingual& ALine)
{
    // Handed to the service as a callback, so that a line it reports ends the benchmark instead of
    // going unnoticed.
    Fail(ALine.English);
}

/// Copies of a to-do that the service has written. Every third has notes.
class TProject
{
public:
    TProject(int ACount, TShape AShape)
    {
        FService->SetWorkflow(WorkflowTemplateText("acceptance"));
        FService->AddTodo("Export the order list as CSV", "Customers want to open their orders in a spreadsheet.", "",
                          "feature", "ann",
                          {{"", "The project builds", true, "build"}, {"", "Tests pass", true, "test"}}, dcsMcp);
        auto todo = TJson::Parse(FService->AddLink(IdOf(1), {"", "file", "src/Orders.Export.pas"}, ""));
        // These belong to the service's answer and not to the to-do, so they must not reach the
        // copies.
        for (const auto* replyOnly : {"project", "projectDir", "linkId"})
            todo.Remove(replyOnly);

        const auto keys = TLexoRank::InitialKeys(ACount);
        for (int number = 1; number <= ACount; ++number) {
            const auto status = AShape == shChain ? "open" : Statuses[number % std::size(Statuses)];
            todo.Set("id", IdOf(number)).Set("status", status).Set("priority", Priorities[number / 7 % 4]);
            // 7919 is a prime that divides neither 2,000 nor 20,000, so every key is used exactly
            // once but out of order: of 2,000, number 1 gets key 1919 and number 2 gets key 1838.
            // The status inside status_set is kept equal to the outer one.
            todo.Set("sort_key", keys[number * 7919 % ACount]).Find("status_set")->Set("status", status);
            // In the mixed shape every fifth to-do waits for the one before it. In the chain all
            // but the first do, so the last of 2,000 has 1,999 others ahead of it.
            const bool blocked = number > 1 && (AShape == shChain || number % 5 == 0);
            // Written even when empty, because the same object serves for all copies and number 6
            // would otherwise keep the blocker of number 5.
            WriteRelation(todo, drkBlockedBy, blocked ? TStringArray{IdOf(number - 1)} : TStringArray{});
            FFolder.Write(".todo/" + IdOf(number) + ".json", Utf8Bom + todo.Format());
            if (number % 3 == 0)
                FFolder.Write(".todo/" + IdOf(number) + ".md", "Agreed with sales: one line for each order.");
        }
    }

    std::function<void()> Asking(std::string_view AQuestion) const
    {
        // The function keeps a pointer to this project and a view of the question, so both must
        // outlive it.
        return [this, AQuestion] {
            const auto reply = AQuestion == Listing ? FService->ListTodos("", "")
                                                    : FService->QueryTodos({}, {}, {}, "", "", "", "", "", "",
                                                                           std::string(AQuestion), "", 0, 0, false);
            // An error comes back as an ordinary answer. Without this check its time would count
            // as a result.
            if (reply.Has("error"))
                Fail(reply["error"].Text());
        };
    }

    double CatMilliseconds() const
    {
        // The last "sh" becomes $0, so the files start at $1 and "$@" covers them all. With exec,
        // cat replaces the shell instead of running as a second process.
        TProcessOptions cat{"sh", {"-c", "exec cat \"$@\" >/dev/null", "sh"}};
        // The files are listed before the timing starts, so the yardstick is the reading alone.
        std::ranges::copy(ListFiles(FFolder.Path(".todo")), std::back_inserter(cat.Arguments));
        return Bench::MedianMilliseconds(
            [&] {
                if (!RunAndCapture(cat).Succeeded())
                    Fail("cat failed");
            },
            Runs);
    }

private:
    Testing::TScratchFolder FFolder;
    // Declared after FFolder, whose path the callback asks for, so the service is created later
    // and destroyed earlier than the folder.
    TRef<IDravService> FService = MakeRef<TDravikManager>(
        TDravEnvironment{[this] { return FFolder.Path("Shop.dproj"); }, [](const auto&) {}, FailOnLine, FailOnLine});
};

} // namespace

void Kelm::Bench::RunBenchmark()
{
    for (const auto shape : {shMixed, shChain}) {
        const TProject small(2'000, shape), large(20'000, shape);
        for (const auto question : Questions) {
            const auto label = fmt::format("{}{}", question, shape == shChain ? ", one chain" : "");
            // Taking turns, so that a machine that gets busier meanwhile slows both alike.
            const auto [time, largeTime] =
                Bench::MedianMillisecondsInTurns(small.Asking(question), large.Asking(question), Runs);
            // The label is a temporary that TFigure only views; it lives until the call returns.
            Bench::ReportAtMost({label + ", 2,000", time}, 5, {"cat", small.CatMilliseconds()});
            // Ten times the to-dos may take up to 15 times as long: 8 ms for the small list allows
            // 120 ms for the large one. Quadratic growth, about 100 times, would miss this
            // clearly.
            Bench::ReportAtMost({label + ", 20,000", largeTime}, 15, {"2,000", time});
        }
    }
}
