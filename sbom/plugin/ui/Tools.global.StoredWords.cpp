#include "sbom/plugin/ui/Tools.global.StoredWords.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Text.h"
#include "platform/ui/ComboBox.h"

#include <algorithm>

namespace Kelm::Sbom {
namespace {

const TStoredWord* FindWord(std::span<const TStoredWord> AWords, std::string_view AStored)
{
    const auto found =
        std::ranges::find_if(AWords, [&](const TStoredWord& AWord) { return SameText(AWord.Stored, AStored); });
    return found == AWords.end() ? nullptr : &*found;
}

} // namespace

std::string CaptionOfWord(std::span<const TStoredWord> AWords, std::string_view AStored)
{
    const auto* word = FindWord(AWords, AStored);
    return word ? Loc::Text(word->Key, word->Stored) : std::string(AStored);
}

std::string WordOfCaption(std::span<const TStoredWord> AWords, std::string_view AShown)
{
    for (const auto& word : AWords)
        if (SameText(AShown, word.Stored) || SameText(AShown, Loc::TextIn(true, word.Key, word.Stored)))
            return std::string(word.Stored);
    return std::string(AShown);
}

void AddCaptions(TComboBox& ACombo, std::span<const TStoredWord> AWords, std::span<const std::string_view> AStored)
{
    for (const auto stored : AStored)
        ACombo.Items().Add(CaptionOfWord(AWords, stored));
}

void AddCaptions(TComboBox& ACombo, std::span<const TStoredWord> AWords)
{
    for (const auto& word : AWords)
        ACombo.Items().Add(CaptionOfWord(AWords, word.Stored));
}

} // namespace Kelm::Sbom
