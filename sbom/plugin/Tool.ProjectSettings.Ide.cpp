/*
 * Converts between a project's option values and the settings record through callbacks: the
 * engine's reader asks for a text by name, and its writer hands over name and text. The readers
 * share one lookup that swallows errors, and a null project or one without options gives the
 * defaults, "off" or an empty text. Writes go through one `TProjectOptionWrites`, which can take
 * them back.
 */
#include "sbom/plugin/Tool.ProjectSettings.Ide.h"

#include "common/ide/Kelm.OTAHelper.h"

namespace Kelm::Sbom {

TSBOMGenerationSettings InitDefaults()
{
    return {};
}

std::string ReadOptionValue(const IOTAProjectOptions& AOptions, const std::string& AName, const std::string& ADefault)
{
    try {
        const auto value = AOptions.GetOptionValue(AName);
        // Trimming serves the test only: "  " gives ADefault, while " a " comes back with its
        // blanks.
        if (!value || Trim(*value).empty())
            return ADefault;
        return *value;
    } catch (const std::exception&) {
        return ADefault;
    }
}

TSBOMGenerationSettings LoadSBOMSettings(const IOTAProject* AProject)
{
    const auto options = AProject ? AProject->GetProjectOptions() : nullptr;
    if (!options)
        return InitDefaults();
    // The conversion passes no default of its own: a blank text reads as the field's default there.
    return ReadSBOMSettings([&](const std::string& AName) { return ReadOptionValue(*options, AName, ""); });
}

TSBOMGenerationSettings LoadSBOMSwitches(const IOTAProject* AProject)
{
    const auto options = AProject ? AProject->GetProjectOptions() : nullptr;
    if (!options)
        return InitDefaults();
    // Other names are answered with a blank text, which reads as the default, without asking the
    // IDE for them.
    return ReadSBOMSettings([&](const std::string& AName) {
        return AName == "SBOM_Enabled" || AName == "SBOM_Configurations" ? ReadOptionValue(*options, AName, "")
                                                                         : std::string();
    });
}

void SaveSBOMSettings(const IOTAProject* AProject, const TSBOMGenerationSettings& ASettings)
{
    TSBOMSettingsWrite(AProject, ASettings);
}

TSBOMSettingsWrite::TSBOMSettingsWrite(const IOTAProject* AProject, const TSBOMGenerationSettings& ASettings)
    : FWrites(AProject)
{
    try {
        WriteSBOMSettings(ASettings,
                          [&](const std::string& AName, const std::string& AText) { FWrites.Set(AName, AText); });
    } catch (...) {
        // A constructor that throws leaves the caller no object to call `Undo` on, so the values
        // already written are taken back here.
        Undo();
        throw;
    }
}

void TSBOMSettingsWrite::Undo()
{
    FWrites.Undo();
}

bool IsSBOMEnabled(const IOTAProject* AProject)
{
    const auto options = AProject ? AProject->GetProjectOptions() : nullptr;
    return options && SameText(ReadOptionValue(*options, "SBOM_Enabled", "False"), "True");
}

std::string ReadSBOMConfigurations(const IOTAProject* AProject)
{
    const auto options = AProject ? AProject->GetProjectOptions() : nullptr;
    return options ? Trim(ReadOptionValue(*options, "SBOM_Configurations", "")) : std::string();
}

} // namespace Kelm::Sbom
