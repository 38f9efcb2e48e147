// A running workbench inside the test's process, off screen. Main thread only; one at a time.
//
//     TExample example;
//     TTestWorkbench workbench({.Package = HostPackage()});
//     workbench.Open(example.Group());
//
// platform/ui/testing/UiTest.h has the rest: pumping, input, answers to dialogs, screenshots.
#pragma once

#include "platform/ui/testing/UiTest.h"
#include "workbench/app/Workbench.h"
#include "workbench/testing/Example.h"

namespace Kelm {
struct IOTAFormEditor;
}

namespace Kelm::Workbench {
class TFormModule;
}

namespace Kelm::Testing {

/// The built host, which loads every built plug-in.
std::string HostPackage();

/// The language and theme that a workbench starts in where its startup chooses none: the run's (`RunInGerman`,
/// `RunInDarkTheme`), or those that the user's settings hold, for a test of what the settings keep.
enum class TStartLook { slRequested, slStored };

class TTestWorkbench : public Workbench::TWorkbench
{
public:
    explicit TTestWorkbench(Workbench::TStartup AStartup = {}, TStartLook ALook = TStartLook::slRequested);
    ~TTestWorkbench();

    /// Opens a file, project or group; throws when that fails.
    void Open(const std::string& APath);
    /// Opens a source file and shows it.
    Workbench::TSourceEditor& OpenEditor(const std::string& APath);
    /// Opens a unit with its form; throws when it opens without one.
    Workbench::TFormModule& OpenFormUnit(const std::string& AUnit);
    /// The form editor of an open module; null when there is none.
    TRef<IOTAFormEditor> FormEditorOf(const std::string& AFileName) const;
    /// Runs the action of that name; false when it is disabled. Throws when there is none.
    bool Execute(std::string_view AAction);
    /// The first form of that class, docked or not; throws when there is none.
    TForm& Form(std::string_view AClassName) const;
    /// Makes the configuration of that name the active project's, and APlatform its platform unless it is empty;
    /// throws when the project has no such configuration.
    void SelectBuild(const std::string& AConfiguration, const std::string& APlatform = {}) const;
    /// The lines of a tab of the message view, after everything queued has run.
    std::vector<std::string> MessageLines(const std::string& AGroup) const;
    /// The main window; see `SaveScreenshot`.
    void Screenshot(const std::string& AName) const;
};

} // namespace Kelm::Testing
