/*
 * Times work, reads memory use and prints each figure as a row with its target and verdict. The
 * timing functions build on one another: single runs are collected and reduced to their median.
 * The three reports differ only in the target they test and share one row format. A missed target
 * is only printed; it neither throws nor changes the exit code.
 */
#include "bench/support/Bench.h"

#include "platform/os/Heap.h"
#include "tests/support/TestSupport.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace Kelm::Bench {

namespace {

void PrintRow(TFigure AOurs, std::string_view AUnit, std::string_view ATarget, bool AMet)
{
    fmt::print("{:<58} {:>10.2f} {:<7} {}: {}\n", AOurs.Label, AOurs.Value, AUnit, ATarget, AMet ? "met" : "MISSED");
    // Flushed at once, so that finished rows are visible during a long run even when the output
    // goes to a pipe.
    std::fflush(stdout);
}

std::string Comparison(TFigure AOurs, std::string_view ARelation, double AFactor, TFigure AYardstick)
{
    // With 30 against a "cat" of 10 and a factor of 5, this reads "3.00 x cat (10.00); target <= 5
    // x".
    return fmt::format("{:.2f} x {} ({:.2f}); target {} {:.3g} x", AOurs.Value / AYardstick.Value, AYardstick.Label,
                       AYardstick.Value, ARelation, AFactor);
}

} // namespace

double Median(std::vector<double> AValues)
{
    std::ranges::sort(AValues);
    // An even count takes the upper of the two middle values: 1, 2, 3, 4 gives 3. An empty list
    // makes at() throw.
    return AValues.at(AValues.size() / 2);
}

double Milliseconds(const std::function<void()>& AWork)
{
    const auto start = std::chrono::steady_clock::now();
    AWork();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double MedianMilliseconds(const std::function<void()>& AWork, int ARuns)
{
    std::vector<double> times;
    for (int run = 0; run < ARuns; ++run)
        times.push_back(Milliseconds(AWork));
    return Median(std::move(times));
}

std::pair<double, double> MedianMillisecondsInTurns(const std::function<void()>& AFirst,
                                                    const std::function<void()>& ASecond, int ARuns)
{
    std::vector<double> first, second;
    for (int run = 0; run < ARuns; ++run) {
        first.push_back(Milliseconds(AFirst));
        second.push_back(Milliseconds(ASecond));
    }
    return {Median(std::move(first)), Median(std::move(second))};
}

double ResidentMiB(int AProcessId)
{
    // The second field of statm is the resident size in pages. Reading from the first space skips
    // the total size: "5000 1200 ..." gives 1200 pages, or 4.69 MiB with pages of 4096 bytes.
    const auto pages = Testing::ReadBytes(fmt::format("/proc/{}/statm", AProcessId ? AProcessId : getpid()));
    return std::stod(pages.substr(pages.find(' '))) * getpagesize() / (1024 * 1024);
}

double HeapMiB()
{
    return double(AllocatedHeapBytes()) / (1024 * 1024);
}

void ReportAtMost(TFigure AOurs, double AFactor, TFigure AYardstick, std::string_view AUnit)
{
    PrintRow(AOurs, AUnit, Comparison(AOurs, "<=", AFactor, AYardstick), AOurs.Value <= AFactor * AYardstick.Value);
}

void ReportAtLeast(TFigure AOurs, double AFactor, TFigure AYardstick, std::string_view AUnit)
{
    PrintRow(AOurs, AUnit, Comparison(AOurs, ">=", AFactor, AYardstick), AOurs.Value >= AFactor * AYardstick.Value);
}

void ReportLimit(TFigure AOurs, double ALimit, std::string_view AUnit)
{
    PrintRow(AOurs, AUnit, fmt::format("target <= {:g}", ALimit), AOurs.Value <= ALimit);
}

} // namespace Kelm::Bench
