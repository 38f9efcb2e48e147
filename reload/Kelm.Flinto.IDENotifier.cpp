/*
 * Turns IDE events into calls on the project monitor: opening and closing a file start and end its
 * watch, a desktop load or a change of project compares all watches with the open files, and a
 * compile holds reloads back until it ends. Once the monitor is cleared, events do nothing.
 */
#include "reload/Kelm.Flinto.IDENotifier.h"

#include "reload/Kelm.Flinto.ProjectMonitor.h"

namespace Kelm::Flinto {

void TFlintoIDENotifier::FileNotification(TOTAFileNotification ACode, const std::string& AFileName, bool&)
{
    if (!FMonitor)
        return;
    if (ACode == ofnFileOpening || ACode == ofnFileOpened)
        FMonitor->WatchFile(AFileName);
    else if (ACode == ofnFileClosing)
        FMonitor->UnwatchFile(AFileName);
    else if (ACode == ofnProjectDesktopLoad || ACode == ofnActiveProjectChanged)
        FMonitor->SyncOpenFiles();
}

void TFlintoIDENotifier::BeforeCompile(IOTAProject&, bool&)
{
    if (FMonitor)
        FMonitor->BeginSuppress();
}

void TFlintoIDENotifier::AfterCompile(bool)
{
    if (FMonitor)
        FMonitor->EndSuppress();
}

void TFlintoIDENotifier::BeforeCompile(IOTAProject& AProject, bool AIsCodeInsight, bool& ACancel)
{
    if (!AIsCodeInsight)
        BeforeCompile(AProject, ACancel);
}

// Has to filter just as its BeforeCompile does: an end counted without its begin could lift the
// hold of a build still running.
void TFlintoIDENotifier::AfterCompile(bool ASucceeded, bool AIsCodeInsight)
{
    if (!AIsCodeInsight)
        AfterCompile(ASucceeded);
}

} // namespace Kelm::Flinto
