// The project-settings service: a project's SBOM settings read as JSON, and changed from a JSON object of changes all
// or nothing, with the MAP option made to follow and the project saved and read back. Main thread only.
#pragma once

#include "sbom/engine/document/Tools.global.Records.h"
#include "sbom/plugin/contract/Kelm.SBOM.Intf.h"

namespace Kelm::Sbom {

TRef<ISBOMProjectConfig> NewSBOMProjectConfig();

/// The stored form: "type=url" items joined with ";", a ";" in a URL written as "%3B".
std::string ExternalRefsToText(const std::vector<TSBOMExternalRef>& ARefs);

} // namespace Kelm::Sbom
