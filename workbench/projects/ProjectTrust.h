// The IDE's trust service: it asks the person before it loads what a project's files name, and keeps a yes for the
// run. Main thread only.
#pragma once

#include "platform/ide/Trust.h"

#include <set>
#include <utility>

namespace Kelm::Workbench {

class TPrompter;

class TProjectTrust : public TInterfacedObject<IOTATrustServices>
{
public:
    explicit TProjectTrust(TPrompter& APrompter) : FPrompter(APrompter) {}

    TTrustAnswer TrustClientLibrary(const std::string& AConnectionFile, const std::string& ALibrary) override;

private:
    TPrompter& FPrompter;
    /// Connection file and library, as they were written.
    std::set<std::pair<std::string, std::string>> FTrustedLibraries;
};

} // namespace Kelm::Workbench
