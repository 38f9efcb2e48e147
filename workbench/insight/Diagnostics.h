// What the last check of each source found, for the modules to hand out. Any thread.
#pragma once

#include "platform/ide/CodeInsight.h"

#include <map>
#include <mutex>

namespace Kelm::Workbench {

class TDiagnostics
{
public:
    /// By full path. Empty for a file that has not been checked.
    std::vector<TOTAErrorInfo> Get(const std::string& AFileName) const;
    void Set(const std::string& AFileName, std::vector<TOTAErrorInfo> AErrors);
    void Forget(const std::string& AFileName);

private:
    mutable std::mutex FLock;
    std::map<std::string, std::vector<TOTAErrorInfo>> FErrors;
};

/// Pascal sources are checked; their modules offer the errors.
bool IsCheckedSource(std::string_view AFileName);

} // namespace Kelm::Workbench
