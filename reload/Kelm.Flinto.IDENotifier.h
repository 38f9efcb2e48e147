// Tells the reload monitor which files are open and when a build runs. Main thread only.
#pragma once

#include "platform/ide/IdeNotifier.h"

namespace Kelm::Flinto {

class TFlintoProjectMonitor;

class TFlintoIDENotifier : public TNotifierObject<IOTAIDENotifier, IOTAIDENotifier50>
{
public:
    explicit TFlintoIDENotifier(TFlintoProjectMonitor& AMonitor) : FMonitor(&AMonitor) {}

    /// Forgets the monitor, since the IDE may hold the notifier longer than the monitor lives.
    void Clear() { FMonitor = nullptr; }

    void FileNotification(TOTAFileNotification ACode, const std::string& AFileName, bool& ACancel) override;
    void BeforeCompile(IOTAProject& AProject, bool& ACancel) override;
    void AfterCompile(bool ASucceeded) override;
    void BeforeCompile(IOTAProject& AProject, bool AIsCodeInsight, bool& ACancel) override;
    void AfterCompile(bool ASucceeded, bool AIsCodeInsight) override;

private:
    TFlintoProjectMonitor* FMonitor;
};

} // namespace Kelm::Flinto
