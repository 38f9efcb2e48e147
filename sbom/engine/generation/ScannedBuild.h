// What a generation run has learnt about one build. Every file that the run writes is made from it. Plain data; any
// thread.
#pragma once

#include "sbom/engine/detection/imports/DLLInfo.h"
#include "sbom/engine/detection/packages/PackageList.h"
#include "sbom/engine/project/Tool.ProjectSettings.h"

namespace Kelm::Sbom {

struct TScannedBuild
{
    std::string ProjectFile;
    TProjectKind Kind = pkDelphi;
    TSBOMGenerationSettings Settings;
    bool SBOMEnabled = false; ///< For the configuration that was built.
    bool IsProgram = true;
    std::string MapFile;
    std::string SBOMFile;
    TSBOMMetadata Metadata; ///< With the path of the binary.
    TModuleList Modules;
    TPackageList Packages;
    TDLLList Libraries;

    std::string DataFile() const { return Metadata.OutputFile + ".sbomdata"; }
    /// The imported libraries that are components in their own right, by name. The others belong to the operating
    /// system or the project, or are represented by an external module or by a package of the IDE.
    std::vector<const TDLLInfo*> LibraryComponents() const;
};

} // namespace Kelm::Sbom
