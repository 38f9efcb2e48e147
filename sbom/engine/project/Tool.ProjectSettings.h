// A project's SBOM settings: 32 named values in its base configuration. The IDE plug-in edits them through the
// project's options and the engine reads them from the saved file; both use the conversions here. Any thread.
#pragma once

#include "sbom/engine/detection/paths/ProjectContext.h"
#include "sbom/engine/environment/SbomConfig.h"

#include <functional>

namespace Kelm::Sbom {

/// Lists are texts with ";" between their items.
struct TSBOMGenerationSettings
{
    bool Enabled = false;
    std::string Configurations; ///< Those that get an SBOM; none means all.
    bool IncludeEvidence = false;
    bool BsiProfile = false;
    bool ReferenceModuleSboms = false; ///< Link to the SBOMs of external modules instead of embedding them.
    std::string DependencyCompleteness = "unknown";
    std::string OutputDir; ///< Empty: beside the binary.
    bool AutoOpen = false;

    // Each says that the version resource counts, and not the text further down.
    bool NameFromFileInfo = true;
    bool VersionFromFileInfo = true;
    bool CopyrightFromFileInfo = true;
    bool CompanyFromFileInfo = true;
    std::string ProjectName;
    std::string ProjectVersion;
    std::string Copyright;
    std::string CompanyName;

    std::string Description;
    std::string Namespace;
    std::string Publisher;
    std::string License;
    std::string Ecosystem; ///< The type of the purl; empty means "delphi".
    std::string SupplierName;
    std::string SupplierURLs;
    std::string SupplierContacts;
    std::string ManufacturerName;
    std::string ManufacturerURLs;
    std::string ManufacturerContacts;
    std::string ExternalRefs;
    std::string SecurityEmail; ///< Without "mailto:".
    std::string SecurityUrl;
    std::string SecurityTxt;
    std::string ExternalPackages; ///< The external modules that belong to the product although it imports none.

    bool AppliesToConfiguration(std::string_view AConfig) const;
    bool EnabledFor(std::string_view AConfig) const { return Enabled && AppliesToConfiguration(AConfig); }
    /// The folder that OutputDir chooses for the SBOM of the project: a relative one starts at the project's folder,
    /// as the project's own output folders do. Empty: beside the binary.
    std::string SbomFolder(std::string_view AProjectFile) const;
    bool operator==(const TSBOMGenerationSettings&) const = default;
};

/// AGet gives the stored text of a value such as "SBOM_Enabled"; a blank one reads as the default.
TSBOMGenerationSettings ReadSBOMSettings(const std::function<std::string(const std::string& AName)>& AGet);
void WriteSBOMSettings(const TSBOMGenerationSettings& ASettings,
                       const std::function<void(const std::string& AName, const std::string& AText)>& ASet);
/// The defaults, which leave generation off, when the file is missing or (with an error in the log) unreadable.
TSBOMGenerationSettings LoadSBOMSettingsFromDproj(const TProjectContext& AProject);

// Both return the names of the items they took from the user's defaults.
/// Fills only what is empty.
TStringArray ApplyProjectDefaults(TSBOMGenerationSettings& ASettings, const TSBOMProjectDefaults& ADefaults);
/// Overwrites whatever the defaults have a value for.
TStringArray AssignProjectDefaults(TSBOMGenerationSettings& ASettings, const TSBOMProjectDefaults& ADefaults);

struct TSupplierTexts
{
    std::string Name;
    std::string URLs;
    std::string Contacts;
};

/// Keeps the addresses exactly as they were typed, so that an editor can show them again.
TSBOMSupplier SupplierFromSettings(std::string_view AName, std::string_view AURLs, std::string_view AContacts);
TSupplierTexts SupplierToSettings(const TSBOMSupplier& ASupplier);

inline constexpr std::string_view DependencyCompletenessValues[] = {"unknown", "incomplete", "complete"};
/// With regard to case.
bool IsDependencyCompletenessValue(std::string_view AText);

} // namespace Kelm::Sbom
