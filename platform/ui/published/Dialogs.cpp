// The published members of the standard dialogs.
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/core/ClassBuilder.h"

namespace Kelm {

TTypeInfo TypeInfoOf(TOpenOptions)
{
    return TTypeInfo::Ordinals(
        tkSet, "TOpenOptions",
        {"ofReadOnly",         "ofOverwritePrompt",    "ofHideReadOnly",        "ofNoChangeDir",
         "ofShowHelp",         "ofNoValidate",         "ofAllowMultiSelect",    "ofExtensionDifferent",
         "ofPathMustExist",    "ofFileMustExist",      "ofCreatePrompt",        "ofShareAware",
         "ofNoReadOnlyReturn", "ofNoTestFileCreate",   "ofNoNetworkButton",     "ofNoLongNames",
         "ofOldStyleDialog",   "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing",
         "ofDontAddToRecent",  "ofForceShowHidden"});
}

TTypeInfo TypeInfoOf(TOpenOptionsEx)
{
    return TTypeInfo::Ordinals(tkSet, "TOpenOptionsEx", {"ofExNoPlacesBar"});
}

TTypeInfo TypeInfoOf(TFontDialogDevice)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TFontDialogDevice", {"fdScreen", "fdPrinter", "fdBoth"});
}

TTypeInfo TypeInfoOf(TFontDialogOptions)
{
    return TTypeInfo::Ordinals(tkSet, "TFontDialogOptions",
                               {"fdAnsiOnly", "fdTrueTypeOnly", "fdEffects", "fdFixedPitchOnly", "fdForceFontExist",
                                "fdNoFaceSel", "fdNoOEMFonts", "fdNoSimulations", "fdNoSizeSel", "fdNoStyleSel",
                                "fdNoVectorFonts", "fdShowHelp", "fdWysiwyg", "fdLimitSize", "fdScalableOnly",
                                "fdApplyButton"});
}

TTypeInfo TypeInfoOf(TColorDialogOptions)
{
    return TTypeInfo::Ordinals(tkSet, "TColorDialogOptions",
                               {"cdFullOpen", "cdPreventFullOpen", "cdShowHelp", "cdSolidColor", "cdAnyColor"});
}

TTypeInfo TypeInfoOf(TPrintRange)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TPrintRange", {"prAllPages", "prSelection", "prPageNums"});
}

TTypeInfo TypeInfoOf(TPrintDialogOptions)
{
    return TTypeInfo::Ordinals(
        tkSet, "TPrintDialogOptions",
        {"poPrintToFile", "poPageNums", "poSelection", "poWarning", "poHelp", "poDisablePrintToFile"});
}

const TClassInfo& TCommonDialog::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TCommonDialog, TComponent>("TCommonDialog")
                                       .InUnit("Vcl.Dialogs")
                                       .Field("Ctl3D", &TCommonDialog::Ctl3D, true)
                                       .Field("HelpContext", &TCommonDialog::HelpContext, 0)
                                       .Event("OnClose", &TCommonDialog::OnClose)
                                       .Event("OnShow", &TCommonDialog::OnShow);
    return info;
}

const TClassInfo& TOpenDialog::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TOpenDialog, TCommonDialog>("TOpenDialog")
            .InUnit("Vcl.Dialogs")
            .Field("DefaultExt", &TOpenDialog::DefaultExt, "")
            .Field("FileName", &TOpenDialog::FileName, "")
            .Field("Filter", &TOpenDialog::Filter, "")
            .Field("FilterIndex", &TOpenDialog::FilterIndex, 1)
            .Field("InitialDir", &TOpenDialog::InitialDir, "")
            .Field("Options", &TOpenDialog::Options, TOpenOptions{ofHideReadOnly, ofEnableSizing})
            .Field("OptionsEx", &TOpenDialog::OptionsEx, TOpenOptionsEx())
            .Field("Title", &TOpenDialog::Title, "")
            .Event("OnCanClose", &TOpenDialog::OnCanClose, "TCloseQueryEvent")
            .Event("OnFolderChange", &TOpenDialog::OnFolderChange)
            .Event("OnSelectionChange", &TOpenDialog::OnSelectionChange)
            .Event("OnTypeChange", &TOpenDialog::OnTypeChange);
    return info;
}

const TClassInfo& TSaveDialog::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TSaveDialog, TOpenDialog>("TSaveDialog").InUnit("Vcl.Dialogs");
    return info;
}

const TClassInfo& TOpenPictureDialog::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TOpenPictureDialog, TOpenDialog>("TOpenPictureDialog").InUnit("Vcl.ExtDlgs");
    return info;
}

const TClassInfo& TFontDialog::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TFontDialog, TCommonDialog>("TFontDialog")
                                       .InUnit("Vcl.Dialogs")
                                       .Field("Device", &TFontDialog::Device, fdScreen)
                                       .Part("Font", &TFontDialog::Font)
                                       .Field("MaxFontSize", &TFontDialog::MaxFontSize, 0)
                                       .Field("MinFontSize", &TFontDialog::MinFontSize, 0)
                                       .Field("Options", &TFontDialog::Options, TFontDialogOptions{fdEffects});
    return info;
}

const TClassInfo& TColorDialog::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TColorDialog, TCommonDialog>("TColorDialog")
                                       .InUnit("Vcl.Dialogs")
                                       .Field("Color", &TColorDialog::Color, clBlack)
                                       .Part("CustomColors", &TColorDialog::CustomColors)
                                       .Field("Options", &TColorDialog::Options, TColorDialogOptions());
    return info;
}

const TClassInfo& TPrintDialog::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TPrintDialog, TCommonDialog>("TPrintDialog")
                                       .InUnit("Vcl.Dialogs")
                                       .Field("Collate", &TPrintDialog::Collate, false)
                                       .Field("Copies", &TPrintDialog::Copies, 0)
                                       .Field("FromPage", &TPrintDialog::FromPage, 0)
                                       .Field("MaxPage", &TPrintDialog::MaxPage, 0)
                                       .Field("MinPage", &TPrintDialog::MinPage, 0)
                                       .Field("Options", &TPrintDialog::Options, TPrintDialogOptions())
                                       .Field("PrintRange", &TPrintDialog::PrintRange, prAllPages)
                                       .Field("PrintToFile", &TPrintDialog::PrintToFile, false)
                                       .Field("ToPage", &TPrintDialog::ToPage, 0);
    return info;
}

const TClassInfo& TPrinterSetupDialog::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TPrinterSetupDialog, TCommonDialog>("TPrinterSetupDialog").InUnit("Vcl.Dialogs");
    return info;
}

} // namespace Kelm
