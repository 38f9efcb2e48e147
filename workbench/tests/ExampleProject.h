// A fixture with the example project open in an IDE without windows.
#pragma once

#include "platform/os/Process.h"
#include "workbench/configurations/ProjectOptions.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/TestModel.h"

#include <gmock/gmock.h>

namespace Kelm::Workbench {

// Opens the example project before each test body runs, so the accessors can dereference the
// active project without a check.
class TExampleProjectTest : public testing::Test
{
protected:
    TExampleProjectTest() { Ide.Workspace.Open(Example.Project()); }

    TProject& Project() const { return *Ide.Workspace.ActiveProject(); }
    TProjectOptions& Options() const { return Project().Options(); }

    // Asks for configurations by rising index until none comes back, and compares names exactly.
    // An empty APlatform gives the configuration itself, any other value its node for that
    // platform. An unknown name throws instead of returning null.
    IOTABuildConfiguration& Node(const std::string& AName, const std::string& APlatform = {}) const
    {
        for (int index = 0; const auto node = Options().GetConfiguration(index); ++index)
            if (node->GetName() == AName)
                return APlatform.empty() ? *node : *node->GetPlatformConfiguration(APlatform);
        throw std::out_of_range(AName);
    }

    void Select(const std::string& AConfiguration, const std::string& APlatform) const
    {
        Options().SetActiveConfiguration(Node(AConfiguration));
        Project().SetCurrentPlatform(APlatform);
    }

    /// What the Build tab shows.
    std::string Log() const
    {
        std::string log;
        for (const auto& line : Ide.Messages.BuildGroup().Lines())
            log += line.Text + "\n";
        return log;
    }

    /// Changes a file of the example behind the IDE's back.
    void Edit(const std::string& AFile, std::string_view AOld, std::string_view ANew) const
    {
        const auto bytes = Testing::ReadBytes(AFile);
        // AOld has to occur in the file. If it does not, the assertion leaves Edit before the
        // write, but the caller goes on.
        ASSERT_THAT(bytes, testing::HasSubstr(std::string(AOld)));
        Testing::WriteBytes(AFile, ReplaceAll(bytes, AOld, ANew));
    }

    void EditProjectFile(std::string_view AOld, std::string_view ANew) const
    {
        Edit(Example.Project(), AOld, ANew);
        // The IDE still holds the project as read before the edit, so it is made to read it again.
        Project().Refresh(true);
    }

    // Declared before Ide, so the folder exists before the model opens anything and outlives it.
    Testing::TExample Example;
    Testing::TTestModel Ide;
};

} // namespace Kelm::Workbench
