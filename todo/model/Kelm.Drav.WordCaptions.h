// The names that windows give the stored words of a to-do: German ones in a German window, and in an English one the
// word itself or the caption that the caller gives. Files, the service and agents keep the words. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::Drav {

enum TDravWordSet { dwsStatus, dwsPriority, dwsCriterionState, dwsCriterionKind, dwsLinkState, dwsLinkType };

/// A word that the set does not know is shown as it is.
std::string WordCaption(TDravWordSet ASet, std::string_view AWord);
std::string WordCaption(TDravWordSet ASet, std::string_view AWord, std::string_view AEnglish);

} // namespace Kelm::Drav
