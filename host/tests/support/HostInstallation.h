// The built host with a chosen set of plug-ins, so that a test is not disturbed by all the others.
//
//     THostInstallation host({"Kelm_FlintoPlugin"});
//     TTestWorkbench workbench({.Package = host.Package()});
//
// The test's target NEEDS Kelm_IdeHost and those plug-ins.
#pragma once

#include "tests/support/TestSupport.h"

#include <vector>

namespace Kelm::Testing {

class THostInstallation : public TScratchFolder
{
public:
    /// The modules that are no plug-ins themselves are always there.
    explicit THostInstallation(const std::vector<std::string>& APlugins = {});
    /// Fails the test if one of the modules is still loaded.
    ~THostInstallation();

    std::string Package() const { return Path("Kelm_IdeHost.so"); }
};

} // namespace Kelm::Testing
