// The published members of actions, menus, bars and the components that show nothing.
#include "platform/ui/Bars.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Timer.h"
#include "platform/ui/core/ClassBuilder.h"

namespace Kelm {

TTypeInfo TypeInfoOf(TToolButtonStyle)
{
    return TTypeInfo::Ordinals(
        tkEnumeration, "TToolButtonStyle",
        {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider", "tbsTextButton", "tbsWholeDropDown"});
}

TTypeInfo TypeInfoOf(TPopupAlignment)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TPopupAlignment", {"paLeft", "paRight", "paCenter"});
}

const TClassInfo& TCommandComponent::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TCommandComponent, TComponent>("TCommandComponent")
            .InUnit("Vcl.ActnList")
            .Field("AutoCheck", &TCommandComponent::AutoCheck, false)
            .Property("Caption", &TCommandComponent::Caption, &TCommandComponent::SetCaption, "")
            .Property("Checked", &TCommandComponent::Checked, &TCommandComponent::SetChecked, false)
            .Property("Enabled", &TCommandComponent::Enabled, &TCommandComponent::SetEnabled, true)
            .Property("Hint", &TCommandComponent::Hint, &TCommandComponent::SetHint, "")
            .Property("ImageIndex", &TCommandComponent::ImageIndex, &TCommandComponent::SetImageIndex, -1)
            .Property("ShortCut", &TCommandComponent::ShortCut, &TCommandComponent::SetShortCut, 0)
            .Property("Visible", &TCommandComponent::Visible, &TCommandComponent::SetVisible, true);
    return info;
}

const TClassInfo& TCustomAction::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TCustomAction, TCommandComponent>("TCustomAction")
                                       .InUnit("Vcl.ActnList")
                                       .Field("Category", &TCustomAction::Category, "")
                                       .Event("OnExecute", &TCustomAction::OnExecute)
                                       .Event("OnUpdate", &TCustomAction::OnUpdate);
    return info;
}

const TClassInfo& TAction::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TAction, TCustomAction>("TAction").InUnit("Vcl.ActnList");
    return info;
}

const TClassInfo& TActionList::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TActionList, TComponent>("TActionList")
                                       .InUnit("Vcl.ActnList")
                                       .Property("Images", &TActionList::Images, &TActionList::SetImages);
    return info;
}

const TClassInfo& TMenuItem::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TMenuItem, TCommandComponent>("TMenuItem")
                                       .InUnit("Vcl.Menus")
                                       .Property("Action", &TMenuItem::Action, &TMenuItem::SetAction)
                                       .Field("Default", &TMenuItem::Default, false)
                                       .Field("GroupIndex", &TMenuItem::GroupIndex, 0)
                                       .Field("RadioItem", &TMenuItem::RadioItem, false)
                                       .Event("OnClick", &TMenuItem::OnClick);
    return info;
}

const TClassInfo& TMenu::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TMenu, TComponent>("TMenu")
                                       .InUnit("Vcl.Menus")
                                       .Property("Images", &TMenu::Images, &TMenu::SetImages);
    return info;
}

const TClassInfo& TMainMenu::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TMainMenu, TMenu>("TMainMenu").InUnit("Vcl.Menus");
    return info;
}

const TClassInfo& TPopupMenu::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TPopupMenu, TMenu>("TPopupMenu")
                                       .InUnit("Vcl.Menus")
                                       .Field("Alignment", &TPopupMenu::Alignment, paLeft)
                                       .Field("AutoPopup", &TPopupMenu::AutoPopup, true)
                                       .Event("OnClose", &TPopupMenu::OnClose)
                                       .Event("OnPopup", &TPopupMenu::OnPopup);
    return info;
}

const TClassInfo& TToolButton::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TToolButton, TWinControl>("TToolButton")
            .AsGraphicControl()
            .DefaultSize(23, 22)
            .InUnit("Vcl.ComCtrls")
            .Property("Caption", &TToolButton::Caption, &TToolButton::SetCaption, "")
            .Property("Down", &TToolButton::Down, &TToolButton::SetDown, false)
            .Property("DropdownMenu", &TToolButton::DropdownMenu, &TToolButton::SetDropdownMenu)
            .Property("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex, -1)
            .Property("Style", &TToolButton::Style, &TToolButton::SetStyle, tbsButton);
    return info;
}

const TClassInfo& TToolBar::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TToolBar, TWinControl>("TToolBar")
            .DefaultSize(150, 29)
            .InUnit("Vcl.ComCtrls")
            .Property("Align", &TControl::Align, &TControl::SetAlign, alTop)
            .Field("ButtonHeight", &TToolBar::ButtonHeight, 22)
            .Field("ButtonWidth", &TToolBar::ButtonWidth, 23)
            .Property("Images", &TToolBar::Images, &TToolBar::SetImages)
            .Property("ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions, false);
    return info;
}

const TClassInfo& TStatusPanel::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TStatusPanel, TCollectionItem>("TStatusPanel")
                                       .InUnit("Vcl.ComCtrls")
                                       .Property("Text", &TStatusPanel::Text, &TStatusPanel::SetText, "")
                                       .Property("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth, 50);
    return info;
}

const TClassInfo& TStatusBar::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TStatusBar, TCustomControl>("TStatusBar")
                                       .DefaultSize(150, 19)
                                       .InUnit("Vcl.ComCtrls")
                                       .Property("Align", &TControl::Align, &TControl::SetAlign, alBottom)
                                       .Part("Panels", &TStatusBar::Panels)
                                       .Property("SimpleText", &TStatusBar::Text, &TStatusBar::SetText, "")
                                       // A status bar takes no focus.
                                       .Unpublished("TabOrder", "TabStop");
    return info;
}

const TClassInfo& TImageList::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TImageList, TComponent>("TImageList")
                                       .InUnit("Vcl.Controls")
                                       .Field("Width", &TImageList::Width, 16)
                                       .Field("Height", &TImageList::Height, 16);
    return info;
}

const TClassInfo& TTimer::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TTimer, TComponent>("TTimer")
                                       .InUnit("Vcl.ExtCtrls")
                                       .Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true)
                                       .Property("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000)
                                       .Event("OnTimer", &TTimer::OnTimer);
    return info;
}

} // namespace Kelm
