/*
 * Builds a translation key from the word's set and its normalised spelling and looks the caption
 * up, with the caller's English as the text to fall back on.
 */
#include "todo/model/Kelm.Drav.WordCaptions.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Text.h"

namespace Kelm::Drav {
namespace {

// Indexed by TDravWordSet, so the order must follow the enum. A status " Done" gives
// "Word.Status.done".
constexpr std::string_view SetKeys[] = {"Word.Status.",        "Word.Priority.",  "Word.CriterionState.",
                                        "Word.CriterionKind.", "Word.LinkState.", "Word.LinkType."};

} // namespace

std::string WordCaption(TDravWordSet ASet, std::string_view AWord)
{
    return WordCaption(ASet, AWord, AWord);
}

std::string WordCaption(TDravWordSet ASet, std::string_view AWord, std::string_view AEnglish)
{
    // Files written by hand may spell a word in capitals.
    return Loc::Text(std::string(SetKeys[ASet]).append(LowerCase(Trim(AWord))), AEnglish);
}

} // namespace Kelm::Drav
