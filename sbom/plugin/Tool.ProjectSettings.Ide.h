// A project's SBOM settings as the IDE holds them: its option values, which reach the project file when the project
// is saved. Reading never throws: a value that is missing or cannot be read counts as its default. Main thread only.
#pragma once

#include "common/plugin/Kelm.Plugin.OptionWrites.h"
#include "platform/ide/Project.h"
#include "platform/ide/ProjectOptions.h"
#include "sbom/engine/project/Tool.ProjectSettings.h"

namespace Kelm::Sbom {

TSBOMGenerationSettings InitDefaults();
TSBOMGenerationSettings LoadSBOMSettings(const IOTAProject* AProject);
/// Only whether generation is on and for which configurations, the rest at its defaults: what every build asks.
TSBOMGenerationSettings LoadSBOMSwitches(const IOTAProject* AProject);
/// Into the options only; saving the project is the caller's choice. A new value goes to the base configuration,
/// where the engine reads it. All or nothing: when the project refuses a value (one too long for it, say), those
/// written before it are taken back and the refusal is thrown.
void SaveSBOMSettings(const IOTAProject* AProject, const TSBOMGenerationSettings& ASettings);

/// `SaveSBOMSettings` that can be taken back, for a caller that finds afterwards that the settings did not hold.
class TSBOMSettingsWrite
{
public:
    TSBOMSettingsWrite(const IOTAProject* AProject, const TSBOMGenerationSettings& ASettings);
    /// Puts the values back that the options held before; a value that they lacked is removed again.
    void Undo();

private:
    TProjectOptionWrites FWrites;
};
bool IsSBOMEnabled(const IOTAProject* AProject);
std::string ReadSBOMConfigurations(const IOTAProject* AProject);
/// The value untrimmed; ADefault when it is missing, blank or unreadable.
std::string ReadOptionValue(const IOTAProjectOptions& AOptions, const std::string& AName, const std::string& ADefault);

} // namespace Kelm::Sbom
