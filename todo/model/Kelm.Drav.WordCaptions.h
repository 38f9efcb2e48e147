// The names that windows give the stored words of a to-do, in the window's language: a status or a priority by its
// name ("In Progress", "High"), the words of the other sets as they are stored in an English window. Files, the
// service and agents keep the words. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::Drav {

enum TDravWordSet { dwsStatus, dwsPriority, dwsCriterionState, dwsCriterionKind, dwsLinkState, dwsLinkType };

/// A word that the set does not know is shown as it is.
std::string WordCaption(TDravWordSet ASet, std::string_view AWord);
/// With the English caption that the caller gives, such as a board column's title.
std::string WordCaption(TDravWordSet ASet, std::string_view AWord, std::string_view AEnglish);

} // namespace Kelm::Drav
