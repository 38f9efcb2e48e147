// CycloneDX leaves out what is not known. Each of these adds its member to the object only when there is a value.
#pragma once

#include "sbom/engine/document/Tools.global.Records.h"

namespace Kelm::Sbom {

void AddEntity(TJson& AObject, std::string AName, const TSBOMSupplier& AEntity);
void AddLicenses(TJson& AComponent, std::string_view ALicense, bool ADeclared);
void AddExternalRefs(TJson& AComponent, const std::vector<TSBOMExternalRef>& ARefs);

} // namespace Kelm::Sbom
