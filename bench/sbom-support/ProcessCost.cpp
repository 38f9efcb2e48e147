#include "bench/sbom-support/ProcessCost.h"

#include "bench/support/Bench.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Kelm::Bench {

TProcessCost MeasureProcess(std::vector<std::string> ACommand, int AExitCode, int ARuns)
{
    std::vector<char*> arguments;
    for (auto& argument : ACommand)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const TScopeGuard destroy([&] { posix_spawn_file_actions_destroy(&actions); });
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    TProcessCost cost;
    const auto run = [&] {
        pid_t child = 0;
        int status = 0;
        rusage usage{};
        if (posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ) != 0 ||
            wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != AExitCode)
            throw std::runtime_error("Unexpected end of " + Join(ACommand, " "));
        cost.PeakMiB = std::max(cost.PeakMiB, static_cast<double>(usage.ru_maxrss) / 1024);
    };
    cost.Milliseconds = MedianMilliseconds(run, ARuns);
    return cost;
}

} // namespace Kelm::Bench
