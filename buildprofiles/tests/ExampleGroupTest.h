// A fixture with the example group open in a workbench of the test's process, and a store for the build settings of
// its projects and of the group. Main thread only.
#pragma once

#include "buildprofiles/store/Kelm.Anvilor.SettingsStore.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "workbench/testing/TestWorkbench.h"

#include <gtest/gtest.h>

namespace Kelm::Anvilor {

class TExampleGroupTest : public ::testing::Test
{
protected:
    TExampleGroupTest() { Workbench.Open(Example.Group()); }

    IOTAProjectGroup& Group() const { return *IdeService<IOTAModuleServices>()->GetMainProjectGroup(); }
    /// Invoice, the group's first project.
    IOTAProject& Project() const { return *Group().GetProject(0); }

    Testing::TExample Example;
    Testing::TTestWorkbench Workbench;
    TSettingsStore Store;
};

} // namespace Kelm::Anvilor
