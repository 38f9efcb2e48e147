// "New SBOM File...": a CycloneDX skeleton for a product that is not built in the IDE, opened in the IDE's editor.
// Main thread only.
#pragma once

namespace Kelm::Sbom {

void NewSBOMFileCommand();

} // namespace Kelm::Sbom
