// The plug-in's copy of the SBOM log, and how its lines reach the host's log under the source "SBOM": in the windows'
// language for the Kelm tab, in English for agents. Main thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

#include <cstdint>
#include <exception>
#include <string_view>

namespace Kelm::Sbom {

/// 0 for anything outside information, warning and error.
std::int32_t ClampLogLevel(std::int32_t ALevel);
/// A text that the engine wrote in English, such as a log line or the message of one of its errors, in the windows'
/// language beside the English, read back with the engine's wordings.
Loc::TBilingual EngineText(std::string_view AEnglish);
/// The message of a caught error in the windows' language beside the English: the German form that an error of the
/// platform carries, else its message read back with the engine's wordings.
Loc::TBilingual EngineErrorText(const std::exception& AError);
/// The message of a validation finding, which the engine words in English, in the windows' language.
std::string FindingText(std::string_view AEnglish);
/// What a result code of the engine means.
Loc::TBilingual EngineResultCaption(std::int32_t ACode);
/// The receivers that the plug-in gives its log while it runs: one for the engine's English lines, one for the
/// plug-in's own lines, which come in both languages.
void ForwardEngineLog(std::int32_t ALevel, std::string_view AText);
void ForwardPluginLog(std::int32_t ALevel, const Loc::TBilingual& AText);

} // namespace Kelm::Sbom
