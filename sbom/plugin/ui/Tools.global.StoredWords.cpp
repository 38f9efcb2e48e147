/*
 * Converts between stored words and shown captions by a linear search of a table. Text that
 * matches no entry passes through both directions unchanged. TWordCaptions adds a memory to this:
 * Shown notes each text that reading back would alter, and Stored looks at those notes before the
 * table. A list's texts therefore have to go through Shown before Stored reads them back.
 */
#include "sbom/plugin/ui/Tools.global.StoredWords.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Text.h"
#include "platform/ui/ComboBox.h"
#include "sbom/engine/document/ExternalReferenceTypes.h"

#include <algorithm>
#include <array>

namespace Kelm::Sbom {
namespace {

const TStoredWord* FindWord(std::span<const TStoredWord> AWords, std::string_view AStored)
{
    const auto found = std::ranges::find(AWords, AStored, &TStoredWord::Stored);
    return found == AWords.end() ? nullptr : &*found;
}

/// The engine's list of the types, with a key made of each name; the words point into the keys.
class TReferenceTypeWords
{
public:
    TReferenceTypeWords()
    {
        for (size_t i = 0; i < std::size(ExternalReferenceTypes); ++i) {
            FKeys[i] = "Sbom.RefType." + std::string(ExternalReferenceTypes[i]);
            // Each Key is a view into the string in FKeys at the same index, so FKeys must not
            // change after this loop.
            FWords[i] = {ExternalReferenceTypes[i], FKeys[i]};
        }
    }
    // A copy's words would still point into the keys of the object it was copied from.
    TReferenceTypeWords(const TReferenceTypeWords&) = delete;
    TReferenceTypeWords& operator=(const TReferenceTypeWords&) = delete;

    std::span<const TStoredWord> Words() const { return FWords; }

private:
    std::array<std::string, std::size(ExternalReferenceTypes)> FKeys;
    std::array<TStoredWord, std::size(ExternalReferenceTypes)> FWords;
};

} // namespace

std::span<const TStoredWord> ExternalReferenceTypeWords()
{
    // Built on the first call and kept until the program ends, so the returned span stays valid.
    static const TReferenceTypeWords words;
    return words.Words();
}

std::string CaptionOfWord(std::span<const TStoredWord> AWords, std::string_view AStored)
{
    const auto* word = FindWord(AWords, AStored);
    return word ? Loc::Text(word->Key, word->Stored) : std::string(AStored);
}

std::string WordOfCaption(std::span<const TStoredWord> AWords, std::string_view AShown)
{
    // The first match in table order wins. The stored word is compared exactly, its caption
    // without regard to case.
    for (const auto& word : AWords)
        if (AShown == word.Stored || SameText(AShown, Loc::TextIn(true, word.Key, word.Stored)))
            return std::string(word.Stored);
    return std::string(AShown);
}

std::string TWordCaptions::Shown(std::string_view AStored)
{
    auto trimmed = Trim(AStored);
    // The first test finds texts that show as themselves, the second those that would be stored as
    // something else.
    if (CaptionOfWord(FWords, trimmed) == trimmed && WordOfCaption(FWords, trimmed) != trimmed)
        FAsWritten.push_back(std::move(trimmed));
    return CaptionOfWord(FWords, AStored);
}

std::string TWordCaptions::Stored(std::string_view AShown) const
{
    auto trimmed = Trim(AShown);
    if (std::ranges::find(FAsWritten, trimmed) != FAsWritten.end())
        return trimmed;
    return WordOfCaption(FWords, trimmed);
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
