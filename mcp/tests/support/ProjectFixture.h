// The running product with the example's project open and active, alone or in its group.
#pragma once

#include "mcp/tests/support/Listed.h"
#include "mcp/tests/support/McpWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Testing {

class TProjectToolTest : public TMcpWorkbenchTest
{
protected:
    enum class TOpening { Project, Group };

    explicit TProjectToolTest(Workbench::TStartup AStartup = {}, TOpening AOpening = TOpening::Project)
        : TMcpWorkbenchTest(TJson::Object(), std::move(AStartup))
    {
        Ide.Open(AOpening == TOpening::Group ? Example.Group() : Example.Project());
    }

    TJson Answer(std::string_view ATool, const TJsonArgument& AArguments = {})
    {
        return Succeed(ATool, AArguments).Json();
    }
    std::string Refusal(std::string_view ATool, const TJsonArgument& AArguments = {})
    {
        return Fail(ATool, AArguments).Json()["error"].AsString();
    }

    // These three take a path from the project's folder.
    std::string Path(const std::string& AName) const { return Example.Path("Invoice/" + AName); }
    std::string Read(const std::string& AName) const { return ReadBytes(Path(AName)); }
    void Write(const std::string& AName, std::string_view ABytes) const { WriteBytes(Path(AName), ABytes); }
};

} // namespace Kelm::Testing
