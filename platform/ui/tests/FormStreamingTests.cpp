/*
 * Reads form files into live components and writes them back, checking above all that what nobody
 * changed returns exactly as it was stored, as text or as binary. The path runs from ReadForm,
 * which makes a document, through LoadForm, which builds the components, to SaveForm and
 * WriteForm, which turn them into a file again. A TProject supplies LoadForm with parent classes
 * and stored ancestor forms. The loaded form carries the root component together with what the
 * components cannot hold, such as unknown properties, and the file's format, so a save has to
 * start from that same object. Tests then change single values and compare the output with the old
 * text altered in just those lines.
 */
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/Bars.h"
#include "platform/ui/ButtonedEdit.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ComboBoxEx.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Fmx.h"
#include "platform/ui/Form.h"
#include "platform/ui/GlyphButtons.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Shape.h"
#include "platform/ui/UpDown.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/FormStreaming.h"
#include "platform/ui/tests/HostForm.h"
#include "tests/support/TestSupport.h"

#include <fstream>

namespace Kelm::Testing {
namespace {

using FormStreaming = TUiTest;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

/// The parent classes and stored forms of a small project.
struct TProject
{
    // Maps a class to the class that it descends from, as a project's source would declare it. A
    // class without an entry counts as undeclared, which is how the tests stand for a package that
    // is not installed.
    std::map<std::string, std::string> Parents;
    // Maps a class to its stored form as file content. A class may have a parent and yet no entry
    // here, which is the case of an ancestor whose form file is not there.
    std::map<std::string, std::string> Forms;

    // Both functions hold a pointer to this project, so it has to outlive the sources made from
    // it. They look the maps up when they are called, not when they are made.
    TFormSources Sources() const
    {
        return {[this](std::string_view AClass) {
                    const auto found = Parents.find(std::string(AClass));
                    // An empty string says that the project does not declare the class. It is no
                    // failure here; what follows from it is up to LoadForm, as the tests of
                    // missing ancestors show.
                    return found == Parents.end() ? std::string() : found->second;
                },
                [this](std::string_view AClass) -> std::optional<TFormDocument> {
                    const auto found = Forms.find(std::string(AClass));
                    if (found == Forms.end())
                        return std::nullopt;
                    // The stored form is parsed anew at each request, so one load cannot pass
                    // changes to its document on to the next.
                    return ReadForm(found->second);
                }};
    }
};

// The text mixes what the classes here know with what they do not: Glow on a panel, Tint on a
// column, a reference into another module and two third-party classes, one inside the other. Menu
// names mmMain long before that object appears. Crlf gives the line ends that WriteForm produces,
// so that whole files can be compared.
const std::string MainForm = Crlf(R"(object Form1: TForm1
  Caption = 'Gr'#246#223'e'
  ClientHeight = 300
  ClientWidth = 400
  Menu = mmMain
  OnShow = FormShow
  object pnlTop: TPanel
    Left = 0
    Top = 0
    Width = 400
    Height = 41
    Font.Color = clRed
    TabOrder = 0
    Glow = True
    object btnGo: TButton
      Left = 8
      Top = 8
      Width = 75
      Height = 25
      Caption = 'Go'
      Images = DataModule1.ImageList1
      TabOrder = 0
      OnClick = btnGoClick
    end
  end
  object lvFiles: TListView
    Left = 0
    Top = 41
    Width = 400
    Height = 200
    Columns = <
      item
        Caption = 'Name'
        Width = 120
        Tint = 3
      end
      item
        Caption = 'Size'
      end>
    TabOrder = 1
  end
  object memNotes: TMemo
    Left = 0
    Top = 241
    Width = 400
    Height = 59
    Lines.Strings = (
      'one'
      'two')
    TabOrder = 2
  end
  object mmMain: TMainMenu
    object miFile: TMenuItem
      Caption = '&File'
      object miQuit: TMenuItem
        Caption = 'Quit'
        OnClick = miQuitClick
      end
    end
  end
  object Gadget: TThirdPartyGadget
    Speed = 3
    object Wheel: TThirdPartyWheel
    end
  end
end
)");

TEST_F(FormStreaming, AFormReadIntoLiveComponentsIsWrittenBackAsItWasWithWhatNothingHereKnows)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    // The last argument loads the form as a designer does, which is why the button below is in the
    // state csDesigning.
    const auto form = LoadForm(ReadForm(MainForm), project.Sources(), true);
    auto& root = *form->Root;
    EXPECT_EQ(root.ClassName(), "TForm1");
    EXPECT_TRUE(root.InheritsFrom("TForm"));
    EXPECT_EQ(GetStrProp(root, "Caption"), "Größe");
    auto* button = dynamic_cast<TButton*>(root.FindComponent("btnGo"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Parent(), root.FindComponent("pnlTop"));
    EXPECT_TRUE(button->ComponentState().Has(csDesigning));
    // Nothing here implements the handlers. A designed form holds them by name, so the name is
    // what is read and what is written back.
    EXPECT_EQ(GetMethodProp(*button, "OnClick"), "btnGoClick");
    EXPECT_EQ(GetMethodProp(root, "OnShow"), "FormShow");
    // The reference stands in the text before the menu that it names, so it can be resolved only
    // after the later objects have been read.
    EXPECT_EQ(dynamic_cast<TForm&>(root).Menu(), root.FindComponent("mmMain"));
    EXPECT_EQ(dynamic_cast<TMenuItem*>(root.FindComponent("miQuit"))->GetParentComponent(),
              root.FindComponent("miFile"));
    EXPECT_EQ(dynamic_cast<TMemo*>(root.FindComponent("memNotes"))->Lines().Count(), 2);
    EXPECT_EQ(dynamic_cast<TListView*>(root.FindComponent("lvFiles"))->Columns().Count(), 2);
    auto* gadget = root.FindComponent("Gadget");
    ASSERT_NE(gadget, nullptr) << "a component of a class not installed stands there as a placeholder";
    EXPECT_EQ(gadget->ClassName(), "TThirdPartyGadget");
    EXPECT_EQ(root.FindComponent("Wheel")->GetParentComponent(), gadget);
    // The classes are listed in the order in which the text first uses them, the outer one before
    // the one inside it.
    EXPECT_EQ(form->UnknownClasses, (std::vector<std::string>{"TThirdPartyGadget", "TThirdPartyWheel"}));

    EXPECT_EQ(WriteForm(SaveForm(*form)), MainForm);
    // The binary form takes the same way round. ReadForm tells the format from the content, and
    // the document remembers it, so WriteForm gives binary for binary without being told.
    const auto binary = WriteBinaryForm(ReadFormText(MainForm));
    EXPECT_EQ(WriteForm(SaveForm(*LoadForm(ReadForm(binary), project.Sources(), true))), binary);
}

TEST_F(FormStreaming, AnItemKeepsItsOrderValueAndTheOrderAndTheDefaultsOfItsTextUntilItIsChanged)
{
    // The first item has an explicit order value and its caption last, and the second a width that
    // is the default. A writer that built the items from the live columns alone would lose all
    // three.
    const auto text = Crlf(R"(object Form1: TForm
  object lvFiles: TListView
    Columns = <
      item [0]
        Width = 120
        Tint = 3
        Caption = 'Name'
      end
      item
        Caption = 'Size'
        Width = 50
      end>
  end
end
)");
    const TProject project{{}, {}};
    EXPECT_EQ(WriteForm(SaveForm(*LoadForm(ReadForm(text), project.Sources(), true))), text);
    const auto binary = WriteBinaryForm(ReadFormText(text));
    EXPECT_EQ(WriteForm(SaveForm(*LoadForm(ReadForm(binary), project.Sources(), true))), binary);

    const auto form = LoadForm(ReadForm(text), project.Sources(), true);
    auto& columns = dynamic_cast<TListView&>(*form->Root->FindComponent("lvFiles")).Columns();
    // Both changed columns must keep their other lines where they are: the order value, the
    // unknown Tint and the place of Caption. The expected text is therefore the old one with two
    // numbers replaced.
    columns[0].SetWidth(80);
    columns[1].SetWidth(60);
    EXPECT_EQ(WriteForm(SaveForm(*form)),
              ReplaceAll(ReplaceAll(text, "Width = 120", "Width = 80"), "Width = 50", "Width = 60"))
        << "only the changed lines";
}

TEST_F(FormStreaming, WhatWasKeptOfAnItemGoesWithTheItemOrItsComponent)
{
    // Tint is unknown to the column class, so its two values can survive only beside the live
    // items. The different numbers, 3 and 4, show below which item each of them still belongs to.
    const auto stored = ReadForm(Crlf(R"(object Form1: TForm
  object lvFiles: TListView
    Columns = <
      item
        Tint = 3
      end
      item
        Caption = 'Size'
      end
      item
        Tint = 4
      end>
  end
end
)"));
    const TProject project{{}, {}};
    const auto form = LoadForm(stored, project.Sources(), true);
    auto& list = dynamic_cast<TListView&>(*form->Root->FindComponent("lvFiles"));
    auto& columns = list.Columns();
    // The order is now 'Size', Tint 3, Tint 4. What was kept has to be tied to the item itself;
    // tied to the index, Tint = 3 would now be written before the caption of the other item.
    columns.Item(0).SetIndex(1);
    EXPECT_THAT(WriteForm(SaveForm(*form)),
                HasSubstr("Caption = 'Size'\r\n      end\r\n      item\r\n        Tint = 3"))
        << "a moved item keeps what was kept of it";
    // Index 1 is the moved item with Tint 3. The item after it moves up into its place, and must
    // neither inherit that value nor lose its own.
    columns.Delete(1);
    const auto saved = WriteForm(SaveForm(*form));
    EXPECT_THAT(saved, Not(HasSubstr("Tint = 3")));
    EXPECT_THAT(saved, HasSubstr("Tint = 4"));
    // With no item left there is nothing that a kept value could belong to, and a leftover could
    // end up with a later item.
    columns.Clear();
    EXPECT_TRUE(form->Residue.IsEmpty());

    const auto other = LoadForm(stored, project.Sources(), true);
    // This form is loaded separately, so that its residue is still full when the whole list is
    // forgotten at once, while its columns still exist.
    other->Residue.Forget(*other->Root->FindComponent("lvFiles"));
    EXPECT_TRUE(other->Residue.IsEmpty()) << "the items of a deleted component go with it";
}

TEST_F(FormStreaming, WhatEqualsTheDefaultIsLeftOutAndTheFormatIsKept)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    auto document = ReadForm(MainForm);
    // The detour through binary changes the format of the document, not what it describes. The
    // save further down has to report that format without being told.
    document = ReadForm(WriteBinaryForm(document.Root));
    const auto form = LoadForm(document, project.Sources(), false);
    // Make gives the new control its owner and its name; SetParent gives it its place among the
    // controls. Both are needed for it to be written inside the form's object.
    auto& added = form->Root->Make<TEdit>("edtNew");
    added.SetParent(dynamic_cast<TWinControl*>(form->Root.get()));
    auto& bottom = form->Root->Make<TStatusBar>("sbBottom");
    auto& top = form->Root->Make<TStatusBar>("sbTop");
    for (auto* bar : {&bottom, &top})
        bar->SetParent(dynamic_cast<TWinControl*>(form->Root.get()));
    // The two bars differ in this alone. Align is written for the one that leaves its default and
    // left out for the other, although neither has alNone.
    top.SetAlign(alTop);
    const auto saved = SaveForm(*form);
    EXPECT_EQ(saved.Format, ffBinary);
    const auto names = [&](const char* AName) {
        std::vector<std::string> names;
        if (const auto* child = saved.Root.FindChild(AName))
            for (const auto& property : child->Properties)
                names.push_back(property.Name);
        return names;
    };
    // A new control has no stored text to follow, so the class decides: its place and tab order
    // are written, while its other properties still equal their defaults.
    EXPECT_THAT(names("edtNew"), ElementsAre("Left", "Top", "Width", "Height", "TabOrder"));
    EXPECT_THAT(names("sbBottom"), Not(Contains("Align"))) << "a status bar sits at the bottom by default";
    EXPECT_THAT(names("sbTop"), Contains("Align"));

    // This is the other half of the rule: as a bar at the bottom leaves Align out, reading a bar
    // without it has to give alBottom again.
    const auto read = LoadForm(ReadForm(Crlf("object Form1: TForm1\n  object sbMain: TStatusBar\n  end\nend\n")),
                               project.Sources(), false);
    EXPECT_EQ(dynamic_cast<TControl*>(read->Root->FindComponent("sbMain"))->Align(), alBottom);
}

TEST_F(FormStreaming, AStoredStatusBarHeightIsKeptAndANewBarTakesTheDefault)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    const auto text = Crlf(R"(object Form1: TForm1
  ClientHeight = 360
  ClientWidth = 520
  object Pages: TPanel
    Left = 0
    Top = 0
    Width = 520
    Height = 341
    Align = alClient
    TabOrder = 0
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 341
    Width = 520
    Height = 19
  end
end
)");
    const auto form = LoadForm(ReadForm(text), project.Sources(), true);
    // The stored 19 wins over the 22 that a new bar takes, as the second half of the test shows.
    // The panel above ends at 341 and 341 + 19 fills the 360 of the form, so another height would
    // also shift or resize the panel.
    EXPECT_EQ(dynamic_cast<TControl*>(form->Root->FindComponent("StatusBar1"))->Height(), 19);
    EXPECT_EQ(WriteForm(SaveForm(*form)), text);

    // The bar is added after the comparison with the stored text, which it would otherwise change.
    auto& added = form->Root->Make<TStatusBar>("StatusBar2");
    added.SetParent(dynamic_cast<TWinControl*>(form->Root.get()));
    EXPECT_EQ(added.Height(), 22);
}

TEST_F(FormStreaming, WhatTheTextLeavesOutTakesTheClassesSizesAndASaveLeavesItOutAgain)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    const auto text = Crlf(R"(object Form1: TForm1
  Caption = 'Sizes'
  object Button1: TButton
    Caption = 'Go'
    TabOrder = 0
  end
  object Panel1: TPanel
    Left = 8
    TabOrder = 1
  end
  object Edit1: TEdit
    TabOrder = 2
  end
  object Edit2: TEdit
  end
  object lblFree: TLabel
    Caption = 'Free'
  end
  object lblSized: TLabel
    Width = 200
    Height = 15
    Caption = 'Sized'
  end
end
)");
    const auto form = LoadForm(ReadForm(text), project.Sources(), true);
    // The cast to a reference type is avoided here, so a name that the form lacks ends in a null
    // pointer: each name asked for has to be one from the text above.
    const auto size = [&](const char* AName) {
        return dynamic_cast<TControl*>(form->Root->FindComponent(AName))->BoundsRect().Size();
    };
    const auto number = [&](const char* AProperty) {
        return std::get<std::int64_t>(GetPropValue(*form->Root, AProperty));
    };
    // The text gives the form no client size. The class library's 640 by 480 applies, not what a
    // window of this machine would take by itself.
    EXPECT_EQ(number("ClientWidth"), 640);
    EXPECT_EQ(number("ClientHeight"), 480);
    EXPECT_EQ(size("Button1"), (TSize{75, 25}));
    // Left is stored and the size is not, so the two are treated separately: a place in the text
    // does not stand for a whole rectangle.
    EXPECT_EQ(size("Panel1"), (TSize{185, 41}));
    EXPECT_EQ(size("Edit1"), (TSize{121, 23}));
    EXPECT_EQ(dynamic_cast<TWinControl*>(form->Root->FindComponent("Edit2"))->TabOrder, 3)
        << "a control given no tab order is last among its siblings";
    // This label serves as a measure. It shares the form's font with the stored labels, so equal
    // captions must give equal sizes, whatever fonts the machine has.
    auto& measured = form->Root->Make<TLabel>("lblMeasured");
    measured.SetParent(dynamic_cast<TWinControl*>(form->Root.get()));
    measured.SetCaption("Free");
    EXPECT_EQ(size("lblFree"), measured.BoundsRect().Size()) << "a label given no size measures its text";
    measured.SetCaption("Sized");
    EXPECT_EQ(size("lblSized"), measured.BoundsRect().Size())
        << "and so does one given a size, which other fonts measured, as the class library's once it has loaded";
    // Deleting the label takes it off the form before the save, which would otherwise write it as
    // one more object. The reference must not be used after this.
    delete &measured;
    // The live sizes now differ from the stored 200 by 15 of lblSized, and still the old numbers
    // are written: measuring a caption is not a change that somebody made.
    EXPECT_EQ(WriteForm(SaveForm(*form)), text) << "nothing that nobody changed";

    // The button stored no size at all. The new width gets a line of its own, while the height,
    // still the default 25, stays out.
    SetPropValue(*form->Root->FindComponent("Button1"), "Width", std::int64_t{90});
    EXPECT_THAT(WriteForm(SaveForm(*form)),
                HasSubstr("  object Button1: TButton\r\n    Width = 90\r\n    Caption = 'Go'\r\n"))
        << "a changed size goes where the class publishes it";
}

TEST_F(FormStreaming, AFontTakesTheHeightThatTheFormStoresAndASizeSetAnewIsWrittenAsAHeight)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    // At 144 pixels per inch a height of 18 pixels is 9 points, the size that takes 12 pixels at
    // 96. The stored number is taken as it stands and not scaled to the screen.
    const auto text = Crlf(R"(object Form1: TForm1
  Caption = 'High'
  ClientHeight = 200
  ClientWidth = 300
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -18
  Font.Name = 'Segoe UI'
  Font.Style = []
  PixelsPerInch = 144
  TextHeight = 25
  object lblTall: TLabel
    Caption = 'Tall'
  end
end
)");
    const auto form = LoadForm(ReadForm(text), project.Sources(), true);
    auto& label = dynamic_cast<TControl&>(*form->Root->FindComponent("lblTall"));
    EXPECT_EQ(std::get<std::int64_t>(GetPropValue(*form->Root, "Font.Height")), -18);
    EXPECT_EQ(label.Font().Height(), -18) << "a control takes its parent's font";
    TLabel usual;
    usual.SetParent(dynamic_cast<TWinControl*>(form->Root.get()));
    // Without a font of its own this label would take the 18 pixels from the form just as lblTall
    // does, and the comparison would show nothing.
    usual.SetFont(TFont());
    usual.SetCaption("Tall");
    EXPECT_GT(label.Height(), usual.Height()) << "18 pixels are drawn taller than the 12 of 9 points";
    // The label is taken off the form again before the save, so that it does not appear in the
    // text that is compared.
    usual.SetParent(nullptr);
    EXPECT_EQ(WriteForm(SaveForm(*form)), text);

    // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels. A height that is the character
    // height without the leading is stored as negative, hence -16.
    SetPropValue(label, "Font.Size", std::int64_t{12});
    const auto saved = WriteForm(SaveForm(*form));
    EXPECT_THAT(saved, HasSubstr("    Font.Height = -16\r\n")) << saved;
    EXPECT_THAT(saved, Not(HasSubstr("Font.Size"))) << "the class library stores the height alone";
}

TEST_F(FormStreaming, AFontThatBecomesAControlsOwnIsWrittenWholeAsItTookItFromItsParentInEitherFormat)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    // The form's font is not the class library's, a panel's own font is another; a frame stores none.
    const auto text = Crlf(R"(object Form1: TForm1
  Caption = 'Fonts'
  ClientHeight = 200
  ClientWidth = 300
  Font.Charset = ANSI_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  TextHeight = 13
  object pnlOwn: TPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 41
    Font.Charset = RUSSIAN_CHARSET
    Font.Color = clNavy
    Font.Height = -13
    Font.Name = 'Courier New'
    Font.Style = [fsItalic]
    ParentFont = False
    TabOrder = 0
    object lblInPanel: TLabel
      Left = 8
      Top = 8
      Caption = 'In'
    end
  end
  object lblOnForm: TLabel
    Left = 8
    Top = 60
    Caption = 'On'
  end
  object btnOnForm: TButton
    Left = 8
    Top = 80
    Width = 75
    Height = 25
    Caption = 'Go'
    TabOrder = 1
  end
end
)");
    // Cuts out one object's own lines, from its header to the next "end". An object with children
    // would be cut off at the end of its first child, so the names asked for are those of controls
    // without any.
    const auto block = [](const std::string& ASaved, const std::string& AName) {
        const auto start = ASaved.find("object " + AName + ": ");
        return ASaved.substr(start, ASaved.find("end\r\n", start) - start);
    };
    // Builds the five lines of a whole font in the order in which they are written. The indent is
    // a parameter because a control in the panel lies one level deeper than one on the form.
    const auto font = [](std::string_view AIndent, std::string_view ACharset, std::string_view AColor, int AHeight,
                         std::string_view AName, std::string_view AStyle) {
        return fmt::format("{0}Font.Charset = {1}\r\n{0}Font.Color = {2}\r\n{0}Font.Height = {3}\r\n"
                           "{0}Font.Name = '{4}'\r\n{0}Font.Style = {5}\r\n",
                           AIndent, ACharset, AColor, AHeight, AName, AStyle);
    };
    // Each case sets one property and expects the other font lines from the nearest parent: the
    // label in the panel gets Courier New from the panel, not Tahoma from the form. A style is a
    // set of bits, so 1 << fsBold is bold alone and the panel's italic goes. Setting ParentFont to
    // False changes no value, and yet the whole font is written.
    const std::tuple<const char*, const char*, TValue, std::string> cases[] = {
        {"lblInPanel", "Font.Style", std::int64_t{1 << fsBold},
         font("      ", "RUSSIAN_CHARSET", "clNavy", -13, "Courier New", "[fsBold]")},
        {"lblOnForm", "Font.Color", std::int64_t{clRed}, font("    ", "ANSI_CHARSET", "clRed", -11, "Tahoma", "[]")},
        {"btnOnForm", "ParentFont", false, font("    ", "ANSI_CHARSET", "clWindowText", -11, "Tahoma", "[]")},
        {"lblOnForm", "Font.Name", std::string("Arial"),
         font("    ", "ANSI_CHARSET", "clWindowText", -11, "Arial", "[]")},
    };
    for (const auto format : {ffText, ffBinary}) {
        auto document = ReadForm(text);
        document.Format = format;
        for (const auto& [name, property, value, lines] : cases) {
            // The document goes through WriteForm and ReadForm, so that with the binary format the
            // properties really come from binary content. Each case loads anew, as a font set
            // earlier would change what the next one inherits.
            const auto form = LoadForm(ReadForm(WriteForm(document)), project.Sources(), true);
            SetPropValue(*form->Root->FindComponent(name), property, value);
            auto saved = SaveForm(*form);
            // The result is turned into text whatever was loaded, since block searches lines of
            // text.
            saved.Format = ffText;
            const auto written = block(WriteForm(saved), name);
            EXPECT_THAT(written, HasSubstr(lines)) << name << "." << property;
            // Without this line a reader would take the parent's font again and the five font
            // lines would be of no effect.
            EXPECT_THAT(written, HasSubstr("ParentFont = False\r\n")) << name << "." << property;
        }
    }

    // Where no parent stores a font, the class library's is copied, and never a family of this machine.
    const auto frame = Crlf(R"(object Frame1: TFrame1
  Left = 0
  Top = 0
  Width = 320
  Height = 240
  TabOrder = 0
  object lblOnFrame: TLabel
    Left = 8
    Top = 8
    Caption = 'Frame'
  end
end
)");
    const TProject frames{{{"TFrame1", "TFrame"}}, {}};
    const auto form = LoadForm(ReadForm(frame), frames.Sources(), true);
    // The change of one style bit is enough to make the font the label's own. The frame has no
    // font to copy from, so the remaining lines need another source.
    SetPropValue(*form->Root->FindComponent("lblOnFrame"), "Font.Style", std::int64_t{1 << fsBold});
    const auto saved = WriteForm(SaveForm(*form));
    EXPECT_THAT(block(saved, "lblOnFrame"),
                HasSubstr(font("    ", "DEFAULT_CHARSET", "clWindowText", -12, "Segoe UI", "[fsBold]")))
        << saved;
    // A live label is drawn with a font of this machine. Its name must not get into a file that is
    // opened on others.
    EXPECT_THAT(saved, Not(HasSubstr(SansFontName)));
}

TEST_F(FormStreaming, TheStandardClassesBesideTheCommonControlsReadAndWriteAsTheIdeWritesThem)
{
    const TProject project{{{"TStandardForm", "TForm"}}, {}};
    const auto text = ReadBytes(SourcePath("platform/ui/core/tests/fixtures/Standard.dfm"));
    const auto form = LoadForm(ReadForm(text), project.Sources(), true);
    // The round trip is checked first, on the untouched form. The loop further down adds
    // components to the same form.
    EXPECT_EQ(WriteForm(SaveForm(*form)), text);
    auto& root = *form->Root;
    const auto& upDown = dynamic_cast<TUpDown&>(*root.FindComponent("udCount"));
    // The associated edit and the image list below are stored as names; what is checked is that
    // they point to the live components of this form.
    EXPECT_EQ(upDown.Associate(), root.FindComponent("edtCount"));
    EXPECT_EQ(std::tuple(upDown.Min, upDown.Max, upDown.Position, upDown.Wrap), std::tuple(1, 9, 1, true));
    auto& filter = dynamic_cast<TButtonedEdit&>(*root.FindComponent("edtFilter"));
    EXPECT_TRUE(filter.RightButton().Visible);
    EXPECT_FALSE(filter.LeftButton().Visible);
    EXPECT_EQ(filter.Images(), root.FindComponent("ilButtons"));
    auto& format = dynamic_cast<TComboBoxEx&>(*root.FindComponent("cbxFormat"));
    EXPECT_EQ(format.Items().ToVector(), std::vector<std::string>{"CSV"}) << "the entries show their captions";
    auto& color = dynamic_cast<TColorBox&>(*root.FindComponent("clbColor"));
    EXPECT_EQ(color.Selected(), clRed);
    EXPECT_EQ(color.Text(), "Red") << "by its pretty name";
    EXPECT_EQ(color.Items().Count(), 16) << "the standard colours alone";
    EXPECT_TRUE(dynamic_cast<TOpenDialog&>(*root.FindComponent("dlgOpen")).Options.Has(ofFileMustExist));
    const auto& ok = dynamic_cast<TBitBtn&>(*root.FindComponent("btnOk"));
    EXPECT_EQ(std::tuple(ok.Caption(), ok.ModalResult(), ok.Default()), std::tuple("OK", mrOk, true))
        << "its kind's, which the form leaves out";
    EXPECT_EQ(TBitBtn::LookOf(bkCancel).Caption, InRunLanguage("Cancel", "Abbrechen")) << "as the message boxes say";
    EXPECT_EQ(dynamic_cast<TScrollBar&>(*root.FindComponent("sbZoom")).Max(), 400);
    const auto& mark = dynamic_cast<TShape&>(*root.FindComponent("shpMark"));
    EXPECT_EQ(std::tuple(mark.Brush().Color, mark.Pen().Color, mark.Pen().Width, mark.Shape()),
              std::tuple(clYellow, clRed, 2, stCircle));

    // Each class made anew holds nothing but its place, and a caption its name: all else is its default.
    for (const char* name : {"TBitBtn", "TScrollBar", "TShape", "TUpDown", "TButtonedEdit", "TComboBoxEx", "TColorBox",
                             "TSpeedButton", "TOpenDialog", "TSaveDialog", "TOpenPictureDialog", "TFontDialog",
                             "TColorDialog", "TPrintDialog", "TPrinterSetupDialog"}) {
        const auto* info = FindClass(name);
        // A class can be known and yet have no way to create it; ASSERT stops here before the
        // empty function would be called.
        ASSERT_TRUE(info && info->Create) << name;
        auto& made = *info->Create(&root);
        StartFromDefaults(made);
        // name + 1 skips the leading T, so TBitBtn becomes NewBitBtn. The prefix is how the check
        // at the end tells these components from those of the file.
        made.SetName(std::string("New") + (name + 1));
        // Dialogs such as TOpenDialog have no parent and belong to the form as their owner only. A
        // control without a parent would have no place in the saved tree.
        if (made.HasParent())
            made.SetParentComponent(&root);
    }
    const auto saved = SaveForm(*form);
    // These are the names that a component made anew may write. Which of them appear depends on
    // the class; a name beyond this list means that a default does not match the new object.
    const std::vector<std::string> place{"Left", "Top", "Width", "Height", "Caption", "TabOrder"};
    // A font that is stored is written whole, as the IDE writes a new font dialog's.
    const std::vector<std::string> wholeFont{"Font.Charset", "Font.Color", "Font.Height", "Font.Name", "Font.Style"};
    for (const auto& child : saved.Root.Children) {
        if (!child.Name.starts_with("New"))
            continue;
        // Font lines are collected apart, because they may come either whole or not at all: half a
        // font would be as wrong as one on a class that should leave it out.
        std::vector<std::string> font;
        for (const auto& property : child.Properties)
            if (property.Name.starts_with("Font."))
                font.push_back(property.Name);
            else
                EXPECT_THAT(place, Contains(property.Name)) << child.ClassName << "." << property.Name;
        EXPECT_EQ(font, child.ClassName == "TFontDialog" ? wholeFont : std::vector<std::string>()) << child.ClassName;
    }
}

TEST_F(FormStreaming, WhatTheTextHoldsStaysInItsOrderDefaultOrNotWhileNobodyChangesIt)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    // Not the order in which the class library publishes them, and values that are its defaults.
    const auto text = Crlf(R"(object Form1: TForm1
  Caption = 'Order'
  Left = 0
  ClientHeight = 200
  ClientWidth = 300
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = 'Segoe UI'
  Font.Style = []
  TextHeight = 15
  object Button1: TButton
    TabOrder = 0
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Visible = True
  end
end
)");
    // Left after Caption, TabOrder before Left, and Visible = True show that the text decides
    // while nothing changes. Sorting the lines or dropping the defaults would alter a file that
    // somebody merely opened.
    const auto form = LoadForm(ReadForm(text), project.Sources(), true);
    EXPECT_EQ(WriteForm(SaveForm(*form)), text);

    auto& button = *form->Root->FindComponent("Button1");
    // Caption has no line in the text yet, and so its place comes from the class: after Height and
    // before Visible. Visible and Font.Color have lines and are changed where they stand.
    SetPropValue(button, "Caption", std::string("Go"));
    SetPropValue(button, "Visible", false);
    SetPropValue(*form->Root, "Font.Color", std::int64_t{clRed});
    const auto saved = WriteForm(SaveForm(*form));
    EXPECT_THAT(saved,
                HasSubstr("  Font.Charset = DEFAULT_CHARSET\r\n  Font.Color = clRed\r\n  Font.Height = -12\r\n"));
    EXPECT_THAT(saved, HasSubstr("    Height = 25\r\n    Caption = 'Go'\r\n    Visible = False\r\n"))
        << "a new value follows the one before it in the class's order";
}

TEST_F(FormStreaming, AValueThatReadingGivesOtherwiseIsWrittenAsTheTextHeldItInEitherFormat)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    // A picker's time of day is the fraction of the whole number that the text gives, so it reads as 0; the
    // properties that the picker here does not publish are kept as text. Lines of blanks alone, blanks after a value
    // and after an end are what a person left when editing the text.
    const auto text = Crlf(R"(object Form1: TForm1
  ClientHeight = 200
  ClientWidth = 300
  object dtpDate: TDateTimePicker
    Left = 8
    Top = 8
    Width = 186
    Height = 21
    Date = 1
    Time = 1
    DateFormat = dfShort
    ParseInput = False
    
    TabOrder = 0
  end  
  object ListBox1: TListBox
    Left = 8
    Top = 40
    Width = 120
    Height = 97
    Items.Strings = (
      'Logo')   
      

    TabOrder = 1
  end
end
)");
    // Both formats are tried with the same content. The blanks exist in the text alone, as binary
    // has no lines, so each result is compared with its own source.
    for (const auto& stored : {text, WriteBinaryForm(ReadForm(text).Root)}) {
        const auto form = LoadForm(ReadForm(stored), project.Sources(), true);
        EXPECT_EQ(WriteForm(SaveForm(*form)), stored);
    }
    const auto form = LoadForm(ReadForm(text), project.Sources(), true);
    auto& picker = *form->Root->FindComponent("dtpDate");
    // The new time is written with 18 decimals, as a fractional number is, while Date keeps the
    // whole number of the text. Had the save gone by the live values, the unchanged Time = 1 would
    // have come out as 0.
    SetPropValue(picker, "Time", 0.5);
    EXPECT_THAT(WriteForm(SaveForm(*form)), HasSubstr("    Date = 1\r\n    Time = 0.500000000000000000\r\n"))
        << "only what was changed is written afresh";
}

TEST_F(FormStreaming, AChangedValueKeepsTheLinesOfBlanksAfterItAsTheFormKeepsThoseAfterEachHeaderAndEnd)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    // Puts blanks after a value, after a header and after an end, and lines of blanks between
    // properties and items. Building the expected text with the same function keeps those blanks
    // identical, so that a difference comes from the values.
    const auto text = [](const char* AForm, const char* AButton, int AWidth, const char* ATail) {
        return Crlf(fmt::format(R"(object Form1: TForm1
  Caption = '{}'  

  ClientHeight = 200
  object Button1: TButton  
    Caption = '{}'
    
    TabOrder = 0
  end
  object lvFiles: TListView

    Columns = <
      item 
        Width = {}
      end 

      item
      end>
    TabOrder = 1
  end
{})",
                                AForm, AButton, AWidth, ATail));
    };
    // The four ends of a file are a plain line end, an empty line, a line of blanks and no line
    // end at all. Each has to survive reading and writing.
    for (const auto* tail : {"end\n", "end\n\n", "end\n  \n", "end"}) {
        SCOPED_TRACE(tail);
        const auto unchanged = text("Old", "Press", 120, tail);
        // This first check leaves the components out: the document alone has to keep the blanks
        // before LoadForm and SaveForm can do so.
        EXPECT_EQ(WriteForm(ReadForm(unchanged)), unchanged);
        const auto form = LoadForm(ReadForm(unchanged), project.Sources(), true);
        EXPECT_EQ(WriteForm(SaveForm(*form)), unchanged);
        SetPropValue(*form->Root, "Caption", std::string("Neu"));
        SetPropValue(*form->Root->FindComponent("Button1"), "Caption", std::string("Go"));
        // A width inside a collection is changed as well, so that the blank after item and the
        // empty line after its end are checked along with those of components.
        dynamic_cast<TListView&>(*form->Root->FindComponent("lvFiles")).Columns()[0].SetWidth(80);
        auto expected = text("Neu", "Go", 80, tail);
        // The seven characters are 'Neu' in quotes and the two blanks behind it. The replacement
        // leaves the empty line that follows, which has to stay.
        expected.replace(expected.find("'Neu'  "), 7, "'Neu'");
        EXPECT_EQ(WriteForm(SaveForm(*form)), expected) << "the blanks at the end of a changed line alone go";
    }
}

TEST_F(FormStreaming, ADesignedFormKeepsItsTabOrdersUniqueAndInTheirOrderAsItReadsThem)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    // An empty ATabOrder leaves the line out altogether, which is not the same as a tab order of
    // 0.
    const auto edit = [](const char* AName, const char* ATabOrder) {
        return fmt::format("  object {}: TEdit\n{}  end\n", AName,
                           *ATabOrder ? fmt::format("    TabOrder = {}\n", ATabOrder) : "");
    };
    const struct
    {
        std::string Edits;
        // The tab orders expected after loading, one for each control in the order of the text.
        // They form a sequence from 0 without gaps or repeats, whatever the text claims.
        std::vector<int> Orders;
    } cases[] = {
        // One without a place goes last, as the class library puts it, and the others close up before it.
        {edit("Edit1", "0") + edit("Button1", "") + edit("Edit2", "1") + edit("Edit3", "2"), {0, 3, 1, 2}},
        {edit("Edit1", "2") + edit("Edit2", "0") + edit("Edit3", "1"), {2, 0, 1}},
        // Each place is taken once all the siblings are read.
        {edit("b3", "3") + edit("b1", "1") + edit("b0", "0") + edit("b2", "2"), {3, 1, 0, 2}},
        // A place beyond the last is no place: the control keeps what the others leave, as in the class library.
        {edit("Edit1", "0") + edit("Edit2", "2") + edit("Edit3", "5"), {0, 2, 1}},
        // Of two that claim one place the later takes it.
        {edit("Edit1", "1") + edit("Edit2", "1") + edit("Edit3", "0"), {2, 1, 0}},
    };
    // Take the orders 0, 2 and 5: with three controls the last place is 2, so 5 is none. Edit1 and
    // Edit2 keep 0 and 2, and Edit3 gets the 1 that is left. With 1, 1 and 0 the second edit takes
    // place 1 and moves the first on to 2.
    for (const auto& [edits, orders] : cases) {
        const auto text = Crlf("object Form1: TForm1\n" + edits + "end\n");
        const auto form = LoadForm(ReadForm(text), project.Sources(), true);
        std::vector<int> read;
        for (auto* component : form->Root->Components())
            read.push_back(dynamic_cast<TWinControl&>(*component).TabOrder);
        EXPECT_EQ(read, orders) << edits;
        // The live orders may differ from the stored ones by now, as 1 does from 5. They were put
        // right by reading and not by a person, so the file keeps its numbers.
        EXPECT_EQ(WriteForm(SaveForm(*form)), text) << "what nobody changed is written as it was read";
    }
}

TEST_F(FormStreaming, AValueThatDependsOnAnotherReadAfterItHoldsOnceTheObjectIsRead)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    // ItemIndex comes before the items. Set at once, index 1 would meet an empty list and be lost,
    // so it has to hold after the items have been read.
    const auto text = Crlf(R"(object Form1: TForm1
  Caption = 'Repro'
  ClientHeight = 200
  ClientWidth = 300
  object RadioGroup1: TRadioGroup
    ItemIndex = 1
    Items.Strings = (
      'a'
      'b')
    TabOrder = 0
  end
  object ComboBox1: TComboBox
    Left = 200
    Top = 70
    Width = 90
    Height = 23
    TabOrder = 1
    Text = 'hello'
    TextHint = 'hint'
  end
end
)");
    const auto form = LoadForm(ReadForm(text), project.Sources(), true);
    EXPECT_EQ(GetPropValue(*form->Root->FindComponent("RadioGroup1"), "ItemIndex"), TValue(std::int64_t{1}));
    // Text is followed by TextHint here, and must still be there once the hint has been set.
    EXPECT_EQ(GetPropValue(*form->Root->FindComponent("ComboBox1"), "Text"), TValue(std::string("hello")));
    EXPECT_EQ(WriteForm(SaveForm(*form)), text);
}

TEST_F(FormStreaming, ASizeOrPlaceThatTheWidgetWouldRatherHaveIsNotWrittenUntilSomebodyChangesIt)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    const auto text = Crlf(R"(object Form1: TForm1
  ClientHeight = 200
  ClientWidth = 400
  object ComboBox1: TComboBox
    Left = 8
    Top = 8
    Width = 305
    Height = 21
    TabOrder = 0
  end
  object Bevel1: TBevel
    Left = 8
    Top = 40
    Width = 2
    Height = 23
  end
end
)");
    const auto form = LoadForm(ReadForm(text), project.Sources(), true);
    // The form has to be shown, as the widget asks for a size of its own only when it is really
    // laid out.
    ShowAndWait(dynamic_cast<TForm&>(*form->Root));
    // Qt resizes a box to its items a moment after they change.
    auto& combo = dynamic_cast<TComboBox&>(*form->Root->FindComponent("ComboBox1"));
    // The entry is longer than 305 pixels are likely to show, which gives the box a reason to
    // grow. The stored rectangle, 8 + 305 = 313 and 8 + 21 = 29, has to hold nevertheless.
    combo.Items().Add("A longer entry than the box is wide");
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    (void)PumpUntil([&] { return std::chrono::steady_clock::now() > settled; });
    EXPECT_EQ(combo.BoundsRect(), (TRect{8, 8, 313, 29}));
    EXPECT_EQ(GetPropValue(*form->Root->FindComponent("Bevel1"), "Height"), TValue(std::int64_t{23}));
    // The entry was a real change and would be written. Clearing the list leaves the size as the
    // one thing that could differ from the text.
    combo.Items().Clear();
    EXPECT_EQ(WriteForm(SaveForm(*form)), text);
    SetPropValue(combo, "Left", std::int64_t{16});
    // The pattern covers Left and Top together. The bevel also has Left = 8, but Top = 40 after
    // it, and so the replacement changes the combo box alone.
    EXPECT_EQ(WriteForm(SaveForm(*form)),
              ReplaceAll(text, "    Left = 8\r\n    Top = 8\r\n", "    Left = 16\r\n    Top = 8\r\n"))
        << "only what was changed";
}

TEST_F(FormStreaming, AlignedControlsKeepTheirMarginsAndTheirParentsPaddingFree)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    const auto text = Crlf(R"(object Form1: TForm1
  ClientHeight = 300
  ClientWidth = 400
  Padding.Left = 6
  Padding.Top = 6
  Padding.Right = 6
  Padding.Bottom = 6
  object Panel1: TPanel
    AlignWithMargins = True
    Left = 9
    Top = 9
    Width = 382
    Height = 100
    Margins.Left = 3
    Margins.Top = 3
    Margins.Right = 3
    Margins.Bottom = 3
    Align = alTop
    TabOrder = 0
  end
  object Memo1: TMemo
    AlignWithMargins = True
    Left = 18
    Top = 124
    Width = 364
    Height = 158
    Margins.Left = 12
    Margins.Top = 12
    Margins.Right = 12
    Margins.Bottom = 12
    Align = alClient
    TabOrder = 1
  end
end
)");
    const auto form = LoadForm(ReadForm(text), project.Sources(), true);
    auto* root = form->Root.get();
    // Padding 6 and margin 3 put the left and top sides at 9; the right side is 400 - 9 = 391. The
    // stored height of 100 stays and gives a bottom of 109.
    EXPECT_EQ(dynamic_cast<TControl&>(*root->FindComponent("Panel1")).BoundsRect(), (TRect{9, 9, 391, 109}));
    // The memo takes the rest. The panel ends at 109 and keeps 3 free, the memo adds its own 12,
    // which makes 124. On the left it is 6 + 12 = 18, on the right 400 - 18 = 382 and below 300 -
    // 18 = 282.
    EXPECT_EQ(dynamic_cast<TControl&>(*root->FindComponent("Memo1")).BoundsRect(), (TRect{18, 124, 382, 282}));
    EXPECT_EQ(WriteForm(SaveForm(*form)), text);
    // A side set anew moves the control at once, and so does a margin given up.
    auto& memo = dynamic_cast<TControl&>(*root->FindComponent("Memo1"));
    SetPropValue(memo, "Margins.Left", std::int64_t{4});
    // The left side is now 6 + 4 = 10. The other three sides keep their margin of 12 and do not
    // move.
    EXPECT_EQ(memo.BoundsRect(), (TRect{10, 124, 382, 282}));
    EXPECT_THAT(WriteForm(SaveForm(*form)), testing::HasSubstr("    Margins.Left = 4\r\n"));
    SetPropValue(memo, "AlignWithMargins", false);
    // Without its margins the memo reaches the padding, 6 on the left and 394 and 294 on the far
    // sides. The top is 112 and not 109, as the panel still keeps its own margin of 3.
    EXPECT_EQ(memo.BoundsRect(), (TRect{6, 112, 394, 294}));
}

TEST_F(FormStreaming, APropertySetAnewGoesWhereTheClassLibraryWritesItAndNoLineOfTheTextMoves)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    const auto text = Crlf(R"(object Form1: TForm1
  ClientHeight = 200
  ClientWidth = 300
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 200
    Height = 100
    Hint = 'Panel'
    Caption = 'Panel1'
    TabOrder = 0
  end
  object Button1: TButton
    Left = 8
    Top = 120
    Width = 75
    Height = 25
    Caption = 'OK'
    TabOrder = 1
  end
end
)");
    // One property set on a fresh copy of the form, and the one line that this may add to the
    // text.
    struct TCase
    {
        const char* Component;
        const char* Property;
        TValue Value;
        /// The line of the text that the new one follows, and the new one.
        const char* After;
        const char* Line;
    };
    // AlignWithMargins comes first in an object, right after the header, and a margin after the
    // size and the hint. The panel has a Hint line and the button has none, so the margin's line
    // follows Hint in one and Height in the other.
    const TCase cases[] = {
        {"Panel1", "AlignWithMargins", true, "  object Panel1: TPanel\r\n", "    AlignWithMargins = True\r\n"},
        {"Panel1", "Margins.Left", std::int64_t{8}, "    Hint = 'Panel'\r\n", "    Margins.Left = 8\r\n"},
        {"Button1", "Margins.Bottom", std::int64_t{0}, "    Height = 25\r\n", "    Margins.Bottom = 0\r\n"},
        {"Button1", "AlignWithMargins", true, "  object Button1: TButton\r\n", "    AlignWithMargins = True\r\n"},
    };
    for (const auto& [component, property, value, after, line] : cases) {
        SCOPED_TRACE(fmt::format("{}.{}", component, property));
        const auto form = LoadForm(ReadForm(text), project.Sources(), true);
        SetPropValue(*form->Root->FindComponent(component), property, value);
        // Each After line occurs once in the text, so ReplaceAll inserts the new line at one
        // place. A comparison of the whole text also shows that no other line has moved.
        EXPECT_EQ(WriteForm(SaveForm(*form)), ReplaceAll(text, after, std::string(after) + line));
    }
}

TEST_F(FormStreaming, AFormOpensWithTheNearestAncestorItsProjectDeclaresAndAsTheClassLibrarysWhereItIsMissing)
{
    const auto text = Crlf("object AboutBox: TAboutBox\n  Caption = 'About'\nend\n");
    // TAboutBox leads to TExtForm and that to TForm. Neither of the first two is a class here, so
    // the search has to go up two steps to find one that can be created.
    const TProject declared{{{"TAboutBox", "TExtForm"}, {"TExtForm", "TForm"}}, {}};
    const auto form = LoadForm(ReadForm(text), declared.Sources(), true);
    EXPECT_TRUE(form->Root->InheritsFrom("TForm"));
    EXPECT_EQ(WriteForm(SaveForm(*form)), text);
    // An ancestor of a package that is not installed: the form opens as the class library's, and the class is named.
    const TProject missing{{{"TAboutBox", "TExtForm"}}, {}};
    // Here the chain breaks off at TExtForm. The form keeps its own class name, and the unknown
    // list names the ancestor where the search ended, not the form's class, which the project does
    // declare.
    const auto standIn = LoadForm(ReadForm(text), missing.Sources(), true);
    EXPECT_TRUE(standIn->Root->InheritsFrom("TForm"));
    EXPECT_EQ(standIn->Root->ClassName(), "TAboutBox");
    EXPECT_EQ(standIn->UnknownClasses, std::vector<std::string>{"TExtForm"});
    EXPECT_EQ(WriteForm(SaveForm(*standIn)), text);
    const auto frame = Crlf("object Toolbar: TToolbarFrame\n  Width = 320\n  Height = 40\n  TabOrder = 0\nend\n");
    const TProject frames{{{"TToolbarFrame", "TJvFrame"}}, {}};
    // The same gap in a frame's chain must give a frame. Opened as a form, it would be given
    // properties that a frame does not have.
    const auto framed = LoadForm(ReadForm(frame), frames.Sources(), true);
    EXPECT_TRUE(framed->Root->InheritsFrom("TFrame"));
    EXPECT_EQ(WriteForm(SaveForm(*framed)), frame);
}

TEST_F(FormStreaming, EveryValueOfTheClassLibrarysEnumerationsReadsAndOneNotKnownHereIsKeptAsWritten)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    // Turns the stored number of an enumeration back into its name through the property's own
    // type. A number without a name gives an empty string, which then fails the comparison.
    const auto GetEnumProp = [](TComponent& AComponent, std::string_view AName) {
        const auto& type = AComponent.ClassInfo().FindProperty(AName)->Type;
        return type.NameOf(std::get<std::int64_t>(GetPropValue(AComponent, AName))).value_or("");
    };
    const auto combo = [](const char* AStyle) {
        return Crlf(fmt::format("object Form1: TForm1\n  object ComboBox1: TComboBox\n    Style = {}\n    TabOrder = "
                                "0\n  end\nend\n",
                                AStyle));
    };
    for (const auto* style : {"csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"}) {
        const auto form = LoadForm(ReadForm(combo(style)), project.Sources(), true);
        EXPECT_EQ(GetEnumProp(*form->Root->FindComponent("ComboBox1"), "Style"), style);
        // An empty list matters as much as the right value: a style that was kept as text would
        // also be written back correctly, though the live control had not taken it.
        EXPECT_TRUE(form->UnknownValues.empty()) << style;
    }
    const auto tools = Crlf(R"(object Form1: TForm1
  object ToolBar1: TToolBar
    TabOrder = 0
    object ToolButton1: TToolButton
      Style = tbsDivider
    end
    object ToolButton2: TToolButton
      Style = tbsTextButton
    end
    object ToolButton3: TToolButton
      Style = tbsWholeDropDown
    end
  end
end
)");
    const auto bar = LoadForm(ReadForm(tools), project.Sources(), true);
    EXPECT_EQ(GetEnumProp(*bar->Root->FindComponent("ToolButton3"), "Style"), "tbsWholeDropDown");
    EXPECT_EQ(WriteForm(SaveForm(*bar)), tools);

    // The name belongs to no known style. Loading goes on, the report says where it stood, and the
    // save has to write the name rather than the value that the control has meanwhile.
    const auto later = combo("csFromALaterLibrary");
    const auto form = LoadForm(ReadForm(later), project.Sources(), true);
    ASSERT_EQ(form->UnknownValues.size(), 1U);
    EXPECT_EQ(form->UnknownValues[0].Component, "ComboBox1");
    EXPECT_EQ(form->UnknownValues[0].Property, "Style");
    EXPECT_EQ(form->UnknownValues[0].Value, "csFromALaterLibrary");
    EXPECT_EQ(WriteForm(SaveForm(*form)), later);
    // In a set one unknown element is enough. Writing just the known akLeft would drop akSideways,
    // so the whole set stays as the text has it.
    const auto anchors = Crlf("object Form1: TForm1\n  object Panel1: TPanel\n    Anchors = [akLeft, akSideways]\n"
                              "    TabOrder = 0\n  end\nend\n");
    EXPECT_EQ(WriteForm(SaveForm(*LoadForm(ReadForm(anchors), project.Sources(), true))), anchors);
}

TEST_F(FormStreaming, AnInheritedFormAndAnEmbeddedFrameStoreOnlyWhatDiffersFromTheirOwnForms)
{
    // TDialog1 stores its differences from TBaseDialog, and the embedded frame its differences
    // from TAddressFrame. Both stored forms are needed to build the dialog, whose own text gives
    // neither the place of btnOk nor the size of the frame.
    const TProject project{{{"TBaseDialog", "TForm"}, {"TDialog1", "TBaseDialog"}, {"TAddressFrame", "TFrame"}},
                           {{"TBaseDialog", Crlf(R"(object BaseDialog: TBaseDialog
  Caption = 'Base'
  ClientWidth = 300
  ClientHeight = 200
  object btnOk: TButton
    Left = 200
    Top = 160
    Width = 75
    Height = 25
    Caption = 'OK'
    TabOrder = 0
  end
end
)")},
                            {"TAddressFrame", Crlf(R"(object AddressFrame: TAddressFrame
  Left = 0
  Top = 0
  Width = 320
  Height = 60
  TabOrder = 0
  object edtStreet: TEdit
    Left = 8
    Top = 8
    Width = 200
    Height = 23
    TabOrder = 0
  end
end
)")}}};
    const auto dialog = Crlf(R"(inherited Dialog1: TDialog1
  Caption = 'Adresse'
  inherited btnOk: TButton
    Caption = #220'bernehmen'
  end
  inline fraAddress: TAddressFrame
    Left = 8
    Top = 8
    TabOrder = 1
    inherited edtStreet: TEdit
      Text = 'Hauptstra'#223'e'
    end
  end
end
)");
    const auto form = LoadForm(ReadForm(dialog), project.Sources(), true);
    auto& root = *form->Root;
    auto* ok = dynamic_cast<TButton*>(root.FindComponent("btnOk"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->ComponentState().Has(csAncestor));
    EXPECT_EQ(ok->Caption(), "Übernehmen");
    // The dialog's text does not mention Left. 200 comes from the stored form of the ancestor,
    // which is applied before the dialog's own values.
    EXPECT_EQ(ok->Left(), 200);
    auto* frame = root.FindComponent("fraAddress");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->ComponentState().Has(csInline));
    EXPECT_EQ(frame->ClassName(), "TAddressFrame");
    // The edit belongs to the frame, so it is found there and not through the form, as the check
    // of the root below shows. Two frames of one class on a form can thus have components of the
    // same names.
    auto* street = dynamic_cast<TEdit*>(frame->FindComponent("edtStreet"));
    ASSERT_NE(street, nullptr);
    EXPECT_EQ(street->Text(), "Hauptstraße");
    EXPECT_EQ(root.FindComponent("edtStreet"), nullptr);

    EXPECT_EQ(WriteForm(SaveForm(*form)), dialog);
    // With the ancestor's caption back, nothing differs any more. The button is then left out of
    // the saved form altogether, rather than written as an empty object.
    ok->SetCaption("OK");
    EXPECT_EQ(SaveForm(*form).Root.FindChild("btnOk"), nullptr);
}

/// A small project of an inherited dialog whose chain of ancestors ends at a form class of a package that is not
/// installed, and of a frame, for the forms that build on stored forms that are not all at hand.
const TProject AncestorsProject{
    {{"TBaseDialog", "TPackageForm"}, {"TDialog1", "TBaseDialog"}, {"TListFrame", "TFrame"}},
    {{"TBaseDialog", Crlf(R"(object BaseDialog: TBaseDialog
  Caption = 'Base'
  ClientWidth = 300
  ClientHeight = 200
  inline fraList: TListFrame
    Left = 0
    Top = 0
    TabOrder = 0
  end
end
)")},
     {"TListFrame", Crlf(R"(object ListFrame: TListFrame
  Left = 0
  Top = 0
  Width = 320
  Height = 120
  TabOrder = 0
  object lvItems: TListView
    Left = 0
    Top = 0
    Width = 320
    Height = 120
    TabOrder = 0
    OnDblClick = lvItemsDblClick
  end
  object pmItems: TPopupMenu
    object miAdd: TMenuItem
      Caption = 'Add'
    end
  end
end
)")}}};

TEST_F(FormStreaming, InheritedObjectsAndEmbeddedFramesStayAsTheTextWritesThemWhereTheirStoredFormsAreNotAllAtHand)
{
    struct TCase
    {
        const char* What;
        std::string Text;
        // The names of components that the text calls inherited although no stored ancestor form
        // has them.
        std::vector<std::string> Missing;
        // The names of components that a frame's text declares with "object" although the frame's
        // own form has them already, children after their parents.
        std::vector<std::string> DeclaredAgain;
    };
    const TCase cases[] = {
        {"an inherited root whose chain of ancestors ends at a class that is not installed",
         Crlf("inherited Dialog1: TDialog1\n  Caption = 'Dialog'\n  inherited fraList: TListFrame\n"
              "    inherited lvItems: TListView\n      Height = 90\n    end\n  end\nend\n"),
         {},
         {}},
        {"an inherited root whose ancestor's form file is not there",
         Crlf("inherited Orphan1: TOrphan1\n  Caption = 'Orphan'\n  inherited btnOk: TButton\n"
              "    Caption = 'OK'\n  end\nend\n"),
         {"Orphan1", "btnOk"},
         {}},
        {"an inherited object that the ancestor's form lacks",
         Crlf("inherited Dialog1: TDialog1\n  inherited btnNone: TButton\n    Left = 8\n    Top = 8\n"
              "    Caption = 'None'\n  end\nend\n"),
         {"btnNone"},
         {}},
        {"an inherited form's own control placed before its ancestor's",
         Crlf("inherited Dialog1: TDialog1\n  object pnlTop: TPanel [0]\n    Left = 0\n    Top = 0\n    Width = 300\n"
              "    Height = 41\n    Align = alTop\n    TabOrder = 1\n  end\n  inherited fraList: TListFrame\n"
              "    Top = 41\n  end\nend\n"),
         {},
         {}},
        {"an embedded frame whose text declares the frame's components again",
         Crlf("object Form1: TForm1\n  inline fraItems: TListFrame\n    Left = 0\n    Top = 0\n    TabOrder = 0\n"
              "    object lvItems: TListView\n      Left = 0\n      Top = 0\n      Width = 320\n"
              "      Height = 120\n      TabOrder = 0\n      OnDblClick = lvItemsDblClick\n    end\n"
              "    object pmItems: TPopupMenu\n"
              "      object miAdd: TMenuItem\n        Caption = 'Add'\n      end\n    end\n  end\nend\n"),
         {},
         {"lvItems", "pmItems", "miAdd"}},
        {"an embedded frame whose chain of ancestors ends at a class that is not installed",
         Crlf("object Form1: TForm1\n  inline fraPack: TPackFrame\n    Left = 0\n    Top = 0\n    TabOrder = 0\n"
              "    inherited lvItems: TListView\n      Height = 90\n    end\n  end\nend\n"),
         {},
         {}},
        {"an embedded frame of a class that nothing here declares",
         Crlf("object Form1: TForm1\n  inline fraOther: TOtherFrame\n    Left = 5\n    Top = 5\n  end\n"
              "  object btnOk: TButton\n    Left = 8\n    Top = 150\n    Width = 75\n    Height = 25\n"
              "    Caption = 'OK'\n    TabOrder = 1\n  end\nend\n"),
         {},
         {}},
    };
    // The cases work on a copy, so that the shared project stays as it is. TOrphanBase gets a
    // parent but no stored form, and TPackFrame a stored form but a parent that nothing declares:
    // the two ways in which an ancestor can be incomplete.
    auto project = AncestorsProject;
    project.Parents.emplace("TForm1", "TForm");
    project.Parents.emplace("TOrphan1", "TOrphanBase");
    project.Parents.emplace("TOrphanBase", "TForm");
    project.Parents.emplace("TPackFrame", "TPackageFrame");
    // The frame's form is that of TListFrame under another name. Just the header changes, so both
    // have the same list and menu.
    project.Forms.emplace("TPackFrame",
                          ReplaceAll(project.Forms.at("TListFrame"), "ListFrame: TListFrame", "PackFrame: TPackFrame"));
    for (const auto& [what, text, missing, again] : cases) {
        for (const auto& stored : {text, WriteBinaryForm(ReadForm(text).Root)}) {
            const auto form = LoadForm(ReadForm(stored), project.Sources(), true);
            // In the orphan's case the root itself is in the list too, as it is marked inherited
            // and there is no stored form to inherit from.
            EXPECT_EQ(form->MissingFromAncestors, missing) << what;
            EXPECT_EQ(form->DeclaredAgain, again) << what;
            EXPECT_EQ(WriteForm(SaveForm(*form)), stored) << what << (stored == text ? "" : ", as binary");
        }
    }

    // What the text holds of them is theirs, of the ancestor or the frame still.
    const auto dialog = LoadForm(ReadForm(cases[0].Text), project.Sources(), true);
    auto* frame = dialog->Root->FindComponent("fraList");
    ASSERT_NE(frame, nullptr);
    auto* items = dynamic_cast<TListView*>(frame->FindComponent("lvItems"));
    ASSERT_NE(items, nullptr) << "the frame of the ancestor owns its list";
    // The frame's form stores a height of 120, and the dialog's text sets 90 for the list inside
    // it. The outermost text has the last word.
    EXPECT_EQ(items->Height(), 90);
    // The numbers pick cases by their place in the table above, so a new case belongs at its end,
    // or these have to change as well.
    const auto lacking = LoadForm(ReadForm(cases[2].Text), project.Sources(), true);
    auto* none = dynamic_cast<TButton*>(lacking->Root->FindComponent("btnNone"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Caption(), "None");
    EXPECT_TRUE(none->ComponentState().Has(csAncestor));
    const auto placed = LoadForm(ReadForm(cases[3].Text), project.Sources(), true);
    ASSERT_TRUE(placed->Root->InheritsFrom("TForm")) << "a form, as its ancestor's stored form shows";
    const auto& controls = dynamic_cast<TWinControl&>(*placed->Root).Controls();
    // Two controls are the panel from the text and the ancestor's frame. A third would mean that
    // the frame had been made twice, once by the ancestor and once by the text.
    ASSERT_EQ(controls.size(), 2U);
    EXPECT_EQ(controls[0]->Name(), "pnlTop") << "[0] is its place among the ancestor's controls";
    const auto again = LoadForm(ReadForm(cases[4].Text), project.Sources(), true);
    auto* list = again->Root->FindComponent("fraItems")->FindComponent("lvItems");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->ComponentState().Has(csAncestor)) << "the text's list is the frame's";
    // The frame's form and the form's text both name the same handler. That has to end as one
    // binding, or the event would be bound twice.
    ASSERT_EQ(list->EventBindings().size(), 1U);
    EXPECT_TRUE(list->EventBindings()[0].Inherited) << "and so is the handler that the text names again";
}

TEST_F(FormStreaming, AComponentWithoutAPlaceOfItsOwnKeepsWhereItsIconLiesInBothFormats)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    // Left and Top are not properties of a timer or a menu; they say where the icon lies in the
    // designer. They stand after the published properties, and the menu has a Top without a Left.
    const auto text = Crlf(R"(object Form1: TForm1
  ClientHeight = 480
  ClientWidth = 640
  object tmrTick: TTimer
    Interval = 250
    Left = 448
    Top = 32
  end
  object mmMain: TMainMenu
    Top = 65535
  end
end
)");
    for (const auto& stored : {text, WriteBinaryForm(ReadForm(text).Root)}) {
        const auto form = LoadForm(ReadForm(stored), project.Sources(), true);
        auto& timer = *form->Root->FindComponent("tmrTick");
        EXPECT_EQ(timer.DesignLeft(), 448);
        EXPECT_EQ(timer.DesignTop(), 32);
        // 65535 has to be read as that number and not as -1, which the same 16 bits would mean
        // with a sign.
        EXPECT_EQ(form->Root->FindComponent("mmMain")->DesignTop(), 65535);
        EXPECT_EQ(WriteForm(SaveForm(*form)), stored);

        timer.SetDesignLeft(24);
        // 0 is the default place, so the line for Top disappears from the saved object while the
        // changed Left stays.
        timer.SetDesignTop(0);
        const auto document = SaveForm(*form);
        const auto* saved = document.Root.FindChild("tmrTick");
        ASSERT_NE(saved, nullptr);
        std::vector<std::string> properties;
        for (const auto& property : saved->Properties)
            properties.push_back(property.Name + " = " + std::to_string(property.Value.Integer));
        EXPECT_THAT(properties, ElementsAre("Interval = 250", "Left = 24"));
    }
}

TEST_F(FormStreaming, ACharacterIsStoredAsAStringOfOneInEitherFormat)
{
    const TProject project{{}, {}};
    // A character beyond ASCII is one code unit, which a form file keeps as it spelt it.
    for (const auto& [spelling, code, written] : {std::tuple{"'*'", u'*', "'*'"},
                                                  {"42", u'*', "'*'"},
                                                  {"#9679", u'\u25CF', "#9679"},
                                                  {"'\xC3\xA4'", u'\u00E4', "'\xC3\xA4'"}}) {
        const auto text = Crlf(std::string("object Form1: TForm\n  object edtKey: TEdit\n    PasswordChar = ") +
                               spelling + "\n  end\nend\n");
        const auto form = LoadForm(ReadForm(text), project.Sources(), true);
        EXPECT_EQ(dynamic_cast<TEdit&>(*form->Root->FindComponent("edtKey")).PasswordChar(), code) << spelling;
        // The number 42 is the code of the asterisk. It is read as that character and written as a
        // string, while #9679, which is U+25CF, keeps its spelling.
        EXPECT_THAT(WriteForm(SaveForm(*form)), HasSubstr(std::string("PasswordChar = ") + written)) << spelling;
        // The format is switched on the loaded form, so the second save describes the same
        // components for a binary file.
        form->Format = ffBinary;
        const auto binary = SaveForm(*form);
        // In the document the value has to be a string of exactly one UTF-16 code unit. Comparing
        // after ToUtf16 counts characters, where the UTF-8 text of U+00E4 has two bytes.
        const auto* stored = binary.Root.FindChild("edtKey")->FindProperty("PasswordChar");
        EXPECT_TRUE(stored->Value.IsString() && ToUtf16(stored->Value.Text) == std::u16string(1, code)) << spelling;
    }
}

TEST_F(FormStreaming, EverySystemColourAndTheClassLibrarysOtherColourNamesReadAndWriteByName)
{
    const TProject project{{}, {}};
    for (const auto* name :
         {"clScrollBar", "clActiveCaption", "clMenuText", "clAppWorkSpace", "cl3DDkShadow", "clGradientInactiveCaption",
          "clMenuBar", "clMoneyGreen", "clCream", "clMedGray", "clWebLightYellow", "clWebCornflowerBlue"}) {
        const auto text =
            Crlf(std::string("object Form1: TForm\n  object pnlBox: TPanel\n    Color = ") + name + "\n  end\nend\n");
        const auto form = LoadForm(ReadForm(text), project.Sources(), true);
        // Reading and writing have to agree here: a name that was merely kept as text would pass
        // as well, so this checks what the file holds and not the colour drawn.
        EXPECT_THAT(WriteForm(SaveForm(*form)), HasSubstr(std::string("    Color = ") + name + "\r\n")) << name;
    }
}

TEST_F(FormStreaming, ValuesOfTheWrongKindAndUnknownRootsAreRefusedByName)
{
    const TProject project{{{"TForm1", "TForm"}}, {}};
    // The first root fails because the project does not declare its own class; a declared class
    // with a missing ancestor would still open. A and a clash since names ignore case. The two
    // numbers lie outside 32 bits: 4294967396 is 2^32 + 100 and would shrink to a plausible 100,
    // and -2147483649 is one below the smallest value.
    const auto refused = {
        std::pair{"object Form1: TNoSuchForm\nend\n", "Class TNoSuchForm not found"},
        std::pair{"object Form1: TForm1\n  Caption = 12\nend\n",
                  "Invalid value of property Caption: expected a string"},
        std::pair{"object Form1: TForm1\n  object A: TButton\n  end\n  object a: TButton\n  end\nend\n",
                  "A component named a already exists"},
        std::pair{"object Form1: TForm1\n  Width = 4294967396\nend\n",
                  "Invalid value of property Width: a number out of range"},
        std::pair{"object Form1: TForm1\n  ClientHeight = -2147483649\nend\n",
                  "Invalid value of property ClientHeight: a number out of range"},
    };
    for (const auto& [text, message] : refused) {
        try {
            LoadForm(ReadForm(Crlf(text)), project.Sources(), true);
            // This line is reached when nothing was thrown, which would otherwise go unnoticed. An
            // exception of another type is not caught here and fails the test by itself.
            ADD_FAILURE() << text;
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
    // Stored files hold a system colour as a negative 32-bit number.
    const auto form =
        LoadForm(ReadForm(Crlf("object Form1: TForm1\n  Color = -16777201\nend\n")), project.Sources(), true);
    // -16777201 is 0xFF00000F as 32 bits, a system colour with the index 15. It has to equal the
    // constant although the number in the file is negative.
    EXPECT_EQ(dynamic_cast<TControl&>(*form->Root).Color(), clBtnFace);
    // One without a name is written back as the same 32-bit Integer.
    const auto unnamed = Crlf("object Form1: TForm1\n  object pnlBox: TPanel\n    Color = -16777185\n  end\nend\n");
    EXPECT_THAT(WriteForm(SaveForm(*LoadForm(ReadForm(unnamed), project.Sources(), true))),
                HasSubstr("    Color = -16777185\r\n"));
}

TEST_F(FormStreaming, AnFmxFormReadAndSavedUnchangedKeepsItsNumbersAndWhatItLeftOut)
{
    // The class group decides which library's TButton and TForm the names stand for, so it has to
    // be set before the first form is loaded and stay in force through the test.
    const TScopedClassGroup fmx(cgFmx);
    const TProject project{{{"TPhoneForm", "TForm"}}, {}};
    // The numbers are spelt in three ways, 8.0, 300.1 and with 18 decimals, and the button stores
    // no size. Reading them as floating-point values loses the spelling, so it has to be kept
    // beside them.
    const auto text = Crlf(R"(object PhoneForm: TPhoneForm
  Left = 0
  Top = 0
  Caption = 'Phone'
  ClientHeight = 240
  ClientWidth = 320
  FormFactor.Width = 320
  FormFactor.Height = 480
  FormFactor.Devices = [Desktop]
  DesignerMasterStyle = 0
  object layTop: TLayout
    Position.X = 8.000000000000000000
    Position.Y = 8.0
    Size.Width = 300.1
    Size.Height = 60.000000000000000000
    Size.PlatformDefault = False
    TabOrder = 0
    object btnCall: TButton
      Position.X = 8.0
      Position.Y = 8.0
      Text = 'Call'
    end
  end
end
)");
    // Designing or not must make no difference to an unchanged form.
    for (const bool designing : {false, true})
        EXPECT_EQ(WriteForm(SaveForm(*LoadForm(ReadForm(text), project.Sources(), designing))), text) << designing;
    const auto binary = WriteBinaryForm(ReadFormText(text));
    EXPECT_EQ(WriteForm(SaveForm(*LoadForm(ReadForm(binary), project.Sources(), true))), binary);

    const auto form = LoadForm(ReadForm(text), project.Sources(), true);
    auto& button = dynamic_cast<Fmx::TControl&>(*form->Root->FindComponent("btnCall"));
    // X and Y share one Position object, but just X changes. Its line is written with 18 decimals,
    // while Y keeps the 8.0 of the text.
    button.Position().X = 16;
    // The button had no line for its size. The new one goes between Position and Text, and
    // Size.Height, which nobody set, still has none.
    button.Size().Width = 96;
    EXPECT_THAT(WriteForm(SaveForm(*form)),
                HasSubstr("      Position.X = 16.000000000000000000\r\n      Position.Y = 8.0\r\n"
                          "      Size.Width = 96.000000000000000000\r\n      Text = 'Call'\r\n"))
        << "only what changed is written anew";
}

} // namespace
} // namespace Kelm::Testing
