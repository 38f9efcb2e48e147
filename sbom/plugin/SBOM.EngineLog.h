// The plug-in's copy of the SBOM log, and how its lines reach the host's log under the source "SBOM", in the windows'
// language. Main thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace Kelm::Sbom {

/// 0 for anything outside information, warning and error.
std::int32_t ClampLogLevel(std::int32_t ALevel);
/// The receiver that the plug-in gives its log while it runs.
void ForwardEngineLog(std::int32_t ALevel, std::string_view AText);

} // namespace Kelm::Sbom
