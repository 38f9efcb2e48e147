#include "todo/dialogs/Kelm.Drav.Dialog.h"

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

void EnableControls(std::initializer_list<std::reference_wrapper<TControl>> AControls, bool AEnabled)
{
    for (TControl& control : AControls)
        control.SetEnabled(AEnabled);
}

} // namespace Kelm::Drav
