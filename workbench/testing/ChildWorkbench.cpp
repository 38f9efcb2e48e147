/*
 * Runs the workbench as a child process and gathers what it prints. A reader thread appends to
 * FOutput under FLock, while the test's thread polls copies of it through Output, first for the
 * ready line and later for any text it waits for. Stop ends the process, keeps its exit code and
 * joins the reader.
 */
#include "workbench/testing/ChildWorkbench.h"

#include "platform/mcp/testing/RawConnection.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"
#include "workbench/app/Startup.h"

#include <csignal>
#include <gtest/gtest.h>
#include <iostream>

namespace Kelm::Testing {

using namespace std::chrono_literals;

// The members are built in the order of their declaration: the process needs the folder and the
// port, and the reader comes last because its thread uses the process, the lock and the output at
// once.
TChildWorkbench::TChildWorkbench(const TChildOptions& AOptions)
    : FUserFolder(AOptions.UserFolder.empty() ? FScratch.Path() : AOptions.UserFolder), FPort(FreePort()),
      FProcess(ProcessOptions(AOptions)), FReader([this](const std::stop_token& AStop) { CollectOutput(AStop); })
{
    const auto isReady = [this] { return Contains(Output(), Workbench::ReadyLine); };
    // The wait also ends when the process does, so readiness is asked again.
    if (WaitUntil([&] { return isReady() || !FProcess.IsRunning(); }, 120s) && isReady())
        return;
    // The destructor does not run after a throw here, so the child is ended first; that also
    // completes the output for the message.
    Stop(SIGKILL);
    throw Exception("The workbench did not start:\n" + Output());
}

TChildWorkbench::~TChildWorkbench()
{
    // A test that has called Stop itself judges the exit code; only otherwise must it be 0.
    if (!FExitCode) {
        EXPECT_EQ(Stop(), 0);
    }
    // Why a call failed, or why the server went away, is mostly in here.
    if (testing::Test::HasFailure())
        std::cerr << "The workbench ended with " << *FExitCode << ". Its output:\n" << Output() << '\n';
}

TProcessOptions TChildWorkbench::ProcessOptions(const TChildOptions& AOptions) const
{
    TProcessOptions options{
        .Program = AOptions.Program.empty() ? BinPath("kelm-workbench") : AOptions.Program,
        .Arguments = {AOptions.OnScreen ? "--echo" : "--headless", "--kelm-mcp-port:" + std::to_string(FPort)},
        .Environment = {"HOME=" + FUserFolder + "/HOME", "APPDATA=" + AppDataFolder(),
                        "ProgramData=" + FUserFolder + "/ProgramData"}};
    std::ranges::copy(AOptions.Arguments, std::back_inserter(options.Arguments));
    std::ranges::copy(AOptions.Environment, std::back_inserter(options.Environment));
    return options;
}

void TChildWorkbench::CollectOutput(const std::stop_token& AStop)
{
    while (const auto piece = FProcess.Read(100ms)) {
        const std::scoped_lock lock(FLock);
        FOutput += piece->Output;
        if (AStop.stop_requested())
            return;
    }
}

std::string TChildWorkbench::Output() const
{
    const std::scoped_lock lock(FLock);
    return FOutput;
}

bool TChildWorkbench::WaitForOutput(std::string_view AText) const
{
    return WaitUntil([&] { return Contains(Output(), AText); });
}

int TChildWorkbench::Stop(int ASignal)
{
    if (FExitCode)
        return *FExitCode;
    if (FProcess.IsRunning())
        kill(FProcess.Id(), ASignal);
    if (!FProcess.Wait(60s))
        FProcess.Kill();
    FExitCode = FProcess.Wait(60s).value_or(-1);
    // No stop is requested, so the reader goes on until Read returns nothing.
    FReader.join();
    return *FExitCode;
}

} // namespace Kelm::Testing
