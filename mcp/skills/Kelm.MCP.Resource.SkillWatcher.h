// Keeps the skills in step with their folder and tells clients of each change. Main thread only.
#pragma once

#include "common/monitor/KelmLib.FileSystemMonitor.h"

namespace Kelm::Mcp {

class TMCPServer;
class TSkillLibrary;

/// Watches nothing if there is no skills folder when it is made.
class TSkillWatcher
{
public:
    TSkillWatcher(TSkillLibrary& ASkills, TMCPServer& AServer);
    ~TSkillWatcher();
    TSkillWatcher(const TSkillWatcher&) = delete;
    TSkillWatcher& operator=(const TSkillWatcher&) = delete;

private:
    TMonitorChangeHandler Handler() { return TMonitorChangeHandler::Of<&TSkillWatcher::Changed>(this); }
    void Changed(IFileSystemMonitor& ASender, const std::string& APath, TFileChangeType AChangeType);
    void Apply(const std::string& APath);

    TSkillLibrary& FSkills;
    TMCPServer& FServer;
    const std::string FRoot;
    const TRef<IFileSystemMonitor> FMonitor = NewFileSystemMonitor();
};

} // namespace Kelm::Mcp
