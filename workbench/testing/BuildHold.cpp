#include "workbench/testing/BuildHold.h"

#include "platform/ide/Project.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Failure.h"
#include "tests/support/TestSupport.h"

#include <fmt/format.h>

namespace Kelm::Testing {

namespace {

// Build events run in the project's folder, so the names need no quoting.
constexpr char ReachedName[] = "build-hold.reached";
constexpr char ReleaseName[] = "build-hold.released";

} // namespace

TBuildHold::TBuildHold(IOTAProject& AProject)
    : FReachedFile(CombinePath(ExtractFileDir(AProject.GetFileName()), ReachedName)),
      FReleaseFile(CombinePath(ExtractFileDir(AProject.GetFileName()), ReleaseName))
{
    const auto options = AProject.GetProjectOptions();
    if (!options)
        throw EInvalidOpException(AProject.GetFileName() + " has no options to hold its builds with");
    DeleteFile(FReachedFile);
    DeleteFile(FReleaseFile);
    options->SetOptionValue("PreBuildEvent",
                            fmt::format("touch {}\nuntil test -e {}; do sleep 0.02; done", ReachedName, ReleaseName));
}

TBuildHold::~TBuildHold()
{
    // The project's folder may have gone with a test that failed early.
    CatchFailure([this] { Release(); });
}

bool TBuildHold::Reached() const
{
    return FileExists(FReachedFile);
}

void TBuildHold::Release() const
{
    WriteBytes(FReleaseFile, "");
}

} // namespace Kelm::Testing
