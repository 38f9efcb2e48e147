// Signs a project after each of its successful builds, and tells the plug-in when the active project changes.
// One object serves the IDE's notifier list and that of the compile services. Main thread only.
#pragma once

#include "platform/ide/Compile.h"
#include "platform/ide/IdeNotifier.h"

#include <functional>

namespace Kelm::Inkseal {

class TInksealCompileNotifier
    : public TInterfacedObject<IOTACompileNotifier, IOTAIDENotifier80, IOTAIDENotifier50, IOTAIDENotifier>
{
public:
    explicit TInksealCompileNotifier(std::function<void()> AOnActiveProjectChanged);

    void ProjectCompileFinished(IOTAProject& AProject, TOTACompileResult AResult) override;
    void FileNotification(TOTAFileNotification ACode, const std::string& AFileName, bool& ACancel) override;
    /// From now on nothing is called back.
    void Clear() { FOnActiveProjectChanged = nullptr; }

private:
    std::function<void()> FOnActiveProjectChanged;
};

} // namespace Kelm::Inkseal
