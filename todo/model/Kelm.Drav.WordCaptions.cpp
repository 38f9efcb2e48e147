#include "todo/model/Kelm.Drav.WordCaptions.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Text.h"

namespace Kelm::Drav {
namespace {

constexpr std::string_view SetKeys[] = {"Word.Status.",        "Word.Priority.",  "Word.CriterionState.",
                                        "Word.CriterionKind.", "Word.LinkState.", "Word.LinkType."};

struct TEnglishName
{
    TDravWordSet Set;
    std::string_view Word;
    std::string_view Name;
};

// The names of the status bar's segments and of the board's columns.
constexpr TEnglishName EnglishNames[] = {
    {dwsStatus, "open", "Backlog"},      {dwsStatus, "tbd", "TBD"},         {dwsStatus, "in_progress", "In Progress"},
    {dwsStatus, "testing", "Testing"},   {dwsStatus, "done", "Done"},       {dwsStatus, "cancelled", "Cancelled"},
    {dwsStatus, "deferred", "Deferred"}, {dwsStatus, "ext", "External"},    {dwsPriority, "critical", "Critical"},
    {dwsPriority, "high", "High"},       {dwsPriority, "normal", "Normal"}, {dwsPriority, "low", "Low"}};

} // namespace

std::string WordCaption(TDravWordSet ASet, std::string_view AWord)
{
    const auto word = LowerCase(Trim(AWord));
    for (const auto& name : EnglishNames)
        if (name.Set == ASet && name.Word == word)
            return WordCaption(ASet, AWord, name.Name);
    return WordCaption(ASet, AWord, AWord);
}

std::string WordCaption(TDravWordSet ASet, std::string_view AWord, std::string_view AEnglish)
{
    // Files written by hand may spell a word in capitals.
    return Loc::Text(std::string(SetKeys[ASet]).append(LowerCase(Trim(AWord))), AEnglish);
}

} // namespace Kelm::Drav
