// The nine SBOM pages of the IDE's options, below "Kelm": lists, scanner, package detection and project defaults of
// config.json and package-map.json in the SBOM data folder. Frames are made only for visited pages. Main thread only.
#pragma once

namespace Kelm::Sbom {

/// Both log what they could not do.
void RegisterSbomOptionsPages();
void UnregisterSbomOptionsPages();

} // namespace Kelm::Sbom
