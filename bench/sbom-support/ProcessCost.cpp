/*
 * Spawns a command repeatedly and waits for each child with wait4, which hands back the exit
 * status and that child's own resource usage together. The time is the median over the runs, the
 * memory the highest peak among them. One set of spawn actions, prepared up front, serves all the
 * runs.
 */
#include "bench/sbom-support/ProcessCost.h"

#include "bench/support/Bench.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <cstdio>
#include <memory>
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
    // What the command says on stderr (kelmsbom's "Error: Validation: ..." when a profile finds errors) would mix
    // into the benchmark's report; it is kept aside and shown only when the command ends unexpectedly.
    std::unique_ptr<FILE, decltype(&fclose)> errors(tmpfile(), &fclose);
    if (!errors)
        throw std::runtime_error("No temporary file for the stderr of " + Join(ACommand, " "));
    posix_spawn_file_actions_adddup2(&actions, fileno(errors.get()), STDERR_FILENO);
    const auto errorText = [&] {
        // The child writes through a duplicate of this descriptor, so both share one file offset,
        // and ftell gives the bytes written so far, those of earlier runs included.
        std::string text(static_cast<std::size_t>(ftell(errors.get())), '\0');
        rewind(errors.get());
        text.resize(fread(text.data(), 1, text.size(), errors.get()));
        return text;
    };

    TProcessCost cost;
    const auto run = [&] {
        pid_t child = 0;
        int status = 0;
        rusage usage{};
        // The order matters: status is read only once wait4 has filled it. A child killed by a
        // signal fails here whatever exit code is expected.
        if (posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ) != 0 ||
            wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != AExitCode)
            throw std::runtime_error("Unexpected end of " + Join(ACommand, " ") + "\n" + errorText());
        // Linux gives ru_maxrss in KiB, so 51200 becomes 50 MiB.
        cost.PeakMiB = std::max(cost.PeakMiB, static_cast<double>(usage.ru_maxrss) / 1024);
    };
    cost.Milliseconds = MedianMilliseconds(run, ARuns);
    return cost;
}

} // namespace Kelm::Bench
