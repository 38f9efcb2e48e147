// Measuring and reporting for benchmarks. A figure is always printed beside its yardstick from the same run.
#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelm::Bench {

/// The benchmark itself: each benchmark program defines it, and the support's `main` runs it; a benchmark that
/// cannot run throws.
void RunBenchmark();

double Median(std::vector<double> AValues);
/// The wall-clock time of one run.
double Milliseconds(const std::function<void()>& AWork);
/// The median wall-clock time of the runs.
double MedianMilliseconds(const std::function<void()>& AWork, int ARuns = 5);
/// The median wall-clock times of two works that take turns, so that a machine that gets busier or quieter meanwhile
/// slows both alike.
std::pair<double, double> MedianMillisecondsInTurns(const std::function<void()>& AFirst,
                                                    const std::function<void()>& ASecond, int ARuns = 5);
/// The resident memory of a process; of this one by default.
double ResidentMiB(int AProcessId = 0);
/// What this process has allocated and not yet freed, also under the address sanitizer, whose allocator counts it.
double HeapMiB();

struct TFigure
{
    std::string_view Label;
    double Value;
};

// Each prints one row that ends in "met" or "MISSED".

/// The target is AOurs <= AFactor * AYardstick.
void ReportAtMost(TFigure AOurs, double AFactor, TFigure AYardstick, std::string_view AUnit = "ms");
/// The target is AOurs >= AFactor * AYardstick.
void ReportAtLeast(TFigure AOurs, double AFactor, TFigure AYardstick, std::string_view AUnit);
/// The target is AOurs <= ALimit.
void ReportLimit(TFigure AOurs, double ALimit, std::string_view AUnit);

} // namespace Kelm::Bench
