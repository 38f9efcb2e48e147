/*
 * The absence test differs by type, an IsEmpty call, a result that tests false or an empty vector,
 * so callers can pass their values unconditionally.
 */
#include "sbom/engine/newfile/OptionalMembers.h"

#include "sbom/engine/licenses/KelmSBom.Licenses.h"

namespace Kelm::Sbom {

void AddEntity(TJson& AObject, std::string AName, const TSBOMSupplier& AEntity)
{
    if (!AEntity.IsEmpty())
        AObject.Add(std::move(AName), AEntity.ToJson());
}

void AddLicenses(TJson& AComponent, std::string_view ALicense, bool ADeclared)
{
    // BuildLicenseArray decides whether there is anything to add; ALicense itself is not tested
    // here.
    if (auto licenses = BuildLicenseArray(ALicense, ADeclared))
        AComponent.Add("licenses", std::move(*licenses));
}

void AddExternalRefs(TJson& AComponent, const std::vector<TSBOMExternalRef>& ARefs)
{
    if (!ARefs.empty())
        AComponent.Add("externalReferences", ExternalRefsToJson(ARefs));
}

} // namespace Kelm::Sbom
