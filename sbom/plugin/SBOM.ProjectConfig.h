// The project-settings service: a project's SBOM settings read as JSON, and changed from a JSON object of changes all
// or nothing, with the MAP option made to follow and the project saved and read back. Main thread only.
#pragma once

#include "sbom/engine/document/Tools.global.Records.h"
#include "sbom/plugin/contract/Kelm.SBOM.Intf.h"

namespace Kelm::Sbom {

TRef<ISBOMProjectConfig> NewSBOMProjectConfig();

/// The stored form: "type=url" items joined with ";", a ";" in a URL written as "%3B".
std::string ExternalRefsToText(const std::vector<TSBOMExternalRef>& ARefs);
/// The stored form read back as a person typed it, "%3B" as ";", for the dialog to show. The SBOM and the service
/// keep the stored URL.
std::vector<TSBOMExternalRef> ExternalRefsAsTyped(std::string_view AText);

// The stored lists separate items with ";" and a contact's name from its address with "=", so an item that holds a
// separator would come back split. Both editors refuse it with these texts, patterns of `Format`.

/// The list's name, e.g. "supplier.urls", and the item.
inline constexpr std::string_view ListItemSemicolonText =
    "\"%s\": \"%s\" contains a semicolon - the settings store the list with \";\" as separator.";
/// The party, "supplier" or "manufacturer", and the contact's name.
inline constexpr std::string_view ContactSeparatorText =
    "\"%s.contacts\": \"%s\" - a name must not contain \";\" or \"=\", an e-mail address no \";\" (separators of "
    "the stored list).";

/// "externalReferences" and the type; a reference's URL may hold ";", which is stored as "%3B".
inline constexpr std::string_view RefTypeSeparatorText =
    "\"%s\": type \"%s\" must not contain \";\" or \"=\" (separators of the stored list).";

bool IsStorableListItem(std::string_view AItem);
bool IsStorableRefType(std::string_view AType);
bool IsStorableContact(std::string_view AName, std::string_view AEmail);

} // namespace Kelm::Sbom
