#include "tests/support/TestSupport.h"

#include "platform/runtime/MainThread.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace Kelm::Testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool WaitWith(const std::function<bool()>& ACondition, std::chrono::milliseconds ALimit,
              const std::function<void()>& AMeanwhile)
{
    const auto deadline = std::chrono::steady_clock::now() + ALimit;
    while (!ACondition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        AMeanwhile();
    }
    return true;
}

void Sleep()
{
    std::this_thread::sleep_for(2ms);
}

} // namespace

std::string SourcePath(std::string_view ARelative)
{
    return fs::path(KELM_SOURCE_DIR) / ARelative;
}

std::string BinPath(std::string_view ARelative)
{
    return fs::path(KELM_BIN_DIR) / ARelative;
}

std::string NodeProgram()
{
    return SourcePath("tests/peers/node_modules/.bin/node");
}

std::string ReadBytes(const std::string& APath)
{
    std::ifstream file(APath, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + APath);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

void WriteBytes(const std::string& APath, std::string_view ABytes)
{
    fs::create_directories(fs::path(APath).parent_path());
    std::ofstream file(APath, std::ios::binary);
    if (!(file << ABytes << std::flush))
        throw std::runtime_error("cannot write " + APath);
}

void UsePrivateUserFolders(const TScratchFolder& AFolder)
{
    for (const char* variable : {"HOME", "APPDATA", "ProgramData"}) {
        const auto path = AFolder.Path(variable);
        fs::create_directories(path);
        setenv(variable, path.c_str(), 1);
    }
}

bool WaitUntil(const std::function<bool()>& ACondition, std::chrono::milliseconds ALimit)
{
    return WaitWith(ACondition, ALimit, MainThread::IsCurrent() ? [] { MainThread::Pump(2ms); } : Sleep);
}

bool SleepUntil(const std::function<bool()>& ACondition, std::chrono::milliseconds ALimit)
{
    return WaitWith(ACondition, ALimit, Sleep);
}

} // namespace Kelm::Testing
