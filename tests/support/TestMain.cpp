// The entry point of every test program. Each test gets empty user folders of its own, and the program a temporary
// folder that goes with it.
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

extern char** environ;

namespace {

class TPrivateUserFolders : public testing::EmptyTestEventListener
{
public:
    TPrivateUserFolders() { Renew(); }
    void OnTestStart(const testing::TestInfo&) override { Renew(); }

private:
    void Renew() { Kelm::Testing::UsePrivateUserFolders(FFolder.emplace()); }

    std::optional<Kelm::Testing::TScratchFolder> FFolder;
};

/// TMPDIR for the program and all it starts. A test that kills a child, or a program killed at its time limit, would
/// leave scratch folders behind; so a watcher in a session of its own removes this folder once the program is gone,
/// however it ends: the program alone holds the write end of the watcher's input, and the system closes it at the end.
class TPrivateTemporaryFolder
{
public:
    TPrivateTemporaryFolder()
    {
        // Database servers of the tests run as another user, in folders below this one that they are given.
        chmod(FFolder.Path().c_str(), 0711);
        setenv("TMPDIR", FFolder.Path().c_str(), 1);
        StartWatcher();
    }
    TPrivateTemporaryFolder(const TPrivateTemporaryFolder&) = delete;
    TPrivateTemporaryFolder& operator=(const TPrivateTemporaryFolder&) = delete;

private:
    void StartWatcher()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
        for (const int stream : {STDOUT_FILENO, STDERR_FILENO})
            posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        const std::string folder = FFolder.Path();
        const char* arguments[] = {"sh", "-c", "read -r _; rm -rf -- \"$1\"", "sh", folder.c_str(), nullptr};
        pid_t watcher = 0;
        posix_spawn(&watcher, "/bin/sh", &actions, &attributes, const_cast<char**>(arguments), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[0]);
        // ends[1] stays open until the process ends; children do not inherit it.
    }

    Kelm::TTempFolder FFolder{"kelm-test"};
};

} // namespace

int main(int argc, char** argv)
{
    const TPrivateTemporaryFolder temporary;
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TPrivateUserFolders);
    const int result = RUN_ALL_TESTS();
    Kelm::Testing::RunProgramEndHandlers();
    return result;
}
