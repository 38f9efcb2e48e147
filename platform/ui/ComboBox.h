// A drop-down list, with or without a text field. Main thread only.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/core/Strings.h"

namespace Kelm {

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
TTypeInfo TypeInfoOf(TComboBoxStyle);

/// Its events tell of the user's doing only: setting the index or the text from code fires nothing.
class TComboBox : public TWinControl
{
public:
    KELM_PUBLISHED
    explicit TComboBox(TComponent* AOwner = nullptr);

    /// csDropDown, the initial style, lets the user type.
    TComboBoxStyle Style() const;
    void SetStyle(TComboBoxStyle AValue);
    TStringList& Items() { return FItems; }
    /// -1 when nothing is selected, as after filling the list.
    int ItemIndex() const;
    void SetItemIndex(int AIndex);
    std::string Text() const override;
    /// With csDropDownList it selects the item of that text, if there is one.
    void SetText(const std::string& AText) override;
    std::string TextHint() const { return FTextHint; }
    void SetTextHint(const std::string& AText);
    /// Chooses an item as a person does: fires OnClick, OnSelect and OnChange.
    void Choose(int AIndex);

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;

private:
    void ItemsChanged(TListChange AChange, int AIndex);

    TStringList FItems;
    THook FItemsHook;
    std::string FTextHint;
    int FItemIndex = -1;
    /// What the widget is until the constructor makes it a drop-down.
    TComboBoxStyle FStyle = csDropDownList;
};

} // namespace Kelm
