/*
 * Registers the layer's component classes through their StaticClass(), then has Fmx add its own,
 * and last sets the class that stands in for unknown controls. RegisterStandardClasses does it all
 * in one call. It keeps no state or guard of its own, so a second call would go through the
 * registrations again.
 */
#include "platform/ui/StandardClasses.h"

#include "platform/ui/Bars.h"
#include "platform/ui/ButtonedEdit.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ComboBoxEx.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Fmx.h"
#include "platform/ui/Form.h"
#include "platform/ui/GlyphButtons.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Shape.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/UnknownControl.h"
#include "platform/ui/UpDown.h"
#include "platform/ui/core/ClassInfo.h"

namespace Kelm {
namespace {

// The comma fold calls RegisterClass once for each type, from left to right. A type without a
// StaticClass() does not compile here.
template <class... TClasses>
void RegisterClasses()
{
    (RegisterClass(TClasses::StaticClass()), ...);
}

} // namespace

void RegisterStandardClasses()
{
    RegisterClasses<TAction, TActionList, TBevel, TBitBtn, TButton, TButtonedEdit, TCheckBox, TCheckListBox, TColorBox,
                    TColorDialog, TComboBox, TComboBoxEx, TDataModule, TDateTimePicker, TEdit, TFontDialog, TForm,
                    TFrame, TGroupBox, TImage, TImageList, TLabel, TLinkLabel, TListBox, TListView, TMainMenu, TMemo,
                    TMenuItem, TOpenDialog, TOpenPictureDialog, TPageControl, TPaintBox, TPanel, TPopupMenu,
                    TPrintDialog, TPrinterSetupDialog, TProgressBar, TRadioButton, TRadioGroup, TSaveDialog, TScrollBar,
                    TScrollBox, TShape, TSpeedButton, TSpinEdit, TSplitter, TStatusBar, TStringGrid, TTabControl,
                    TTabSet, TTabSheet, TTimer, TToolBar, TToolButton, TTreeView, TUpDown>();
    Fmx::RegisterClasses();
    // TUnknownControl is set apart under cgVcl and is not in the list above. Its address is
    // passed, so StaticClass() has to return a reference, not a value.
    SetUnknownControlClass(cgVcl, &TUnknownControl::StaticClass());
}

} // namespace Kelm
