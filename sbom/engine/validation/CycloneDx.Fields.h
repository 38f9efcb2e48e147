// The members that CycloneDX 1.7 allows on each kind of object, with their JSON kinds and formats. Private to the
// CycloneDX rules.
#pragma once

#include "sbom/engine/validation/FindingSite.h"

namespace Kelm::Sbom {

inline constexpr char CdxVersion[] = "1.7";

enum TCdxOwner {
    coBom,
    coMetadata,
    coComponent,
    coExternalReference,
    coHash,
    coLicense,
    coLicenseEntry,
    coLicenseExpression,
    coOrganizationalEntity,
    coOrganizationalContact,
    coPostalAddress,
    coDependency,
    coProperty,
    coTools,
    coLifecyclePhase,
    coLifecycleCustom
};

// Reports unknown members (CDX008), wrong kinds (CDX009) and wrong formats (CDX003), without descending.
void CheckFields(const TFindingSite& ASite, const TJson& AObject, TCdxOwner AOwner);

using TObjectCheck = std::function<void(const TFindingSite& ASite, const TJson& AObject)>;

// Checks the objects in an array member of AHolder and reports its other elements.
void CheckEachObject(const TFindingSite& ASite, const TJson& AHolder, std::string_view AName,
                     const TObjectCheck& ACheck);

} // namespace Kelm::Sbom
