// The published members of glyph buttons, scroll bars, shapes, up-down buttons, buttoned edits, colour boxes and
// picture lists.
#include "platform/ui/ButtonedEdit.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/ComboBoxEx.h"
#include "platform/ui/GlyphButtons.h"
#include "platform/ui/Images.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Shape.h"
#include "platform/ui/UpDown.h"
#include "platform/ui/core/ClassBuilder.h"
#include "platform/ui/published/OwnColor.h"

namespace Kelm {

TTypeInfo TypeInfoOf(TButtonLayout)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TButtonLayout",
                               {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
}

TTypeInfo TypeInfoOf(TBitBtnKind)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TBitBtnKind",
                               {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort",
                                "bkRetry", "bkIgnore", "bkAll"});
}

TTypeInfo TypeInfoOf(TScrollBarKind)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TScrollBarKind", {"sbHorizontal", "sbVertical"});
}

TTypeInfo TypeInfoOf(TStoredPenStyle)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TPenStyle",
                               {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame",
                                "psUserStyle", "psAlternate"});
}

TTypeInfo TypeInfoOf(TPenMode)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TPenMode",
                               {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
                                "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask",
                                "pmNotMask", "pmXor", "pmNotXor"});
}

TTypeInfo TypeInfoOf(TBrushStyle)
{
    return TTypeInfo::Ordinals(
        tkEnumeration, "TBrushStyle",
        {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"});
}

TTypeInfo TypeInfoOf(TShapeType)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TShapeType",
                               {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"});
}

TTypeInfo TypeInfoOf(TUDAlignButton)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TUDAlignButton", {"udLeft", "udRight"});
}

TTypeInfo TypeInfoOf(TUDOrientation)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TUDOrientation", {"udHorizontal", "udVertical"});
}

TTypeInfo TypeInfoOf(TColorBoxStyle)
{
    return TTypeInfo::Ordinals(tkSet, "TColorBoxStyle",
                               {"cbStandardColors", "cbExtendedColors", "cbSystemColors", "cbIncludeNone",
                                "cbIncludeDefault", "cbCustomColor", "cbPrettyNames", "cbCustomColors"});
}

TTypeInfo TypeInfoOf(TComboBoxExStyle)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TComboBoxExStyle", {"csExDropDown", "csExSimple", "csExDropDownList"});
}

const TClassInfo& TSpeedButton::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TSpeedButton, TControl>("TSpeedButton")
                                       .DefaultSize(23, 22)
                                       .InUnit("Vcl.Buttons")
                                       .Field("AllowAllUp", &TSpeedButton::AllowAllUp, false)
                                       .Property("Caption", &TSpeedButton::Caption, &TSpeedButton::SetCaption, "")
                                       .Property("Down", &TSpeedButton::Down, &TSpeedButton::SetDown, false)
                                       .Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, false)
                                       .Field("GroupIndex", &TSpeedButton::GroupIndex, 0)
                                       .Field("Layout", &TSpeedButton::Layout, blGlyphLeft)
                                       .Field("Margin", &TSpeedButton::Margin, -1)
                                       .Field("NumGlyphs", &TSpeedButton::NumGlyphs, 1)
                                       .Field("Spacing", &TSpeedButton::Spacing, 4)
                                       .Field("Transparent", &TSpeedButton::Transparent, true);
    return info;
}

const TClassInfo& TBitBtn::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TBitBtn, TButton>("TBitBtn")
            .InUnit("Vcl.Buttons")
            .Property("Kind", &TBitBtn::Kind, &TBitBtn::SetKind, bkCustom)
            .Field("Layout", &TBitBtn::Layout, blGlyphLeft)
            .Field("Margin", &TBitBtn::Margin, -1)
            .Field("NumGlyphs", &TBitBtn::NumGlyphs, 1)
            .Field("Spacing", &TBitBtn::Spacing, 4)
            .StoredIf("Caption",
                      [](const TBitBtn& AButton) {
                          return AButton.Kind() == bkCustom ||
                                 AButton.Caption() != TBitBtn::LookOf(AButton.Kind()).Caption;
                      })
            .StoredIf(
                "ModalResult",
                [](const TBitBtn& AButton) { return AButton.ModalResult() != TBitBtn::LookOf(AButton.Kind()).Result; })
            .StoredIf(
                "Default",
                [](const TBitBtn& AButton) { return AButton.Default() != TBitBtn::LookOf(AButton.Kind()).Default; })
            .StoredIf("Cancel", [](const TBitBtn& AButton) {
                return AButton.Cancel() != TBitBtn::LookOf(AButton.Kind()).Cancel;
            });
    return info;
}

const TClassInfo& TScrollBar::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TScrollBar, TWinControl>("TScrollBar")
            .DefaultSize(121, 17)
            .InUnit("Vcl.StdCtrls")
            .Property("Kind", &TScrollBar::Kind, &TScrollBar::SetKind, sbHorizontal)
            .Property("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange, 1)
            .Property("Max", &TScrollBar::Max, &TScrollBar::SetMax, 100)
            .Property("Min", &TScrollBar::Min, &TScrollBar::SetMin, 0)
            .Field("PageSize", &TScrollBar::PageSize, 0)
            .Property("Position", &TScrollBar::Position, &TScrollBar::SetPosition, 0)
            .Property("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange, 1)
            .Event("OnChange", &TScrollBar::OnChange)
            .Event("OnScroll", &TScrollBar::OnScroll, "TScrollEvent");
    return info;
}

const TClassInfo& TShapePen::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TShapePen, TPersistent>("TPen")
                                       .InUnit("Vcl.Graphics")
                                       .Field("Color", &TShapePen::Color, clBlack)
                                       .Field("Mode", &TShapePen::Mode, pmCopy)
                                       .Field("Style", &TShapePen::Style, psStoredSolid)
                                       .Field("Width", &TShapePen::Width, 1);
    return info;
}

const TClassInfo& TShapeBrush::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TShapeBrush, TPersistent>("TBrush")
                                       .InUnit("Vcl.Graphics")
                                       .Field("Color", &TShapeBrush::Color, clWhite)
                                       .Field("Style", &TShapeBrush::Style, bsSolid);
    return info;
}

const TClassInfo& TShape::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TShape, TControl>("TShape")
                                       .DefaultSize(65, 65)
                                       .InUnit("Vcl.ExtCtrls")
                                       .Part("Brush", [](TShape& AShape) -> TShapeBrush& { return AShape.Brush(); })
                                       .Part("Pen", [](TShape& AShape) -> TShapePen& { return AShape.Pen(); })
                                       .Property("Shape", &TShape::Shape, &TShape::SetShape, stRectangle);
    return info;
}

const TClassInfo& TUpDown::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TUpDown, TWinControl>("TUpDown")
            .DefaultSize(17, 25)
            .InUnit("Vcl.ComCtrls")
            .Field("AlignButton", &TUpDown::AlignButton, udRight)
            .Field("ArrowKeys", &TUpDown::ArrowKeys, true)
            .Property("Associate", &TUpDown::Associate, &TUpDown::SetAssociate)
            .Field("Increment", &TUpDown::Increment, 1)
            .Field("Max", &TUpDown::Max, 100)
            .Field("Min", &TUpDown::Min, 0)
            .Property("Orientation", &TUpDown::Orientation, &TUpDown::SetOrientation, udVertical)
            .Field("Position", &TUpDown::Position, 0)
            .Field("Thousands", &TUpDown::Thousands, true)
            .Field("Wrap", &TUpDown::Wrap, false)
            .Event("OnChanging", &TUpDown::OnChanging, "TUDChangingEvent")
            .Event("OnClick", &TUpDown::OnClickButton, "TUDClickEvent");
    return info;
}

const TClassInfo& TEditButton::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TEditButton, TPersistent>("TEditButton")
            .InUnit("Vcl.ExtCtrls")
            .Field("DisabledImageIndex", &TEditButton::DisabledImageIndex, -1)
            .Property("DropDownMenu", &TEditButton::DropDownMenu, &TEditButton::SetDropDownMenu)
            .Field("Enabled", &TEditButton::Enabled, true)
            .Field("Hint", &TEditButton::Hint, "")
            .Field("HotImageIndex", &TEditButton::HotImageIndex, -1)
            .Field("ImageIndex", &TEditButton::ImageIndex, -1)
            .Field("PressedImageIndex", &TEditButton::PressedImageIndex, -1)
            .Field("Visible", &TEditButton::Visible, false);
    return info;
}

const TClassInfo& TButtonedEdit::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TButtonedEdit, TEdit>("TButtonedEdit")
                                       .InUnit("Vcl.ExtCtrls")
                                       .Property("Images", &TButtonedEdit::Images, &TButtonedEdit::SetImages)
                                       .Part("LeftButton", &TButtonedEdit::LeftButton)
                                       .Part("RightButton", &TButtonedEdit::RightButton)
                                       .Event("OnLeftButtonClick", &TButtonedEdit::OnLeftButtonClick)
                                       .Event("OnRightButtonClick", &TButtonedEdit::OnRightButtonClick);
    return info;
}

const TClassInfo& TColorBox::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TColorBox, TWinControl>("TColorBox")
            .DefaultSize(145, 22)
            .InUnit("Vcl.ExtCtrls")
            .Field("DefaultColorColor", &TColorBox::DefaultColorColor, clBlack)
            .Field("NoneColorColor", &TColorBox::NoneColorColor, clBlack)
            .Property("Color", &Published::OwnColor<clWindow>, &TControl::SetColor, clWindow)
            .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
            .Property("Selected", &TColorBox::Selected, &TColorBox::SetSelected, clBlack)
            .Property("Style", &TColorBox::ColorStyle, &TColorBox::SetColorStyle,
                      TColorBoxStyle{cbStandardColors, cbExtendedColors, cbSystemColors})
            .Event("OnChange", &TColorBox::OnChange)
            .Event("OnDropDown", &TColorBox::OnDropDown)
            .Event("OnSelect", &TColorBox::OnSelect);
    return info;
}

const TClassInfo& TComboExItem::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TComboExItem, TCollectionItem>("TComboExItem")
            .InUnit("Vcl.ComCtrls")
            .Property("Caption", &TComboExItem::Caption, &TComboExItem::SetCaption, "")
            .Property("ImageIndex", &TComboExItem::ImageIndex, &TComboExItem::SetImageIndex, -1)
            .Property("Indent", &TComboExItem::Indent, &TComboExItem::SetIndent, -1)
            .Property("OverlayImageIndex", &TComboExItem::OverlayImageIndex, &TComboExItem::SetOverlayImageIndex, -1)
            .Property("SelectedImageIndex", &TComboExItem::SelectedImageIndex, &TComboExItem::SetSelectedImageIndex,
                      -1);
    return info;
}

const TClassInfo& TComboBoxEx::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TComboBoxEx, TWinControl>("TComboBoxEx")
            .DefaultSize(145, 22)
            .InUnit("Vcl.ComCtrls")
            .Property("Images", &TComboBoxEx::Images, &TComboBoxEx::SetImages)
            .Part("ItemsEx", &TComboBoxEx::ItemsEx)
            .Property("Color", &Published::OwnColor<clWindow>, &TControl::SetColor, clWindow)
            .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
            .Property("Style", &TComboBoxEx::ExStyle, &TComboBoxEx::SetExStyle, csExDropDown)
            .Property("Text", &TComboBoxEx::Text, &TComboBoxEx::SetText, "")
            .Event("OnChange", &TComboBoxEx::OnChange)
            .Event("OnDropDown", &TComboBoxEx::OnDropDown)
            .Event("OnSelect", &TComboBoxEx::OnSelect);
    return info;
}

} // namespace Kelm
