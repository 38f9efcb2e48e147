// Keeps the skills in step with their folder and tells clients of each change. Main thread only.
#pragma once

#include "common/monitor/KelmLib.FileSystemMonitor.h"
#include "common/monitor/KelmLib.SettledChanges.h"

namespace Kelm::Mcp {

class TMCPServer;
class TSkillLibrary;

/// Watches nothing if there is no skills folder when it is made. A file is read once its changes have settled: an
/// editor that saves by emptying the file and writing it anew would otherwise make a sound skill look broken.
class TSkillWatcher
{
public:
    TSkillWatcher(TSkillLibrary& ASkills, TMCPServer& AServer,
                  std::chrono::milliseconds ASettleTime = std::chrono::milliseconds(200));
    ~TSkillWatcher();
    TSkillWatcher(const TSkillWatcher&) = delete;
    TSkillWatcher& operator=(const TSkillWatcher&) = delete;

private:
    TMonitorChangeHandler Handler() { return TMonitorChangeHandler::Of<&TSkillWatcher::Changed>(this); }
    void Changed(IFileSystemMonitor& ASender, const std::string& APath, TFileChangeType AChangeType);
    void Settled();
    void Apply(const std::string& APath);

    TSkillLibrary& FSkills;
    TMCPServer& FServer;
    const std::string FRoot;
    TSettledChanges FChanges;
    const TRef<IFileSystemMonitor> FMonitor = NewFileSystemMonitor();
};

} // namespace Kelm::Mcp
