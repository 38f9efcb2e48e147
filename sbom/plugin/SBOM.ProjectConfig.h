// The project-settings service: a project's SBOM settings read as JSON, and changed from a JSON object of changes all
// or nothing, with the MAP option made to follow and the project saved and read back. Main thread only.
#pragma once

#include "sbom/engine/document/Tools.global.Records.h"
#include "sbom/plugin/SBOM.ConfigWordings.h"
#include "sbom/plugin/contract/Kelm.SBOM.Intf.h"

namespace Kelm::Sbom {

TRef<ISBOMProjectConfig> NewSBOMProjectConfig();

/// The stored form: "type=url" items joined with ";", a ";" in a URL written as "%3B".
std::string ExternalRefsToText(const std::vector<TSBOMExternalRef>& ARefs);
/// The stored form read back as a person typed it, "%3B" as ";", for the dialog to show. The SBOM and the service
/// keep the stored URL.
std::vector<TSBOMExternalRef> ExternalRefsAsTyped(std::string_view AText);

// The dialog and the contract refuse an item that holds a separator of the stored lists with these texts, patterns of
// `Format`, and their keys (`ConfigErrors`).
inline constexpr std::string_view ListItemSemicolonText = ConfigErrors::ListItemSemicolon.English;
inline constexpr std::string_view ContactSeparatorText = ConfigErrors::ContactSeparator.English;
inline constexpr std::string_view RefTypeSeparatorText = ConfigErrors::RefTypeSeparator.English;

bool IsStorableListItem(std::string_view AItem);
bool IsStorableRefType(std::string_view AType);
bool IsStorableContact(std::string_view AName, std::string_view AEmail);

} // namespace Kelm::Sbom
