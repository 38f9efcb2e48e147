// The build-profile service, as other plug-ins get it from the host. Declarations only. Modules are built apart, so the
// order of the operations and their parameters is fixed.
//
// Main thread only; a call from another is refused. Each reply holds one JSON object, and nothing throws: a refusal is
// the member "error", with "errors" if there are details.
//
// AProject names a project of the open group, or is "GROUP" for the group itself. Names match without regard to case.
#pragma once

#include "platform/runtime/Interface.h"

#include <string>

namespace Kelm::Anvilor {

struct IAnvilorService : virtual IInterface
{
    static constexpr TGuid Iid{"{8DEB0EA2-7BC4-43E4-9723-6806CC9F67B3}"};

    virtual std::string ListBuildProfiles(const std::string& AProject) = 0;
    virtual std::string GetBuildProfile(const std::string& AProject, const std::string& AProfile) = 0;

    // These three mark the project or group as modified and write nothing to disk. They, and a new run, are refused
    // while a run is active or a modal dialog is open.

    /// Creates the profile if need be. AData is the text of a JSON object.
    virtual std::string SetBuildProfile(const std::string& AProject, const std::string& AProfile,
                                        const std::string& AData) = 0;
    virtual std::string RenameBuildProfile(const std::string& AProject, const std::string& AProfile,
                                           const std::string& ANewName) = 0;
    virtual std::string RemoveBuildProfile(const std::string& AProject, const std::string& AProfile) = 0;

    /// Starts a run and answers with its status at once. AMode is "Clean", "Make" or "Build".
    virtual std::string ExecuteBuildProfile(const std::string& AProject, const std::string& AProfile,
                                            const std::string& AMode, bool AStopOnError) = 0;
    /// {"runId", "window", "running", "title", "stopOnError", "steps", "summary"}
    virtual std::string GetBuildStatus() = 0;
    /// The current step still finishes. Answers with the status.
    virtual std::string CancelBuild() = 0;

    /// {"configured", "group", "groupProfiles", "projectProfiles", "projectsWithProfiles"}
    virtual std::string GetConfigurationState() = 0;
};

} // namespace Kelm::Anvilor
