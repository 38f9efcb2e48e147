// The class library's standard dialogs as components of a designed form: what a form file stores of them, and their
// design icons. They show nothing here, and the layer's own file and message boxes are in Dialogs.h. Main thread only.
#pragma once

#include "platform/ui/Colors.h"
#include "platform/ui/Font.h"
#include "platform/ui/core/Component.h"
#include "platform/ui/core/EnumSet.h"
#include "platform/ui/core/Strings.h"

namespace Kelm {

// Base of the dialogs below. Their settings are mostly plain public members without setters, so
// assigning one checks nothing and notifies nobody.
class TCommonDialog : public TComponent
{
public:
    KELM_PUBLISHED
    using TComponent::TComponent;

    // A member that nobody assigns keeps the value given here, so changing such a default changes
    // each form that does not set it.
    bool Ctl3D = true;
    int HelpContext = 0;
    TNotifyEvent OnClose;
    TNotifyEvent OnShow;
};

// The values count from 0 in this order, up to 21 for ofForceShowHidden, so an entry put in
// between renumbers those after it. The enums here are unscoped and share the namespace: the
// prefixes keep ofShowHelp, fdShowHelp and cdShowHelp apart.
enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing,
    ofDontAddToRecent,
    ofForceShowHidden
};
using TOpenOptions = TEnumSet<TOpenOption>;
enum TOpenOptionEx { ofExNoPlacesBar };
using TOpenOptionsEx = TEnumSet<TOpenOptionEx>;
// Sets over different enums are different types, which lets these overloads stand side by side.
TTypeInfo TypeInfoOf(TOpenOptions);
TTypeInfo TypeInfoOf(TOpenOptionsEx);

// Also the base of the save and picture dialogs, which take over its members and defaults. With
// the sample Filter below, FilterIndex 1 means the text files and 2 all files.
class TOpenDialog : public TCommonDialog
{
public:
    KELM_PUBLISHED
    using TCommonDialog::TCommonDialog;

    std::string DefaultExt;
    std::string FileName;
    /// "Text files (*.txt)|*.txt|All files|*.*"
    std::string Filter;
    /// Counts from 1.
    int FilterIndex = 1;
    std::string InitialDir;
    TOpenOptions Options{ofHideReadOnly, ofEnableSizing};
    TOpenOptionsEx OptionsEx;
    std::string Title;
    // The handler answers through the reference. It is empty until assigned, and calling an empty
    // std::function throws, so test it first.
    std::function<void(bool& ACanClose)> OnCanClose;
    TNotifyEvent OnFolderChange;
    TNotifyEvent OnSelectionChange;
    TNotifyEvent OnTypeChange;
};

// Adds no member, only a type of its own. A cast to TOpenDialog succeeds for it too, so code that
// tells the two apart must test for this class first.
class TSaveDialog : public TOpenDialog
{
public:
    KELM_PUBLISHED
    using TOpenDialog::TOpenDialog;
};

/// Opens pictures; an empty Filter stands for the kinds of picture that the class library reads.
class TOpenPictureDialog : public TOpenDialog
{
public:
    KELM_PUBLISHED
    using TOpenDialog::TOpenDialog;
};

enum TFontDialogDevice { fdScreen, fdPrinter, fdBoth };
enum TFontDialogOption {
    fdAnsiOnly,
    fdTrueTypeOnly,
    fdEffects,
    fdFixedPitchOnly,
    fdForceFontExist,
    fdNoFaceSel,
    fdNoOEMFonts,
    fdNoSimulations,
    fdNoSizeSel,
    fdNoStyleSel,
    fdNoVectorFonts,
    fdShowHelp,
    fdWysiwyg,
    fdLimitSize,
    fdScalableOnly,
    fdApplyButton
};
using TFontDialogOptions = TEnumSet<TFontDialogOption>;
TTypeInfo TypeInfoOf(TFontDialogDevice);
TTypeInfo TypeInfoOf(TFontDialogOptions);

class TFontDialog : public TCommonDialog
{
public:
    KELM_PUBLISHED
    using TCommonDialog::TCommonDialog;

    // Hands out the dialog's own font: changes made through the reference stay in the dialog, and
    // it must not outlive the dialog.
    TFont& Font() { return FFont; }
    TFontDialogDevice Device = fdScreen;
    int MinFontSize = 0;
    int MaxFontSize = 0;
    // The size limits start at 0, and fdLimitSize is not in the initial set.
    TFontDialogOptions Options{fdEffects};

private:
    TFont FFont;
};

enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
using TColorDialogOptions = TEnumSet<TColorDialogOption>;
TTypeInfo TypeInfoOf(TColorDialogOptions);

class TColorDialog : public TCommonDialog
{
public:
    KELM_PUBLISHED
    using TCommonDialog::TCommonDialog;

    TStringList& CustomColors() { return FCustomColors; }
    TColor Color = clBlack;
    TColorDialogOptions Options;

private:
    TStringList FCustomColors;
};

enum TPrintRange { prAllPages, prSelection, prPageNums };
enum TPrintDialogOption { poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile };
using TPrintDialogOptions = TEnumSet<TPrintDialogOption>;
TTypeInfo TypeInfoOf(TPrintRange);
TTypeInfo TypeInfoOf(TPrintDialogOptions);

// The members are independent: setting PrintToFile leaves poPrintToFile in Options as it was, and
// choosing prPageNums for PrintRange fills in no page numbers.
class TPrintDialog : public TCommonDialog
{
public:
    KELM_PUBLISHED
    using TCommonDialog::TCommonDialog;

    bool Collate = false;
    int Copies = 0;
    int FromPage = 0;
    int MinPage = 0;
    int MaxPage = 0;
    TPrintDialogOptions Options;
    TPrintRange PrintRange = prAllPages;
    bool PrintToFile = false;
    int ToPage = 0;
};

class TPrinterSetupDialog : public TCommonDialog
{
public:
    KELM_PUBLISHED
    using TCommonDialog::TCommonDialog;
};

} // namespace Kelm
