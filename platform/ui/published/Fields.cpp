// The published members of labels, buttons and text fields.
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/core/ClassBuilder.h"
#include "platform/ui/published/OwnColor.h"

namespace Kelm {

TTypeInfo TypeInfoOf(TAlignment)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
}

TTypeInfo TypeInfoOf(TTextLayout)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TTextLayout", {"tlTop", "tlCenter", "tlBottom"});
}

TTypeInfo TypeInfoOf(TCheckBoxState)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});
}

TTypeInfo TypeInfoOf(TEllipsisPosition)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TEllipsisPosition",
                               {"epNone", "epPathEllipsis", "epEndEllipsis", "epWordEllipsis"});
}

TTypeInfo TypeInfoOf(TBevelShape)
{
    return TTypeInfo::Ordinals(
        tkEnumeration, "TBevelShape",
        {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"});
}

TTypeInfo TypeInfoOf(TBevelStyle)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TBevelStyle", {"bsLowered", "bsRaised"});
}

TTypeInfo TypeInfoOf(TProgressBarStyle)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TProgressBarStyle", {"pbstNormal", "pbstMarquee"});
}

TTypeInfo TypeInfoOf(TComboBoxStyle)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TComboBoxStyle",
                               {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
}

// A plain integer, as the IDE streams it: a stored form holds "ModalResult = 1", never the constant's name.
TTypeInfo TypeInfoOf(TModalResult)
{
    return {tkInteger, "TModalResult"};
}

const TClassInfo& TLabel::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TLabel, TControl>("TLabel")
            .InUnit("Vcl.StdCtrls")
            .Property("Caption", &TLabel::Caption, &TLabel::SetCaption, "")
            .Property("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, taLeftJustify)
            .Field("AutoSize", &TLabel::AutoSize, true)
            .Property("EllipsisPosition", &TLabel::EllipsisPosition, &TLabel::SetEllipsisPosition, epNone)
            .Property("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl)
            .Property("Layout", &TLabel::Layout, &TLabel::SetLayout, tlTop)
            .Property("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true)
            .Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);
    return info;
}

const TClassInfo& TLinkLabel::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TLinkLabel, TControl>("TLinkLabel").InUnit("Vcl.ExtCtrls");
    return info;
}

const TClassInfo& TBevel::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TBevel, TControl>("TBevel")
                                       .DefaultSize(50, 50)
                                       .InUnit("Vcl.ExtCtrls")
                                       .Property("Shape", &TBevel::Shape, &TBevel::SetShape, bsBox)
                                       .Property("Style", &TBevel::Style, &TBevel::SetStyle, bsLowered);
    return info;
}

const TClassInfo& TProgressBar::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TProgressBar, TWinControl>("TProgressBar")
                                       .DefaultSize(150, 17)
                                       .InUnit("Vcl.ComCtrls")
                                       .Property("Min", &TProgressBar::Min, &TProgressBar::SetMin, 0)
                                       .Property("Max", &TProgressBar::Max, &TProgressBar::SetMax, 100)
                                       .Property("Position", &TProgressBar::Position, &TProgressBar::SetPosition, 0)
                                       .Property("Style", &TProgressBar::Style, &TProgressBar::SetStyle, pbstNormal);
    return info;
}

const TClassInfo& TButtonControl::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TButtonControl, TWinControl>("TButtonControl")
                                       .InUnit("Vcl.StdCtrls")
                                       .Property("Caption", &TButtonControl::Caption, &TButtonControl::SetCaption, "");
    return info;
}

const TClassInfo& TButton::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TButton, TButtonControl>("TButton")
                                       .DefaultSize(75, 25)
                                       .InUnit("Vcl.StdCtrls")
                                       .Property("Cancel", &TButton::Cancel, &TButton::SetCancel, false)
                                       .Property("Default", &TButton::Default, &TButton::SetDefault, false)
                                       .Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, mrNone)
                                       // The system draws a button in its own colours.
                                       .Unpublished("Color", "ParentColor");
    return info;
}

const TClassInfo& TCheckBox::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TCheckBox, TButtonControl>("TCheckBox")
                                       .DefaultSize(97, 17)
                                       .InUnit("Vcl.StdCtrls")
                                       .Field("AllowGrayed", &TCheckBox::AllowGrayed, false)
                                       .Property("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, false)
                                       .Property("State", &TCheckBox::State, &TCheckBox::SetState, cbUnchecked);
    return info;
}

const TClassInfo& TRadioButton::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TRadioButton, TButtonControl>("TRadioButton")
                                       .DefaultSize(113, 17)
                                       .InUnit("Vcl.StdCtrls")
                                       .Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked, false);
    return info;
}

const TClassInfo& TRadioGroup::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TRadioGroup, TWinControl>("TRadioGroup")
                                       .DefaultSize(185, 105)
                                       .InUnit("Vcl.ExtCtrls")
                                       .Property("Caption", &TRadioGroup::Caption, &TRadioGroup::SetCaption, "")
                                       .Property("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns, 1)
                                       .Part("Items", &TRadioGroup::Items)
                                       .Property("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex, -1);
    return info;
}

const TClassInfo& TCustomEdit::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TCustomEdit, TWinControl>("TCustomEdit")
            .InUnit("Vcl.StdCtrls")
            .Property("Color", &Published::OwnColor<clWindow>, &TControl::SetColor, clWindow)
            .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
            .Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false)
            .Event("OnChange", &TCustomEdit::OnChange);
    return info;
}

const TClassInfo& TEdit::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TEdit, TCustomEdit>("TEdit")
                                       .DefaultSize(121, 23)
                                       .InUnit("Vcl.StdCtrls")
                                       .Field("MaxLength", &TEdit::MaxLength, 0)
                                       .Field("NumbersOnly", &TEdit::NumbersOnly, false)
                                       .Property("PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar, 0)
                                       .Property("Text", &TEdit::Text, &TEdit::SetText, "")
                                       .Property("TextHint", &TEdit::TextHint, &TEdit::SetTextHint, "");
    return info;
}

const TClassInfo& TMemo::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TMemo, TCustomEdit>("TMemo")
                                       .DefaultSize(185, 89)
                                       .InUnit("Vcl.StdCtrls")
                                       .Part("Lines", &TMemo::Lines)
                                       .Property("TextHint", &TMemo::TextHint, &TMemo::SetTextHint, "")
                                       .Property("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs, false)
                                       .Property("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, true);
    return info;
}

TTypeInfo TypeInfoOf(TDateTimeKind)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TDateTimeKind", {"dtkDate", "dtkTime"});
}

const TClassInfo& TDateTimePicker::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TDateTimePicker, TWinControl>("TDateTimePicker")
            .DefaultSize(186, 23)
            .InUnit("Vcl.ComCtrls")
            .Property("Date", &TDateTimePicker::Date, &TDateTimePicker::SetDate)
            .Property("Time", &TDateTimePicker::Time, &TDateTimePicker::SetTime)
            .Property("Kind", &TDateTimePicker::Kind, &TDateTimePicker::SetKind, dtkDate)
            .Property("Color", &Published::OwnColor<clWindow>, &TControl::SetColor, clWindow)
            .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
            .Event("OnChange", &TDateTimePicker::OnChange);
    return info;
}

const TClassInfo& TSpinEdit::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TSpinEdit, TCustomEdit>("TSpinEdit")
                                       .DefaultSize(121, 24)
                                       .InUnit("Vcl.Samples.Spin")
                                       .Property(
                                           "MaxValue", &TSpinEdit::MaxValue,
                                           [](TSpinEdit& edit, int value) { edit.SetRange(edit.MinValue(), value); }, 0)
                                       .Property(
                                           "MinValue", &TSpinEdit::MinValue,
                                           [](TSpinEdit& edit, int value) { edit.SetRange(value, edit.MaxValue()); }, 0)
                                       .Property("Value", &TSpinEdit::Value, &TSpinEdit::SetValue, 0);
    return info;
}

const TClassInfo& TComboBox::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TComboBox, TWinControl>("TComboBox")
            .DefaultSize(145, 23)
            .InUnit("Vcl.StdCtrls")
            .Property("Color", &Published::OwnColor<clWindow>, &TControl::SetColor, clWindow)
            .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
            .Property("Style", &TComboBox::Style, &TComboBox::SetStyle, csDropDown)
            .Part("Items", &TComboBox::Items)
            .Property("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex, -1)
            .Property("Text", &TComboBox::Text, &TComboBox::SetText, "")
            .Property("TextHint", &TComboBox::TextHint, &TComboBox::SetTextHint, "")
            .Event("OnChange", &TComboBox::OnChange)
            .Event("OnDropDown", &TComboBox::OnDropDown)
            .Event("OnSelect", &TComboBox::OnSelect);
    return info;
}

} // namespace Kelm
