#include "platform/os/ShellOpen.h"

#include "platform/os/CommandLine.h"
#include "platform/os/Environment.h"
#include "platform/os/OsError.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace Kelm {

int ShellOpen(std::string_view ATarget)
{
    constexpr int started = 42;
    const auto opener = FindTool("xdg-open");
    if (!opener)
        return ErrorFileNotFound;
    // In a session of its own and without our descriptors, so that nothing that ends us or our children ends it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string program = *opener;
    std::string target(ATarget);
    char* arguments[] = {program.data(), target.data(), nullptr};
    auto variables = GetEnvironmentStrings();
    std::vector<char*> environment;
    for (auto& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    pid_t id = 0;
    const int error = posix_spawn(&id, program.c_str(), &actions, &attributes, arguments, environment.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return Win32ErrorOf(error);
    // Collected when it ends, which may be when the program it opened is closed.
    std::thread([id] { waitpid(id, nullptr, 0); }).detach();
    return started;
}

} // namespace Kelm
