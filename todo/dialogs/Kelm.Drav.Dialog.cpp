#include "todo/dialogs/Kelm.Drav.Dialog.h"

#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm::Drav {

TDravDialog::TDravDialog(const std::string& AName, const std::string& ACaption) : TBaseDialog(AName)
{
    SetCaption(ACaption);
}

TLabel& TDravDialog::MakeFieldLabel(const std::string& AName, const std::string& ACaption)
{
    auto& label = Make<TLabel>(AName, ACaption);
    label.SetFontStyle({fsBold});
    return label;
}

void TDravDialog::EmphasizeCaption(const TWinControl& AField)
{
    CaptionOf(AField).SetFontStyle({fsBold});
}

TLabel& TDravDialog::MakeValueLabel(const std::string& AName)
{
    auto& label = Make<TLabel>(AName);
    label.SetShowAccelChar(false);
    label.SetEllipsisPosition(epEndEllipsis);
    return label;
}

TComboBox& TDravDialog::MakeChoice(const std::string& AName, TWords AWords)
{
    auto& combo = Make<TComboBox>(AName);
    OfferWords(combo, AWords);
    return combo;
}

TComboBox& TDravDialog::MakeChoice(const TCaptionRow& ACaption, const std::string& AName, TWords AWords)
{
    auto& combo = MakeField<TComboBox>(ACaption, AName);
    OfferWords(combo, AWords);
    return combo;
}

TComboBox& TDravDialog::MakeChoice(const TCaptionRow& ACaption, const std::string& AName, TWords AWords,
                                   TDravWordSet ASet)
{
    auto& combo = MakeField<TComboBox>(ACaption, AName);
    combo.SetStyle(csDropDownList);
    for (const auto word : AWords)
        combo.Items().Add(WordCaption(ASet, word));
    return combo;
}

void TDravDialog::OfferWords(TComboBox& ACombo, TWords AWords)
{
    ACombo.SetStyle(csDropDownList);
    SetItems(ACombo, AWords);
}

void SetItems(TComboBox& ACombo, TWords AWords)
{
    ACombo.Items().Assign(std::vector<std::string>(AWords.begin(), AWords.end()));
}

void SelectWord(TComboBox& ACombo, std::string_view AWord)
{
    ACombo.SetItemIndex(ACombo.Items().IndexOf(AWord));
}

void SelectWord(TComboBox& ACombo, TWords AWords, std::string_view AWord)
{
    const auto found = std::ranges::find_if(AWords, [&](std::string_view AItem) { return SameText(AItem, AWord); });
    ACombo.SetItemIndex(found == AWords.end() ? -1 : static_cast<int>(found - AWords.begin()));
}

std::string ChosenWord(const TComboBox& ACombo, TWords AWords)
{
    const int index = ACombo.ItemIndex();
    return index >= 0 && index < std::ssize(AWords) ? std::string(AWords[index]) : std::string();
}

void EnableControls(std::initializer_list<std::reference_wrapper<TControl>> AControls, bool AEnabled)
{
    for (TControl& control : AControls)
        control.SetEnabled(AEnabled);
}

} // namespace Kelm::Drav
