// What the to-do dialogs share. They have no owner component, so the IDE's main window owns them, or the dialog they
// were opened from. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseDialog.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "todo/model/Kelm.Drav.Vocabulary.h"
#include "todo/model/Kelm.Drav.WordCaptions.h"

namespace Kelm::Drav {

class TDravDialog : public TBaseDialog
{
protected:
    TDravDialog(const std::string& AName, const std::string& ACaption);

    TLabel& MakeFieldLabel(const std::string& AName, const std::string& ACaption);
    /// A field with its caption (see Labeled), which is bold as MakeFieldLabel makes it.
    template <class T>
    T& MakeField(const TCaptionRow& ACaption, const std::string& AName)
    {
        auto& field = Labeled<T>(*this, ACaption, AName);
        EmphasizeCaption(field);
        return field;
    }
    /// For a text that comes from a file.
    TLabel& MakeValueLabel(const std::string& AName);
    TComboBox& MakeChoice(const std::string& AName, TWords AWords);
    TComboBox& MakeChoice(const TCaptionRow& ACaption, const std::string& AName, TWords AWords);
    /// The items name the words (see WordCaption); SelectWord and ChosenWord with the same words go between them.
    TComboBox& MakeChoice(const TCaptionRow& ACaption, const std::string& AName, TWords AWords, TDravWordSet ASet);

private:
    static void EmphasizeCaption(const TWinControl& AField);
    static void OfferWords(TComboBox& ACombo, TWords AWords);
};

void SetItems(TComboBox& ACombo, TWords AWords);
/// Ignores case. A word that is not in the list selects nothing.
void SelectWord(TComboBox& ACombo, std::string_view AWord);
/// For items that name AWords in their order.
void SelectWord(TComboBox& ACombo, TWords AWords, std::string_view AWord);
/// The word whose name is chosen; empty when none is.
std::string ChosenWord(const TComboBox& ACombo, TWords AWords);
void EnableControls(std::initializer_list<std::reference_wrapper<TControl>> AControls, bool AEnabled);

} // namespace Kelm::Drav
