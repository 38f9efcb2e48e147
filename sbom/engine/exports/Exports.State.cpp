// The exports that only ask for or set the state of the engine.
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "sbom/engine/detection/paths/IdeSettings.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/environment/Tools.global.Identity.h"
#include "sbom/engine/exports/ExportFrame.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

using namespace Kelm;
using namespace Kelm::Sbom;

std::int32_t SBOM_GetContractVersion() noexcept
{
    return EngineContractVersion;
}

std::int32_t SBOM_GetVersion(char16_t* ABuffer, std::int32_t ACapacity) noexcept
{
    const auto version = GetEngineFileVersion();
    return CopyToCallerBuffer(version.empty() ? "0.0.0.0" : version, ABuffer, ACapacity).Length;
}

void SBOM_SetLogCallback(TSBOMLogCallback ACallback) noexcept
{
    LOG.SetCallback(ACallback);
}

// Each call sets both folders, so a caller who wants to change one has to pass the other again.
void SBOM_SetPaths(const char16_t* AExternalModulesDir, const char16_t* AVirtualSbomDir) noexcept
{
    SetExternalModulesDirOverride(ToUtf8(AExternalModulesDir));
    SetVirtualSBOMDirOverride(ToUtf8(AVirtualSbomDir));
}

void SBOM_SetEnvOptionsFile(const char16_t* AFile) noexcept
{
    SetEnvOptionsFileOverride(ToUtf8(AFile));
}

void SBOM_SetDataDir(const char16_t* AFolder) noexcept
{
    Guarded(LogLines::DataFolderError, [&] {
        // Expanding makes a relative folder absolute now, so a later change of the current
        // directory does not move it. The reset comes after the override, so that settings read
        // from the old folder are not kept. If expanding throws, neither step happens, and only
        // the log tells, as this export returns nothing.
        SetDataDirOverride(ExpandFileName(Trim(ToUtf8(AFolder))));
        ResetConfig();
        return erDone;
    });
}
