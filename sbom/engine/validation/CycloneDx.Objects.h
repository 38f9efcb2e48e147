// The CycloneDX rules for the objects that occur all over a document. Each check takes the object that holds the
// member, and the site of that object. Private to the rule sets.
#pragma once

#include "sbom/engine/validation/FindingSite.h"

namespace Kelm::Sbom {

void CheckHashes(const TFindingSite& ASite, const TJson& AHolder);
void CheckExternalReferences(const TFindingSite& ASite, const TJson& AHolder);
void CheckLicenses(const TFindingSite& ASite, const TJson& AHolder);
void CheckProperties(const TFindingSite& ASite, const TJson& AHolder);
void CheckContacts(const TFindingSite& ASite, const TJson& AHolder, std::string_view AName);
void CheckEntityMember(const TFindingSite& ASite, const TJson& AHolder, std::string_view AName);
// The components that AHolder lists, each with all below it.
void CheckComponents(const TFindingSite& ASite, const TJson& AHolder, int ADepth = 1);
void CheckPrimaryComponent(const TFindingSite& ASite, const TJson& AMetadata);

// What to do about an id that is not in the SPDX list as written.
std::string LicenseIdSuggestion(std::string_view AId);

} // namespace Kelm::Sbom
