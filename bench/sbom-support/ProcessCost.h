// What a whole process costs, from its start to its end.
#pragma once

#include <string>
#include <vector>

namespace Kelm::Bench {

struct TProcessCost
{
    double Milliseconds = 0; // the median of the runs
    double PeakMiB = 0;      // never less than the caller's own peak, which a child inherits
};

// Runs the command with its output discarded. Throws, with what it wrote to stderr, when it ends with another exit
// code.
TProcessCost MeasureProcess(std::vector<std::string> ACommand, int AExitCode = 0, int ARuns = 5);

} // namespace Kelm::Bench
