// How every CycloneDX document of ours begins, and the skeleton SBOM for a component that we do not build ourselves.
#pragma once

#include "sbom/engine/document/Tools.global.Records.h"

namespace Kelm::Sbom {

/// With a new serial number, and "metadata" up to its "tools".
TJson NewCycloneDxRoot(std::string_view ATimestamp, std::string_view ALifecyclePhase);

struct TSBOMMainComponent
{
    std::string ComponentType = "application";
    std::string Name;
    std::string Version = "0.0.0";
    std::string Description;
    std::string Group;
    std::string License;
    bool LicenseDeclared = true;
    std::string Publisher;
    TSBOMSupplier Supplier; ///< Also written as the manufacturer, unless that is set.
    std::optional<TSBOMSupplier> Manufacturer;
    std::string Copyright;
    std::string Purl; ///< Also the bom-ref.

    TJson ToJson() const;
};

struct TSBOMNewFile
{
    /// APath is a "*.cdx.json" file, or a folder, which then also gives the file its name.
    explicit TSBOMNewFile(std::string_view APath);

    std::string FilePath() const;
    TJson BuildRoot() const;
    /// Creates the folder and replaces the file. A failed write is logged and gives false; a folder that cannot be
    /// created raises.
    bool Save() const;

    std::string Directory;
    std::string FileName;         ///< Without ".cdx.json".
    std::string Extension;        ///< ".cdx.json" in the letter case of the path given.
    TSBOMMainComponent Component; ///< Named after the file unless it has a name.
    TSBOMSupplier Manufacturer;   ///< The author of the SBOM.
    std::vector<TSBOMExternalRef> ExternalRefs;
};

} // namespace Kelm::Sbom
