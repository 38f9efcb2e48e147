// Edits of a CycloneDX document in memory that the SBOM editor and the external-module dialog share. An edited member
// is removed and appended again, so it moves to the end of its object. Any thread, one document at a time.
#pragma once

#include "platform/runtime/Json.h"
#include "sbom/engine/document/Tools.global.Records.h"

namespace Kelm::Sbom {

/// Raises "specVersion" to 1.7 when it is missing, not of the form major.minor, or lower; AOldVersion then holds the
/// text it had. False when the document stays as it was.
bool EnsureSpecVersion(TJson& ADoc, std::string& AOldVersion);

/// Replaces the component's licences by a declared and a concluded entry of the text, or removes them for a blank
/// text; the text that FirstLicenseText already shows leaves them as they are, expressions and further entries too.
void SetComponentLicense(TJson& AComponent, std::string_view AText);

/// The organisation as edited, on top of what AOld held: members that the fields do not show (an address, a bom-ref,
/// a contact's phone) stay. Null for an empty organisation.
TJson MergedEntity(const TJson& AOld, const TSBOMSupplier& AEntity);
/// The references as edited; one that was there before with the same type and URL keeps its other members (a
/// comment, hashes).
TJson MergedExternalRefs(const TJson& AOld, const std::vector<TSBOMExternalRef>& ARefs);
/// Removes the member and appends the merged organisation, unless it is empty.
void PutEntity(TJson& AObject, std::string_view AMember, const TSBOMSupplier& AEntity);

/// The document's "metadata", appended empty when missing and ACreate is set; null otherwise.
TJson* MetadataObject(TJson* ADoc, bool ACreate);

} // namespace Kelm::Sbom
