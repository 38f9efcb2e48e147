// Written by scripts/written-order.py from forms that the IDE wrote; run it again rather than edit this.
#include "platform/ui/core/WrittenOrder.h"

namespace Kelm {
namespace {

// One class's row. It is a plain aggregate, so a row is written as braces: the class name, then
// the names. Both members only view their text. That holds because the table is filled from string
// literals, which last as long as the program; a view of a temporary string would dangle.
struct TWrittenOrder
{
    // Compared with its case, so "tedit" does not find the row of "TEdit". Of two rows with the
    // same name, the later would never be reached.
    std::string_view ClassName;
    // The position is the information, so sorting a list would destroy it. Left and Top show why a
    // list belongs to one class: TEdit begins with them, TTimer ends with them, and TImageList has
    // them after Height and Width but before Bitmap.
    std::vector<std::string_view> Names;
};

// Builds the table on the first call and hands out the same one afterwards. C++ guards the
// initialization of a local static, so threads that arrive together wait until it is complete;
// after that nothing writes to it, and reading needs no lock.
const std::vector<TWrittenOrder>& WrittenOrders()
{
    // The vector is const, so its rows never move, and the pointers that WrittenOrderOf hands out
    // rely on that. The rows stand in alphabetical order of their class names, but the lookup does
    // not depend on it.
    static const std::vector<TWrittenOrder> orders{
        {"TAction",
         {"Category", "Caption", "Hint", "Checked", "Enabled", "ImageIndex", "ShortCut", "Visible", "OnExecute",
          "OnUpdate"}},
        {"TActionList", {"Images", "OnUpdate", "Left", "Top"}},
        {"TBitBtn",
         {"Left", "Top", "Width", "Height", "Action", "Cancel", "Caption", "Default", "ModalResult", "TabOrder",
          "Glyph", "Kind", "NumGlyphs"}},
        {"TCheckListBox",
         {"Left", "Top", "Width", "Height", "Anchors", "OnClickCheck", "Align", "DragMode", "ItemHeight", "TabOrder",
          "OnClick", "OnDragOver", "OnKeyDown", "OnMouseMove", "OnStartDrag"}},
        {"TColorDialog", {"Ctl3D", "Left", "Top"}},
        {"TComboBox",
         {"Tag",       "Left",       "Top",        "Width",         "Height",    "Hint",       "AutoDropDownWidth",
          "Font",      "Style",      "Anchors",    "DropDownCount", "Enabled",   "ItemHeight", "ParentFont",
          "PopupMenu", "Sorted",     "TabOrder",   "Text",          "TextHint",  "OnChange",   "OnClick",
          "Items",     "OnDblClick", "OnDrawItem", "OnExit",        "OnKeyDown", "OnSelect"}},
        {"TDateTimePicker",
         {"Left", "Top", "Width", "Height", "Anchors", "CalAlignment", "Date", "Time", "DateFormat", "DateMode", "Kind",
          "ParseInput", "TabOrder"}},
        {"TEdit",
         {"Left",     "Top",      "Width",       "Height",   "Cursor",   "Hint",        "AutoSize",   "MaxLength",
          "TabStop",  "Anchors",  "BorderStyle", "Color",    "Font",     "ParentColor", "ParentFont", "PasswordChar",
          "ReadOnly", "TabOrder", "Text",        "TextHint", "OnChange", "OnEnter",     "OnExit",     "OnKeyDown"}},
        {"TFontDialog", {"Font", "MinFontSize", "MaxFontSize", "Left", "Top"}},
        {"TGroupBox",
         {"Left", "Top", "Width", "Height", "Align", "Anchors", "Caption", "Enabled", "Font", "ParentFont",
          "ParentShowHint", "ShowHint", "TabOrder", "DesignSize"}},
        {"TImageList", {"Height", "Width", "Left", "Top", "Bitmap"}},
        {"TLabel", {"Left",           "Top",         "Width",      "Height",         "Cursor",    "Hint",
                    "Margins",        "Align",       "Alignment",  "Anchors",        "AutoSize",  "BiDiMode",
                    "Caption",        "Color",       "Enabled",    "FocusControl",   "Font",      "Layout",
                    "ParentBiDiMode", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "ShowAccelChar",
                    "ShowHint",       "Transparent", "IsControl",  "Visible",        "WordWrap",  "OnClick"}},
        {"TListBox",
         {"Left",        "Top",        "Width",     "Height",     "Style",          "Align",         "Anchors",
          "BorderStyle", "Color",      "DragMode",  "Enabled",    "ExtendedSelect", "ItemHeight",    "Items",
          "MultiSelect", "PopupMenu",  "Sorted",    "TabOrder",   "OnClick",        "OnDblClick",    "OnDragDrop",
          "OnDragOver",  "OnDrawItem", "OnKeyDown", "OnKeyPress", "OnKeyUp",        "OnMeasureItem", "OnMouseDown"}},
        {"TListView",
         {"Left",
          "Top",
          "Width",
          "Height",
          "Hint",
          "Align",
          "Anchors",
          "BorderStyle",
          "Columns",
          "HideSelection",
          "OwnerData",
          "OwnerDraw",
          "ReadOnly",
          "PopupMenu",
          "RowSelect",
          "ShowColumnHeaders",
          "SmallImages",
          "SortType",
          "TabOrder",
          "ViewStyle",
          "OnCustomDrawItem",
          "OnData",
          "OnDblClick",
          "OnEdited",
          "OnEditing",
          "OnMouseDown",
          "OnResize",
          "OnSelectItem"}},
        {"TMemo", {"Left",           "Top",         "Width",    "Height",   "Align",       "Anchors",
                   "BorderStyle",    "EditMargins", "Font",     "Lines",    "ParentColor", "ParentFont",
                   "ParentShowHint", "ShowHint",    "TabStop",  "Color",    "ReadOnly",    "ScrollBars",
                   "TabOrder",       "WantReturns", "WantTabs", "WordWrap", "OnChange",    "OnKeyDown"}},
        {"TMenuItem",
         {"Tag", "Action", "AutoCheck", "Caption", "Hint", "Checked", "Default", "GroupIndex", "HelpContext",
          "ImageIndex", "ImageName", "RadioItem", "ShortCut", "OnClick"}},
        {"TOpenDialog", {"DefaultExt", "Filter", "Options", "Title", "Left", "Top"}},
        {"TOpenPictureDialog", {"Filter", "Left", "Top"}},
        {"TPanel", {"Tag",        "AlignWithMargins", "Left",        "Top",         "Width",
                    "Height",     "Margins",          "Align",       "Anchors",     "BevelInner",
                    "BevelOuter", "BorderWidth",      "BorderStyle", "Caption",     "Color",
                    "Ctl3D",      "DockSite",         "DragKind",    "DragMode",    "Enabled",
                    "Font",       "ParentBackground", "ParentColor", "ParentCtl3D", "ParentFont",
                    "PopupMenu",  "ShowCaption",      "TabOrder",    "DesignSize",  "Visible",
                    "OnDockDrop", "OnDockOver",       "OnMouseDown", "OnResize",    "OnUnDock"}},
        {"TPopupMenu", {"Alignment", "AutoHotkeys", "HelpContext", "Images", "OnPopup", "Left", "Top"}},
        {"TPrintDialog", {"FromPage", "MaxPage", "Options", "ToPage", "Left", "Top"}},
        {"TProgressBar", {"Left", "Top", "Width", "Height", "Anchors", "Min", "Max", "TabOrder", "Visible"}},
        {"TSaveDialog", {"DefaultExt", "Filter", "Options", "Title", "Left", "Top"}},
        {"TScrollBox",
         {"Tag", "Left", "Top", "Width", "Height", "Anchors", "HorzScrollBar", "VertScrollBar", "Align", "BorderStyle",
          "Font", "ParentFont", "TabOrder", "Visible", "OnMouseDown", "OnMouseMove", "OnMouseUp"}},
        {"TSpeedButton", {"Tag",       "Left",           "Top",        "Width",          "Height",   "Cursor",
                          "Hint",      "AllowAllUp",     "Anchors",    "BiDiMode",       "Caption",  "Enabled",
                          "Flat",      "Font",           "GroupIndex", "Down",           "Glyph",    "Layout",
                          "NumGlyphs", "ParentBiDiMode", "ParentFont", "ParentShowHint", "ShowHint", "Spacing",
                          "Visible",   "OnClick"}},
        {"TTabSet", {"Left", "Top", "Width", "Height", "Align", "Font", "Tabs", "TabIndex", "OnChange"}},
        {"TTimer", {"Enabled", "Interval", "OnTimer", "Left", "Top"}},
        {"TToolButton",
         {"Left", "Top", "Width", "Cursor", "Hint", "Action", "Caption", "DropdownMenu", "Enabled", "ImageIndex",
          "ImageName", "ParentShowHint", "ShowHint", "Wrap", "Style", "OnClick"}},
        {"TTreeView", {"Left",       "Top",        "Width",      "Height",           "Align",       "ChangeDelay",
                       "Color",      "DragMode",   "Font",       "HideSelection",    "HotTrack",    "Indent",
                       "ParentFont", "PopupMenu",  "ReadOnly",   "RightClickSelect", "ShowButtons", "ShowLines",
                       "TabOrder",   "ToolTips",   "OnChange",   "OnClick",          "Items",       "OnCollapsing",
                       "OnDragDrop", "OnDragOver", "OnKeyPress", "OnStartDrag"}},
        {"TUpDown",
         {"Tag", "Left", "Top", "Width", "Height", "Hint", "Anchors", "Associate", "Min", "Max", "ParentShowHint",
          "Position", "ShowHint", "TabOrder", "Wrap", "OnClick"}},
    };
    // Goes out by reference: a copy would die in the caller, and with it the list whose address
    // WrittenOrderOf returns.
    return orders;
}

} // namespace

// Looks for the class's own row and tries nothing else. Only a name comes in, so a class without a
// row gets null even if its base class has one: "TPopupMenu" yields the list that begins with
// Alignment, "TButton" yields null. The result points into the table; the caller must not free it,
// and it stays valid until static objects are destroyed at exit.
const std::vector<std::string_view>* WrittenOrderOf(std::string_view AClassName)
{
    // A linear search over thirty rows; "TEdit" is met at the eighth. Whole names are compared, so
    // "TList" matches neither TListBox nor TListView. The loop variable must stay a reference:
    // with a copy of the row, the returned address would point into a local that is gone.
    for (const auto& order : WrittenOrders())
        if (order.ClassName == AClassName)
            return &order.Names;
    // Reached for an unknown class and for an empty name. No list in the table is empty, so null
    // alone says that no order is known, and a caller must test for it before reading names.
    return nullptr;
}

} // namespace Kelm
