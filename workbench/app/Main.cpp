/*
 * Runs the program from command line to exit code. main parses the arguments and answers a wrong
 * command line or a help request before any application object exists; otherwise Run builds the
 * application, the stop signals and the workbench, opens the files and enters the main loop. Those
 * three are locals of Run, so they go down in reverse order, the workbench while the application
 * still exists.
 */
#include "platform/os/Environment.h"
#include "platform/os/Path.h"
#include "platform/os/StopSignals.h"
#include "platform/runtime/MainThread.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "workbench/app/Workbench.h"
#include "workbench/core/Texts.h"

#include <iostream>

using namespace Kelm;
using namespace Kelm::Workbench;

namespace {

// The values 0, 1 and 2 are the exit codes that the usage text promises, so their order matters.
enum TExitCode { ecSuccess, ecFailure, ecUsage };

// Writes to the standard error, which keeps complaints apart from the message lines and the ready
// line on the standard output.
void Complain(std::string_view AText)
{
    std::cerr << "kelm-workbench: " << AText << '\n';
}

/// A person is told of a failure and goes on; a headless run throws, since nobody would answer the dialog.
void OpenFiles(TWorkspace& AWorkspace, const std::vector<std::string>& AFiles)
{
    for (const auto& file : AFiles) {
        try {
            // Groups on one command line join each other, as projects do.
            if (IsGroupFileName(file))
                AWorkspace.OpenProject(file, false);
            else
                AWorkspace.Open(file);
        } catch (const Exception& error) {
            // The exception passes through Run to main, which ends with exit code 1; the remaining
            // files are not tried.
            if (Application().Headless())
                throw;
            Complain(error.what());
            MessageDlg(ShownMessage(error), mtError);
        }
    }
}

void Run(const TCommandLine& ACommandLine)
{
    TApplication application({.Title = ProductName, .Headless = ACommandLine.Headless});
    // Declared after the application that its callback refers to, so it is destroyed first.
    const TStopSignals signals([&](int) { application.Terminate(); });
    // Reached when the application turned headless although no option asked for it and DISPLAY
    // names a screen. With an empty DISPLAY the fallback is expected and stays silent.
    if (const auto display = GetEnvironmentVariable("DISPLAY");
        application.Headless() && !ACommandLine.Headless && !display.empty())
        Complain("no X server answers on the display " + display + ", so the workbench runs headless");

    auto startup = ACommandLine.Startup;
    // The add-on package is looked for in the program's own folder, not in the current one.
    startup.Package = CombinePath(ExtractFileDir(ProgramPath()), "Kelm_IdeHost" + std::string(ModuleExtension));
    const bool echo = application.Headless() || ACommandLine.Echo;
    startup.EchoMessages = echo;
    TWorkbench workbench(startup);
    OpenFiles(workbench.Workspace(), ACommandLine.Files);
    // Queued, so the line appears once the main loop serves the queue, after the files were
    // opened. std::endl flushes it, so a process reading through a pipe gets it at once.
    if (echo)
        MainThread::Queue([] { std::cout << ReadyLine << std::endl; });
    application.Run();

    // Must come before the workbench is destroyed at the end of this function, since its
    // destructor closes the modules without asking.
    for (const auto& module : workbench.Modules().All())
        for (const auto& file : module->UnsavedFiles())
            Complain("unsaved changes were discarded: " + file);
}

} // namespace

int main()
{
    TCommandLine commandLine;
    try {
        commandLine = ParseCommandLine(ProgramArguments());
    } catch (const EArgumentException& error) {
        Complain(error.Message() + "\nTry 'kelm-workbench --help'.");
        return ecUsage;
    }
    if (commandLine.Help) {
        std::cout << UsageText();
        return ecSuccess;
    }
    try {
        Run(commandLine);
        return ecSuccess;
    } catch (const std::exception& error) {
        Complain(error.what());
        return ecFailure;
    }
}
