/*
 * Runs the form designer end to end on a test workbench: units and their form files go into a
 * scratch folder, are opened as modules, and are then changed through the form editor, through
 * property calls or by synthetic mouse and keys on the design surface. A typical test goes on to
 * save the module and compares the form file with the bytes or lines it held before. A module
 * holds its form either as a designer or as editable text, and several tests swap between the two
 * and save from each. Places that depend on drawing or focus are read after the form is shown and
 * pending messages are pumped.
 */
#include "platform/ide/IdeServices.h"
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/OsError.h"
#include "platform/os/Path.h"
#include "platform/os/WriteSeam.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Labels.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/SyntheticInput.h"
#include "platform/ui/Timer.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/Errors.h"
#include "platform/ui/core/EventTypes.h"
#include "platform/ui/core/WindowRegistry.h"
#include "platform/ui/testing/UiTest.h"
#include "tests/support/TestSupport.h"
#include "workbench/core/Texts.h"
#include "workbench/designer/DesignGrid.h"
#include "workbench/designer/DesignSurface.h"
#include "workbench/designer/DesignView.h"
#include "workbench/designer/FormModule.h"
#include "workbench/editor/EditorPage.h"
#include "workbench/editor/Editors.h"
#include "workbench/projects/FormFile.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/TestWorkbench.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Kelm::Workbench {
namespace {

using namespace Testing;
using testing::ElementsAre;

// The class declares fields for pnlTop and btnGo alone, although MainForm holds more components
// than these two. That is enough for tests that don't save the form. A test that does save it adds
// the other fields first, as a component without a field can be taken out of the form at that
// point.
const std::string MainUnit = Crlf(R"(unit Main;

interface

uses
  Vcl.Forms, Vcl.StdCtrls, Vcl.ExtCtrls, Vcl.ComCtrls;

type
  TMainForm = class(TForm)
    pnlTop: TPanel;
    btnGo: TButton;
  end;

implementation

{$R *.dfm}

end.
)");

// The tests lean on these numbers. The panel spans 16 to 216 across and 16 to 112 down, the page
// control starts at 232, and the client area is 480 by 320. pnlTop and pgcMain have tab orders 0
// and 1. edtHidden lies on the page that is not active. The timer stores its icon's place as Left
// and Top. Changing a value here shifts expected places in several tests.
const std::string MainForm = Crlf(R"(object MainForm: TMainForm
  Left = 100
  Top = 80
  Caption = 'Main'
  ClientHeight = 320
  ClientWidth = 480
  object pnlTop: TPanel
    Left = 16
    Top = 16
    Width = 200
    Height = 96
    TabOrder = 0
    object btnGo: TButton
      Left = 8
      Top = 8
      Width = 75
      Height = 25
      Caption = 'Go'
      TabOrder = 0
    end
    object btnStop: TButton
      Left = 8
      Top = 40
      Width = 75
      Height = 25
      Caption = 'Stop'
      TabOrder = 1
    end
  end
  object pgcMain: TPageControl
    Left = 232
    Top = 16
    Width = 232
    Height = 160
    ActivePage = tabOne
    TabOrder = 1
    object tabOne: TTabSheet
      Caption = 'One'
    end
    object tabTwo: TTabSheet
      Caption = 'Two'
      object edtHidden: TEdit
        Left = 8
        Top = 8
        Width = 120
        Height = 23
        TabOrder = 0
      end
    end
  end
  object tmrTick: TTimer
    Left = 400
    Top = 240
  end
end
)");

/// Writes down what a form editor tells its notifiers.
class TFormLog : public TNotifierObject<IOTAFormNotifier>
{
public:
    // The name is copied into the line at once, so the log can still be read after the component
    // is gone.
    void ComponentAdded(TComponent& AComponent) override { Lines.push_back("added " + AComponent.Name()); }
    void ComponentRenamed(TComponent&, const std::string& AOld, const std::string& ANew) override
    {
        Lines.push_back("renamed " + AOld + " " + ANew);
    }
    // This is called while the component still exists, so its name can still be read here.
    void ComponentDeleting(TComponent& AComponent) override { Lines.push_back("deleting " + AComponent.Name()); }
    void EventBound(TComponent& AComponent, const std::string& AEvent, const std::string& AMethod) override
    {
        Lines.push_back("bound " + AComponent.Name() + "." + AEvent + " " + AMethod);
    }
    void MethodCreated(const std::string& AMethod, const std::string& AType) override
    {
        Lines.push_back("method " + AMethod + " " + AType);
    }

    // All five events go into this one list, so a test can check their order across kinds of event
    // and not just how many there were.
    std::vector<std::string> Lines;
};

// The common ground of the tests that need a single workbench: a scratch folder, the workbench,
// and shortcuts that open Main and reach its design surface.
class Designer : public TUiTest
{
protected:
    // The form file is written before the unit is opened, because opening the unit looks for the
    // form beside it. The returned module belongs to the workbench.
    TFormModule& OpenForm()
    {
        Folder.Write("Main.dfm", MainForm);
        return Ide.OpenFormUnit(Folder.Write("Main.pas", MainUnit));
    }

    /// The form of OpenForm, shown in the Design tab.
    TRef<IOTAFormEditor> ShowDesign()
    {
        // The form editor is looked up by the unit's path, so the unit must be open first. Pump
        // then lets the pending messages run, so that places, focus and the window are settled
        // when the caller asks for them.
        OpenForm();
        auto form = Ide.FormEditorOf(Folder.Path("Main.pas"));
        form->Show();
        Pump();
        return form;
    }

    // Searches the page that is current at the time of the call, so a form must be showing in its
    // Design tab. A test that goes through several units asks again for each, since the page
    // changes with the unit.
    TDesignSurface& Surface() { return Named<TDesignSurface>(*Ide.Feature<TEditors>().CurrentPage(), "DesignSurface"); }

    // Folder stands before Ide on purpose: members are destroyed in reverse order, so the
    // workbench is gone before the folder that holds its open files.
    TScratchFolder Folder;
    TTestWorkbench Ide;
};

TEST_F(Designer, AUnitOpensWithItsFormWhichTheDesignTabShowsAsAWindowInDesignState)
{
    auto& module = OpenForm();
    const auto form = Ide.FormEditorOf(Folder.Path("Main.pas"));
    ASSERT_TRUE(form);
    // The unit and its form file count as the two files of one module.
    EXPECT_EQ(module.GetModuleFileCount(), 2);
    EXPECT_EQ(form->GetRootComponent()->GetComponentType(), "TMainForm");
    EXPECT_EQ(form->FindComponent("btnGo")->GetComponentType(), "TButton");
    // The root is reached through GetRootComponent. A search by name covers what the form holds
    // and does not find the form itself.
    EXPECT_FALSE(form->FindComponent("MainForm"));

    form->Show();
    Pump();
    auto& root = *form->GetRootComponent()->GetComponentHandle();
    // The window registry is asked instead of the form object, since this is about the window that
    // was really made: it must exist, be visible and be marked as designing.
    const auto window = WindowRegistry::Find(dynamic_cast<TForm&>(root).Handle());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Designing);
    EXPECT_TRUE(window->Visible);
    EXPECT_EQ(module.GetCurrentEditor(), TRef<IOTAEditor>(form));
    Ide.Screenshot("designer-main-form");

    // Shown at its place in the tab, the form keeps the place that it is stored with.
    EXPECT_EQ(WriteForm(Supports<TFormEditor>(form)->Document()), MainForm);
}

/// Opens the unit with its form and shows the form in the Design tab.
TFormModule& ShowFormUnit(TTestWorkbench& AIde, const std::string& AUnit)
{
    // The function returns a reference, so it can't use the ASSERT macros, which return without a
    // value. A missing form is recorded with ADD_FAILURE and the module is still returned. Callers
    // that need the form editor check for it themselves.
    auto& module = AIde.OpenFormUnit(AUnit);
    if (const auto editor = AIde.FormEditorOf(AUnit))
        editor->Show();
    else
        ADD_FAILURE() << AUnit << " opens without its form";
    Pump();
    return module;
}

/// Opens each unit of the folder that has a form beside it, shows the form in the Design tab and saves it unchanged:
/// the form file and the unit must keep their bytes.
void ExpectSavedUnchanged(TTestWorkbench& AIde, const std::string& AFolder)
{
    for (const auto& unit : ListFiles(AFolder, "*.pas")) {
        // A unit without a form file gives an empty name here and is passed over, so a folder may
        // mix plain units and form units.
        const auto formFile = FormFileOf(unit).value_or("");
        if (formFile.empty())
            continue;
        // The form file is kept twice, as bytes and as text. For a binary form the text comparison
        // shows which line differs, while the byte comparison also catches what the text can't
        // show.
        const auto form = ReadFileBytes(formFile);
        const auto formText = FormFileText(formFile);
        const auto source = ReadFileBytes(unit);
        auto& module = ShowFormUnit(AIde, unit);
        // The folder's name goes into the picture's name, so that the stored and the swapped copy
        // of one unit don't overwrite each other: a unit in Notes-swapped yields
        // designer-stored-Notes-swapped- and the unit's name.
        AIde.Screenshot("designer-stored-" + ExtractFileName(ExtractFileDir(unit)) + "-" +
                        ExtractFileName(ChangeFileExt(unit, "")));
        // The second argument forces the save. Nothing was changed, so without it the files might
        // keep their bytes just because they were not written at all. A failure here leaves this
        // function, and the calling test goes on with its next folder.
        ASSERT_TRUE(module.Save(false, true)) << unit;
        EXPECT_EQ(FormFileText(formFile), formText) << formFile;
        EXPECT_EQ(ReadFileBytes(formFile), form) << formFile;
        EXPECT_EQ(ReadFileBytes(unit), source) << unit;
    }
}

// Each set of forms is saved twice, once in the format it is kept in and once after its files were
// swapped between text and binary, so both writers meet the same forms. The example project is
// opened as a project, the fixtures unit by unit.
TEST_F(Designer, EveryStoredFormShownInTheDesignTabAndSavedUnchangedKeepsItsBytesInTextAndBinary)
{
    for (const auto* format : {"stored", "swapped"}) {
        const auto folder = Folder.Path(std::string("Notes-") + format);
        CopyTree(SourcePath("examples/Notes"), folder);
        // The string_view matters: comparing the bare pointers would compare addresses and not the
        // letters.
        if (std::string_view(format) == "swapped")
            SwapFormFormats(folder);
        Ide.Open(folder + "/Notes.dproj");
        ExpectSavedUnchanged(Ide, folder);
    }
    for (const auto* format : {"stored", "swapped"}) {
        const auto folder = Folder.Path(std::string("Fixtures-") + format);
        CopyFormFixtures(folder);
        if (std::string_view(format) == "swapped")
            SwapFormFormats(folder);
        ExpectSavedUnchanged(Ide, folder);
    }
}

// Each sample moves one control with the mouse and sets one text property, then lists the lines
// that may differ in the saved file. The drag covers 17 by 2 pixels, which the grid of 8 turns
// into 16 by 0. So Left goes from 8 to 24 or from 184 to 200, while Top keeps its value and its
// line.
TEST_F(Designer, AControlMovedAndACaptionChangedAreTheOnlyLinesThatASaveChanges)
{
    struct TCase
    {
        std::string Unit;
        std::string Moved;
        std::string Captioned;
        std::string CaptionProperty;
        // The expected differences as "old line => new line", in the order in which ChangedLines
        // reports them. Any further line in the result is a failure, which is how the test proves
        // that the rest of the file was left alone.
        std::vector<std::string> Changed;
        /// Binary holds no spelling: its text is written afresh.
        bool TextOnly = false;
    };
    const TCase cases[] = {
        {"Notes/BaseDialog.pas",
         "OkButton",
         "CancelButton",
         "Caption",
         {"      Left = 184 =>       Left = 200", "      Caption = 'Cancel' =>       Caption = 'Abbrechen'"}},
        {"Fixtures/Phone.pas",
         "btnCall",
         "lblNumber",
         "Text",
         {"      Text = 'Number' =>       Text = 'Abbrechen'",
          "    Position.X = 8 =>     Position.X = 24.000000000000000000"}},
        // The other lines keep how they were spelt, and the file its line breaks.
        {"Fixtures/Quotes.pas",
         "Notes",
         "Title",
         "Hint",
         {"    Hint = 'plain' + 'joined' + #$20AC#9 =>     Hint = 'Abbrechen'", "    Left = 8 =>     Left = 24"},
         true},
        {"Fixtures/Unix.pas",
         "Go",
         "Go",
         "Caption",
         {"    Left = 8 =>     Left = 24", "    Caption = 'Go' =>     Caption = 'Abbrechen'"}},
    };
    for (const auto* format : {"text", "binary"})
        for (const auto& sample : cases) {
            if (sample.TextOnly && std::string_view(format) == "binary")
                continue;
            const auto folder = Folder.Path(format);
            // The files of a format are copied once, by the first sample that needs them. Later
            // samples share the folder, which works because each sample edits a different form and
            // closes its module at the end.
            if (!DirectoryExists(folder)) {
                CopyTree(SourcePath("examples/Notes"), folder + "/Notes");
                CopyFormFixtures(folder + "/Fixtures");
                if (std::string_view(format) == "binary")
                    for (const auto* part : {"/Notes", "/Fixtures"})
                        SwapFormFormats(folder + part);
            }
            const auto unit = folder + "/" + sample.Unit;
            const auto formFile = FormFileOf(unit).value_or("");
            const auto stored = ReadFileBytes(formFile);
            const auto text = FormFileText(formFile);
            auto& module = ShowFormUnit(Ide, unit);
            const auto form = Ide.FormEditorOf(unit);
            ASSERT_TRUE(form) << unit;
            auto& surface = Surface();
            // PlaceOf answers in the surface's own coordinates, the ones SendMouse takes, so a
            // control deep inside other containers needs no conversion here.
            const auto place = surface.PlaceOf(*form->FindComponent(sample.Moved)->GetComponentHandle());
            SendMouse(surface, msDown, place.CenterPoint());
            SendMouse(surface, msMove, {place.CenterPoint().X + 17, place.CenterPoint().Y + 2});
            SendMouse(surface, msUp, {place.CenterPoint().X + 17, place.CenterPoint().Y + 2});
            // The property is set on the component directly, as a tool would do it, and the change
            // is then announced with MarkModified. The save below is not forced, so it relies on
            // the form being known as modified.
            SetPropValue(*form->FindComponent(sample.Captioned)->GetComponentHandle(), sample.CaptionProperty,
                         std::string("Abbrechen"));
            form->MarkModified();
            ASSERT_TRUE(module.Save(false, false)) << unit;
            const auto saved = ReadFileBytes(formFile);
            // TPF0 is the signature that a binary form stream begins with. A form must be saved in
            // the format it was read from, whichever of the two that was.
            EXPECT_EQ(saved.starts_with("TPF0"), stored.starts_with("TPF0")) << unit;
            EXPECT_EQ(ChangedLines(text, FormFileText(formFile)), sample.Changed) << unit;
            if (std::string_view(format) == "text") {
                EXPECT_EQ(TFormTextLayout::Of(saved), TFormTextLayout::Of(stored)) << unit;
            }
            ASSERT_TRUE(module.CloseModule(true));
        }
}

// Walks through one component's life and compares the whole log at the end. The calls that are
// refused, an unknown class and the deletion of the root, leave no line in it, which the exact
// list proves along the way.
TEST_F(Designer, NotifiersHearOfWhatIsAddedRenamedBoundAndDeletedWithWhatItHolds)
{
    OpenForm();
    const auto form = Ide.FormEditorOf(Folder.Path("Main.pas"));
    const auto log = MakeRef<TFormLog>();
    form->AddNotifier(log);
    auto designer = Supports<INTAFormEditor>(form)->GetFormDesigner();

    // The arguments are the container, the class, then left, top, width and height. A width and
    // height of 0 leave the size to the class. The given left of 101 is snapped to the nearest
    // grid line, 104. The name Button1 comes from the class name and the first free number.
    const auto button = form->CreateComponent(form->FindComponent("pnlTop"), "TButton", 101, 44, 0, 0);
    auto& made = *button->GetComponentHandle();
    EXPECT_EQ(made.Name(), "Button1");
    EXPECT_EQ(dynamic_cast<TControl&>(made).Parent()->Name(), "pnlTop");
    EXPECT_EQ(dynamic_cast<TControl&>(made).Left(), 104);
    EXPECT_TRUE(form->GetModified());
    // Renaming through the Name property must reach the notifiers like a rename in the designer.
    // The later events then carry the new name, btnNew.
    SetPropValue(made, "Name", std::string("btnNew"));
    designer->CreateMethod("btnNewClick", *FindEventSignature("TNotifyEvent"));
    EXPECT_TRUE(designer->MethodExists("btnNewClick"));
    SetMethodProp(made, "OnClick", "btnNewClick");
    const auto timer = form->CreateComponent(nullptr, "TTimer", 24, 200, 0, 0);
    // A component without a window keeps its icon's place in DesignInfo, with the top in the upper
    // 16 bits and the left in the lower. For left 24 and top 200 that is 200 * 65536 + 24 =
    // 13107224. The shift binds tighter than the bitwise or, so no parentheses are needed.
    EXPECT_EQ(timer->GetComponentHandle()->DesignInfo, 200 << 16 | 24);
    EXPECT_THROW(form->CreateComponent(nullptr, "TNoSuchThing", 0, 0, 0, 0), EComponentError);

    EXPECT_FALSE(form->GetRootComponent()->Delete());
    // Deleting the panel takes its three buttons along. The log shows each held control before its
    // container, in the order in which they came to the panel, with btnNew last. Timer1 lies on
    // the form itself and is not touched. After this call the reference made must not be used any
    // more.
    EXPECT_TRUE(form->FindComponent("pnlTop")->Delete());
    EXPECT_THAT(log->Lines, ElementsAre("added Button1", "renamed Button1 btnNew", "method btnNewClick TNotifyEvent",
                                        "bound btnNew.OnClick btnNewClick", "added Timer1", "deleting btnGo",
                                        "deleting btnStop", "deleting btnNew", "deleting pnlTop"));
    EXPECT_FALSE(form->FindComponent("btnGo"));
}

// A left and top of 0 count as "no place given". The search then has to respect both the controls
// of the form and the icons that lie on it.
TEST_F(Designer, AComponentGivenNoPlaceTakesTheFirstFreeOneBesideWhatTheFormShows)
{
    const auto form = ShowDesign();
    const auto button = form->CreateComponent(nullptr, "TButton", 0, 0, 0, 0);
    const auto& made = dynamic_cast<TControl&>(*button->GetComponentHandle());
    // The panel ends at 112 and a gap of 8 gives 120. To the right of the panel there are 16
    // pixels up to the page control at 232, too few for a button of 75.
    EXPECT_EQ(made.BoundsRect().TopLeft(), (TPoint{8, 120})) << "below the panel, which the page control stands beside";
    const auto timer = form->CreateComponent(nullptr, "TTimer", 0, 0, 0, 0);
    // The upper half is the top, 120, level with the button, and the lower half is the left, 124.
    EXPECT_EQ(timer->GetComponentHandle()->DesignInfo, 120 << 16 | 124) << "beside the button, with room for its name";
}

TEST_F(Designer, ANewComponentStartsAsTheClassLibraryMakesItNotAsAFormBuiltInCode)
{
    const auto form = ShowDesign();
    // A container has to be handed over as the form editor's own wrapper, not as the bare
    // component, so it is looked up again by name. Without a container the new component goes onto
    // the form.
    const auto make = [&](const char* AClass, TComponent* AContainer = nullptr) -> TComponent& {
        const auto container = AContainer ? form->FindComponent(AContainer->Name()) : nullptr;
        return *form->CreateComponent(container, AClass, 0, 0, 0, 0)->GetComponentHandle();
    };
    const auto bounds = [](TComponent& AControl) { return dynamic_cast<TControl&>(AControl).BoundsRect(); };
    auto& bar = make("TToolBar");
    EXPECT_EQ(dynamic_cast<TControl&>(bar).Align(), alTop);
    // The width of 480 is the ClientWidth of MainForm. The bar is stretched by its alignment,
    // although it was created without a size.
    EXPECT_EQ(bounds(bar), (TRect{0, 0, 480, 29})) << "across the top of the form";
    auto& splitter = make("TSplitter");
    EXPECT_EQ(dynamic_cast<TControl&>(splitter).Align(), alLeft);
    EXPECT_EQ(bounds(splitter).Width(), 3);
    EXPECT_EQ(bounds(make("TBevel")).Size(), (TSize{50, 50}));
    EXPECT_TRUE(dynamic_cast<TTimer&>(make("TTimer")).Enabled());
    EXPECT_EQ(dynamic_cast<TLabel&>(make("TLabel")).Layout(), tlTop);
    auto& grid = dynamic_cast<TStringGrid&>(make("TStringGrid"));
    EXPECT_EQ(std::tuple(grid.ColCount(), grid.RowCount(), grid.FixedRows()), std::tuple(5, 5, 1));

    // The lines are matched as one piece, so an Align line between Height and TabOrder would make
    // the match fail. TabOrder is 2 because pnlTop and pgcMain already hold 0 and 1.
    const auto text = WriteFormText(Supports<TFormEditor>(form)->Document().Root);
    EXPECT_THAT(text, testing::HasSubstr("  object ToolBar1: TToolBar\r\n    Left = 0\r\n    Top = 0\r\n    Width = "
                                         "480\r\n    Height = 29\r\n    TabOrder = 2\r\n  end\r\n"))
        << "its alignment is the class's default";
    EXPECT_THAT(text, testing::HasSubstr("  object Timer1: TTimer\r\n    Left = "));
    // A timer starts enabled, and a value equal to the default is not written. The check covers
    // the whole form text, not just the timer's lines.
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("Enabled"))) << text;
    auto& first = make("TToolButton", &bar);
    auto& second = make("TToolButton", &bar);
    Pump();
    EXPECT_EQ(bounds(first), (TRect{0, 0, 23, 22})) << "the bar does not lay out a designed button";
    // Both buttons are 23 wide, so the second one spans 23 to 46. Its place is given when it is
    // created, since the bar won't move it afterwards.
    EXPECT_EQ(bounds(second), (TRect{23, 0, 46, 22})) << "after the one before";
}

/// A frame aligned to the client area of whatever holds it, whose splitter the text gives before the panel that it
/// lies below, and a form whose status bar the text puts lower than the client area that it gives the form leaves
/// room for: a layout would place each otherwise than the text does.
const std::string LaidOutUnits[][2] = {{"Bar", Crlf(R"(unit Bar;

interface

uses
  Vcl.Forms, Vcl.ExtCtrls, Vcl.ComCtrls;

type
  TfmeBar = class(TFrame)
    spTools: TSplitter;
    pnlTools: TPanel;
    lvItems: TListView;
  end;

implementation

{$R *.dfm}

end.
)")},
                                       {"Status", Crlf(R"(unit Status;

interface

uses
  Vcl.Forms, Vcl.ComCtrls;

type
  TfrmStatus = class(TForm)
    tbrMain: TToolBar;
    btnOpen: TToolButton;
    sbMain: TStatusBar;
  end;

implementation

{$R *.dfm}

end.
)")}};

// Each entry belongs to the unit at the same index of LaidOutUnits. In the frame the panel takes 0
// to 44, the splitter 44 to 48 and the list 48 to 277, though the splitter comes first in the
// text. In the form the status bar ends at 206 + 19 = 225 while the client area ends at 219, so
// aligning it to the bottom would put it at 200.
const std::string LaidOutForms[] = {Crlf(R"(object fmeBar: TfmeBar
  Width = 443
  Height = 277
  Align = alClient
  TabOrder = 0
  object spTools: TSplitter
    Left = 0
    Top = 44
    Width = 443
    Height = 4
    Cursor = crVSplit
    Align = alTop
  end
  object pnlTools: TPanel
    Left = 0
    Top = 0
    Width = 443
    Height = 44
    Align = alTop
    TabOrder = 0
  end
  object lvItems: TListView
    Left = 0
    Top = 48
    Width = 443
    Height = 229
    Align = alClient
    Columns = <>
    TabOrder = 1
  end
end
)"),
                                    Crlf(R"(object frmStatus: TfrmStatus
  Left = 0
  Top = 0
  Caption = 'Status'
  ClientHeight = 219
  ClientWidth = 186
  object tbrMain: TToolBar
    Left = 0
    Top = 0
    Width = 186
    Height = 40
    ButtonHeight = 36
    ButtonWidth = 65
    TabOrder = 0
    object btnOpen: TToolButton
      Left = 0
      Top = 0
      Width = 65
      Height = 36
      Caption = 'Open'
    end
  end
  object sbMain: TStatusBar
    Left = 0
    Top = 206
    Width = 186
    Height = 19
    Panels = <>
  end
end
)")};

/// Each form of LaidOutForms in its unit, stored in the given format.
std::vector<std::string> WriteLaidOutUnits(const std::string& AFolder, TFormFormat AFormat)
{
    ForceDirectories(AFolder);
    std::vector<std::string> units;
    // The loop runs over the forms and picks the unit by the same index, so both tables must have
    // the same length and order. Form and unit get the same base name, which is how the unit finds
    // its form when it is opened.
    for (std::size_t i = 0; i < std::size(LaidOutForms); ++i) {
        const auto& [name, unit] = LaidOutUnits[i];
        const auto& form = LaidOutForms[i];
        // The binary variant is made from the same text by reading it and writing its root as a
        // stream, so both formats describe the same form.
        WriteBytes(AFolder + "/" + name + ".dfm", AFormat == ffText ? form : WriteBinaryForm(ReadForm(form).Root));
        units.push_back(AFolder + "/" + name + ".pas");
        WriteBytes(units.back(), unit);
    }
    return units;
}

// Alignment may move controls on the screen, but such a move must not reach the file by itself.
// The first half of each round saves a form that was marked as modified without any real
// difference. The second half makes a real change and checks what is saved along with it.
TEST_F(Designer, APlaceOrSizeThatTheLayoutGivesIsNeverSavedOnlyWhatAPersonOrAToolMovesWithWhatMovesAlong)
{
    const auto bounds = [](const TRef<IOTAFormEditor>& AForm, const char* AName) {
        return dynamic_cast<TControl&>(*AForm->FindComponent(AName)->GetComponentHandle()).BoundsRect();
    };
    for (const auto format : {ffText, ffBinary}) {
        const auto units = WriteLaidOutUnits(Folder.Path(format == ffText ? "text" : "binary"), format);
        for (const auto& unit : units) {
            const auto formFile = ChangeFileExt(unit, ".dfm");
            const auto stored = ReadFileBytes(formFile);
            const auto text = FormFileText(formFile);
            auto& module = ShowFormUnit(Ide, unit);
            const auto form = Ide.FormEditorOf(unit);
            ASSERT_TRUE(form) << unit;
            if (format == ffText)
                Ide.Screenshot("designer-laid-out-" + ExtractFileName(ChangeFileExt(unit, "")));
            auto& root = *form->GetRootComponent()->GetComponentHandle();
            // The value is changed and put back, so the form equals the stored one again although
            // its properties were touched. With MarkModified the save that follows really has
            // something to write, and what it writes must be the old bytes.
            SetPropValue(root, "Tag", std::int64_t{7});
            SetPropValue(root, "Tag", std::int64_t{0});
            form->MarkModified();
            ASSERT_TRUE(module.Save(false, false)) << unit;
            // The comparison is made inside EXPECT_TRUE so that a failure prints the lines that
            // changed and not two whole files, which for a binary form would be unreadable.
            EXPECT_TRUE(ReadFileBytes(formFile) == stored)
                << unit << " keeps its bytes, not "
                << testing::PrintToString(ChangedLines(text, FormFileText(formFile)));
            if (ExtractFileName(unit) == "Bar.pas") {
                EXPECT_EQ(bounds(form, "lvItems"), (TRect{0, 48, 443, 277}))
                    << "the designer shows a frame at its own size, not aligned in the Design tab";
                EXPECT_EQ(bounds(form, "spTools"), (TRect{0, 44, 443, 48}))
                    << "controls of one alignment stack by their places, as the text gives them";
            } else {
                // A tool widens the form: what the bars' alignment gives them along with it is saved, the status
                // bar's place that the text holds is not.
                SetPropValue(root, "ClientWidth", std::int64_t{300});
                // Three lines change: the form's ClientWidth and the Width of the tool bar and of
                // the status bar, each from 186 to 300. The status bar's Top of 206 does not
                // appear among them, so the place that the layout shows it at has not replaced the
                // stored one.
                form->MarkModified();
                ASSERT_TRUE(module.Save(false, false)) << unit;
                EXPECT_EQ(ChangedLines(text, FormFileText(formFile)),
                          (std::vector<std::string>{"  ClientWidth = 186 =>   ClientWidth = 300",
                                                    "    Width = 186 =>     Width = 300",
                                                    "    Width = 186 =>     Width = 300"}));
                const auto button = form->CreateComponent(form->FindComponent("tbrMain"), "TToolButton", 0, 0, 0, 0);
                // The bar stores ButtonWidth 65 and ButtonHeight 36, and btnOpen takes 0 to 65.
                // The new button therefore spans 65 to 130 and is 36 high.
                EXPECT_EQ(bounds(form, button->GetComponentHandle()->Name().c_str()), (TRect{65, 0, 130, 36}))
                    << "a new button takes its bar's button size";
            }
            // The tool button added above has not been saved. The module must still close here, so
            // that the next unit starts with a fresh one.
            ASSERT_TRUE(module.CloseModule(true));
        }
    }
}

TEST_F(Designer, TabOrdersStayAnUnbrokenRowWhileControlsComeAndGo)
{
    const auto form = ShowDesign();
    const auto tabOrder = [&](const char* AName) {
        return dynamic_cast<TWinControl&>(*form->FindComponent(AName)->GetComponentHandle()).TabOrder;
    };
    ASSERT_TRUE(form->FindComponent("pnlTop")->Delete());
    // pgcMain was stored with tab order 1 and moves up to 0 when the panel before it goes.
    EXPECT_EQ(tabOrder("pgcMain"), 0);
    ASSERT_TRUE(form->FindComponent("pgcMain")->Delete());
    form->CreateComponent(nullptr, "TEdit", 0, 0, 0, 0);
    // With both controls gone the form holds no windowed control of its own, so the new edit must
    // get 0. Anything the Design tab lays over the form would show up here as a higher number.
    EXPECT_EQ(tabOrder("Edit1"), 0) << "the Design tab's glass over the form takes no place";
}

// The extra button is put into the form through the text view, since a control created by the
// designer would be given a tab order at once.
TEST_F(Designer, AControlThatTheFormTextGivesNoTabOrderIsLastAndItsRemovalLeavesTheOthersAsTheyWere)
{
    Folder.Write("Main.dfm", MainForm);
    // The unit gets a field for each component of MainForm. That leaves btnExtra as the one
    // component without a field, so it is the only one that the save can ask about and remove.
    auto& module = Ide.OpenFormUnit(Folder.Write(
        "Main.pas", ReplaceAll(MainUnit, "    btnGo: TButton;\r\n",
                               "    btnGo: TButton;\r\n    btnStop: TButton;\r\n    pgcMain: TPageControl;\r\n"
                               "    tabOne, tabTwo: TTabSheet;\r\n    edtHidden: TEdit;\r\n    tmrTick: TTimer;\r\n")));
    module.ShowFormAsText();
    // The button is inserted before pgcMain, so its place in the text and its place in the tab
    // order differ. That is what the next check needs.
    const auto at = MainForm.find("  object pgcMain");
    module.FormText()->SetContent(MainForm.substr(0, at) +
                                  Crlf("  object btnExtra: TButton\n    Left = 8\n    Top = 200\n  end\n") +
                                  MainForm.substr(at));
    module.ShowFormInDesigner();
    const auto form = Ide.FormEditorOf(Folder.Path("Main.pas"));
    const auto tabOrder = [&](const char* AName) {
        return dynamic_cast<TWinControl&>(*form->FindComponent(AName)->GetComponentHandle()).TabOrder;
    };
    // In the text the order is pnlTop, btnExtra, pgcMain. The two controls with a stored TabOrder
    // keep 0 and 1, and btnExtra without one goes behind them as 2. Had it been counted by its
    // place in the text, pgcMain would have been pushed to 2 and saved that way.
    EXPECT_EQ(std::vector({tabOrder("pnlTop"), tabOrder("btnExtra"), tabOrder("pgcMain")}), std::vector({0, 2, 1}));

    // The answer has to be in place before the save, which asks its question while it runs. It
    // holds until the end of the test.
    const TModalAnswer remove(mrYes);
    ASSERT_TRUE(module.Save(false, false));
    EXPECT_FALSE(form->FindComponent("btnExtra")) << "it has no field";
    // With btnExtra removed the file equals the original byte for byte, which also proves that
    // pgcMain still has tab order 1.
    EXPECT_EQ(ReadFileBytes(Folder.Path("Main.dfm")), MainForm);
}

// A popup menu must not become the menu bar, and a second main menu must not replace the first.
// The test creates them in that order so that each wrong choice would show.
TEST_F(Designer, AFormWithoutMenuBarTakesTheFirstMainMenuPutOnIt)
{
    const auto form = ShowDesign();
    auto& root = dynamic_cast<TForm&>(*form->GetRootComponent()->GetComponentHandle());
    form->CreateComponent(nullptr, "TPopupMenu", 0, 0, 0, 0);
    EXPECT_EQ(root.Menu(), nullptr);
    const auto first = form->CreateComponent(nullptr, "TMainMenu", 0, 0, 0, 0);
    form->CreateComponent(nullptr, "TMainMenu", 0, 0, 0, 0);
    // The cast brings both sides to TComponent pointers, so that the same object compares as equal
    // whichever class it is seen through.
    EXPECT_EQ(static_cast<TComponent*>(root.Menu()), first->GetComponentHandle());
    EXPECT_THAT(WriteFormText(Supports<TFormEditor>(form)->Document().Root), testing::HasSubstr("Menu = MainMenu1"));
}

TEST(DesignGrid, SnapsToTheNearestLineAlikeOnBothSidesOfZero)
{
    // The grid step is 8 and a value halfway goes away from zero: 4 becomes 8 and -4 becomes -8.
    // The negative cases are needed because integer division cuts towards zero. A plain (value +
    // 4) / 8 * 8 would turn -4 into 0, and a drag to the left would then feel different from one
    // to the right.
    const std::pair<int, int> cases[] = {{0, 0},  {3, 0},   {4, 8},   {11, 8},    {12, 16},
                                         {-3, 0}, {-4, -8}, {-5, -8}, {-12, -16}, {-13, -16}};
    for (const auto& [value, snapped] : cases)
        EXPECT_EQ(SnapToGrid(value), snapped) << value;
}

TEST(DesignGrid, PutsAnUnaimedComponentInTheFirstFreePlaceElseInTheMiddleBesideTheOnesThere)
{
    struct TCase
    {
        TSize Room, Component;
        std::vector<TRect> Others;
        TPoint Place;
    };
    // In a room of 100 by 50 the middle for 75 by 25 is 12, 12, which snaps to 16, 16. If a corner
    // lies there, the next try is 24, 24, which ends at 99, 49 and still fits. The step after
    // that, 32, would end at 107 and leave the room, so the search starts again at 8, 8. A
    // component wider than its room is set to left 0, not to a negative place, and its top is 137
    // snapped to 136.
    const TCase cases[] = {
        {{400, 300}, {75, 25}, {}, {8, 8}},
        {{400, 300}, {75, 25}, {{8, 8, 83, 33}}, {96, 8}},
        {{200, 100}, {75, 25}, {{8, 8, 192, 41}}, {8, 56}},
        // No room left: the middle, and a step aside from a component whose corner lies there, past the edge from the
        // top left corner again.
        {{100, 50}, {75, 25}, {{0, 0, 100, 50}}, {16, 16}},
        {{100, 50}, {75, 25}, {{0, 0, 100, 50}, {16, 16, 91, 41}}, {24, 24}},
        {{100, 50}, {75, 25}, {{0, 0, 100, 50}, {16, 16, 91, 41}, {24, 24, 99, 49}}, {8, 8}},
        {{400, 300}, {500, 25}, {}, {0, 136}},
    };
    for (const auto& [room, component, others, place] : cases)
        EXPECT_EQ(DefaultPlace(room, component, others), place) << room.Width << " " << others.size();
}

// One long session on one form, in which each part builds on the selection and the places that the
// part before it left behind.
TEST_F(Designer, APersonSelectsMovesResizesAndDeletesWithMouseAndKey)
{
    const auto form = ShowDesign();
    auto& surface = Surface();
    auto& go = dynamic_cast<TButton&>(*form->FindComponent("btnGo")->GetComponentHandle());
    const auto place = surface.PlaceOf(go);
    SendMouseClick(surface, place.CenterPoint());
    EXPECT_EQ(form->GetSelCount(), 1);
    EXPECT_EQ(form->GetSelComponent(0)->GetComponentHandle(), &go);
    // A right click selects too, and keeps a selection that holds what it hits.
    auto& panel = *form->FindComponent("pnlTop")->GetComponentHandle();
    // Four pixels in from its lower right corner the panel is bare, since its buttons end at 83 of
    // its 200 pixels, so the click hits the panel itself.
    SendMouseClick(surface, {surface.PlaceOf(panel).Right - 4, surface.PlaceOf(panel).Bottom - 4}, mbRight);
    EXPECT_EQ(form->GetSelComponent(0)->GetComponentHandle(), &panel);
    // Shift adds the button to the selected panel. The right click that follows hits one of the
    // two and must leave both selected, so that a popup menu can act on them together.
    SendMouseClick(surface, place.CenterPoint(), mbLeft, {ssShift});
    SendMouseClick(surface, place.CenterPoint(), mbRight);
    EXPECT_EQ(form->GetSelCount(), 2);
    const auto formPlace = surface.PlaceOf(*form->GetRootComponent()->GetComponentHandle());
    // This spot lies below the panel and the page control and beside the timer, so it hits the
    // bare form and ends the double selection. The next click then selects the button alone.
    SendMouseClick(surface, {formPlace.Left + 8, formPlace.Top + 200});
    SendMouseClick(surface, place.CenterPoint());
    ASSERT_EQ(form->GetSelCount(), 1);

    SendMouse(surface, msDown, place.CenterPoint());
    SendMouse(surface, msMove, {place.CenterPoint().X + 17, place.CenterPoint().Y + 9});
    SendMouse(surface, msUp, {place.CenterPoint().X + 17, place.CenterPoint().Y + 9});
    // The button starts at 8, 8. A drag by 17 and 9 would put it at 25, 17, which the grid turns
    // into 24, 16.
    EXPECT_EQ(go.Left(), 24);
    EXPECT_EQ(go.Top(), 16);
    EXPECT_TRUE(form->GetModified());
    // The unit is as it was, but its tab stands for the form too.
    EXPECT_FALSE(Ide.Modules().FindEditor(Folder.Path("Main.pas"))->GetModified());
    EXPECT_EQ(Ide.Feature<TEditors>().CurrentPage()->Caption(), "Main.pas *");

    // The place is asked for again, since the drag has moved the button and its corner with it.
    const auto moved = surface.PlaceOf(go);
    SendMouse(surface, msDown, moved.BottomRight());
    SendMouse(surface, msMove, {moved.Right + 16, moved.Bottom + 8});
    SendMouse(surface, msUp, {moved.Right + 16, moved.Bottom + 8});
    // From 75 by 25 the size grows by 16 and 8. The results, 91 and 33, are no multiples of 8, so
    // a size follows the distance dragged and is not itself rounded to the grid.
    EXPECT_EQ(go.Width(), 91);
    EXPECT_EQ(go.Height(), 33);

    // The timer's icon lies where the form stores it, and a drag stores its new place.
    auto& timer = *form->FindComponent("tmrTick")->GetComponentHandle();
    const auto icon = surface.PlaceOf(timer);
    EXPECT_EQ(icon.Left, 400);
    EXPECT_EQ(icon.Top, 240);
    SendMouse(surface, msDown, icon.CenterPoint());
    SendMouse(surface, msMove, {icon.CenterPoint().X - 40, icon.CenterPoint().Y + 16});
    SendMouse(surface, msUp, {icon.CenterPoint().X - 40, icon.CenterPoint().Y + 16});
    // The new place is the old one moved by -40 and 16: 400 becomes 360 and 240 becomes 256. It is
    // written as Left and Top, as in the stored form.
    EXPECT_THAT(WriteFormText(Supports<TFormEditor>(form)->Document().Root),
                testing::HasSubstr(Crlf("  object tmrTick: TTimer\n    Left = 360\n    Top = 256\n  end\n")));

    SendMouseClick(surface, surface.PlaceOf(go).CenterPoint());
    SendMouseClick(surface, surface.PlaceOf(timer).CenterPoint(), mbLeft, {ssShift});
    EXPECT_EQ(form->GetSelCount(), 2);
    Ide.Screenshot("designer-selection");
    // This destroys both selected components, so the references go and timer must not be used
    // after it. The checks therefore search by name.
    SendKey(surface, vkDelete);
    EXPECT_FALSE(form->FindComponent("btnGo"));
    EXPECT_FALSE(form->FindComponent("tmrTick"));
}

// The designed form is made of real controls that could take the focus or the key themselves. The
// test sends F12 to whatever really has the focus, not to the control it expects, and thus finds
// out if one of them got in the way.
TEST_F(Designer, F12SwapsCodeAndDesignAndTheFocusLandsOnTheSurfaceNotInTheDesignedForm)
{
    ShowDesign();
    auto& page = dynamic_cast<TEditorPage&>(*Ide.Feature<TEditors>().CurrentPage());
    auto& surface = Surface();
    auto* focused = Screen::ActiveControl();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused, &surface) << focused->Name() << " has the focus";
    SendKey(*focused, vkF12);
    EXPECT_TRUE(page.Code().Showing()) << "the designed form let the key through";
    EXPECT_EQ(Screen::ActiveControl(), &page.Code());
    // The way back is tested from the code editor, and the focus must return to the surface so
    // that a further F12 or Delete works without a click.
    SendKey(page.Code(), vkF12);
    EXPECT_TRUE(surface.Showing());
    EXPECT_EQ(Screen::ActiveControl(), &surface);
}

// The form is opened but not shown, so bringing the page forward can't depend on the Design tab.
// The edit lies on tabTwo, while the stored ActivePage is tabOne.
TEST_F(Designer, SelectingAControlOnAHiddenPageBringsThePageForward)
{
    OpenForm();
    const auto form = Ide.FormEditorOf(Folder.Path("Main.pas"));
    auto& pages = dynamic_cast<TPageControl&>(*form->FindComponent("pgcMain")->GetComponentHandle());
    EXPECT_EQ(pages.ActivePage()->Name(), "tabOne");
    EXPECT_TRUE(form->FindComponent("edtHidden")->Select(false));
    EXPECT_EQ(pages.ActivePage()->Name(), "tabTwo");
}

TEST_F(Designer, AClickOnATabBringsItsPageForwardAndSelectsIt)
{
    const auto form = ShowDesign();
    auto& surface = Surface();
    auto& pages = dynamic_cast<TPageControl&>(*form->FindComponent("pgcMain")->GetComponentHandle());
    // TabRect answers in the page control's coordinates and the mouse needs those of the surface,
    // so the point goes through screen coordinates. It is worked out anew at each call.
    const auto tabAt = [&](int AIndex) {
        const auto tab = pages.TabRect(AIndex);
        return surface.ScreenToClient(pages.ClientToScreen(tab.CenterPoint()));
    };
    SendMouseClick(surface, tabAt(1));
    EXPECT_EQ(pages.ActivePage()->Name(), "tabTwo");
    ASSERT_EQ(form->GetSelCount(), 1);
    EXPECT_EQ(form->GetSelComponent(0)->GetComponentHandle()->Name(), "tabTwo");
    // ActivePage is a stored property, so choosing a page changes the form and not just what is
    // seen of it.
    EXPECT_TRUE(form->GetModified());
    Ide.Screenshot("designer-page-chosen");

    // A page is chosen by its tab, never dragged away from it.
    const auto before = pages.Page(0).BoundsRect();
    // The same press both chooses tabOne and begins what looks like a drag of 40 by 40. The page
    // must come forward, and its bounds must stay what they were.
    SendMouse(surface, msDown, tabAt(0));
    SendMouse(surface, msMove, {tabAt(0).X + 40, tabAt(0).Y + 40});
    SendMouse(surface, msUp, {tabAt(0).X + 40, tabAt(0).Y + 40});
    EXPECT_EQ(pages.ActivePage()->Name(), "tabOne");
    EXPECT_EQ(pages.Page(0).BoundsRect(), before);
    EXPECT_THAT(WriteFormText(Supports<TFormEditor>(form)->Document().Root),
                testing::HasSubstr(Crlf("    ActivePage = tabOne\n")));
}

// The module holds either a form editor or a form text. The swap replaces one by the other, and
// the module's file name follows: Main.dfm while the text is shown, Main.pas otherwise.
TEST_F(Designer, TheSwapShowsTheFormAsTextUnderTheFormFilesNameAndReadsItBack)
{
    auto& module = OpenForm();
    module.Editor()->Show();
    ASSERT_TRUE(Ide.Execute("ViewSwapSourceFormCommand"));
    EXPECT_EQ(module.GetFileName(), Folder.Path("Main.dfm"));
    EXPECT_FALSE(Ide.FormEditorOf(Folder.Path("Main.pas")));
    ASSERT_TRUE(module.FormText());
    EXPECT_EQ(module.FormText()->GetContent(), MainForm);
    EXPECT_EQ(Ide.Modules().CurrentEditor(), module.FormText());

    module.FormText()->SetContent(Crlf("object MainForm: TMainForm\n  Caption = \n"));
    ASSERT_TRUE(Ide.Execute("ViewSwapSourceFormCommand"));
    EXPECT_TRUE(module.FormText());
    EXPECT_THAT(Ide.MessageLines(Ide.Messages().BuildGroup().GetGroupName()),
                testing::Contains(testing::HasSubstr(Tr("does not read at line 2", "in Zeile 2 nicht lesen"))));

    // Now the text reads, so the swap succeeds. The form differs from the file on disk, and the
    // new form editor must therefore start out as modified.
    module.FormText()->SetContent(Crlf("object MainForm: TMainForm\n  Caption = 'Swapped'\nend\n"));
    ASSERT_TRUE(Ide.Execute("ViewSwapSourceFormCommand"));
    ASSERT_FALSE(module.FormText());
    const auto form = Ide.FormEditorOf(Folder.Path("Main.pas"));
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->GetModified());
    EXPECT_EQ(GetStrProp(*form->GetRootComponent()->GetComponentHandle(), "Caption"), "Swapped");
    EXPECT_EQ(module.GetFileName(), Folder.Path("Main.pas"));
}

using DesignerMessages = TUiTest;

// Uses the bare fixture because each language needs a workbench of its own, with its own folder,
// made inside the loop.
TEST_F(DesignerMessages, TextThatDoesNotReadIsOneEntryAtItsLineInThePersonsLanguage)
{
    const struct
    {
        TLanguage Language;
        const char* Entry;
    } cases[] = {
        {TLanguage::lgEnglish, "Main.dfm does not read as a form: The form text does not read at line 2: a value of "
                               "Caption expected"},
        {TLanguage::lgGerman, "Main.dfm lässt sich nicht als Formular lesen: Der Formulartext lässt sich in Zeile 2 "
                              "nicht lesen: ein Wert für Caption erwartet"},
    };
    for (const auto& [language, entry] : cases) {
        const TScratchFolder folder;
        TTestWorkbench ide({.Language = language});
        folder.Write("Main.dfm", MainForm);
        auto& module = ide.OpenFormUnit(folder.Write("Main.pas", MainUnit));
        module.ShowFormAsText();
        module.FormText()->SetContent(Crlf("object MainForm: TMainForm\n  Caption = \nend\n"));
        module.FormText()->Show();
        // Tried again and again, by a person or by a tool.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(ide.Execute("ViewSwapSourceFormCommand"));
        // After three failed tries the text view is still there with the text as it was typed.
        EXPECT_TRUE(module.FormText());
        Pump();
        const auto& lines = ide.Messages().BuildGroup().Lines();
        // Three tries leave one entry, as a repeated failure replaces the earlier one or is not
        // added again. This is an ASSERT because the line below takes the last element, which an
        // empty list doesn't have.
        ASSERT_EQ(lines.size(), 1u);
        const auto& line = lines.back();
        // The expected entries begin with the bare file name, so passing one through Path puts the
        // folder in front and gives the full path that the message shows.
        EXPECT_EQ(line.Text, folder.Path(entry));
        EXPECT_EQ(line.FileName, folder.Path("Main.dfm"));
        EXPECT_EQ(line.Line, 2) << "a double click goes there";
    }
}

// Each fixture is saved twice, first out of the text view and then after the way back into the
// designer. Both saves are forced, since nothing was changed, and both results are compared with
// the bytes read before the first one.
TEST_F(Designer, AFormSavedInItsTextViewAndAfterItKeepsTheLinesOfItsFile)
{
    CopyFormFixtures(Folder.Path("Fixtures"));
    for (const auto* name : {"Unix", "Bom", "Ansi", "Quotes"}) {
        const auto unit = Folder.Path(fmt::format("Fixtures/{}.pas", name));
        const auto formFile = FormFileOf(unit).value_or("");
        const auto stored = ReadFileBytes(formFile);
        auto& module = Ide.OpenFormUnit(unit);
        module.ShowFormAsText();
        ASSERT_TRUE(module.FormText()) << name;
        ASSERT_TRUE(module.Save(false, true)) << name;
        EXPECT_EQ(ReadFileBytes(formFile), stored) << name << " in its text view";
        module.ShowFormInDesigner();
        ASSERT_TRUE(Ide.FormEditorOf(unit)) << name;
        ASSERT_TRUE(module.Save(false, true)) << name;
        EXPECT_EQ(ReadFileBytes(formFile), stored) << name << " back in the designer";
        ASSERT_TRUE(module.CloseModule(true));
    }
}

TEST_F(Designer, AFormFileThatCannotBeWrittenFailsTheSaveStaysWholeAndKeepsTheChangeForTheNextSave)
{
    CopyFormFixtures(Folder.Path("Fixtures"));
    const auto unit = Folder.Path("Fixtures/Quotes.pas");
    const auto formFile = Folder.Path("Fixtures/Quotes.dfm");
    const auto stored = ReadFileBytes(formFile);
    auto& module = ShowFormUnit(Ide, unit);
    const auto form = Ide.FormEditorOf(unit);
    ASSERT_TRUE(form);
    SetPropValue(*form->FindComponent("Notes")->GetComponentHandle(), "Left", std::int64_t{40});
    form->MarkModified();
    {
        // The hook makes one step fail with "no space left": the rename that would put the
        // finished file in the form file's place. A result of 0 lets the other steps and the other
        // files through. The block ends the hook, so that the second save below runs undisturbed.
        const TScopedWriteHook diskFull([&](TWriteStep AStep, const std::string& APath) {
            return AStep == TWriteStep::wsRename && APath == formFile ? ENOSPC : 0;
        });
        // The command's error reaches the application's box, as every command's does.
        try {
            Ide.Execute("FileSaveCommand");
            ADD_FAILURE() << "the save reported no failure";
        } catch (const EOSError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("Quotes.dfm"));
        }
    }
    // The failed save must leave the old form file whole, no temporary file in the folder, and the
    // module still modified. The last point is what lets the next save write the change at all.
    EXPECT_EQ(ReadFileBytes(formFile), stored);
    EXPECT_THAT(ListFiles(Folder.Path("Fixtures"), "*.tmp"), testing::IsEmpty());
    EXPECT_TRUE(module.IsModified());
    ASSERT_TRUE(Ide.Execute("FileSaveCommand"));
    // The change made before the failure arrives with the second save, as the single line that
    // differs.
    EXPECT_EQ(ChangedLines(stored, ReadFileBytes(formFile)), std::vector<std::string>{"    Left = 8 =>     Left = 40"});
    EXPECT_FALSE(module.IsModified());
}

// The dialog inherits from a form in one unit and holds a frame from another. Both units and their
// form files are written before the dialog is opened, since its own file gives neither btnOk nor
// edtName.
TEST_F(Designer, ABinaryFormAndAnInheritedOneWithAFrameAreSavedInTheirOwnForm)
{
    Folder.Write("Base.pas", "unit Base;\r\ninterface\r\ntype\r\n  TBaseDialog = class(TForm)\r\n  end;\r\n"
                             "implementation\r\nend.\r\n");
    Folder.Write("Base.dfm",
                 Crlf("object BaseDialog: TBaseDialog\n  Caption = 'Base'\n  ClientWidth = 300\n"
                      "  ClientHeight = 200\n  object btnOk: TButton\n    Left = 200\n    Top = 160\n"
                      "    Width = 75\n    Height = 25\n    TabOrder = 0\n    Caption = 'OK'\n  end\nend\n"));
    Folder.Write("Frame.pas", "unit Frame;\r\ninterface\r\ntype\r\n  TNameFrame = class(TFrame)\r\n  end;\r\n"
                              "implementation\r\nend.\r\n");
    Folder.Write("Frame.dfm", Crlf("object NameFrame: TNameFrame\n  Left = 0\n  Top = 0\n  Width = 200\n"
                                   "  Height = 40\n  TabOrder = 0\n  object edtName: TEdit\n    Left = 8\n"
                                   "    Top = 8\n    Width = 180\n    Height = 23\n    TabOrder = 0\n  end\nend\n"));
    const auto dialogText = Crlf("inherited Dialog: TDialog\n  Caption = 'Dialog'\n  inline fraName: TNameFrame\n"
                                 "    Left = 8\n    Top = 8\n    TabOrder = 1\n  end\nend\n");
    Folder.Write("Dialog.dfm", WriteBinaryForm(ReadFormText(dialogText)));
    Ide.Open(Folder.Write("Dialog.pas", "unit Dialog;\r\ninterface\r\nuses Base, Frame;\r\ntype\r\n"
                                        "  TDialog = class(TBaseDialog)\r\n    fraName: TNameFrame;\r\n  end;\r\n"
                                        "implementation\r\n{$R *.dfm}\r\nend.\r\n"));
    const auto form = Ide.FormEditorOf(Folder.Path("Dialog.pas"));
    ASSERT_TRUE(form);
    auto& root = *form->GetRootComponent()->GetComponentHandle();
    EXPECT_TRUE(root.InheritsFrom("TBaseDialog"));
    auto* ok = root.FindComponent("btnOk");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->ComponentState().Has(csAncestor));
    // A component that comes from the ancestor can't be deleted in the descendant, and the call
    // says so by returning false.
    EXPECT_FALSE(form->FindComponent("btnOk")->Delete());
    ASSERT_NE(root.FindComponent("fraName"), nullptr);
    // edtName belongs to the frame, not to the dialog, so it is searched for in fraName.
    EXPECT_NE(root.FindComponent("fraName")->FindComponent("edtName"), nullptr);

    SetPropValue(*ok, "Caption", std::string("Fine"));
    form->MarkModified();
    ASSERT_TRUE(IdeService<IOTAModuleServices>()->FindModule(Folder.Path("Dialog.pas"))->Save(false, true));
    const auto saved = ReadFileBytes(Folder.Path("Dialog.dfm"));
    ASSERT_TRUE(saved.starts_with("TPF0"));
    // Of the inherited button just the changed caption is saved, under the word inherited. Its
    // place and size still come from the ancestor and must not turn up here. The frame likewise
    // keeps its inline entry without the edit that it gets from its own unit.
    EXPECT_EQ(WriteFormText(ReadBinaryForm(saved)),
              Crlf("inherited Dialog: TDialog\n  Caption = 'Dialog'\n  inherited btnOk: TButton\n"
                   "    Caption = 'Fine'\n  end\n  inline fraName: TNameFrame\n    Left = 8\n    Top = 8\n"
                   "    TabOrder = 1\n  end\nend\n"));
}

TEST_F(Designer, ABinaryFormShownAsTextIsSavedAndReloadedInItsOwnFormat)
{
    // The binary stream alone, and behind the resource header with which the IDE saves a binary form file.
    for (const auto& [folder, format] : {std::pair{"Stream", ffBinary}, {"Resource", ffResource}}) {
        // Builds the bytes that a file of this format must hold for a given text. It serves both
        // to write the file at the start and to check each save.
        const auto stored = [format](const std::string& AText) { return WriteForm({format, ReadFormText(AText), {}}); };
        const auto formFile = Folder.Path(folder + std::string("/Main.dfm"));
        Folder.Write(folder + std::string("/Main.dfm"), stored(MainForm));
        auto& module = Ide.OpenFormUnit(Folder.Write(folder + std::string("/Main.pas"), MainUnit));
        module.Editor()->Show();
        ASSERT_TRUE(Ide.Execute("ViewSwapSourceFormCommand"));
        ASSERT_TRUE(module.FormText());
        // Each save, forced or not, must know the file as it wrote it and not take it for another program's.
        for (const auto& [caption, forced] : {std::pair{"One", true}, {"Two", true}, {"Three", false}}) {
            const auto text = Crlf(fmt::format("object MainForm: TMainForm\n  Caption = '{}'\nend\n", caption));
            module.FormText()->SetContent(text);
            ASSERT_TRUE(module.Save(false, forced)) << caption;
            // The view shows text, but the file must stay in its binary format. Comparing with
            // bytes built afresh from the same text checks the format and the content together.
            EXPECT_EQ(ReadFileBytes(formFile), stored(text)) << folder << ": " << caption;
        }

        const auto theirs = Crlf("object MainForm: TMainForm\n  Caption = 'Theirs'\nend\n");
        // Writes the file past the workbench, as another program would. Refresh must notice the
        // change and turn the binary content into text before it shows it.
        Folder.Write(folder + std::string("/Main.dfm"), stored(theirs));
        module.Refresh(false);
        EXPECT_EQ(module.FormText()->GetContent(), theirs)
            << folder << ": a binary form changed on disk is shown as text";
        ASSERT_TRUE(module.CloseModule(true));
    }
}

// Three forms are open: the ancestor Base, the dialog that inherits from it, and Main, which has
// nothing to do with either and serves as the control.
TEST_F(Designer, AnOpenInheritedFormFollowsItsAncestorWhenThatIsSavedAndKeepsItsOwnChanges)
{
    Folder.Write("Base.pas", "unit Base;\r\ninterface\r\nuses Vcl.Forms, Vcl.StdCtrls;\r\ntype\r\n"
                             "  TBaseDialog = class(TForm)\r\n    btnOk: TButton;\r\n  end;\r\nimplementation\r\n"
                             "{$R *.dfm}\r\nend.\r\n");
    Folder.Write("Base.dfm",
                 Crlf("object BaseDialog: TBaseDialog\n  ClientWidth = 300\n  ClientHeight = 200\n"
                      "  object btnOk: TButton\n    Left = 200\n    Top = 160\n    TabOrder = 0\n  end\nend\n"));
    Folder.Write("Dialog.dfm", Crlf("inherited Dialog: TDialog\nend\n"));
    Ide.Open(Folder.Write("Dialog.pas", "unit Dialog;\r\ninterface\r\nuses Base;\r\ntype\r\n"
                                        "  TDialog = class(TBaseDialog)\r\n  end;\r\nimplementation\r\n"
                                        "{$R *.dfm}\r\nend.\r\n"));
    OpenForm();
    const auto main = Ide.FormEditorOf(Folder.Path("Main.pas"));
    // Kept as a bare address to compare with later: if Main's form were built again, its root
    // would be another object.
    auto* mainRoot = main->GetRootComponent()->GetComponentHandle();
    Ide.Open(Folder.Path("Base.pas"));
    const auto base = Ide.FormEditorOf(Folder.Path("Base.pas"));
    // The editor is looked up afresh at each use, so that nothing taken before the ancestor's save
    // is relied on after it, when the dialog has been read again.
    const auto dialog = [&] { return Ide.FormEditorOf(Folder.Path("Dialog.pas")); };
    SetPropValue(*dialog()->GetRootComponent()->GetComponentHandle(), "Caption", std::string("Mine"));
    dialog()->MarkModified();

    base->CreateComponent(nullptr, "TButton", 8, 160, 0, 0);
    ASSERT_TRUE(IdeService<IOTAModuleServices>()->FindModule(Folder.Path("Base.pas"))->Save(false, true));

    const auto added = dialog()->FindComponent("Button1");
    ASSERT_TRUE(added) << "the saved ancestor's new button";
    EXPECT_TRUE(added->GetComponentHandle()->ComponentState().Has(csAncestor));
    // The dialog's own change was not saved yet. It has to survive the reading of the new
    // ancestor, and the dialog must still count as modified.
    EXPECT_EQ(GetStrProp(*dialog()->GetRootComponent()->GetComponentHandle(), "Caption"), "Mine");
    EXPECT_TRUE(dialog()->GetModified());
    EXPECT_EQ(main->GetRootComponent()->GetComponentHandle(), mainRoot) << "a form that does not build on it stays";

    // Saved from its text view, the ancestor is read again as well.
    auto& baseModule = Ide.OpenFormUnit(Folder.Path("Base.pas"));
    baseModule.ShowFormAsText();
    auto& text = baseModule.FormText()->Buffer();
    // The last "end" in the text closes the form itself, so an insertion just before it, with 0
    // bytes removed, adds a control directly to the form. Its tab order of 2 follows btnOk and
    // Button1.
    text.Apply({{text.Bytes().rfind("end\r\n"), 0,
                 "  object btnHelp: TButton\r\n    Left = 100\r\n    Top = 160\r\n    TabOrder = 2\r\n  end\r\n"}});
    ASSERT_TRUE(baseModule.Save(false, false));
    ASSERT_TRUE(dialog()->FindComponent("btnHelp"));
    EXPECT_EQ(GetStrProp(*dialog()->GetRootComponent()->GetComponentHandle(), "Caption"), "Mine");
}

// Both class groups have a TForm, a TButton and a TEdit. The qualified names are checked because
// the plain names would also fit the wrong group.
TEST_F(Designer, AnFmxFormIsDesignedWithTheClassesOfItsOwnGroupAndDrawnPlainly)
{
    Folder.Write("Phone.fmx", Crlf("object PhoneForm: TPhoneForm\n  Caption = 'Phone'\n  ClientWidth = 320\n"
                                   "  ClientHeight = 240\n  object layTop: TLayout\n    Position.X = 8.0\n"
                                   "    Position.Y = 8.0\n    Size.Width = 300.0\n    Size.Height = 60.0\n"
                                   "    object btnCall: TButton\n      Position.X = 8.0\n      Position.Y = 8.0\n"
                                   "      Text = 'Call'\n    end\n  end\nend\n"));
    Ide.Open(Folder.Write("Phone.pas", "unit Phone;\r\ninterface\r\nuses FMX.Forms;\r\ntype\r\n"
                                       "  TPhoneForm = class(TForm)\r\n  end;\r\nimplementation\r\n"
                                       "{$R *.fmx}\r\nend.\r\n"));
    const auto form = Ide.FormEditorOf(Folder.Path("Phone.pas"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->GetRootComponent()->GetComponentHandle()->ClassInfo().Parent->QualifiedName(), "FMX.Forms.TForm");
    EXPECT_EQ(Supports<INTAFormEditor>(form)->GetFormDesigner()->GetActiveClassGroup(), cgFmx);
    const auto edit = form->CreateComponent(form->FindComponent("layTop"), "TEdit", 100, 8, 0, 0);
    EXPECT_EQ(edit->GetComponentHandle()->ClassInfo().QualifiedName(), "FMX.Edit.TEdit");
    EXPECT_EQ(edit->GetComponentHandle()->GetParentComponent()->Name(), "layTop");
    form->Show();
    Pump();
    // Goes from the component to its place and back. btnCall lies inside layTop, so the point is
    // within both, and the innermost one must be found.
    EXPECT_EQ(Surface()
                  .ComponentAt(Surface().PlaceOf(*form->FindComponent("btnCall")->GetComponentHandle()).CenterPoint())
                  ->Name(),
              "btnCall");
    Ide.Screenshot("designer-fmx-form");
}

// One way in which the workbench can look. Name ends up in the test's name and in the picture file
// names, so it must be unique among the looks and consist of letters, digits and underscores.
struct TLook
{
    TLanguage Language;
    TTheme Theme;
    std::string Name;
};

class DesignTab : public TUiTest, public testing::WithParamInterface<TLook>
{
protected:
    TScratchFolder Folder;
    // The test parameter is already set when the fixture is constructed, so it may be read in a
    // member's initializer.
    TTestWorkbench Ide{{.Language = GetParam().Language, .Theme = GetParam().Theme}};
};

// The label is stored 200 wide, much wider than its short text. What is shown and what is stored
// therefore differ from the start, and neither showing nor saving the form may carry the shown
// width into the file.
TEST_P(DesignTab, AFormThatGivesItselfNoSizeShowsAtTheSizeOfANewFormAndAStoredLabelFitsItsTextAndKeepsItsStoredSize)
{
    const auto text =
        Crlf("object Bare: TBare\n  Caption = 'Bare'\n  object lblNote: TLabel\n    Left = 16\n"
             "    Top = 16\n    Width = 200\n    Height = 15\n    Caption = 'Gr\u00f6\u00dfe'\n  end\nend\n");
    Folder.Write("Bare.dfm", text);
    auto& module = Ide.OpenFormUnit(Folder.Write(
        "Bare.pas", Crlf("unit Bare;\ninterface\nuses Vcl.Forms, Vcl.StdCtrls;\ntype\n  TBare = class(TForm)\n"
                         "    lblNote: TLabel;\n  end;\nimplementation\n{$R *.dfm}\nend.\n")));
    const auto form = Ide.FormEditorOf(Folder.Path("Bare.pas"));
    form->Show();
    Pump();
    Ide.Screenshot("designer-bare-" + GetParam().Name);
    auto& root = *form->GetRootComponent()->GetComponentHandle();
    // The form text gives no size at all, so 640 by 480 can only come from the defaults of a new
    // form.
    EXPECT_EQ(std::get<std::int64_t>(GetPropValue(root, "ClientWidth")), 640);
    EXPECT_EQ(std::get<std::int64_t>(GetPropValue(root, "ClientHeight")), 480);
    // Stored with another machine's fonts, the label shows its text as these measure it, and the file keeps it.
    auto& label = dynamic_cast<TControl&>(*root.FindComponent("lblNote"));
    EXPECT_LT(label.Width(), 200);
    EXPECT_GT(label.Width(), 0);
    // Fitting the label to its text is no change by the person. Merely looking at a form must not
    // mark it as modified, and even the forced save that follows writes the old width.
    EXPECT_FALSE(module.IsModified());
    ASSERT_TRUE(module.Save(false, true));
    EXPECT_EQ(ReadFileBytes(Folder.Path("Bare.dfm")), text);
}

// The form was stored at 144 pixels per inch, one and a half times the usual 96. Its numbers are
// shown as they are stored: a font height of -18 stays -18 and is not scaled down to -12.
TEST_P(DesignTab, AFormStoredAtAnotherResolutionShowsItsFontsAtTheirHeightAndItsLabelsWhole)
{
    Folder.Write("High.dfm", Crlf("object High: THigh\n  Caption = 'High'\n  ClientHeight = 160\n  ClientWidth = 360\n"
                                  "  Font.Height = -18\n  Font.Name = 'Segoe UI'\n  PixelsPerInch = 144\n"
                                  "  TextHeight = 25\n  object lblName: TLabel\n    Left = 24\n    Top = 24\n"
                                  "    Width = 60\n    Height = 25\n    Caption = 'Full name:'\n  end\n"
                                  "  object edtName: TEdit\n    Left = 24\n    Top = 56\n    Width = 300\n"
                                  "    Height = 33\n    TabOrder = 0\n  end\nend\n"));
    Ide.OpenFormUnit(Folder.Write("High.pas", Crlf("unit High;\ninterface\nuses Vcl.Forms, Vcl.StdCtrls;\ntype\n"
                                                   "  THigh = class(TForm)\n    lblName: TLabel;\n    edtName: TEdit;\n"
                                                   "  end;\nimplementation\n{$R *.dfm}\nend.\n")));
    const auto form = Ide.FormEditorOf(Folder.Path("High.pas"));
    form->Show();
    Pump();
    Ide.Screenshot("designer-high-" + GetParam().Name);
    auto& label = dynamic_cast<TControl&>(*form->GetRootComponent()->GetComponentHandle()->FindComponent("lblName"));
    EXPECT_EQ(label.Font().Height(), -18);
    EXPECT_GT(label.Width(), 60) << "the label shows its whole text, which the stored width cuts here";
}

// The fonts named here need not be installed. The test doesn't ask for a certain replacement, just
// for one of the same kind, which it tells by comparing the widths of two labels.
TEST_P(DesignTab, AFormStoredWithTheFontsOfAnotherSystemShowsEachInAFamilyOfItsKind)
{
    struct TFamily
    {
        const char* Name;
        // A part of the label's name and of its field in the unit. It must be a valid piece of an
        // identifier, which family names with spaces are not.
        const char* Field;
        bool Monospaced;
    };
    constexpr TFamily Families[] = {
        {"Courier New", "Courier", true},
        {"Tahoma", "Tahoma", false},
        {"Segoe UI", "Segoe", false},
        {"MS Sans Serif", "MsSans", false},
    };
    std::string objects, fields;
    int top = 16;
    for (const auto& family : Families) {
        // A narrow and a wide line of one length: as wide as each other in a monospaced family alone.
        for (const auto& [suffix, text] : {std::pair{"Narrow", "iiiiiiii"}, std::pair{"Wide", "MMMMMMMM"}}) {
            // Each family gets a row with the narrow label at 16 and the wide one at 200. Both
            // captions start with the family's name, so they differ just in their last eight
            // letters. The rows lie 32 apart, at 16, 48, 80 and 112, and the last one ends at 127,
            // inside the client height of 160.
            objects += fmt::format("  object lbl{0}{1}: TLabel\n    Left = {2}\n    Top = {3}\n    Width = 60\n"
                                   "    Height = 15\n    Caption = '{4} {5}'\n    Font.Charset = DEFAULT_CHARSET\n"
                                   "    Font.Color = clWindowText\n    Font.Height = -13\n    Font.Name = '{4}'\n"
                                   "    Font.Style = []\n    ParentFont = False\n  end\n",
                                   family.Field, suffix, suffix == std::string_view("Narrow") ? 16 : 200, top,
                                   family.Name, text);
            fields += fmt::format("    lbl{}{}: TLabel;\n", family.Field, suffix);
        }
        top += 32;
    }
    Folder.Write("Fonts.dfm", Crlf("object Fonts: TFonts\n  Caption = 'Fonts'\n  ClientHeight = 160\n"
                                   "  ClientWidth = 420\n  Font.Name = 'MS Sans Serif'\n  TextHeight = 13\n" +
                                   objects + "end\n"));
    Ide.OpenFormUnit(Folder.Write("Fonts.pas", Crlf("unit Fonts;\ninterface\nuses Vcl.Forms, Vcl.StdCtrls;\ntype\n"
                                                    "  TFonts = class(TForm)\n" +
                                                    fields + "  end;\nimplementation\n{$R *.dfm}\nend.\n")));
    const auto form = Ide.FormEditorOf(Folder.Path("Fonts.pas"));
    form->Show();
    Pump();
    Ide.Screenshot("designer-fonts-" + GetParam().Name);
    auto& root = *form->GetRootComponent()->GetComponentHandle();
    const auto width = [&](const TFamily& AFamily, const char* ASuffix) {
        const auto name = fmt::format("lbl{}{}", AFamily.Field, ASuffix);
        const auto* label = dynamic_cast<TControl*>(root.FindComponent(name));
        // A missing label gives -1 instead of a null access, so the test reports it by the
        // family's name and goes on.
        return label ? label->Width() : -1;
    };
    for (const auto& family : Families) {
        // This check has to come along with the next one: if both labels were missing, their equal
        // widths of -1 would pass as monospaced.
        EXPECT_GT(width(family, "Narrow"), 0) << family.Name;
        EXPECT_EQ(width(family, "Narrow") == width(family, "Wide"), family.Monospaced) << family.Name;
    }
}

// The prefix is left empty, so a test's name ends just in the look's own name, such as en_dark.
INSTANTIATE_TEST_SUITE_P(, DesignTab,
                         testing::Values(TLook{TLanguage::lgEnglish, thLight, "en"},
                                         TLook{TLanguage::lgEnglish, thDark, "en_dark"},
                                         TLook{TLanguage::lgGerman, thLight, "de"},
                                         TLook{TLanguage::lgGerman, thDark, "de_dark"}),
                         [](const auto& AInfo) { return AInfo.param.Name; });

} // namespace
} // namespace Kelm::Workbench
