/*
 * Prepares form files and example projects for tests, and brings forms into a shape that can be
 * compared. CopyFormFixtures joins the stored form files with the Pascal units in the table below,
 * and SwapFormFormats turns the form files of such a folder from text to binary or back. FormText
 * reduces a stored form to text, and ChangedLines then shows what differs between two such texts.
 */
#include "workbench/testing/Example.h"

#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/BinaryForm.h"
#include "platform/ui/core/FormDocument.h"

#include <fmt/format.h>

namespace Kelm::Testing {
namespace {

/// A unit that declares a form class with its fields and takes its form file in.
std::string FixtureUnit(std::string_view AName, std::string_view AUses, std::string_view AClass,
                        std::initializer_list<std::string_view> AFields, std::string_view AExtension)
{
    // AClass is the whole head of the declaration, as "TQuotesForm = class(TForm)", since the
    // ancestor differs between units: Store descends from TDataModule.
    auto text = fmt::format("unit {};\r\ninterface\r\nuses {};\r\ntype\r\n  {}\r\n", AName, AUses, AClass);
    // A field comes without its semicolon: "Title: TLabel" becomes an indented line "Title:
    // TLabel;". An empty list, as for Ansi, leaves a class without fields.
    for (const auto field : AFields)
        text += fmt::format("    {};\r\n", field);
    // Doubled braces are fmt's way to write a single one, so "{{$R *.{}}}" with "dfm" gives "{$R
    // *.dfm}". The extension must match the form file beside the unit: fmx for Bom, dfm for
    // Quotes.
    return text + fmt::format("  end;\r\nimplementation\r\n{{$R *.{}}}\r\nend.\r\n", AExtension);
}

/// The units of the form files in platform/ui/core/tests/fixtures, and the ancestor and the frame that they build on.
const std::pair<const char*, std::string> FixtureUnits[] = {
    {"Base.pas", "unit Base;\r\ninterface\r\nuses Vcl.Forms, Vcl.StdCtrls, Vcl.ExtCtrls;\r\ntype\r\n"
                 "  TBaseDialog = class(TForm)\r\n    ButtonPanel: TPanel;\r\n    OkButton: TButton;\r\n  end;\r\n"
                 "implementation\r\n{$R *.dfm}\r\nend.\r\n"},
    {"Base.dfm", Crlf("object BaseDialog: TBaseDialog\n  Caption = 'Base'\n  ClientHeight = 200\n  ClientWidth = 300\n"
                      "  object ButtonPanel: TPanel\n    Left = 0\n    Top = 159\n    Width = 300\n    Height = 41\n"
                      "    Align = alBottom\n    TabOrder = 0\n    object OkButton: TButton\n      Left = 200\n"
                      "      Top = 8\n      Width = 75\n      Height = 25\n      Caption = 'OK'\n      TabOrder = 0\n"
                      "    end\n  end\nend\n")},
    {"AddressFrame.pas", "unit AddressFrame;\r\ninterface\r\nuses Vcl.Forms, Vcl.StdCtrls;\r\ntype\r\n"
                         "  TAddressFrame = class(TFrame)\r\n    StreetEdit: TEdit;\r\n  end;\r\nimplementation\r\n"
                         "{$R *.dfm}\r\nend.\r\n"},
    {"AddressFrame.dfm", Crlf("object AddressFrame: TAddressFrame\n  Left = 0\n  Top = 0\n  Width = 280\n"
                              "  Height = 40\n  TabOrder = 0\n  object StreetEdit: TEdit\n    Left = 8\n    Top = 8\n"
                              "    Width = 260\n    Height = 23\n    TabOrder = 0\n  end\nend\n")},
    {"Dialog.pas",
     "unit Dialog;\r\ninterface\r\nuses Base, AddressFrame;\r\ntype\r\n"
     "  TAddressDialog = class(TBaseDialog)\r\n    AddressFrame: TAddressFrame;\r\n    Gauge: TThirdPartyGauge;\r\n"
     "  end;\r\n"
     "implementation\r\n{$R *.dfm}\r\nend.\r\n"},
    {"Form.pas", "unit Form;\r\ninterface\r\nuses Base, Vcl.ComCtrls;\r\ntype\r\n  TForm1 = class(TBaseDialog)\r\n"
                 "    Bar: TStatusBar;\r\n  end;\r\nimplementation\r\n{$R *.dfm}\r\nend.\r\n"},
    {"Standard.pas",
     "unit Standard;\r\ninterface\r\nuses Vcl.Forms, Vcl.StdCtrls, Vcl.ComCtrls, Vcl.ExtCtrls, Vcl.Buttons, "
     "Vcl.Controls, Vcl.Dialogs;\r\ntype\r\n  TStandardForm = class(TForm)\r\n    edtCount: TEdit;\r\n"
     "    udCount: TUpDown;\r\n    edtFilter: TButtonedEdit;\r\n    cbxFormat: TComboBoxEx;\r\n"
     "    clbColor: TColorBox;\r\n    btnBold: TSpeedButton;\r\n    sbZoom: TScrollBar;\r\n"
     "    btnOk: TBitBtn;\r\n    shpMark: TShape;\r\n    ilButtons: TImageList;\r\n"
     "    dlgOpen: TOpenDialog;\r\n    dlgFont: TFontDialog;\r\n    dlgPrint: TPrintDialog;\r\n  end;\r\n"
     "implementation\r\n{$R *.dfm}\r\nend.\r\n"},
    {"Phone.pas",
     "unit Phone;\r\ninterface\r\nuses System.Classes, FMX.Forms, FMX.Layouts, FMX.StdCtrls, FMX.Edit;\r\ntype\r\n"
     "  TPhoneForm = class(TForm)\r\n    layTop: TLayout;\r\n    lblNumber: TLabel;\r\n"
     "    edtNumber: TEdit;\r\n    btnCall: TButton;\r\n    procedure FormCreate(Sender: TObject);\r\n"
     "    procedure edtNumberChange(Sender: TObject);\r\n    procedure btnCallClick(Sender: TObject);\r\n"
     "  end;\r\nimplementation\r\n{$R *.fmx}\r\nprocedure TPhoneForm.FormCreate(Sender: TObject);\r\n"
     "begin\r\n  Caption := 'Phone';\r\nend;\r\nprocedure TPhoneForm.edtNumberChange(Sender: TObject);\r\n"
     "begin\r\n  btnCall.Enabled := edtNumber.Text <> '';\r\nend;\r\n"
     "procedure TPhoneForm.btnCallClick(Sender: TObject);\r\nbegin\r\n  edtNumber.Text := '';\r\nend;\r\n"
     "end.\r\n"},
    {"Tiles.pas",
     "unit Tiles;\r\ninterface\r\nuses System.Classes, FMX.Forms, FMX.Layouts, FMX.StdCtrls;\r\ntype\r\n"
     "  TTilesForm = class(TForm)\r\n    grdTiles: TGridPanelLayout;\r\n    btnFirst: TButton;\r\n"
     "    layBottom: TLayout;\r\n    imgIcons: TImageList;\r\n  end;\r\nimplementation\r\n{$R *.fmx}\r\nend.\r\n"},
    {"Long.pas", "unit Long;\r\ninterface\r\nuses Vcl.Forms;\r\ntype\r\n  TForm1 = class(TForm)\r\n  end;\r\n"
                 "implementation\r\n{$R *.dfm}\r\nend.\r\n"},
    {"Quotes.pas", FixtureUnit("Quotes", "Vcl.Forms, Vcl.StdCtrls", "TQuotesForm = class(TForm)",
                               {"Title: TLabel", "Notes: TMemo"}, "dfm")},
    {"Spellings.pas", FixtureUnit("Spellings", "Vcl.Forms, Vcl.StdCtrls", "TSpellingsForm = class(TForm)",
                                  {"Go: TButton", "Gadget: TThirdPartyGadget"}, "dfm")},
    {"Unix.pas", FixtureUnit("Unix", "Vcl.Forms, Vcl.StdCtrls", "TUnixForm = class(TForm)", {"Go: TButton"}, "dfm")},
    {"Bom.pas", FixtureUnit("Bom", "FMX.Forms, FMX.StdCtrls", "TBomForm = class(TForm)", {"lblTitle: TLabel"}, "fmx")},
    {"Ansi.pas", FixtureUnit("Ansi", "Vcl.Forms", "TAnsiForm = class(TForm)", {}, "dfm")},
    {"Empty.pas", FixtureUnit("Empty", "Vcl.Forms, Vcl.StdCtrls, Vcl.ComCtrls", "TEmptyForm = class(TForm)",
                              {"Lines: TMemo", "List: TListView", "Blank: TThirdPartyBlank"}, "dfm")},
    {"Store.pas", FixtureUnit("Store", "System.Classes, Vcl.ExtCtrls", "TStore = class(TDataModule)",
                              {"Ticker: TTimer", "Session: TThirdPartySession"}, "dfm")}};

} // namespace

// The scratch folder is the base class and so exists before this body runs. Each instance copies
// the examples anew, and changes that a test makes to its copy do not reach the source tree.
TExample::TExample()
{
    CopyTree(SourcePath("examples"), Path());
}

void CopyFormFixtures(const std::string& AFolder)
{
    // The tree goes first and the table second, so that where both have a file of the same name,
    // the one from the table stands.
    CopyTree(SourcePath("platform/ui/core/tests/fixtures"), AFolder);
    // The names carry no folder, so every unit lands directly in AFolder. Base and AddressFrame
    // bring their dfm files along too, because Dialog and Form use them.
    for (const auto& [name, source] : FixtureUnits)
        ReplaceFileBytes(AFolder + "/" + name, source);
}

void SwapFormFormats(const std::string& AFolder)
{
    // The two masks cover VCL and FMX forms. Units do not match and keep their bytes; they can
    // stay as they are because "$R" names the file and not its format.
    for (const auto* mask : {"*.dfm", "*.fmx"})
        for (const auto& file : ListFiles(AFolder, mask)) {
            // The file is read whole before it is replaced. Each file is judged by itself, so a
            // folder with both formats comes out mixed as well, with each form in its other
            // format.
            const auto bytes = ReadFileBytes(file);
            // "TPF0" is the signature that opens a binary form. A file that does not start with it
            // is read as text, so one that is neither format is left to ReadFormText to deal with.
            ReplaceFileBytes(file, bytes.starts_with("TPF0") ? WriteFormText(ReadBinaryForm(bytes))
                                                             : WriteBinaryForm(ReadFormText(bytes)));
        }
}

std::string FormText(std::string_view AForm)
{
    // A form may be wrapped in a resource header. Without one the result is empty and the bytes
    // are taken from their start.
    const auto binary = WithoutResourceHeader(AForm).value_or(AForm);
    // Only a binary form passes through the reader and the writer. Text comes back byte for byte,
    // with its own line ends and spacing, which matters when a test compares it with text written
    // from a binary form.
    return IsBinaryForm(binary) ? WriteFormText(ReadBinaryForm(binary)) : std::string(AForm);
}

std::string FormFileText(const std::string& APath)
{
    return FormText(ReadFileBytes(APath));
}

// Compares line by line at equal positions, so it suits edits that change lines in place. An empty
// result means that no line differs.
std::vector<std::string> ChangedLines(const std::string& ABefore, const std::string& AAfter)
{
    const auto before = SplitLines(ABefore);
    const auto after = SplitLines(AAfter);
    // One line more or less would shift all that follow and report them as changed, so different
    // counts give a single entry instead, as "12 lines => 13 lines".
    if (before.size() != after.size())
        return {fmt::format("{} lines => {} lines", before.size(), after.size())};
    std::vector<std::string> changed;
    // Lines are compared and reported with their indentation: "  Left = 8" against "  Left = 16"
    // gives "  Left = 8 =>   Left = 16". Entries keep the order of the text but carry no line
    // number.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            changed.push_back(before[i] + " => " + after[i]);
    return changed;
}

} // namespace Kelm::Testing
