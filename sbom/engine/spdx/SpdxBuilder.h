// One pass over a CycloneDX document. SpdxBuilder.cpp has the document's frame and the dependencies,
// SpdxBuilder.Packages.cpp what each component becomes.
#pragma once

#include "sbom/engine/spdx/SpdxGraph.h"
#include "sbom/engine/spdx/Tools.SpdxExport.h"

namespace Kelm::Sbom::Spdx {

class TSpdxBuilder
{
public:
    explicit TSpdxBuilder(const TJson& ARoot);

    /// Once for each builder.
    TSpdxDocument Build();

private:
    std::string ChooseBase();
    std::string CreationTime();
    TStringArray Creators(const TStringArray& AToolNames);
    void AssignComponentId(const TJson& AComponent);
    void EmitFrame(const TJson& ADescribed);
    void EmitDependencies();
    void AddClosingNotes();

    std::string PackageId(const TJson& AComponent) const;
    void EmitPackage(const TJson& AComponent);
    void DescribePackage(TJson& APackage, const TJson& AComponent);
    // APackage is the component's package id.
    void EmitLicenses(const TJson& AComponent, const std::string& APackage);
    void EmitFileArtifact(const TJson& AComponent, const std::string& APackage);
    bool AcceptExpression(const std::string& AText);

    const TJson& FRoot;
    const TJson& FMetadata;
    TUniqueTexts FNotes;
    TSpdxGraph FGraph;
    /// What follows "component/" and "file/" in the ids of a component's package and file.
    std::unordered_map<const TJson*, std::string> FIdOf;
    /// The package of the first component with a bom-ref.
    std::unordered_map<std::string, std::string> FIdOfRef;
    TUniqueTexts FFreeTextLicenses;
    TUniqueTexts FUnresolvedRefs;
    int FUnnamedCount = 0;
    int FDroppedIsExternal = 0;
    int FDroppedScope = 0;
};

} // namespace Kelm::Sbom::Spdx
