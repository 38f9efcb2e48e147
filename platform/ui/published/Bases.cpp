// The published members of the base controls, forms and containers.
#include "platform/ui/Containers.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Form.h"
#include "platform/ui/Hints.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/UnknownControl.h"
#include "platform/ui/core/ClassBuilder.h"
#include "platform/ui/published/OwnColor.h"
#include "platform/ui/qt/Peer.h"

namespace Kelm {

TTypeInfo TypeInfoOf(TAlign)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TAlign",
                               {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
}

TTypeInfo TypeInfoOf(TAnchors)
{
    return TTypeInfo::Ordinals(tkSet, "TAnchors", {"akLeft", "akTop", "akRight", "akBottom"});
}

TTypeInfo TypeInfoOf(TDragMode)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TDragMode", {"dmManual", "dmAutomatic"});
}

TTypeInfo TypeInfoOf(TFontStyles)
{
    return TTypeInfo::Ordinals(tkSet, "TFontStyles", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
}

TTypeInfo TypeInfoOf(TFontCharset)
{
    return {tkInteger,
            "TFontCharset",
            {{"ANSI_CHARSET", 0},
             {"DEFAULT_CHARSET", 1},
             {"SYMBOL_CHARSET", 2},
             {"MAC_CHARSET", 77},
             {"SHIFTJIS_CHARSET", 128},
             {"HANGEUL_CHARSET", 129},
             {"JOHAB_CHARSET", 130},
             {"GB2312_CHARSET", 134},
             {"CHINESEBIG5_CHARSET", 136},
             {"GREEK_CHARSET", 161},
             {"TURKISH_CHARSET", 162},
             {"VIETNAMESE_CHARSET", 163},
             {"HEBREW_CHARSET", 177},
             {"ARABIC_CHARSET", 178},
             {"BALTIC_CHARSET", 186},
             {"RUSSIAN_CHARSET", 204},
             {"THAI_CHARSET", 222},
             {"EASTEUROPE_CHARSET", 238},
             {"OEM_CHARSET", 255}}};
}

TTypeInfo TypeInfoOf(TCursor)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TCursor",
                               {"crDefault",  "crArrow",    "crIBeam",    "crHandPoint", "crHourGlass", "crCross",
                                "crSizeWE",   "crSizeNS",   "crDrag",     "crNoDrop",    "crNone",      "crSize",
                                "crSizeNESW", "crSizeNWSE", "crUpArrow",  "crHSplit",    "crVSplit",    "crMultiDrag",
                                "crSQLWait",  "crNo",       "crAppStart", "crHelp",      "crSizeAll"});
}

TTypeInfo TypeInfoOf(TFormBorderStyle)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TFormBorderStyle",
                               {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
}

TTypeInfo TypeInfoOf(TPosition)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TPosition",
                               {"poDesigned", "poScreenCenter", "poMainFormCenter", "poOwnerFormCenter", "poDefault",
                                "poDefaultPosOnly", "poDefaultSizeOnly", "poDesktopCenter"});
}

TTypeInfo TypeInfoOf(TWindowState)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"});
}

TTypeInfo TypeInfoOf(TTabPosition)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TTabPosition", {"tpTop", "tpBottom", "tpLeft", "tpRight"});
}

const TClassInfo& TFont::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TFont, TPersistent>("TFont")
                                       .InUnit("Vcl.Graphics")
                                       // No property has a default, as in the class library: a font
                                       // that is stored is written whole, so that one that became a
                                       // control's own keeps what it took from its parent.
                                       .Field("Charset", &TFont::Charset)
                                       .Field("Color", &TFont::Color)
                                       // The class library stores the height, and the size follows from it.
                                       .Property("Height", &TFont::Height, &TFont::SetHeight)
                                       .Field("Name", &TFont::Name)
                                       .Property("Size", &TFont::Size, &TFont::SetSize)
                                       .Field("Style", &TFont::Style)
                                       .NotStored("Size");
    return info;
}

namespace {

/// Margins and padding publish the same four sides, each with its own default.
template <class TSides>
TClassInfo SidesClass(const char* AName, int ADefault)
{
    return TClassBuilder<TSides, TPersistent>(AName)
        .InUnit("Vcl.Controls")
        .Field("Left", &TSides::Left, ADefault)
        .Field("Top", &TSides::Top, ADefault)
        .Field("Right", &TSides::Right, ADefault)
        .Field("Bottom", &TSides::Bottom, ADefault);
}

} // namespace

const TClassInfo& TMargins::StaticClass()
{
    static const TClassInfo info = SidesClass<TMargins>("TMargins", 3);
    return info;
}

const TClassInfo& TPadding::StaticClass()
{
    static const TClassInfo info = SidesClass<TPadding>("TPadding", 0);
    return info;
}

const TClassInfo& TControl::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TControl, TComponent>("TControl")
            .InUnit("Vcl.Controls")
            .Property("Left", &TControl::Left, &TControl::SetLeft)
            .Property("Top", &TControl::Top, &TControl::SetTop)
            .Property("Width", &TControl::Width, &TControl::SetWidth)
            .Property("Height", &TControl::Height, &TControl::SetHeight)
            .Property("Align", &TControl::Align, &TControl::SetAlign, alNone)
            .Property("AlignWithMargins", &TControl::AlignWithMargins, &TControl::SetAlignWithMargins, false)
            .Field("Anchors", &TControl::Anchors, TAnchors{akLeft, akTop})
            .Property("Action", &TControl::Action, &TControl::SetAction)
            .Property("Color", &TControl::Color, &TControl::SetColor, clDefault)
            .Property("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault)
            .Field("DragMode", &TControl::DragMode, dmManual)
            .Property("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
            .Part("Font", [](TControl& control) -> TFont& { return control.Peer().PublishedFont(); })
            .Property("Hint", &TControl::Hint, &TControl::SetHint, "")
            .Part("Margins", [](TControl& control) -> TMargins& { return control.Margins; })
            .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true)
            .Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
            .Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
            .Property("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
            .Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
            .Property("Visible", &TControl::Visible, &TControl::SetVisible, true)
            .Event("OnClick", &TControl::OnClick)
            .Event("OnContextPopup", &TControl::OnContextPopup, "TContextPopupEvent")
            .Event("OnDblClick", &TControl::OnDblClick)
            .Event("OnDragDrop", &TControl::OnDragDrop, "TDragDropEvent")
            .Event("OnDragOver", &TControl::OnDragOver, "TDragOverEvent")
            .Event("OnMouseDown", &TControl::OnMouseDown, "TMouseEvent")
            .Event("OnMouseEnter", &TControl::OnMouseEnter)
            .Event("OnMouseLeave", &TControl::OnMouseLeave)
            .Event("OnMouseMove", &TControl::OnMouseMove, "TMouseMoveEvent")
            .Event("OnMouseUp", &TControl::OnMouseUp, "TMouseEvent")
            .Event("OnResize", &TControl::OnResize)
            // What follows the parent is not stored; one's own is, with its companion false.
            .StoredIf("Font", [](const TControl& control) { return !control.ParentFont(); })
            .StoredIf("ShowHint", [](const TControl& control) { return !control.ParentShowHint(); });
    return info;
}

const TClassInfo& TWinControl::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TWinControl, TControl>("TWinControl")
            .InUnit("Vcl.Controls")
            .Part("Padding", [](TWinControl& control) -> TPadding& { return control.Padding; })
            .Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
            .Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
            .Event("OnEnter", &TWinControl::OnEnter)
            .Event("OnExit", &TWinControl::OnExit)
            .Event("OnKeyDown", &TWinControl::OnKeyDown, "TKeyEvent")
            .Event("OnKeyPress", &TWinControl::OnKeyPress, "TKeyPressEvent")
            .Event("OnKeyUp", &TWinControl::OnKeyUp, "TKeyEvent")
            .DefaultOfNew("TabStop")
            .StoredIf("TabOrder", [](const TWinControl& AControl) { return AControl.InTabOrder(); });
    return info;
}

const TClassInfo& TCustomControl::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TCustomControl, TWinControl>("TCustomControl")
                                       .InUnit("Vcl.Controls")
                                       .Property("Border", &TCustomControl::Border, &TCustomControl::SetBorder)
                                       .DefaultOfNew("Border");
    return info;
}

// A placeholder publishes what every control has and a designer shows: its place, its size and its alignment, and
// its place in the tab order. The rest of its text is kept as it was written.
const TClassInfo& TUnknownControl::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TUnknownControl, TComponent>("TUnknownControl")
            .Property("Left", &TControl::Left, &TControl::SetLeft)
            .Property("Top", &TControl::Top, &TControl::SetTop)
            .Property("Width", &TControl::Width, &TControl::SetWidth)
            .Property("Height", &TControl::Height, &TControl::SetHeight)
            .Property("Align", &TControl::Align, &TControl::SetAlign, alNone)
            .Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
            .StoredIf("TabOrder", [](const TUnknownControl& AControl) { return AControl.StoresTabOrder(); });
    return info;
}

const TClassInfo& TPaintBox::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TPaintBox, TCustomControl>("TPaintBox")
                                       .AsGraphicControl()
                                       .DefaultSize(105, 105)
                                       .InUnit("Vcl.ExtCtrls")
                                       .Event("OnPaint", &TPaintBox::OnPaint);
    return info;
}

const TClassInfo& TImage::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TImage, TCustomControl>("TImage").AsGraphicControl().DefaultSize(105, 105).InUnit("Vcl.ExtCtrls");
    return info;
}

const TClassInfo& TForm::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TForm, TWinControl>("TForm")
            .DefaultSize(640, 480)
            .InUnit("Vcl.Forms")
            .Property("Caption", &TForm::Caption, &TForm::SetCaption, "")
            .Property("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle, bsSizeable)
            .Property("ClientWidth", &TForm::ClientWidth,
                      [](TForm& form, int value) { form.SetClientSize(value, form.ClientHeight()); })
            .Property("ClientHeight", &TForm::ClientHeight,
                      [](TForm& form, int value) { form.SetClientSize(form.ClientWidth(), value); })
            .Field("KeyPreview", &TForm::KeyPreview, false)
            .Property("Menu", &TForm::Menu, &TForm::SetMenu)
            .Field("Position", &TForm::Position, poDefaultPosOnly)
            .Property("Visible", &TForm::Visible, &TForm::SetVisible, false)
            .Property("ShowHint", &TForm::ShowHint, &TForm::SetShowHint, false)
            .Property("WindowState", &TForm::WindowState, &TForm::SetWindowState, wsNormal)
            .Event("OnActivate", &TForm::OnActivate)
            .Event("OnClose", &TForm::OnClose, "TCloseEvent")
            .Event("OnCloseQuery", &TForm::OnCloseQuery, "TCloseQueryEvent")
            .Event("OnCreate", &TForm::OnCreate)
            .Event("OnDeactivate", &TForm::OnDeactivate)
            .Event("OnDestroy", &TForm::OnDestroy)
            .Event("OnHide", &TForm::OnHide)
            .Event("OnShow", &TForm::OnShow)
            // A form has no parent to follow.
            .NotStored("Width", "Height", "TabOrder", "TabStop", "ParentColor", "ParentFont", "ParentShowHint");
    return info;
}

const TClassInfo& TFrame::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TFrame, TWinControl>("TFrame").DefaultSize(320, 240).InUnit("Vcl.Forms");
    return info;
}

const TClassInfo& TPanel::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TPanel, TWinControl>("TPanel")
            .DefaultSize(185, 41)
            .InUnit("Vcl.ExtCtrls")
            .Property("Caption", &TPanel::Caption, &TPanel::SetCaption, "")
            .Property("Color", &Published::OwnColor<clBtnFace>, &TControl::SetColor, clBtnFace)
            .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
            .Property("Border", &TPanel::Border, &TPanel::SetBorder, false);
    return info;
}

const TClassInfo& TGroupBox::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TGroupBox, TWinControl>("TGroupBox")
                                       .DefaultSize(185, 105)
                                       .InUnit("Vcl.StdCtrls")
                                       .Property("Caption", &TGroupBox::Caption, &TGroupBox::SetCaption, "");
    return info;
}

const TClassInfo& TScrollBox::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TScrollBox, TWinControl>("TScrollBox").DefaultSize(185, 41).InUnit("Vcl.Forms");
    return info;
}

const TClassInfo& TSplitter::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TSplitter, TWinControl>("TSplitter")
                                       .AsGraphicControl()
                                       .DefaultSize(3, 100)
                                       .InUnit("Vcl.ExtCtrls")
                                       .Property("Align", &TControl::Align, &TControl::SetAlign, alLeft)
                                       .Property("Vertical", &TSplitter::Vertical, &TSplitter::SetVertical, false)
                                       .Event("OnMoved", &TSplitter::OnMoved);
    return info;
}

const TClassInfo& TCustomTabControl::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TCustomTabControl, TWinControl>("TCustomTabControl")
            .InUnit("Vcl.ComCtrls")
            .Property("TabPosition", &TCustomTabControl::TabPosition, &TCustomTabControl::SetTabPosition, tpTop)
            .Event("OnChange", &TCustomTabControl::OnChange)
            .Event("OnChanging", &TCustomTabControl::OnChanging, "TTabChangingEvent");
    return info;
}

const TClassInfo& TTabControl::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TTabControl, TCustomTabControl>("TTabControl")
                                       .DefaultSize(289, 193)
                                       .InUnit("Vcl.ComCtrls")
                                       .Part("Tabs", &TTabControl::Tabs)
                                       .Property("TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndex, -1);
    return info;
}

const TClassInfo& TTabSet::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TTabSet, TTabControl>("TTabSet")
                                       .DefaultSize(185, 21)
                                       .InUnit("Vcl.Tabs")
                                       .Property("TabIndex", &TTabSet::TabIndex, &TTabSet::Choose, -1);
    return info;
}

const TClassInfo& TTabSheet::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TTabSheet, TWinControl>("TTabSheet")
                                       .InUnit("Vcl.ComCtrls")
                                       .Property("Caption", &TTabSheet::Caption, &TTabSheet::SetCaption, "")
                                       .Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible, true)
                                       .Event("OnShow", &TTabSheet::OnShow)
                                       // Its place among the pages is its order, which the page control keeps.
                                       .Unpublished("TabOrder", "TabStop")
                                       .NotStored("Left", "Top", "Width", "Height", "Visible");
    return info;
}

const TClassInfo& TPageControl::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TPageControl, TCustomTabControl>("TPageControl")
                                       .DefaultSize(289, 193)
                                       .InUnit("Vcl.ComCtrls")
                                       .Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
    return info;
}

const TClassInfo& TCustomHint::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TCustomHint, TComponent>("TCustomHint").InUnit("Vcl.Controls");
    return info;
}

} // namespace Kelm
