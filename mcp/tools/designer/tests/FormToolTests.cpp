/*
 * Calls the designer tools one by one on small units and form files that each test writes or
 * copies into its own project folder. A test opens a unit, which brings its form into the
 * designer, changes it through the tools and then looks at the result in up to four places: the
 * tool's answer, the live component, the form's text and, after editor_save_all, the files on
 * disk. The saved files count most, since a change may alter only the lines it is about. Many
 * tables run in order on one form, so a row can depend on what the rows before it left behind.
 */
#include "mcp/tests/support/ProjectFixture.h"
#include "platform/ide/FormEditor.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Font.h"
#include "platform/ui/Form.h"
#include "platform/ui/Pages.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/Component.h"
#include "platform/ui/core/FormDocument.h"
#include "workbench/modules/ModuleList.h"
#include "workbench/testing/Example.h"

#include <array>

namespace Kelm::Testing {
namespace {

using namespace std::string_literals;

// The class declares no field and no method, although the form below holds components. Tests that
// need declarations put them behind the line of the class's head with ReplaceAll, so that line has
// to stay as it is spelt here.
const char Unit[] = "unit Tools;\r\n\r\ninterface\r\n\r\nuses\r\n  Vcl.Forms;\r\n\r\ntype\r\n"
                    "  TToolsForm = class(TForm)\r\n  end;\r\n\r\nimplementation\r\n\r\n{$R *.dfm}\r\n\r\nend.\r\n";

// Ten components, two of them nested: btnGo in the panel and miSecond in the menu. The controls
// tile a client area of 400 by 300: the panel fills the top 100 pixels, the list and the memo the
// next 100, the page control the lower left. Only the space around the date picker is free. Tests
// count the components and work out free places from these numbers, so a changed size changes
// their expectations.
const char Form[] = "object ToolsForm: TToolsForm\r\n"
                    "  Caption = 'Tools'\r\n"
                    "  ClientWidth = 400\r\n"
                    "  ClientHeight = 300\r\n"
                    "  object tmrTick: TTimer\r\n"
                    "  end\r\n"
                    "  object mmMain: TMainMenu\r\n"
                    "    object miSecond: TMenuItem\r\n"
                    "      Caption = 'Second'\r\n"
                    "    end\r\n"
                    "  end\r\n"
                    "  object pmList: TPopupMenu\r\n"
                    "  end\r\n"
                    "  object pnlTop: TPanel\r\n"
                    "    Left = 0\r\n"
                    "    Top = 0\r\n"
                    "    Width = 400\r\n"
                    "    Height = 100\r\n"
                    "    TabOrder = 0\r\n"
                    "    object btnGo: TButton\r\n"
                    "      Left = 8\r\n"
                    "      Top = 8\r\n"
                    "      Width = 75\r\n"
                    "      Height = 25\r\n"
                    "      TabOrder = 0\r\n"
                    "      Caption = 'Go'\r\n"
                    "    end\r\n"
                    "  end\r\n"
                    "  object lvFiles: TListView\r\n"
                    "    Left = 0\r\n"
                    "    Top = 100\r\n"
                    "    Width = 200\r\n"
                    "    Height = 100\r\n"
                    "    TabOrder = 1\r\n"
                    "  end\r\n"
                    "  object memNotes: TMemo\r\n"
                    "    Left = 200\r\n"
                    "    Top = 100\r\n"
                    "    Width = 200\r\n"
                    "    Height = 100\r\n"
                    "    TabOrder = 2\r\n"
                    "  end\r\n"
                    "  object pgcMain: TPageControl\r\n"
                    "    Left = 0\r\n"
                    "    Top = 200\r\n"
                    "    Width = 200\r\n"
                    "    Height = 100\r\n"
                    "    TabOrder = 3\r\n"
                    "  end\r\n"
                    "  object dtpDue: TDateTimePicker\r\n"
                    "    Left = 200\r\n"
                    "    Top = 200\r\n"
                    "    Width = 120\r\n"
                    "    Height = 23\r\n"
                    "    TabOrder = 4\r\n"
                    "    Date = 46363.000000000000000000\r\n"
                    "    Time = 0.500000000000000000\r\n"
                    "    DateFormat = dfLong\r\n"
                    "  end\r\n"
                    "end\r\n";

// Opens one form, ToolsForm, before each test. Tests that need another form write it beside this
// one and name its unit in their own calls.
class FormTools : public TProjectToolTest
{
protected:
    FormTools()
    {
        // Both files have to be on disk before the unit is opened, since the form is loaded along
        // with it.
        Write("Tools.dfm", Form);
        Write("Tools.pas", Unit);
        Ide.Open(File);
    }

    // Names the unit by its full path, so that the call reaches ToolsForm also when a test has
    // opened further modules.
    TJson In(TJson AArguments = TJson::Object()) const { return AArguments.Set("file", File); }
    // Gives back the answer's text whether the tool agreed or refused, so one table can hold both
    // outcomes. An empty component name stands for the form itself.
    std::string Set(const std::string& AComponent, const std::string& AProperty, const std::string& AValue)
    {
        const auto reply = Client.CallTool(
            "designer_set_property",
            In(TJson::Object({{"componentName", AComponent}, {"propertyName", AProperty}, {"value", AValue}})));
        return reply.Text;
    }
    // Searches the module's files for the first one that is a form editor, as a module has its
    // source among them too. Gives nullptr if there is none. Looked up anew on each call, so no
    // editor is held across a tool call.
    TRef<IOTAFormEditor> Editor() const
    {
        const auto module = IdeService<IOTAModuleServices>()->FindModule(File);
        for (int i = 0; i < module->GetModuleFileCount(); ++i)
            if (auto editor = Supports<IOTAFormEditor>(module->GetModuleFileEditor(i)))
                return editor;
        return nullptr;
    }
    // For components that exist: neither the editor nor the found component is checked before it
    // is used. The name is looked up on each call, so after a rename the new one has to be passed.
    TComponent& Live(const std::string& AName) const { return *Editor()->FindComponent(AName)->GetComponentHandle(); }
    /// The lines of a component in the form's text, up to its first "end".
    std::string Block(const std::string& AName)
    {
        // For a container the block runs into its first child, as the first "end" is the child's:
        // the block of pnlTop contains the lines of btnGo. A name that the text lacks makes substr
        // throw std::out_of_range instead of giving an empty block.
        const auto text = Client.CallTool("designer_get_dfm_text", In()).Text;
        const auto start = text.find("object " + AName + ": ");
        return text.substr(start, text.find("end\r\n", start) - start);
    }

    // Initialised before the constructor's body runs, which opens this path.
    const std::string File = Path("Tools.pas");
};

// Starts from an empty form and takes the saved unit to the compiler, so the fields, the handler
// and the uses clause that the tools wrote have to fit together as code, not just look right.
TEST_F(FormTools, AFormBuiltThroughTheToolsAloneIsSavedAsAUnitThatFreePascalBuilds)
{
    // With and without the scopes of the class library's units, which the compiler finds either way.
    for (const auto* uses : {"Vcl.Forms", "Classes, Controls, Forms, StdCtrls"}) {
        // The first letter tells the two clauses apart: "Vcl.Forms" gives Built1.pas, the clause
        // without scopes gives Built2.pas. Two names keep the second round from opening the first
        // one's module.
        const auto unit = Path(fmt::format("Built{}.pas", uses[0] == 'V' ? 1 : 2));
        Write(
            ChangeFileExt(ExtractFileName(unit), ".dfm"),
            "object BuiltForm: TBuiltForm\r\n  Caption = 'Built'\r\n  ClientHeight = 300\r\n  ClientWidth = 400\r\nend\r\n");
        // The name behind "unit" is taken from the file's name, as the compiler expects the two to
        // agree. The doubled braces are fmt's way to write the single ones of the resource
        // directive.
        Write(ExtractFileName(unit),
              fmt::format(
                  "unit {};\r\n\r\ninterface\r\n\r\nuses\r\n  {};\r\n\r\ntype\r\n"
                  "  TBuiltForm = class(TForm)\r\n  end;\r\n\r\nimplementation\r\n\r\n{{$R *.dfm}}\r\n\r\nend.\r\n",
                  ExtractFileName(ChangeFileExt(unit, "")), uses));
        Ide.Open(unit);
        const auto file = [&](TJson AArguments) { return AArguments.Set("file", unit); };
        // The order counts: TButton names Panel1 as its parent, which exists only once the row
        // before it has run. An empty parent puts the component on the form. None is given a name,
        // so the calls below rely on the generated ones, Button1 and Edit1.
        for (const auto& [type, parent] : {std::pair{"TPanel", ""},
                                           {"TButton", "Panel1"},
                                           {"TEdit", ""},
                                           {"TCheckBox", ""},
                                           {"TListView", ""},
                                           {"TTimer", ""}})
            Succeed("designer_add_component", file(TJson::Object({{"typeName", type}, {"parentName", parent}})));
        Succeed("designer_set_event",
                file(TJson::Object(
                    {{"componentName", "Button1"}, {"eventName", "OnClick"}, {"handlerName", "Button1Click"}})));
        Succeed("designer_set_property",
                file(TJson::Object({{"componentName", "Edit1"}, {"propertyName", "Text"}, {"value", "x"}})));
        Succeed("editor_save_all");

        // The tools add the units that the new classes need, spelt as the clause already spells
        // its own. The scoped clause gains three names with "Vcl.", in the order in which the
        // classes were added. The other one already has StdCtrls, so it gains just ExtCtrls and
        // ComCtrls, without a scope.
        const auto saved = ReadFileBytes(unit);
        EXPECT_THAT(saved,
                    testing::HasSubstr(uses[0] == 'V' ? "  Vcl.Forms, Vcl.ExtCtrls, Vcl.StdCtrls, Vcl.ComCtrls,"
                                                      : "  Classes, Controls, Forms, StdCtrls, ExtCtrls, ComCtrls;"))
            << saved;
        // Written for the sake of its folder, into which the compiler puts what it builds.
        Write("out/.keep", "");
        // The -FN options name scopes that the compiler tries for a unit name given without one.
        // The library units themselves come from the fixture folder behind -Fu.
        const auto built = RunAndCapture({"fpc",
                                          {"-Mdelphi", "-FNVcl", "-FNSystem", "-FU" + Path("out"),
                                           "-Fu" + SourcePath("workbench/tests/fixtures/palette"), unit}});
        EXPECT_TRUE(built.Succeeded()) << saved << built.Output;
    }
}

// Adds one component of each class by its bare type name, then checks it in the add answer, in the
// component tree, in the uses clause and with the compiler.
TEST_F(FormTools, TheStandardClassesThatFormsUseBesideTheCommonOnesAreAddedListedAndBuild)
{
    Write("Std.dfm", "object StdForm: TStdForm\r\n  ClientHeight = 400\r\n  ClientWidth = 600\r\nend\r\n");
    const auto unit = Path("Std.pas");
    Write("Std.pas", "unit Std;\r\n\r\ninterface\r\n\r\nuses\r\n  Vcl.Forms;\r\n\r\ntype\r\n"
                     "  TStdForm = class(TForm)\r\n  end;\r\n\r\nimplementation\r\n\r\n"
                     "{$R *.dfm}\r\n\r\nend.\r\n");
    Ide.Open(unit);
    const auto file = [&](TJson AArguments) { return AArguments.Set("file", unit); };
    // The flag says whether the class is a control. Controls have a size and are visual; the
    // dialogs below are icons on the form.
    const std::pair<const char*, bool> classes[] = {
        {"TBitBtn", true},       {"TScrollBar", true},          {"TShape", true},
        {"TUpDown", true},       {"TSpeedButton", true},        {"TButtonedEdit", true},
        {"TComboBoxEx", true},   {"TColorBox", true},           {"TOpenDialog", false},
        {"TSaveDialog", false},  {"TOpenPictureDialog", false}, {"TFontDialog", false},
        {"TColorDialog", false}, {"TPrintDialog", false},       {"TPrinterSetupDialog", false},
    };
    for (const auto& [type, visual] : classes) {
        // The answer carries a width for a control and has no such key for an icon, so the key's
        // presence is compared with the flag.
        const auto added = Answer("designer_add_component", file(TJson::Object({{"typeName", type}})));
        EXPECT_EQ(added.Has("width"), visual) << type << ": a dialog has an icon, not a size";
    }
    const auto tree = Answer("designer_list_components", file(TJson::Object()))["components"][0]["children"];
    for (const auto& [type, visual] : classes) {
        // Skipping the first letter drops the "T" of the class, and the first component of a class
        // gets the number 1: TBitBtn becomes BitBtn1.
        const auto name = std::string(type + 1) + "1";
        const auto node = std::ranges::find_if(tree.Items(), [&](const TJson& ANode) { return ANode["name"] == name; });
        ASSERT_NE(node, tree.Items().end()) << name;
        EXPECT_EQ((*node)["type"].AsString(), type);
        // The tree mentions "visual" only for components that are not, so a missing key means a
        // control.
        EXPECT_EQ(!node->Has("visual"), visual) << name;
    }
    Succeed("editor_save_all");
    const auto saved = ReadFileBytes(unit);
    // Each unit appears once, in the order in which the list above first needs it: the bit button
    // asks for Vcl.Buttons, the picture dialog, much later, for Vcl.ExtDlgs.
    EXPECT_THAT(saved,
                testing::HasSubstr(
                    "  Vcl.Forms, Vcl.Buttons, Vcl.StdCtrls, Vcl.ExtCtrls, Vcl.ComCtrls, Vcl.Dialogs, Vcl.ExtDlgs;"))
        << saved;
    Write("out/.keep", "");
    // No scopes are passed here, unlike in the test before, since this unit names its units in
    // full.
    const auto built = RunAndCapture(
        {"fpc", {"-Mdelphi", "-FU" + Path("out"), "-Fu" + SourcePath("workbench/tests/fixtures/palette"), unit}});
    EXPECT_TRUE(built.Succeeded()) << saved << built.Output;
}

// Reads the form that the fixture opened without changing it, so the expected values can be found
// in the form's text above.
TEST_F(FormTools, ListTheTreeAsTheFormNestsItAndThePropertiesInTheirTextForms)
{
    const auto current = Answer("designer_get_current_form");
    // Listed joins the keys of an object, or the values of one key over a list of objects, with
    // blanks. One comparison thus pins both the content and the order.
    EXPECT_EQ(Listed(current), "formName formType fileName componentCount");
    EXPECT_EQ(current["formName"].AsString(), "ToolsForm");
    EXPECT_EQ(current["fileName"].AsString(), File);
    // Counts nested components but not the form itself: eight directly on the form, plus btnGo and
    // miSecond.
    EXPECT_EQ(current["componentCount"].AsInt(), 10);
    auto tree = Answer("designer_list_components", In())["components"][0];
    EXPECT_EQ(tree["name"].AsString(), "ToolsForm");
    // Controls come first and the icons after them, each group in the order of the file. The timer
    // is the first object in the form's text and still stands sixth here.
    EXPECT_EQ(Listed(tree["children"], "name"), "pnlTop lvFiles memNotes pgcMain dtpDue tmrTick mmMain pmList");
    // The default given to AsBool is the opposite of what is expected, so a missing key fails the
    // check instead of passing for false.
    EXPECT_FALSE(tree["children"][5]["visual"].AsBool(true));
    EXPECT_TRUE(tree["children"][0]["visual"].IsNull());
    EXPECT_EQ(tree["children"][0]["children"][0]["name"].AsString(), "btnGo");
    // The form is at depth 0 and the panel at 1, so the button in the panel is at 2.
    EXPECT_EQ(tree["children"][0]["children"][0]["depth"].AsInt(), 2);
    EXPECT_EQ(tree["children"][6]["children"][0]["name"].AsString(), "miSecond");

    const auto properties =
        Answer("designer_get_component_properties", In(TJson::Object({{"componentName", "dtpDue"}})))["properties"];
    // The file stores days since 1899-12-30 and fractions of a day: 46363 is 2026-12-07, and 0.5
    // is noon. The tool shows both as ISO text, the form in which designer_set_property takes them
    // back.
    EXPECT_EQ(properties["Date"].AsString(), "2026-12-07");
    EXPECT_EQ(properties["Time"].AsString(), "12:00:00");
    EXPECT_EQ(properties["DateFormat"].AsString(), "dfLong") << "what the class here does not publish, as text";
    // An event without a handler shows its type in brackets, and so does an object property such
    // as the font. A reference that points nowhere is null instead.
    EXPECT_EQ(properties["OnClick"].AsString(), "(TNotifyEvent)");
    EXPECT_EQ(properties["Font"].AsString(), "(TFont)");
    EXPECT_EQ(properties["Anchors"].AsString(), "[akLeft,akTop]");
    EXPECT_TRUE(properties["Enabled"].AsBool(false));
    EXPECT_TRUE(properties["PopupMenu"].IsNull());
    // Without a component name the properties are those of the form.
    EXPECT_EQ(Answer("designer_get_component_properties", In())["name"].AsString(), "ToolsForm");
    // Searching backwards from position 0 can match only at the start, so the message may go on
    // after the part that is compared.
    EXPECT_EQ(Refusal("designer_get_component_properties", In(TJson::Object({{"componentName", "nope"}})))
                  .rfind("Error: Component not found: nope", 0),
              0U);
}

// One row for each kind of value and each kind of refusal. An accepted value is answered as it
// reads back from the property, not as it was sent: "14:30" comes back as 14:30:00.
TEST_F(FormTools, SetPropertyConvertsByKindReadsBackAndRefusesWithTheReason)
{
    // The rows run in order on one form. The memo's lines and its popup menu are set by one row
    // and emptied by a later one. The width fails because 99999999999 does not fit 32 bits. For a
    // Boolean "0" is taken and "yes" is not. Names are compared without regard to case, so BTNGO
    // collides with btnGo and toolsform with the form, and the language's reserved words are
    // refused as names.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"", "Caption", "Grüße", "OK: ToolsForm.Caption = Grüße"},
        {"btnGo", "Font.Color", "clRed", "OK: btnGo.Font.Color = clRed"},
        {"btnGo", "Width", "99999999999", "Error: not a valid integer or known identifier for Integer: 99999999999"},
        {"dtpDue", "Time", "14:30", "OK: dtpDue.Time = 14:30:00"},
        {"dtpDue", "Date", "14:30",
         "Error: not a valid value for TDate (expected ISO 8601 date, e.g. 2026-12-07): 14:30"},
        {"btnGo", "Enabled", "false", "OK: btnGo.Enabled = false"},
        {"btnGo", "Visible", "0", "OK: btnGo.Visible = 0"},
        {"btnGo", "Enabled", "yes", "Error: Invalid enum value: yes"},
        {"btnGo", "Anchors", "[akLeft,akRight]", "OK: btnGo.Anchors = [akLeft,akRight]"},
        {"memNotes", "Lines", "a\nb", "OK: memNotes.Lines = 2 line(s): a | b"},
        {"memNotes", "Lines", "", "OK: memNotes.Lines = 0 line(s)"},
        {"memNotes", "PopupMenu", "pmList", "OK: memNotes.PopupMenu = pmList"},
        {"memNotes", "PopupMenu", "", "OK: memNotes.PopupMenu = (none)"},
        {"memNotes", "PopupMenu", "mmMain",
         "Error: mmMain is a TMainMenu, but PopupMenu expects a TPopupMenu - candidates: pmList"},
        {"lvFiles", "Columns[0].Caption", "x", "Error: Columns[0] is out of range - the collection holds 0 item(s)"},
        {"lvFiles", "Columns[-1].Caption", "x",
         "Error: malformed path segment \"Columns[-1]\" - expected \"Name\" or \"Name[Index]\""},
        {"btnGo", "Font..Color", "x", "Error: malformed path segment \"\" - expected \"Name\" or \"Name[Index]\""},
        {"btnGo", "OnClick", "x", "Error: Unsupported property type: TNotifyEvent"},
        {"btnGo", "Font", "x",
         "Error: Font is an object property; set a leaf via a dotted path (e.g. Font.Color, Font.Style)"},
        {"btnGo", "Nothing", "x", "Error: Property not found: Nothing"},
        {"btnGo", "Name", "Begin", "Error: 'Begin' is not a valid component name"},
        {"", "Name", "end", "Error: 'end' is not a valid component name"},
        {"", "Name", "BTNGO", "Error: A component named BTNGO already exists"},
        {"btnGo", "Name", "toolsform", "Error: A component named toolsform already exists"},
    };
    // Only the beginning is compared, up to the length of the expected answer, since some answers
    // go on with a hint.
    for (const auto& [component, property, value, answer] : cases)
        EXPECT_EQ(Set(component, property, value).substr(0, std::string_view(answer).size()), answer) << property;

    // The refused rows for btnGo have not touched its caption, and the accepted rows have marked
    // the form as modified.
    EXPECT_EQ(GetStrProp(Live("btnGo"), "Caption"), "Go");
    EXPECT_TRUE(Editor()->GetModified());
    // A rename takes effect at once: the editor finds the component by its new name without a
    // save.
    EXPECT_EQ(Set("btnGo", "Name", "btnStart"), "OK: btnGo.Name = btnStart");
    EXPECT_TRUE(Editor()->FindComponent("btnStart"));

    EXPECT_EQ(Set("memNotes", "Color", "clBtnFace"), "OK: memNotes.Color = clBtnFace");
    const auto properties =
        Answer("designer_get_component_properties", In(TJson::Object({{"componentName", "memNotes"}})))["properties"];
    // The system colour is 0xFF00000F. Read as an unsigned number that is 4278190095; as a signed
    // one of 32 bits it is 4278190095 - 4294967296 = -16777201.
    EXPECT_EQ(properties["Color"].AsInt(), -16777201) << "an Integer of 32 bits";
}

// Setting the control's own font, hint or colour must also turn off the property that takes it
// from the parent. Otherwise the form's text would hold a value that the parent's replaces when
// the form is read.
TEST_F(FormTools, AFontColourOrHintSetOnAControlIsItsOwnAndStoredWithItsParentPropertyFalse)
{
    const std::tuple<const char*, const char*, const char*, std::vector<std::string>, std::vector<std::string>>
        cases[] = {
            {"btnGo", "Font.Style", "fsBold", {"Font.Style = [fsBold]", "ParentFont = False"}, {}},
            {"btnGo", "ShowHint", "True", {"ParentShowHint = False", "ShowHint = True"}, {}},
            {"pgcMain", "Color", "clYellow", {"Color = clYellow", "ParentColor = False"}, {}},
            // A text field has a colour of its own already.
            {"memNotes", "Color", "clYellow", {"Color = clYellow"}, {"ParentColor"}},
            {"btnGo", "ParentFont", "True", {"ParentShowHint = False"}, {"Font.", "ParentFont"}},
            {"btnGo", "ParentShowHint", "True", {}, {"ShowHint"}},
        };
    // The rows build on each other. ShowHint in the second row leaves ParentShowHint = False in
    // btnGo, which the fifth row still expects after it has reset the font alone. The last row
    // takes the hint back as well, and no line of either name may remain: "ShowHint" as a search
    // text also matches ParentShowHint.
    for (const auto& [component, property, value, present, absent] : cases) {
        EXPECT_THAT(Set(component, property, value), testing::StartsWith("OK: ")) << property;
        const auto block = Block(component);
        for (const auto& line : present)
            EXPECT_THAT(block, testing::HasSubstr(line + "\r\n")) << property << " = " << value;
        for (const auto& line : absent)
            EXPECT_THAT(block, testing::Not(testing::HasSubstr(line))) << property << " = " << value;
    }
    // The text alone would not show this: with ParentFont back to True the live button has to
    // carry its panel's font as well, not just lose its own lines.
    EXPECT_EQ(dynamic_cast<TControl&>(Live("btnGo")).Font(), dynamic_cast<TControl&>(Live("pnlTop")).Font())
        << "the button follows its panel's font again";
    // A form has no parent whose colour it could take: its own stays.
    for (const auto& [property, value] :
         {std::pair{"Color", "clInfoBk"}, {"ParentColor", "True"}, {"ParentColor", "False"}})
        EXPECT_THAT(Set("", property, value), testing::StartsWith("OK: ")) << property;
    // The colour is still in the text after ParentColor was set to True and then to False.
    EXPECT_THAT(Client.CallTool("designer_get_dfm_text", In()).Text, testing::HasSubstr("  Color = clInfoBk\r\n"));
}

// Only one part of each font is set, or none for the dialog, yet the text has to hold all of it. A
// font stored in part would be completed on reading from something other than what the designer
// showed.
TEST_F(FormTools, AComponentAddedAndGivenAFontStoresTheWholeFontThatItTookFromItsParent)
{
    const auto add = [&](const char* AType, const char* AName, const char* AParent) {
        Succeed("designer_add_component",
                In(TJson::Object({{"typeName", AType}, {"name", AName}, {"parentName", AParent}})));
    };
    // The form stores no font, so the panel's starts from the class library's, whose family is not this machine's.
    EXPECT_EQ(Set("pnlTop", "Font.Name", "Tahoma"), "OK: pnlTop.Font.Name = Tahoma");
    // The label is added after the panel's font was changed, so it starts with Tahoma. Setting its
    // colour then makes the font its own.
    add("TLabel", "lblNew", "pnlTop");
    EXPECT_EQ(Set("lblNew", "Font.Color", "clRed"), "OK: lblNew.Font.Color = clRed");
    add("TFontDialog", "dlgNew", "");
    // The blanks in front tell the levels apart: the panel's lines have four and the label's, one
    // level deeper, six. The panel's block may contain a child's lines, but these cannot match
    // across a line break with only four blanks. The dialog has no ParentFont line, as it is no
    // control and takes no font from a parent.
    const std::pair<const char*, const char*> cases[] = {
        {"pnlTop", "    Font.Charset = DEFAULT_CHARSET\r\n    Font.Color = clWindowText\r\n    Font.Height = -12\r\n"
                   "    Font.Name = 'Tahoma'\r\n    Font.Style = []\r\n    ParentFont = False\r\n"},
        {"lblNew", "      Font.Charset = DEFAULT_CHARSET\r\n      Font.Color = clRed\r\n      Font.Height = -12\r\n"
                   "      Font.Name = 'Tahoma'\r\n      Font.Style = []\r\n      ParentFont = False\r\n"},
        {"dlgNew", "    Font.Charset = DEFAULT_CHARSET\r\n    Font.Color = clWindowText\r\n    Font.Height = -12\r\n"
                   "    Font.Name = 'Segoe UI'\r\n    Font.Style = []\r\n"},
    };
    for (const auto& [name, font] : cases)
        EXPECT_THAT(Block(name), testing::HasSubstr(font)) << name;
    // Checks the whole text, so the font family with which this machine draws must not have
    // slipped into any component.
    EXPECT_THAT(Client.CallTool("designer_get_dfm_text", In()).Text, testing::Not(testing::HasSubstr(SansFontName)));
}

// The designer knows the names of its components, but the form's class can declare more than that.
// A component named like a method or like a field of another type would leave the unit with two
// declarations of one name.
TEST_F(FormTools, ANameThatTheUnitDeclaresForSomethingElseIsNotGivenToAComponent)
{
    // Declared by an editor tool after the form was read.
    auto& unit = *Ide.Modules().FindEditor(File);
    // Changes the unit in the editor alone. btnGo now has its proper field, Button1 is a field
    // without a component, and Recalc is a method.
    unit.SetContent(ReplaceAll(unit.GetContent(), "  TToolsForm = class(TForm)\r\n",
                               "  TToolsForm = class(TForm)\r\n    btnGo: TButton;\r\n    Button1: TLabel;\r\n"
                               "    procedure Recalc(Sender: TObject);\r\n"));
    // Taken after the declarations went in, so the comparison below shows that a refused rename
    // writes nothing into the unit.
    const auto before = unit.GetContent();
    // "button1" is refused although the unit spells it Button1, as Pascal names do not depend on
    // case.
    for (const char* name : {"button1", "Recalc"})
        EXPECT_EQ(Set("btnGo", "Name", name),
                  fmt::format("Error: The form class TToolsForm already declares {} - choose another name", name));
    EXPECT_EQ(unit.GetContent(), before);
    // The field btnGo belongs to the very component that is renamed, so it does not count as a
    // clash.
    EXPECT_EQ(Set("btnGo", "Name", "BTNGO"), "OK: btnGo.Name = BTNGO") << "its own name in other letters";

    // A generated name is checked in the same way. No component is called Button1, but the class
    // declares a field of that name, so the number moves on to 2.
    const auto added = Answer("designer_add_component", In(TJson::Object({{"typeName", "TButton"}})));
    EXPECT_EQ(added["name"].AsString(), "Button2");
}

// The value is one character but three bytes in UTF-8, so a check that counted bytes would refuse
// it. The form's text holds it by its code: U+25CF is 9679.
TEST_F(FormTools, ACharacterPropertyTakesAndShowsOneBeyondAscii)
{
    ASSERT_FALSE(
        Client.CallTool("designer_add_component", In(TJson::Object({{"typeName", "TEdit"}, {"name", "edtPin"}})))
            .IsError);
    EXPECT_EQ(Set("edtPin", "PasswordChar", "●"), "OK: edtPin.PasswordChar = ●");
    EXPECT_EQ(Answer("designer_get_component_properties",
                     In(TJson::Object({{"componentName", "edtPin"}})))["properties"]["PasswordChar"],
              "●");
    EXPECT_THAT(Client.CallTool("designer_get_dfm_text", In()).Text,
                testing::HasSubstr("    PasswordChar = #9679\r\n"));
    // Two characters are refused rather than cut down to the first.
    EXPECT_EQ(Set("edtPin", "PasswordChar", "**"), "Error: not a single character for Char: **");
}

// The modified mark decides whether a save writes the form. It has to follow the write itself, not
// the tool's verdict on it.
TEST_F(FormTools, AWriteThatTookPlaceMarksTheFormModifiedAlsoWhenItReadsBackOtherwise)
{
    // Runs first, while the form is still unmodified. After the second write the mark could no
    // longer tell the two cases apart.
    EXPECT_THAT(Set("btnGo", "Enabled", "yes"), testing::StartsWith("Error: Invalid enum value: yes"));
    EXPECT_FALSE(Editor()->GetModified()) << "a refused value writes nothing";
    // A page that is no page of the page control: the write takes place, and the page control takes no such page.
    dynamic_cast<TForm&>(*Editor()->GetRootComponent()->GetComponentHandle()).Make<TTabSheet>("tabLoose");
    // The tab sheet is made directly on the live form, owned by it but belonging to no page
    // control. The name is therefore found and assigned, and only reading the property back shows
    // that nothing came of it.
    EXPECT_THAT(Set("pgcMain", "ActivePage", "tabLoose"),
                testing::StartsWith("Error: ActivePage reads back as \"(none)\" after setting it to \"tabLoose\""));
    // An error was reported, yet the setter ran, so the form counts as changed.
    EXPECT_TRUE(Editor()->GetModified());
}

// The designer keeps the form visible and at a place of its own. What the tools read and write for
// the form's Left and Visible is the stored value, so the two must not mix in either direction.
TEST_F(FormTools, TheFormsOwnPlaceIsWhatItsFileSaysWhereverTheDesignerShowsIt)
{
    auto& form = dynamic_cast<TForm&>(*Editor()->GetRootComponent()->GetComponentHandle());
    // Moves the live form as the designer may do. This 8 must turn up neither in the properties
    // nor in the text.
    form.SetLeft(8);
    const auto read = [&] { return Answer("designer_get_component_properties", In())["properties"]; };
    const auto text = [&] { return Client.CallTool("designer_get_dfm_text", In()).Text; };
    EXPECT_EQ(read()["Left"].AsInt(), 0) << "the file leaves it out";
    EXPECT_FALSE(read()["Visible"].AsBool(true));

    // From here on the stored value changes and the live form does not: the text says 120 while
    // form.Left() stays at 8.
    EXPECT_EQ(Set("", "Left", "120"), "OK: ToolsForm.Left = 120");
    EXPECT_EQ(Set("", "Visible", "True"), "OK: ToolsForm.Visible = True");
    EXPECT_EQ(read()["Left"].AsInt(), 120);
    EXPECT_TRUE(read()["Visible"].AsBool(false));
    EXPECT_THAT(text(), testing::StartsWith("object ToolsForm: TToolsForm\r\n  Left = 120\r\n"));
    EXPECT_THAT(text(), testing::HasSubstr("  Visible = True\r\n"));
    EXPECT_EQ(form.Left(), 8) << "the designer still shows it where it did";
    EXPECT_TRUE(form.Visible());

    // False is what a form has when its text says nothing, so the line goes away instead of
    // reading "Visible = False". The form in the designer stays visible, as hiding it would take
    // it from the user's view.
    EXPECT_EQ(Set("", "Visible", "False"), "OK: ToolsForm.Visible = False");
    EXPECT_THAT(text(), testing::Not(testing::HasSubstr("Visible")));
    EXPECT_TRUE(form.Visible());
}

// For an inherited form the value that needs no line is the ancestor's, not the class's default.
// Whether a value is written therefore depends on Base.dfm.
TEST_F(FormTools, AnInheritedFormStandsWhereItsAncestorPutsItUntilItsOwnFileSaysOtherwise)
{
    Write("Base.dfm", "object BaseForm: TBaseForm\r\n  Left = 200\r\n  Top = 100\r\n  Caption = 'Base'\r\nend\r\n");
    Write("Base.pas", "unit Base;\r\ninterface\r\nuses Vcl.Forms;\r\ntype\r\n  TBaseForm = class(TForm)\r\n  end;\r\n"
                      "implementation\r\n{$R *.dfm}\r\nend.\r\n");
    Write("Child.dfm", "inherited ChildForm: TChildForm\r\n  Caption = 'Child'\r\nend\r\n");
    Write("Child.pas",
          "unit Child;\r\ninterface\r\nuses Vcl.Forms, Base;\r\ntype\r\n  TChildForm = class(TBaseForm)\r\n"
          "  end;\r\nimplementation\r\n{$R *.dfm}\r\nend.\r\n");
    // Only the child is opened. The ancestor's form is found through the child's unit, which uses
    // Base, and its file lies in the same folder.
    Ide.Open(Path("Child.pas"));
    // A module can be named by its unit alone, without folder or extension.
    const auto child = [](TJson AArguments) { return AArguments.Set("file", "Child"); };
    const auto set = [&](const char* AValue) {
        return Client
            .CallTool("designer_set_property",
                      child(TJson::Object({{"componentName", ""}, {"propertyName", "Left"}, {"value", AValue}})))
            .Text;
    };
    const auto text = [&] { return Succeed("designer_get_dfm_text", child(TJson::Object())).Text; };

    // The child's file says nothing about Left, so the ancestor's 200 shows through.
    EXPECT_EQ(Answer("designer_get_component_properties", child(TJson::Object()))["properties"]["Left"].AsInt(), 200);
    // A zero must be written here, since leaving it out would mean 200 again. Setting 200
    // afterwards removes the line, because it then says the same as the ancestor.
    EXPECT_EQ(set("0"), "OK: ChildForm.Left = 0");
    EXPECT_THAT(text(), testing::HasSubstr("  Left = 0\r\n"));
    EXPECT_EQ(set("200"), "OK: ChildForm.Left = 200");
    EXPECT_THAT(text(), testing::Not(testing::HasSubstr("Left"))) << "what the ancestor says already";
}

// In an inherited form a binding left out means the ancestor's binding. Unbinding therefore needs
// a line of its own, and the test covers it both ways: read from the child's file and written by
// the tool.
TEST_F(FormTools, AnEventThatAnInheritedFormUnbindsIsWrittenAsNilAndReadSo)
{
    Write("Base.dfm", "object BaseForm: TBaseForm\r\n  Caption = 'Base'\r\n  OnShow = FormShow\r\n"
                      "  object btnOk: TButton\r\n    Left = 8\r\n    Top = 8\r\n    TabOrder = 0\r\n"
                      "    OnClick = btnOkClick\r\n  end\r\nend\r\n");
    // The handlers have bodies that do something, so saving has no empty methods to deal with
    // here.
    Write("Base.pas",
          "unit Base;\r\ninterface\r\nuses Vcl.Forms, Vcl.StdCtrls;\r\ntype\r\n  TBaseForm = class(TForm)\r\n"
          "    btnOk: TButton;\r\n    procedure FormShow(Sender: TObject);\r\n"
          "    procedure btnOkClick(Sender: TObject);\r\n  end;\r\nimplementation\r\n{$R *.dfm}\r\n"
          "procedure TBaseForm.FormShow(Sender: TObject);\r\nbegin\r\n  Tag := 1;\r\nend;\r\n"
          "procedure TBaseForm.btnOkClick(Sender: TObject);\r\nbegin\r\n  Close;\r\nend;\r\nend.\r\n");
    // The child has dropped the form's OnShow already; the tool drops the button's OnClick.
    Write("Child.dfm", "inherited ChildForm: TChildForm\r\n  Caption = 'Child'\r\n  OnShow = nil\r\nend\r\n");
    Write("Child.pas",
          "unit Child;\r\ninterface\r\nuses Vcl.Forms, Base;\r\ntype\r\n  TChildForm = class(TBaseForm)\r\n"
          "  end;\r\nimplementation\r\n{$R *.dfm}\r\nend.\r\n");
    Ide.Open(Path("Child.pas"));
    const auto child = [](TJson AArguments) { return AArguments.Set("file", "Child"); };
    // Taken from the child's form editor: Editor() of the fixture would give ToolsForm.
    const auto& root = *Ide.FormEditorOf(Path("Child.pas"))->GetRootComponent()->GetComponentHandle();
    EXPECT_EQ(root.EventMethod("OnShow"), "") << "nil unbinds what the ancestor binds";

    // The handler reported as the previous one is the ancestor's, as the child's own file had not
    // mentioned the button at all.
    const auto cleared =
        Answer("designer_clear_event", child(TJson::Object({{"componentName", "btnOk"}, {"eventName", "OnClick"}})));
    EXPECT_EQ(cleared["previousHandler"].AsString(), "btnOkClick");
    Succeed("editor_save_all");
    // The button gets a block in the child's file just for this one line. Its place and tab order
    // equal the ancestor's and are not repeated, and the form's own nil from before is kept.
    EXPECT_EQ(ReadFileBytes(Path("Child.dfm")),
              "inherited ChildForm: TChildForm\r\n  Caption = 'Child'\r\n  OnShow = nil\r\n"
              "  inherited btnOk: TButton\r\n    OnClick = nil\r\n  end\r\nend\r\n")
        << "else the ancestor's binding comes back when the form is read";
}

// None of the grid and page classes is installed, so the designer has only the text to judge by.
// What states no place of its own and holds no control is taken for a part of its parent and not
// shown as a control. The page states no place either, but the button in it makes it one.
TEST_F(FormTools, WhatAPlaceholderControlHoldsWithoutAPlaceOrAControlShowsNothing)
{
    // A grid's views, columns and levels are parts of it; a page of a page control holds controls.
    Write("Grid.dfm", Crlf(R"(object GridForm: TGridForm
  ClientHeight = 200
  ClientWidth = 300
  object grdMain: TqxGrid
    Left = 0
    Top = 0
    Width = 300
    Height = 120
    TabOrder = 0
    object grdMainView: TqxGridTableView
      OptionsView.GroupByBox = False
      object grdMainViewName: TqxGridColumn
        Caption = 'Name'
        Width = 120
      end
    end
    object grdMainLevel: TqxGridLevel
      GridView = grdMainView
    end
  end
  object pgcMain: TqxPageControl
    Left = 0
    Top = 120
    Width = 300
    Height = 80
    TabOrder = 1
    object tabOne: TqxTabSheet
      Caption = 'One'
      object btnGo: TButton
        Left = 8
        Top = 8
        Width = 75
        Height = 25
        TabOrder = 0
      end
    end
  end
end
)"));
    // The class declares a field for each object of the form, including those whose classes are
    // not installed.
    Write("Grid.pas",
          "unit Grid;\r\ninterface\r\nuses Vcl.Forms, Vcl.StdCtrls;\r\ntype\r\n  TGridForm = class(TForm)\r\n"
          "    grdMain: TqxGrid;\r\n    grdMainView: TqxGridTableView;\r\n    grdMainViewName: TqxGridColumn;\r\n"
          "    grdMainLevel: TqxGridLevel;\r\n    pgcMain: TqxPageControl;\r\n    tabOne: TqxTabSheet;\r\n"
          "    btnGo: TButton;\r\n  end;\r\nimplementation\r\n{$R *.dfm}\r\nend.\r\n");
    Ide.Open(Path("Grid.pas"));
    const auto tree = Answer("designer_list_components", TJson::Object({{"file", "Grid"}}))["components"][0];
    const auto& grid = tree["children"][0];
    EXPECT_EQ(Listed(grid["children"], "name"), "grdMainView grdMainLevel");
    // True is the default here, so the key has to be present and false for a view, a column and a
    // level.
    EXPECT_FALSE(grid["children"][0]["visual"].AsBool(true));
    EXPECT_FALSE(grid["children"][0]["children"][0]["visual"].AsBool(true)) << "a column";
    EXPECT_FALSE(grid["children"][1]["visual"].AsBool(true));
    const auto& page = tree["children"][1]["children"][0];
    // For something that counts as a control the key is left out altogether.
    EXPECT_TRUE(page["visual"].IsNull()) << "a page, as it holds a control";
    EXPECT_EQ(page["children"][0]["name"].AsString(), "btnGo");
}

// The answer must tell where the component ended up, which is not always where the caller asked
// for it. The calls build on one form: later ones count on the pages, entries and names that the
// earlier ones made.
TEST_F(FormTools, AddComponentPlacesControlsPagesEntriesAndIconsAndSaysWhereTheyEndedUp)
{
    const auto add = [&](TJson AArguments) { return Client.CallTool("designer_add_component", In(AArguments)); };
    // No name is given, so the class's name and the first free number make Button1. The place is
    // relative to the panel.
    auto button = add(TJson::Object({{"typeName", "TButton"}, {"parentName", "pnlTop"}, {"x", 100}, {"y", 30}})).Json();
    EXPECT_EQ(button["name"].AsString(), "Button1");
    EXPECT_EQ(button["parent"].AsString(), "pnlTop");
    EXPECT_EQ(button["qualifiedType"].AsString(), "Vcl.StdCtrls.TButton");
    EXPECT_EQ(button["left"].AsInt(), 100);
    EXPECT_EQ(button["top"].AsInt(), 30);

    // A page goes into the page control's list of pages, and its place there is an index. The x
    // that was passed is not applied, and the warning says so instead of dropping it silently.
    const auto page =
        add(TJson::Object({{"typeName", "TTabSheet"}, {"parentName", "pgcMain"}, {"name", "tabOne"}, {"x", 4}})).Json();
    EXPECT_EQ(page["pageIndex"].AsInt(), 0);
    EXPECT_EQ(page["activePage"].AsString(), "tabOne");
    EXPECT_TRUE(page["reparented"].AsBool());
    EXPECT_NE(page["warning"].AsString().find("x/y do not apply to a page"), std::string::npos);
    add(TJson::Object({{"typeName", "TTabSheet"}, {"parentName", "pgcMain"}, {"name", "tabTwo"}}));
    // The edit goes onto the second page while the first is in front. Adding to a page must not
    // turn to it, so tabOne is still the active page afterwards.
    const auto onPage = add(TJson::Object({{"typeName", "TEdit"}, {"parentName", "tabTwo"}})).Json();
    EXPECT_EQ(onPage["parent"].AsString(), "tabTwo");
    EXPECT_EQ(dynamic_cast<TPageControl&>(Live("pgcMain")).ActivePage()->Name(), "tabOne");

    // The menu already holds miSecond at index 0, so the new entry comes after it, at index 1.
    const auto entry = add(TJson::Object({{"typeName", "TMenuItem"}, {"parentName", "mmMain"}})).Json();
    EXPECT_EQ(entry["parent"].AsString(), "mmMain");
    EXPECT_EQ(entry["menuIndex"].AsInt(), 1);

    // A timer has no parent control, so the button named as its parent is ignored, and the answer
    // says so. An icon's coordinates are 16-bit numbers without a sign: -1 becomes 65536 - 1 =
    // 65535.
    const auto timer =
        add(TJson::Object({{"typeName", "TTimer"}, {"parentName", "btnGo"}, {"x", -1}, {"y", 20}})).Json();
    EXPECT_TRUE(timer["parentIgnored"].AsBool());
    EXPECT_EQ(timer["left"].AsInt(), 65535);
    EXPECT_EQ(timer["top"].AsInt(), 20);

    EXPECT_EQ(GetStrProp(Live("tabOne"), "Caption"), "tabOne") << "a new page is captioned with its name";
    // No size was asked for, so the panel has the one with which its class starts.
    const auto panel = add(TJson::Object({{"typeName", "TPanel"}, {"x", 8}, {"y", 208}})).Json();
    EXPECT_EQ(std::pair(panel["width"].AsInt(), panel["height"].AsInt()), std::pair(185, 41));

    // A name that cannot be used does not stop the add: a generated one takes its place and the
    // warning gives the reason. It is Edit2, as the edit on tabTwo took the first number.
    const auto reserved = add(TJson::Object({{"typeName", "TEdit"}, {"name", "type"}})).Json();
    EXPECT_EQ(reserved["name"].AsString(), "Edit2");
    EXPECT_THAT(reserved["warning"].AsString(),
                testing::HasSubstr("Requested name \"type\" rejected ('type' is not a valid component name)"));
    // The rejected word must not reach the class as a field, where the unit would no longer
    // compile.
    EXPECT_THAT(Ide.Modules().FindEditor(File)->GetContent(), testing::Not(testing::HasSubstr("type: TEdit")));

    // The panel is 400 wide. A place of 5000 is not refused, but the warning tells that the label
    // cannot be seen there.
    const auto far = add(TJson::Object({{"typeName", "TLabel"}, {"parentName", "pnlTop"}, {"x", 5000}})).Json();
    EXPECT_NE(far["warning"].AsString().find("lies outside the client area of \"pnlTop\""), std::string::npos);

    // Each row names a parent or class that does not go together with the other or with this kind
    // of form. The messages tell what would fit, so they are compared word for word: for a class
    // of the other library they name the class that has this name here, if there is one.
    const std::pair<TJson, const char*> refused[] = {
        {TJson::Object({{"typeName", "TButton"}, {"parentName", "btnGo"}}),
         "Error: Parent does not accept child controls: btnGo"},
        {TJson::Object({{"typeName", "TButton"}, {"parentName", "mmMain"}}),
         "Error: \"mmMain\" is a menu - it hosts TMenuItem entries only, and \"TButton\" is not one"},
        {TJson::Object({{"typeName", "TEdit"}, {"parentName", "pgcMain"}}),
         "Error: A TPageControl hosts TTabSheet pages only"},
        {TJson::Object({{"typeName", "FMX.StdCtrls.TButton"}}),
         "Error: FMX.StdCtrls.TButton cannot be placed on this module: this module uses class group "
         "Vcl.Controls.TControl, and there \"TButton\" is Vcl.StdCtrls.TButton; FMX.StdCtrls.TButton belongs to class "
         "group FMX.Types.TFmxObject"},
        {TJson::Object({{"typeName", "TLayout"}}),
         "Error: no component class \"TLayout\" is registered for this module (this module uses class group "
         "Vcl.Controls.TControl); \"TLayout\" is FMX.Layouts.TLayout of class group FMX.Types.TFmxObject"},
        {TJson::Object({{"typeName", ".TPanel"}}), "Error: \".TPanel\" is not a class name"},
    };
    // A refusal of this tool is an object with the message under "error", and it has to be flagged
    // as an error as well.
    for (const auto& [arguments, message] : refused) {
        const auto reply = add(arguments);
        EXPECT_TRUE(reply.IsError);
        EXPECT_EQ(reply.Json()["error"].AsString().substr(0, std::string_view(message).size()), message);
    }
}

// A place is searched in steps of eight pixels among the controls that the parent already has. The
// expected corners follow from the sizes in the fixture's form and from the controls added before,
// so the order of the calls matters.
TEST_F(FormTools, ComponentsGivenNoPlaceTakeTheFirstFreeOneOfTheirParentAndDoNotCoverEachOther)
{
    // A missing coordinate becomes -1, which no expected corner contains.
    const auto corner = [&](TJson AArguments) {
        const auto added = Client.CallTool("designer_add_component", In(AArguments)).Json();
        return std::pair(added["left"].AsInt(-1), added["top"].AsInt(-1));
    };
    const auto button = TJson::Object({{"typeName", "TButton"}, {"parentName", "pnlTop"}});
    // btnGo ends at 8 + 75 = 83. The next multiple of 8 that leaves at least 8 pixels between them
    // is 96.
    EXPECT_EQ(corner(button), std::pair(96, 8)) << "beside btnGo";
    // The button just added ends at 96 + 75 = 171, so 176 would be too close, and the third one
    // goes to 184.
    EXPECT_EQ(corner(button), std::pair(184, 8));
    corner(TJson::Object({{"typeName", "TGroupBox"}, {"parentName", "pnlTop"}}));
    EXPECT_EQ(corner(TJson::Object({{"typeName", "TCheckBox"}, {"parentName", "GroupBox1"}})), std::pair(8, 24))
        << "below the caption";
    corner(TJson::Object({{"typeName", "TTabSheet"}, {"parentName", "pgcMain"}}));
    // An empty page offers its first place, 8 pixels from both edges.
    EXPECT_EQ(corner(TJson::Object({{"typeName", "TEdit"}, {"parentName", "TabSheet1"}})), std::pair(8, 8));
    // Beside the date picker, the last room that the form has.
    EXPECT_EQ(corner(TJson::Object({{"typeName", "TButton"}})), std::pair(208, 232));
    EXPECT_EQ(corner(TJson::Object({{"typeName", "TButton"}})), std::pair(296, 232));
    // An icon with its name finds no room left: the middle, and a step aside for the next one.
    EXPECT_EQ(corner(TJson::Object({{"typeName", "TTimer"}})), std::pair(188, 128));
    // The middle is taken by the first timer now, so the second is moved by 8 in both directions:
    // 188 + 8 and 128 + 8.
    EXPECT_EQ(corner(TJson::Object({{"typeName", "TTimer"}})), std::pair(196, 136));
    // The panel covers this corner. A place that the caller names is not searched for or
    // corrected, and zeros count as a named place, not as none.
    EXPECT_EQ(corner(TJson::Object({{"typeName", "TButton"}, {"x", 0}, {"y", 0}})), std::pair(0, 0))
        << "a place asked for is kept, also the corner";
}

// People keep form files under version control, so a small change must not respell the rest of the
// file. One sample is a VCL form, the other an FMX form with its own way of writing numbers.
TEST_F(FormTools, APlaceAndACaptionSetThroughTheToolsAreTheOnlyLinesThatTheSavedFormChanges)
{
    // One form with the writes to make, each as component, property and value, and the lines that
    // may differ afterwards, each as the old line, an arrow and the new one.
    struct TCase
    {
        std::string Unit;
        std::string FormFile;
        std::vector<std::array<std::string, 3>> Writes;
        std::vector<std::string> Changed;
    };
    // Works on copies in the test's own folder, because saving would otherwise change the example
    // and the fixtures themselves.
    CopyTree(SourcePath("examples/Notes"), Path("Notes"));
    CopyFormFixtures(Path("Fixtures"));
    // The changed lines are listed in the order of the file, not of the writes: the label's text
    // stands before the button's position although it was set second. The position set by the tool
    // is written with 18 decimals, while untouched numbers keep the spelling of the file.
    const TCase cases[] = {
        {"Notes/BaseDialog.pas",
         "Notes/BaseDialog.dfm",
         {{"OkButton", "Left", "200"}, {"CancelButton", "Caption", "Abbrechen"}},
         {"      Left = 184 =>       Left = 200", "      Caption = 'Cancel' =>       Caption = 'Abbrechen'"}},
        {"Fixtures/Phone.pas",
         "Fixtures/Phone.fmx",
         {{"btnCall", "Position.X", "24"}, {"lblNumber", "Text", "Abbrechen"}},
         {"      Text = 'Number' =>       Text = 'Abbrechen'",
          "    Position.X = 8 =>     Position.X = 24.000000000000000000"}},
    };
    for (const auto& sample : cases) {
        const auto unit = Path(sample.Unit);
        const auto formFile = Path(sample.FormFile);
        // Read before the unit is opened, so it is the file as it was stored.
        const auto text = FormFileText(formFile);
        Ide.Open(unit);
        for (const auto& [component, property, value] : sample.Writes)
            Succeed("designer_set_property",
                    TJson::Object(
                        {{"file", unit}, {"componentName", component}, {"propertyName", property}, {"value", value}}));
        Succeed("editor_save_all");
        // The comparison takes both states from disk and covers the whole form, so an extra, lost
        // or moved line fails it as well.
        EXPECT_EQ(ChangedLines(text, FormFileText(formFile)), sample.Changed) << unit;
    }
}

// Tag is published by the class from which all components derive, so its line precedes those of
// the form's own class. Appending a new property, or sorting it in by name, would put it after
// Left and Top.
TEST_F(FormTools, ATagGivenToTheFormItselfGoesBeforeItsPlaceAsEveryComponentPublishesIt)
{
    CopyTree(SourcePath("examples/Notes"), Path("Notes"));
    const auto unit = Path("Notes/BaseDialog.pas");
    Ide.Open(unit);
    // No component is named, so the value goes to the form.
    Succeed("designer_set_property", TJson::Object({{"file", unit}, {"propertyName", "Tag"}, {"value", "3"}}));
    Succeed("editor_save_all");
    EXPECT_THAT(ReadFileBytes(Path("Notes/BaseDialog.dfm")),
                testing::StartsWith(Crlf("object BaseDlg: TBaseDlg\n  Tag = 3\n  Left = 0\n  Top = 0\n")));
}

// The IDE writes a form's new name into the `{Form}` comment of the projects' clauses, and writes the clauses anew.
TEST_F(FormTools, ARenamedFormChangesOnlyItsCommentAndItsCreationInTheProgram)
{
    // The example's program lists its units with each form's name in a comment, and these names
    // have to follow a rename.
    CopyTree(SourcePath("examples/Notes"), Path("Notes"));
    const auto program = Path("Notes/Notes.dpr");
    // Puts a comment line and a blank line into the middle of the uses clause, and the next step
    // puts a comment behind its last entry. A clause that is written anew from the list of units
    // would lose both.
    const auto commented =
        ReplaceAll(ReadFileBytes(program), "  SummaryFrame in", "  // the pages\r\n\r\n  SummaryFrame in");
    WriteBytes(program, ReplaceAll(commented, "{About};", "{About}; // last"));
    // Read after the two comments went in and before the project is opened, so this is the text
    // that has to survive.
    const auto before = ReadFileBytes(program);
    Ide.Open(Path("Notes/Notes.dproj"));
    const auto unit = Path("Notes/Main.pas");
    Ide.Open(unit);
    // The module opened last is the main form's. The class is renamed along with the form:
    // MainForm becomes NotesForm and TMainForm becomes TNotesForm.
    EXPECT_EQ(Succeed("designer_set_property",
                      TJson::Object({{"file", unit}, {"propertyName", "Name"}, {"value", "NotesForm"}}))
                  .Text,
              "OK: MainForm.Name = NotesForm");
    Succeed("editor_save_all");
    // Two places in the program may differ: the name in the entry's comment and the statement that
    // creates the form, with both its class and its variable. Everything else is compared byte for
    // byte, including the added comments.
    EXPECT_EQ(ReadFileBytes(program),
              ReplaceAll(ReplaceAll(before, "{MainForm}", "{NotesForm}"), "CreateForm(TMainForm, MainForm)",
                         "CreateForm(TNotesForm, NotesForm)"));
}

/// Classes that no package here installs, among installed ones: a control, an action in an installed list, a
/// component that shows nothing.
const char StrangeForm[] = R"(object StrangeForm: TStrangeForm
  Caption = 'Strange'
  ClientHeight = 200
  ClientWidth = 300
  object pnlTop: TPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 120
    TabOrder = 0
    object edtFind: TEdit
      Left = 8
      Top = 8
      Width = 121
      Height = 23
      TabOrder = 0
    end
    object memSql: TSynMemo
      Left = 8
      Top = 40
      Width = 200
      Height = 60
      Gutter.Width = 20
      Lines.Strings = (
        'select 1')
      TabOrder = 1
    end
    object btnGo: TButton
      Left = 216
      Top = 40
      Width = 75
      Height = 25
      Caption = 'Go'
      TabOrder = 2
    end
  end
  object alMain: TActionList
    Left = 8
    Top = 150
    object actOpen: TAction
      Caption = 'Open'
    end
    object actMail: TJvSendMailAction
      Caption = 'Mail'
    end
    object actSave: TAction
      Caption = 'Save'
    end
  end
  object fsMain: TJvFormStorage
    Left = 48
    Top = 150
  end
end
)";

// Reduces a form's text to its object headers in the order of the file. Indentation is dropped, so
// a component's parent does not show, only what stands before and after it. Headers that start
// with "inherited" or "inline" are left out.
std::vector<std::string> ObjectLines(const std::string& AText)
{
    std::vector<std::string> objects;
    for (const auto& line : SplitLines(AText))
        if (Trim(line).starts_with("object "))
            objects.push_back(Trim(line));
    return objects;
}

// Follows three components of classes that are not installed from opening to saving. They have to
// be listed, readable and kept among their siblings, while the installed components around them
// are deleted and added as usual.
TEST_F(FormTools, AComponentOfAClassNotInstalledIsListedShownAsItsTextAndKeptInItsPlace)
{
    const auto unit = Path("Strange.pas");
    Write("Strange.dfm", Crlf(StrangeForm));
    // The fields name the classes that are missing here too. The clause lists no units for them.
    Write("Strange.pas",
          "unit Strange;\r\n\r\ninterface\r\n\r\nuses\r\n  Vcl.Forms, Vcl.ExtCtrls, Vcl.StdCtrls, "
          "Vcl.ActnList;\r\n\r\ntype\r\n  TStrangeForm = class(TForm)\r\n    pnlTop: TPanel;\r\n"
          "    edtFind: TEdit;\r\n    memSql: TSynMemo;\r\n    btnGo: TButton;\r\n    alMain: TActionList;\r\n"
          "    actOpen: TAction;\r\n    actMail: TJvSendMailAction;\r\n    actSave: TAction;\r\n"
          "    fsMain: TJvFormStorage;\r\n  end;\r\n\r\nimplementation\r\n\r\n{$R *.dfm}\r\n\r\nend.\r\n");
    Ide.Open(unit);
    const auto file = [&](TJson AArguments = TJson::Object()) { return AArguments.Set("file", unit); };
    // Opening the form reports the missing classes in a single message, in the order in which the
    // form names them.
    EXPECT_THAT(Ide.MessageLines(Ide.Messages().BuildGroup().GetGroupName()),
                testing::Contains(Path("Strange.dfm") +
                                  ": classes not installed here: TSynMemo, TJvSendMailAction, TJvFormStorage. The "
                                  "designer shows their components as placeholders and keeps them as written"));

    const auto tree = Answer("designer_list_components", file())["components"][0];
    EXPECT_EQ(Listed(tree["children"], "name"), "pnlTop alMain fsMain");
    // The placeholder keeps the type that the file gives it and its position between the edit and
    // the button.
    const auto& panel = tree["children"][0];
    EXPECT_EQ(Listed(panel["children"], "type"), "TEdit TSynMemo TButton");
    EXPECT_TRUE(panel["children"][1]["visual"].IsNull()) << "a control, as its text nests it in a panel";
    const auto& actions = tree["children"][1]["children"];
    EXPECT_EQ(Listed(actions, "name"), "actOpen actMail actSave");
    // The action stands in a list of actions, which is no control, so it counts as not visual, and
    // so does the form storage below.
    EXPECT_FALSE(actions[1]["visual"].AsBool(true));
    EXPECT_EQ(tree["children"][2]["type"].AsString(), "TJvFormStorage");
    EXPECT_FALSE(tree["children"][2]["visual"].AsBool(true));

    const auto memo = Answer("designer_get_component_properties", file(TJson::Object({{"componentName", "memSql"}})));
    EXPECT_EQ(memo["type"].AsString(), "TSynMemo");
    // First come the properties that the placeholder itself has, then those that are known only as
    // text, with their names as the file spells them.
    EXPECT_EQ(Listed(memo["properties"]), "Name Tag Left Top Width Height Align TabOrder Gutter.Width Lines.Strings");
    EXPECT_EQ(memo["properties"]["Left"].AsInt(), 8);
    // Left is a real property and reads as a number. Gutter.Width is kept text and reads as a
    // string, and a list of strings comes with its brackets and line break.
    EXPECT_EQ(memo["properties"]["Gutter.Width"].AsString(), "20");
    EXPECT_EQ(memo["properties"]["Lines.Strings"].AsString(), "(\n  'select 1')");
    EXPECT_EQ(Listed(Answer("designer_get_component_properties",
                            file(TJson::Object({{"componentName", "fsMain"}})))["properties"]),
              "Name Tag")
        << "its place is its icon's, as an installed component's";
    // Kept text can be read but not set: without the class nothing here can tell what its property
    // would accept.
    EXPECT_THAT(
        Fail("designer_set_property",
             file(TJson::Object({{"componentName", "memSql"}, {"propertyName", "Gutter.Width"}, {"value", "9"}})))
            .Text,
        testing::StartsWith("Error: Property not found: Gutter - the class TSynMemo is not installed here"));

    // Deleting the siblings before them and adding new ones moves neither within its parent.
    for (const auto* gone : {"edtFind", "actOpen"})
        Succeed("designer_delete_component", file(TJson::Object({{"componentName", gone}})));
    Succeed("designer_add_component",
            file(TJson::Object({{"typeName", "TButton"}, {"parentName", "pnlTop"}, {"name", "btnNew"}})));
    // The new action is added to the list that also holds the action of the missing class, so both
    // kinds are then written from one list.
    Succeed("designer_add_component",
            file(TJson::Object({{"typeName", "TAction"}, {"parentName", "alMain"}, {"name", "actNew"}})));
    Succeed("editor_save_all");
    const auto saved = ReadFileBytes(Path("Strange.dfm"));
    // memSql and actMail are now the first in their parents and still stand before btnGo and
    // actSave. The new button and the new action come last in theirs. A placeholder written after
    // the installed components would show as a different order here.
    EXPECT_EQ(ObjectLines(saved),
              (std::vector<std::string>{"object StrangeForm: TStrangeForm", "object pnlTop: TPanel",
                                        "object memSql: TSynMemo", "object btnGo: TButton", "object btnNew: TButton",
                                        "object alMain: TActionList", "object actMail: TJvSendMailAction",
                                        "object actSave: TAction", "object actNew: TAction",
                                        "object fsMain: TJvFormStorage"}))
        << saved;
    // memSql had TabOrder 1 behind edtFind. With the edit deleted it moves up to 0, although its
    // other lines are passed on as text.
    EXPECT_THAT(saved, testing::HasSubstr(Crlf("      Gutter.Width = 20\n      Lines.Strings = (\n        'select 1')\n"
                                               "      TabOrder = 0\n")))
        << "its text stays, and its tab order closes the gap as the siblings' does";
}

// Deleting three components has to reach beyond their own blocks: into the fields of the class,
// the tab orders of the siblings and the lines of others that name them. The last holds also where
// such a line is only kept as text.
TEST_F(FormTools, ADeletedComponentTakesItsBlockAndFieldAndWhatReferredToItAndLeavesNoGapInTheTabOrder)
{
    // The button's drop-down menu and the memo's storage are kept as text, one of a property not known here, one of
    // a class not installed; a picture has no place in the tab order of the class library.
    const auto text = Crlf(R"(object RefsForm: TRefsForm
  ClientHeight = 200
  ClientWidth = 300
  object imgLogo: TImage
    Left = 8
    Top = 8
    Width = 16
    Height = 16
  end
  object edtName: TEdit
    Left = 8
    Top = 40
    Width = 121
    Height = 23
    TabOrder = 0
  end
  object btnSend: TButton
    Left = 8
    Top = 72
    Width = 75
    Height = 25
    DropDownMenu = pmSend
    TabOrder = 1
  end
  object memLog: TSynMemo
    Left = 8
    Top = 104
    Width = 200
    Height = 80
    Storage = fsMain
    TabOrder = 2
  end
  object pmSend: TPopupMenu
    Left = 240
    Top = 8
  end
  object fsMain: TJvFormStorage
    Left = 240
    Top = 56
  end
end
)");
    // Derives the expected text from the stored one. Three blocks go, and so do the two lines that
    // refer to the deleted menu and storage.
    const auto kept = [](std::string AText) {
        for (const auto* gone :
             {"  object edtName: TEdit\n    Left = 8\n    Top = 40\n    Width = 121\n    Height = 23\n"
              "    TabOrder = 0\n  end\n",
              "    DropDownMenu = pmSend\n", "    Storage = fsMain\n",
              "  object pmSend: TPopupMenu\n    Left = 240\n    Top = 8\n  end\n",
              "  object fsMain: TJvFormStorage\n    Left = 240\n    Top = 56\n  end\n"})
            AText = ReplaceAll(AText, Crlf(gone), "");
        // The order of the replacements matters. Turning 1 into 0 first and then 2 into 1 moves
        // each order down once; the other way round the memo's 2 would become 1 and then 0. The
        // edit's own 0 went with its block before.
        return ReplaceAll(ReplaceAll(AText, "TabOrder = 1", "TabOrder = 0"), "TabOrder = 2", "TabOrder = 1");
    };
    // One list serves all six fields, so the class and the form name the same components. The
    // unit's source is built from it for both rounds.
    const char* const fields[] = {"imgLogo: TImage",  "edtName: TEdit",     "btnSend: TButton",
                                  "memLog: TSynMemo", "pmSend: TPopupMenu", "fsMain: TJvFormStorage"};
    std::string declared;
    for (const auto* field : fields)
        declared += fmt::format("    {};\r\n", field);
    const auto source = [&](const std::string& AName) {
        return fmt::format("unit {};\r\n\r\ninterface\r\n\r\nuses\r\n  Vcl.Forms, Vcl.ExtCtrls, Vcl.StdCtrls, "
                           "Vcl.Menus;\r\n\r\ntype\r\n  TRefsForm = class(TForm)\r\n{}  end;\r\n\r\nimplementation"
                           "\r\n\r\n{{$R *.dfm}}\r\n\r\nend.\r\n",
                           AName, declared);
    };
    // Runs the same form twice, stored as text and as the binary stream made from that text. Each
    // round has its own unit name, so the two modules do not meet.
    for (const auto& [name, stored] :
         {std::pair{"Refs"s, text}, {"RefsBinary"s, WriteBinaryForm(ReadFormText(text))}}) {
        const auto unit = Path(name + ".pas");
        Write(name + ".dfm", stored);
        Write(name + ".pas", source(name));
        Ide.Open(unit);
        for (const auto* gone : {"edtName", "pmSend", "fsMain"})
            Succeed("designer_delete_component", TJson::Object({{"file", unit}, {"componentName", gone}}));
        Succeed("editor_save_all");
        const auto saved = ReadFileBytes(Path(name + ".dfm"));
        // The binary stream starts with these four characters. A form must be saved in the kind of
        // file that it came from.
        EXPECT_EQ(saved.starts_with("TPF0"), stored.starts_with("TPF0")) << name;
        // Both files are brought into text before they are compared, so one expectation serves for
        // the binary form too.
        EXPECT_EQ(WriteFormText(ReadForm(saved).Root), kept(text)) << name;
        auto fieldsLeft = source(name);
        // The unit may lose three lines and nothing else. The uses clause stays as it is, although
        // the deleted menu was the form's only component of its kind.
        for (const auto* gone :
             {"    edtName: TEdit;\r\n", "    pmSend: TPopupMenu;\r\n", "    fsMain: TJvFormStorage;\r\n"})
            fieldsLeft = ReplaceAll(fieldsLeft, gone, "");
        EXPECT_EQ(ReadFileBytes(unit), fieldsLeft) << name;
    }
}

// The tab order that a file stores is a position among the parent's windows, and some windows do
// not store theirs. Numbers closed up over the storing ones alone would change btnSend from 2 to 1
// on the first save.
TEST_F(FormTools, AStoredTabOrderIsTheOneGivenAndTakenBackAlsoBesideWindowsThatStoreNone)
{
    // A cool bar is a window whose class publishes no tab order, so the stored orders of its siblings count it; a
    // picture has no place in the tab order of the class library.
    const auto text = Crlf(R"(object GapsForm: TGapsForm
  ClientHeight = 200
  ClientWidth = 300
  object barTools: TCoolBar
    Left = 0
    Top = 0
    Width = 300
    Height = 26
    Bands = <>
  end
  object imgLogo: TImage
    Left = 8
    Top = 32
    Width = 16
    Height = 16
  end
  object edtName: TEdit
    Left = 8
    Top = 56
    Width = 121
    Height = 23
    TabOrder = 1
  end
  object btnSend: TButton
    Left = 8
    Top = 88
    Width = 75
    Height = 25
    TabOrder = 2
  end
end
)");
    const auto source = [](const std::string& AName) {
        return fmt::format("unit {};\r\n\r\ninterface\r\n\r\nuses\r\n  Vcl.Forms, Vcl.ExtCtrls, Vcl.StdCtrls, "
                           "Vcl.ComCtrls;\r\n\r\ntype\r\n  TGapsForm = class(TForm)\r\n    barTools: TCoolBar;\r\n"
                           "    imgLogo: TImage;\r\n    edtName: TEdit;\r\n    btnSend: TButton;\r\n  end;\r\n\r\n"
                           "implementation\r\n\r\n{{$R *.dfm}}\r\n\r\nend.\r\n",
                           AName);
    };
    for (const auto& [name, stored] :
         {std::pair{"Gaps"s, text}, {"GapsBinary"s, WriteBinaryForm(ReadFormText(text))}}) {
        SCOPED_TRACE(name);
        const auto unit = Path(name + ".pas");
        const auto formFile = Path(name + ".dfm");
        Write(name + ".dfm", stored);
        Write(name + ".pas", source(name));
        Ide.Open(unit);
        const auto tabOrder = [&](const char* AComponent) {
            return Answer("designer_get_component_properties",
                          TJson::Object({{"file", unit}, {"componentName", AComponent}}))["properties"]["TabOrder"]
                .AsInt();
        };
        // The cool bar has position 0 although its block has no such line, which is why the stored
        // orders start at 1.
        EXPECT_EQ(tabOrder("barTools"), 0);
        EXPECT_EQ(tabOrder("edtName"), 1);
        EXPECT_EQ(tabOrder("btnSend"), 2);
        // The picture is refused because it is not a window and has no position. Accepting a 0
        // would have to push the others aside.
        const auto pictureOrder = Client.CallTool(
            "designer_set_property",
            TJson::Object(
                {{"file", unit}, {"componentName", "imgLogo"}, {"propertyName", "TabOrder"}, {"value", "0"}}));
        EXPECT_TRUE(pictureOrder.IsError) << "a picture publishes no tab order";
        // Each move shifts the others, and the list ends where it began. btnSend to 0 gives
        // button, bar, edit; back to 2 gives bar, edit, button again. The edit's 1 is what it has
        // already. The bar to 2 gives edit, button, bar, and the last row brings it back to the
        // front.
        for (const auto& [component, value] :
             {std::pair{"btnSend", "0"}, {"btnSend", "2"}, {"edtName", "1"}, {"barTools", "2"}, {"barTools", "0"}})
            Succeed(
                "designer_set_property",
                TJson::Object(
                    {{"file", unit}, {"componentName", component}, {"propertyName", "TabOrder"}, {"value", value}}));
        Succeed("editor_save_all");
        // Compared as bytes, in the text and in the binary file: five moves that cancel each other
        // out must leave no trace. On a failure the saved form is shown as text, as the binary one
        // could not be read.
        EXPECT_TRUE(ReadFileBytes(formFile) == stored) << WriteFormText(ReadForm(ReadFileBytes(formFile)).Root);
        // The button closes the gap that the edit leaves; the cool bar keeps its place and writes none.
        Succeed("designer_delete_component", TJson::Object({{"file", unit}, {"componentName", "edtName"}}));
        Succeed("editor_save_all");
        // Takes the edit's whole block out of the stored text. What is left is then corrected for
        // the one position that moves.
        auto expected = ReplaceAll(text,
                                   Crlf("  object edtName: TEdit\n    Left = 8\n    Top = 56\n    Width = 121\n"
                                        "    Height = 23\n    TabOrder = 1\n  end\n"),
                                   "");
        // btnSend's is the only line ending in 2 that stands directly before the "end" of a
        // component on the form, so this pattern changes its TabOrder to 1 and touches no size or
        // place. The bar stays at 0 and still has no line.
        EXPECT_EQ(WriteFormText(ReadForm(ReadFileBytes(formFile)).Root),
                  ReplaceAll(expected, "2\r\n  end", "1\r\n  end"));
    }
}

// A new line has to find its place among lines that are known here only as text. If it went before
// or after all of those, the IDE would move it on its next save and the file would change twice.
TEST_F(FormTools, APropertySetAnewGoesAmongTheLinesNotKnownHereWhereTheClassLibraryPublishesIt)
{
    // The grid's row height, fixed columns and options are text here, which the class library publishes by name; it
    // writes its columns' widths after the events.
    const auto unit = Path("Grid.pas");
    // The column widths stand last, behind the place where events go, so the form shows whether an
    // event is put before or after them.
    Write("Grid.dfm", Crlf(R"(object GridForm: TGridForm
  ClientHeight = 200
  ClientWidth = 300
  object grdPrices: TStringGrid
    Left = 8
    Top = 8
    Width = 200
    Height = 100
    ColCount = 3
    DefaultRowHeight = 22
    FixedCols = 0
    Options = [goFixedVertLine, goEditing]
    TabOrder = 0
    ColWidths = (
      64
      -1
      120)
  end
end
)"));
    Write("Grid.pas", Crlf(R"(unit Grid;

interface

uses
  Vcl.Forms, Vcl.Grids;

type
  TGridForm = class(TForm)
    grdPrices: TStringGrid;
    procedure grdPricesClick(Sender: TObject);
  end;

implementation

{$R *.dfm}

procedure TGridForm.grdPricesClick(Sender: TObject);
begin
  Tag := 1;
end;

end.
)"));
    Ide.Open(unit);
    // Sets one property, but two lines follow from it: the grid's own hint also turns
    // ParentShowHint off.
    Succeed("designer_set_property",
            TJson::Object(
                {{"file", unit}, {"componentName", "grdPrices"}, {"propertyName", "ShowHint"}, {"value", "True"}}));
    Succeed("designer_set_event", TJson::Object({{"file", unit},
                                                 {"componentName", "grdPrices"},
                                                 {"eventName", "OnClick"},
                                                 {"handlerName", "grdPricesClick"}}));
    Succeed("editor_save_all");
    // Both hint lines go by name between Options, which is kept text, and TabOrder. The event
    // comes after the properties and before ColWidths, although that is kept text as well.
    EXPECT_THAT(ReadFileBytes(Path("Grid.dfm")),
                testing::HasSubstr(Crlf("    Options = [goFixedVertLine, goEditing]\n    ParentShowHint = False\n"
                                        "    ShowHint = True\n    TabOrder = 0\n    OnClick = grdPricesClick\n"
                                        "    ColWidths = (\n")));
}

// Sorting by name is not enough for each class: Style and TabStop would then land behind Anchors.
// The tool has to know the order of the class.
TEST_F(FormTools, APropertySetAnewGoesWhereTheIdeWritesItForItsClass)
{
    // The class library publishes a combo box's Style and an edit's TabStop before their Anchors, as the IDE's forms
    // show, not by name.
    const auto unit = Path("Order.pas");
    Write("Order.dfm", Crlf(R"(object OrderForm: TOrderForm
  ClientHeight = 200
  ClientWidth = 300
  object cmbKind: TComboBox
    Left = 8
    Top = 8
    Width = 145
    Height = 23
    Anchors = [akLeft, akTop, akRight]
    TabOrder = 0
  end
  object edtName: TEdit
    Left = 8
    Top = 40
    Width = 145
    Height = 23
    Anchors = [akLeft, akTop, akRight]
    TabOrder = 1
    Text = 'Ada'
  end
end
)"));
    Write("Order.pas", Crlf(R"(unit Order;

interface

uses
  Vcl.Forms, Vcl.StdCtrls;

type
  TOrderForm = class(TForm)
    cmbKind: TComboBox;
    edtName: TEdit;
  end;

implementation

{$R *.dfm}

end.
)"));
    Ide.Open(unit);
    // Neither property is in the file yet, so both lines are new and need a place chosen for them.
    const auto set = [&](const char* AComponent, const char* AProperty, const char* AValue) {
        Succeed("designer_set_property",
                TJson::Object(
                    {{"file", unit}, {"componentName", AComponent}, {"propertyName", AProperty}, {"value", AValue}}));
    };
    set("cmbKind", "Style", "csDropDownList");
    set("edtName", "TabStop", "False");
    Succeed("editor_save_all");
    const auto form = ReadFileBytes(Path("Order.dfm"));
    // Height is the last line of the control's place and Anchors the first one after it, so the
    // expected text leaves exactly one spot for the new line.
    EXPECT_THAT(form, testing::HasSubstr(Crlf("    Height = 23\n    Style = csDropDownList\n    Anchors =")));
    EXPECT_THAT(form, testing::HasSubstr(Crlf("    Height = 23\n    TabStop = False\n    Anchors =")));
}

// The form embeds the same frame twice, and that frame embeds another one twice, so NameEdit alone
// would be ambiguous. The path of frame names tells the four apart.
TEST_F(FormTools, AComponentOfAFrameInsideAnEmbeddedFrameIsNamedAlongItsFrames)
{
    CopyTree(SourcePath("mcp/tools/designer/tests/fixtures/forms/nested"), Path("Nested"));
    const auto unit = Path("Nested/NestedUnit.pas");
    Ide.Open(unit);
    const auto file = [&](TJson AArguments) { return AArguments.Set("file", unit); };
    const auto text = [&](const char* AName) {
        return Answer("designer_get_component_properties",
                      file(TJson::Object({{"componentName", AName}})))["properties"]["Text"]
            .AsString();
    };
    // The first value is set by the form itself and the others come from the frames' own files.
    // Reading them by path shows that the form's change reached one of the edits and not its
    // namesakes.
    EXPECT_EQ(text("UpperOuter.FirstInner.NameEdit"), "from the form");
    EXPECT_EQ(text("UpperOuter.SecondInner.NameEdit"), "second");
    EXPECT_EQ(text("LowerOuter.SecondInner.NameEdit"), "second");
    const auto focus = [&] {
        return Answer("designer_get_component_properties",
                      file(TJson::Object({{"componentName", "FocusLabel"}})))["properties"]["FocusControl"];
    };
    // Such a target belongs to an inner frame and not to the form, so here the reference is shown
    // by its class rather than by a name.
    EXPECT_EQ(focus().AsString(), "(TEdit)") << "a reference of the form's text reaches it";
    // The same path serves as a value when a property refers to a component, and the answer
    // repeats it in full.
    EXPECT_EQ(Succeed("designer_set_property", file(TJson::Object({{"componentName", "FocusLabel"},
                                                                   {"propertyName", "FocusControl"},
                                                                   {"value", "UpperOuter.FirstInner.NameEdit"}})))
                  .Text,
              "OK: FocusLabel.FocusControl = UpperOuter.FirstInner.NameEdit");
    // Changes the lower frame's first edit, for which the form's file has had no value of its own
    // so far.
    Succeed("designer_set_property",
            file(TJson::Object(
                {{"componentName", "LowerOuter.FirstInner.NameEdit"}, {"propertyName", "Text"}, {"value", "lower"}})));
    Succeed("editor_save_all");
    const auto saved = ReadFileBytes(Path("Nested/NestedUnit.dfm"));
    // The reference is stored with the whole path, without which it could not be resolved when the
    // form is read again.
    EXPECT_THAT(saved, testing::HasSubstr("    FocusControl = UpperOuter.FirstInner.NameEdit\r\n"));
    // The form's file gains the nested blocks that lead to the edit and in them just the changed
    // text. The rest still comes from the frames.
    EXPECT_THAT(saved, testing::HasSubstr(Crlf("    ExplicitTop = 126\n    inherited FirstInner: TInnerFrame\n"
                                               "      inherited NameEdit: TEdit\n        Text = 'lower'\n")));
}

// A control linked to an action shows the action's caption and hint without storing them. When the
// action goes, these values have to be written into the control, or it would be left blank.
TEST_F(FormTools, WhatAControlShowsOfItsActionIsItsOwnOnceTheActionIsDeleted)
{
    CopyTree(SourcePath("mcp/tools/designer/tests/fixtures/forms/actions"), Path("Actions"));
    const auto unit = Path("Actions/ActionsUnit.pas");
    Ide.Open(unit);
    // Deletes the action to which both a button and a menu entry are linked.
    Succeed("designer_delete_component", TJson::Object({{"file", unit}, {"componentName", "OpenAction"}}));
    Succeed("editor_save_all");
    const auto saved = ReadFileBytes(Path("Actions/ActionsUnit.dfm"));
    // The button keeps its own hint and takes the action's caption; the menu entry its caption and shortcut too.
    EXPECT_THAT(saved, testing::HasSubstr(Crlf("    Height = 25\n    Hint = 'Opens it'\n    Caption = '&Open...'\n"
                                               "    TabOrder = 1\n")));
    // This entry has no hint of its own, so it also receives the action's, while the button above
    // keeps 'Opens it'.
    EXPECT_THAT(saved,
                testing::HasSubstr(Crlf("      object Open1: TMenuItem\n        Caption = '&Open...'\n"
                                        "        Hint = 'Open|Opens a file'\n        ShortCut = 16463\n      end\n")));
    // No link to the deleted action may remain, as its name could not be resolved when the form is
    // read.
    EXPECT_THAT(saved, testing::Not(testing::HasSubstr("Action = OpenAction")));
}

// Saving removes empty handlers together with their bindings. Both handlers here are empty, but
// one of the bindings is only kept text, and a method must not go while a line of the form still
// names it.
TEST_F(FormTools, AnEmptyHandlerThatTheTextOfAComponentNotInstalledBindsStaysWithItsBinding)
{
    const auto unit = Path("Binds.pas");
    Write("Binds.dfm", Crlf(R"(object BindsForm: TBindsForm
  Caption = 'Binds'
  object btnGo: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Caption = 'Go'
    TabOrder = 0
    OnClick = btnGoClick
  end
  object vstFiles: TVirtualStringTree
    Left = 8
    Top = 40
    Width = 200
    Height = 100
    TabOrder = 1
    OnChange = vstFilesChange
  end
end
)"));
    // Neither body holds a statement, so the only difference between the two methods is who binds
    // them.
    Write("Binds.pas", Crlf(R"(unit Binds;

interface

uses
  Vcl.Forms, Vcl.StdCtrls, VirtualTrees;

type
  TBindsForm = class(TForm)
    btnGo: TButton;
    vstFiles: TVirtualStringTree;
    procedure btnGoClick(Sender: TObject);
    procedure vstFilesChange(Sender: TBaseVirtualTree; Node: PVirtualNode);
  end;

implementation

{$R *.dfm}

procedure TBindsForm.btnGoClick(Sender: TObject);
begin
end;

procedure TBindsForm.vstFilesChange(Sender: TBaseVirtualTree; Node: PVirtualNode);
begin
end;

end.
)"));
    Ide.Open(unit);
    // The caption has nothing to do with the handlers. It makes the form modified, so that the
    // save writes it.
    Succeed("designer_set_property", TJson::Object({{"file", unit}, {"propertyName", "Caption"}, {"value", "Kept"}}));
    Succeed("editor_save_all");
    // The button's empty handler goes with its binding, as the IDE does; the tree's binding is text that nothing here
    // can unbind, so its handler stays.
    const auto code = ReadFileBytes(unit);
    EXPECT_THAT(code, testing::Not(testing::HasSubstr("btnGoClick")));
    EXPECT_THAT(code,
                testing::HasSubstr("    procedure vstFilesChange(Sender: TBaseVirtualTree; Node: PVirtualNode);\r\n"));
    // The implementation has to stay as well as the declaration, or the unit would not compile.
    EXPECT_THAT(code,
                testing::HasSubstr("procedure TBindsForm.vstFilesChange(Sender: TBaseVirtualTree; Node: PVirtualNode);"
                                   "\r\nbegin\r\nend;\r\n"));
    const auto form = ReadFileBytes(Path("Binds.dfm"));
    // The button loses its binding along with the method, while the tree's line is still in its
    // place.
    EXPECT_THAT(form, testing::Not(testing::HasSubstr("OnClick")));
    EXPECT_THAT(form, testing::HasSubstr("    TabOrder = 1\r\n    OnChange = vstFilesChange\r\n"));
}

// Two things are missing at once: the class from which the ancestor derives and the form that
// introduces btnHelp. The form opens all the same, and what the text says of the missing parts has
// to be neither lost nor turned into something of the form's own.
TEST_F(FormTools, AFormThatBuildsOnStoredFormsNotAllAtHandOpensWithWhatItsTextHoldsAndSaysWhatIsMissing)
{
    // The ancestor derives from a form class of a package that is not installed; the form's own class is declared
    // where only its unit sees it.
    Write("Kin/Base.pas", Crlf("unit Base;\n\ninterface\n\nuses\n  Vcl.Forms, Vcl.StdCtrls;\n\ntype\n"
                               "  TBaseDialog = class(TPackageForm)\n    btnOk: TButton;\n  end;\n\n"
                               "implementation\n\n{$R *.dfm}\n\nend.\n"));
    Write("Kin/Base.dfm", Crlf("object BaseDialog: TBaseDialog\n  Caption = 'Base'\n  ClientHeight = 200\n"
                               "  ClientWidth = 300\n  object btnOk: TButton\n    Left = 200\n    Top = 160\n"
                               "    Width = 75\n    Height = 25\n    Caption = 'OK'\n    TabOrder = 0\n  end\nend\n"));
    // The form's class stands in the implementation section, with its ancestor's unit in the uses
    // clause there, so looking through the interface alone would find neither.
    const auto unit = Path("Kin/Dialog.pas");
    Write("Kin/Dialog.pas", Crlf("unit Dialog;\n\ninterface\n\nprocedure ShowDialog;\n\nimplementation\n\nuses\n"
                                 "  Base;\n\ntype\n  TDialog1 = class(TBaseDialog)\n  end;\n\n{$R *.dfm}\n\n"
                                 "procedure ShowDialog;\nbegin\nend;\n\nend.\n"));
    // Base.dfm has a btnOk but no btnHelp, so just the second of these inherited blocks is without
    // an origin.
    const auto text = Crlf("inherited Dialog1: TDialog1\n  Caption = 'Dialog'\n  inherited btnOk: TButton\n"
                           "    Caption = 'Take'\n  end\n  inherited btnHelp: TButton\n    Left = 8\n    Top = 160\n"
                           "    Caption = 'Help'\n  end\nend\n");
    Write("Kin/Dialog.dfm", text);
    Ide.Open(unit);
    // Without a form editor nothing below has a meaning, so the test stops here and shows the
    // messages that say why the form did not open.
    ASSERT_TRUE(Ide.FormEditorOf(unit)) << Join(Ide.MessageLines(Ide.Messages().BuildGroup().GetGroupName()), "\n");
    EXPECT_THAT(
        Ide.MessageLines(Ide.Messages().BuildGroup().GetGroupName()),
        testing::Contains(Path("Kin/Dialog.dfm") +
                          ": no stored form at hand declares the inherited btnHelp, whose ancestor's or frame's form "
                          "file is missing or lacks them. The designer shows what this form's text holds of them and "
                          "keeps it as written"));
    const auto file = [&](TJson AArguments = TJson::Object()) { return AArguments.Set("file", unit); };
    const auto tree = Answer("designer_list_components", file())["components"][0];
    // The component without an origin is listed beside the one that the ancestor declares, and its
    // properties are read from the text of this form.
    EXPECT_EQ(Listed(tree["children"], "name"), "btnOk btnHelp");
    EXPECT_EQ(Answer("designer_get_component_properties",
                     file(TJson::Object({{"componentName", "btnHelp"}})))["properties"]["Caption"]
                  .AsString(),
              "Help");
    // It stays an inherited component and is treated like one: it cannot be deleted here, although
    // its ancestor's form is not known.
    EXPECT_THAT(Fail("designer_delete_component", file(TJson::Object({{"componentName", "btnHelp"}}))).Text,
                testing::HasSubstr("is introduced in an ancestor form"));

    // Setting the tag and taking it back marks the form as modified without changing its content,
    // so the save has to write the file anew.
    Succeed("designer_set_property", file(TJson::Object({{"propertyName", "Tag"}, {"value", "7"}})));
    Succeed("designer_set_property", file(TJson::Object({{"propertyName", "Tag"}, {"value", "0"}})));
    Succeed("editor_save_all");
    // btnHelp must still say "inherited". Written as "object" it would become a new component of
    // this form.
    EXPECT_EQ(ReadFileBytes(Path("Kin/Dialog.dfm")), text) << "inherited as the text has it, every line kept";
}

// The four fixtures differ in how their files are written. The tool gives each of them in one
// uniform spelling, and writing that back must not force its line breaks on the file.
TEST_F(FormTools, AFormTextReadAndWrittenBackUnchangedKeepsTheLinesOfTheFile)
{
    CopyFormFixtures(Path("Fixtures"));
    for (const auto* name : {"Unix", "Ansi", "Quotes", "Spellings"}) {
        const auto unit = Path(fmt::format("Fixtures/{}.pas", name));
        const auto formFile = ChangeFileExt(unit, ".dfm");
        // The raw bytes are needed, as the layout of the file is taken from them at the end.
        const auto stored = ReadBytes(formFile);
        Ide.Open(unit);
        const auto text = Succeed("designer_get_dfm_text", TJson::Object({{"file", unit}})).Text;
        // Agents read ASCII with CR LF line breaks, whatever the file holds.
        EXPECT_TRUE(text.starts_with("object ")) << name;
        // Turning CR LF into LF and back changes nothing only if each line break is CR LF, so a
        // lone LF would fail here.
        EXPECT_EQ(text, Crlf(ReplaceAll(text, "\r\n", "\n"))) << name;
        EXPECT_TRUE(IsAscii(text)) << name;
        Succeed("designer_set_dfm_text", TJson::Object({{"file", unit}, {"dfmText", text}}));
        Succeed("editor_save_all");
        // What the text spelt otherwise is written as the agent's text spells it, in the file's lines.
        EXPECT_EQ(ReadBytes(formFile), WriteForm({ffText, ReadFormText(text), TFormTextLayout::Of(stored)})) << name;
    }
}

// Lets each step of writing a file fail in turn. The form has to be on disk either as it was or as
// it is to be, never half of it, and the change must survive in the designer.
TEST_F(FormTools, AFormFileThatCannotBeWrittenFailsTheSaveAndStaysWhole)
{
    CopyFormFixtures(Path("Fixtures"));
    const auto unit = Path("Fixtures/Quotes.pas");
    const auto formFile = Path("Fixtures/Quotes.dfm");
    const auto stored = ReadBytes(formFile);
    Ide.Open(unit);
    // The one change that is waiting to be saved during all the failures below.
    Succeed("designer_set_property",
            TJson::Object({{"file", unit}, {"componentName", "Notes"}, {"propertyName", "Left"}, {"value", "40"}}));
    for (const auto step : {TWriteStep::wsCreate, TWriteStep::wsWrite, TWriteStep::wsRename}) {
        // Reports a full disk for the chosen step and this one path, and 0, which means no error,
        // for other files. The hook ends with the round, so the save after the loop is not
        // affected.
        const TScopedWriteHook diskFull([&](TWriteStep AStep, const std::string& APath) {
            return AStep == step && APath == formFile ? ENOSPC : 0;
        });
        Fail("editor_save_all");
        EXPECT_EQ(ReadBytes(formFile), stored);
        // The new content is written to a temporary file first, and a failed attempt has to take
        // that file away again.
        EXPECT_THAT(ListFiles(Path("Fixtures"), "*.tmp"), testing::IsEmpty());
    }
    // The form still counted as modified after three failed saves, so this one writes it, and the
    // change is the only difference.
    Succeed("editor_save_all");
    EXPECT_EQ(ChangedLines(stored, ReadBytes(formFile)), std::vector<std::string>{"    Left = 8 =>     Left = 40"});
}

// An FMX component can be the child of other objects than windows, so the container is reached
// through the library's own parent link. The test looks at the nesting in the form's text.
TEST_F(FormTools, AnFmxControlGoesIntoAnFmxContainerThroughItsParentLink)
{
    Write("Phone.fmx",
          "object PhoneForm: TPhoneForm\r\n  ClientWidth = 320\r\n  ClientHeight = 240\r\n"
          "  object layTop: TLayout\r\n    Size.Width = 300.0\r\n    Size.Height = 60.0\r\n  end\r\nend\r\n");
    Write("Phone.pas", "unit Phone;\r\ninterface\r\nuses FMX.Forms;\r\ntype\r\n  TPhoneForm = class(TForm)\r\n"
                       "  end;\r\nimplementation\r\n{$R *.fmx}\r\nend.\r\n");
    Ide.Open(Path("Phone.pas"));
    const auto added = Answer("designer_add_component",
                              TJson::Object({{"file", "Phone"}, {"typeName", "TButton"}, {"parentName", "layTop"}}));
    // The type was given without its unit. An FMX form resolves it to the button of that library,
    // where a VCL form would take the one from Vcl.StdCtrls.
    EXPECT_EQ(added["qualifiedType"].AsString(), "FMX.StdCtrls.TButton");
    EXPECT_EQ(added["parent"].AsString(), "layTop");
    const auto text = Succeed("designer_get_dfm_text", TJson::Object({{"file", "Phone"}})).Text;
    // Between the layout's header and the button's only lines with the layout's indentation may
    // stand. An "end" in between would mean that the button is a sibling and not a child.
    EXPECT_THAT(text, testing::MatchesRegex(
                          ".*  object layTop: TLayout\r\n(    [^\r]*\r\n)*    object Button1: TButton\r\n.*"));
    // The designer placed it below the layout, among the form's controls; in the layout it stays within its 60 pixels.
    EXPECT_THAT(text, testing::HasSubstr("      Position.Y = 38.0"));
}

// A frame's controls belong to the frame's own form. The host may change their properties, which
// it then stores itself, but it cannot rename or delete them.
TEST_F(FormTools, AControlOfAnEmbeddedFrameIsFoundChangedThereAndNotDeleted)
{
    Write(
        "Bar.dfm",
        "object Bar: TBar\r\n  Width = 200\r\n  Height = 40\r\n  object edtFind: TEdit\r\n    Left = 8\r\n"
        "    Top = 8\r\n    Width = 120\r\n    Height = 23\r\n    TabOrder = 0\r\n  end\r\n  object btnFind: TButton\r\n"
        "    Left = 136\r\n    Top = 8\r\n    TabOrder = 1\r\n  end\r\nend\r\n");
    Write("Bar.pas",
          "unit Bar;\r\ninterface\r\nuses Vcl.Forms, Vcl.StdCtrls;\r\ntype\r\n  TBar = class(TFrame)\r\n"
          "    edtFind: TEdit;\r\n    btnFind: TButton;\r\n  end;\r\nimplementation\r\n{$R *.dfm}\r\nend.\r\n");
    // The form has an edit of the same name as the frame's.
    Write("Host.dfm", "object HostForm: THostForm\r\n  ClientWidth = 300\r\n  ClientHeight = 100\r\n"
                      "  inline Bar1: TBar\r\n    Left = 0\r\n    Top = 0\r\n  end\r\n  object edtFind: TEdit\r\n"
                      "    Left = 8\r\n    Top = 56\r\n    TabOrder = 1\r\n  end\r\nend\r\n");
    // The form declares its own edit and the frame, but none of the frame's controls, which are
    // fields of TBar.
    Write("Host.pas", "unit Host;\r\ninterface\r\nuses Vcl.Forms, Vcl.StdCtrls, Bar;\r\ntype\r\n"
                      "  THostForm = class(TForm)\r\n    Bar1: TBar;\r\n    edtFind: TEdit;\r\n  end;\r\n"
                      "implementation\r\n{$R *.dfm}\r\nend.\r\n");
    Ide.Open(Path("Host.pas"));
    const auto host = [](TJson AArguments) { return AArguments.Set("file", "Host"); };
    const auto set = [&](const char* AComponent, const char* AValue) {
        return Client
            .CallTool("designer_set_property",
                      host(TJson::Object({{"componentName", AComponent}, {"propertyName", "Text"}, {"value", AValue}})))
            .Text;
    };

    // The refusal is about the property, not about the component, so btnFind was found without
    // naming its frame. No other component of the form has that name.
    EXPECT_EQ(set("btnFind", "x"), "Error: Property not found: Text") << "found by its own name";
    EXPECT_THAT(Client
                    .CallTool("designer_set_property",
                              host(TJson::Object(
                                  {{"componentName", "btnFind"}, {"propertyName", "Name"}, {"value", "btnSearch"}})))
                    .Text,
                testing::StartsWith("Error: \"btnFind\" (TButton) is introduced in an ancestor form or an embedded "
                                    "frame - rename it there"));
    // The plain name would mean the form's own edit, so the frame has to be named. The answer
    // still uses the short name.
    EXPECT_EQ(set("Bar1.edtFind", "Suche"), "OK: edtFind.Text = Suche");
    // The new text is stored in the host, as an inherited block inside the inline frame, with no
    // other property of the edit.
    EXPECT_THAT(
        Succeed("designer_get_dfm_text", host(TJson::Object())).Text,
        testing::HasSubstr("  inline Bar1: TBar\r\n    Left = 0\r\n    Top = 0\r\n    inherited edtFind: TEdit\r\n"
                           "      Text = 'Suche'\r\n"));
    // Without a frame in front, the form's own component has precedence over the frame's of the
    // same name.
    EXPECT_EQ(
        Answer("designer_delete_component", host(TJson::Object({{"componentName", "edtFind"}})))["deleted"].AsString(),
        "edtFind")
        << "the form's own, though the frame's of that name stays";
    // The same call again: the form's edit is gone, so the name now leads to the frame's, which
    // the host cannot delete.
    EXPECT_THAT(Refusal("designer_delete_component", host(TJson::Object({{"componentName", "edtFind"}}))),
                testing::StartsWith("Error: \"edtFind\" (TEdit) is introduced in an ancestor form or an embedded "
                                    "frame - delete it there"));
}

// Each answer reports what was found after the change, such as the remaining count or the previous
// handler. The test walks through the calls in an order in which each one depends on the state
// before it.
TEST_F(FormTools, DeleteSelectEventsAndCollectionItemsReadTheirResultBack)
{
    // The blanks around the name are ignored. Deleting the panel takes its button along, and the
    // answer lists what went with it.
    const auto deleted = Answer("designer_delete_component", In(TJson::Object({{"componentName", " pnlTop "}})));
    EXPECT_EQ(deleted["deleted"].AsString(), "pnlTop");
    EXPECT_EQ(deleted["removedWith"], TJson::Array({"btnGo"}));
    EXPECT_THAT(Refusal("designer_delete_component", In(TJson::Object({{"componentName", "ToolsForm"}}))),
                testing::StartsWith("Error: Refusing to delete the root component (the form itself): ToolsForm"));
    // Without a component name the form itself is selected, the same rule as for reading and
    // setting properties.
    EXPECT_EQ(Succeed("designer_select_component", In()).Text, "Selected: ToolsForm");

    // No handler name is given, so it is made of the component's name and the event's without
    // "On": memNotesClick. The method did not exist, so it is declared and given a body.
    const auto bound =
        Answer("designer_set_event", In(TJson::Object({{"componentName", "memNotes"}, {"eventName", " OnClick "}})));
    EXPECT_EQ(bound["handler"].AsString(), "memNotesClick");
    EXPECT_TRUE(bound["created"].AsBool());
    EXPECT_NE(bound["note"].AsString().find("placeholder"), std::string::npos);
    const auto source = Ide.Modules().FindEditor(File)->GetContent();
    EXPECT_NE(source.find("procedure TToolsForm.memNotesClick(Sender: TObject);\r\nbegin\r\n  // TODO: implement\r\n"
                          "end;\r\n"),
              std::string::npos)
        << "the placeholder takes the blank line of the new body: " << source;
    // The second call finds the method and the binding in place and creates nothing.
    EXPECT_FALSE(Answer("designer_set_event",
                        In(TJson::Object({{"componentName", "memNotes"}, {"eventName", "OnClick"}})))["created"]
                     .AsBool(true));
    EXPECT_EQ(GetMethodProp(Live("memNotes"), "OnClick"), "memNotesClick");
    // The form is named like a component here, and its handler is formed by the same rule:
    // ToolsForm and Create.
    const auto created =
        Answer("designer_set_event", In(TJson::Object({{"componentName", "ToolsForm"}, {"eventName", "OnCreate"}})));
    EXPECT_EQ(created["handler"].AsString(), "ToolsFormCreate");
    EXPECT_NE(
        Ide.Modules().FindEditor(File)->GetContent().find("procedure TToolsForm.ToolsFormCreate(Sender: TObject);"),
        std::string::npos);
    // Lines exists but holds a value, so the message names the tool that is meant for it.
    EXPECT_EQ(Refusal("designer_set_event", In(TJson::Object({{"componentName", "memNotes"}, {"eventName", "Lines"}}))),
              "Error: Property is not an event (method) property: Lines (use designer_set_property for value "
              "properties)");

    // The event is found in any case of letters and reported as the class spells it.
    const auto cleared =
        Answer("designer_clear_event", In(TJson::Object({{"componentName", "memNotes"}, {"eventName", "onclick"}})));
    EXPECT_EQ(cleared["event"].AsString(), "OnClick");
    EXPECT_EQ(cleared["previousHandler"].AsString(), "memNotesClick");
    // Clearing an event that has no handler is no error. The answer just says that nothing was
    // cleared.
    EXPECT_FALSE(Answer("designer_clear_event",
                        In(TJson::Object({{"componentName", "memNotes"}, {"eventName", "OnClick"}})))["cleared"]
                     .AsBool(true));

    // Adds the component and the collection, which are the same in each call below.
    const auto column = [&](const char* ATool, TJson AArguments) {
        AArguments.Set("componentName", "lvFiles").Set("collection", "Columns");
        return Client.CallTool(ATool, In(AArguments)).Json();
    };
    // Without an index the item is appended. The next call passes 0 and puts its item in front, so
    // the first one moves to index 1.
    EXPECT_EQ(column("designer_add_collection_item", TJson::Object())["count"].AsInt(), 1);
    const auto first = column("designer_add_collection_item", TJson::Object({{"index", 0}}));
    EXPECT_EQ(first["index"].AsInt(), 0);
    EXPECT_EQ(first["hint"].AsString(), "Set its properties with designer_set_property, propertyName=\"Columns[0]."
                                        "<Property>\"");
    // An item may also be inserted behind the last one, so with 2 items 0, 1 and 2 are valid.
    // Removing needs an item that exists: with 1 item left, only 0.
    EXPECT_THAT(
        column("designer_add_collection_item", TJson::Object({{"index", 3}}))["error"].AsString(),
        testing::StartsWith("Error: index 3 is out of range - the collection holds 2 item(s), so 0..2 are valid "
                            "insert positions"));
    EXPECT_THAT(Set("lvFiles", "Columns[0]", "x"),
                testing::StartsWith("Error: Columns[0] names a collection item, not a value - append the property to "
                                    "set (e.g. Columns[0].Caption)"));
    // Names the item that was added first. Removing index 0 moves it up, and its caption in the
    // form's text at the end shows that the right item was removed.
    EXPECT_EQ(Set("lvFiles", "Columns[1].Caption", "Name"), "OK: lvFiles.Columns[1].Caption = Name");
    const auto removed = column("designer_delete_collection_item", TJson::Object({{"index", 0}}));
    EXPECT_EQ(removed["count"].AsInt(), 1);
    EXPECT_EQ(removed["note"].AsString(), "Items after index 0 moved up by one - Columns[0] is now a different item.");
    EXPECT_THAT(column("designer_delete_collection_item", TJson::Object({{"index", -1}}))["error"].AsString(),
                testing::StartsWith("Error: index -1 is out of range - the collection holds 1 item(s), so 0..0 can be "
                                    "removed"));
    EXPECT_NE(Succeed("designer_get_dfm_text", In()).Text.find("Caption = 'Name'"), std::string::npos);
}

// The name is checked before anything is written. A method declared first and refused by the form
// afterwards would leave the unit with code that does not compile.
TEST_F(FormTools, AHandlerNameThatIsNoIdentifierChangesNeitherTheUnitNorTheForm)
{
    const auto unit = Ide.Modules().FindEditor(File)->GetContent();
    // One name starts with a digit, one holds a blank and one a hyphen. The last is well formed
    // but a reserved word, whatever the case of its letters.
    for (const char* name : {"1bad", "my handler", "Go-Click", "Begin"}) {
        SCOPED_TRACE(name);
        const auto arguments =
            TJson::Object({{"componentName", "btnGo"}, {"eventName", "OnClick"}, {"handlerName", name}});
        EXPECT_THAT(Refusal("designer_set_event", In(arguments)),
                    testing::StartsWith(fmt::format("Error: '{}' is not a valid method name", name)));
        EXPECT_EQ(GetMethodProp(Live("btnGo"), "OnClick"), "");
    }
    // Compared after all the names, so a trace left by any one of the refused calls would show.
    EXPECT_EQ(Ide.Modules().FindEditor(File)->GetContent(), unit);
    EXPECT_FALSE(Succeed("designer_get_dfm_text", In()).Text.empty());
}

// The compiler does not check the binding in a form file, so a method with other parameters would
// be called with the wrong ones when the event fires. The tool has to compare the signatures
// itself.
TEST_F(FormTools, AnExistingHandlerIsBoundOnlyWhenItTakesWhatTheEventPasses)
{
    auto& unit = *Ide.Modules().FindEditor(File);
    // Declares methods that do not fit OnClick and others that do, all in the editor and without
    // bodies, as only their declarations are compared.
    unit.SetContent(ReplaceAll(unit.GetContent(), "  TToolsForm = class(TForm)\r\n",
                               "  TToolsForm = class(TForm)\r\n    procedure Recalc(AValue: Integer);\r\n"
                               "    function Check(Sender: TObject): Boolean;\r\n"
                               "    procedure Shared(ASource: System.TObject);\r\n"
                               "    procedure Twice(AValue: Integer); overload;\r\n"
                               "    procedure Twice(Sender: TObject); overload;\r\n"
                               "    procedure Typed(Sender: TObject; var Key: WideChar);\r\n"));
    const auto before = unit.GetContent();
    // Recalc takes an integer instead of the sender. Check takes the sender but is a function, and
    // the event needs a procedure.
    for (const char* handler : {"Recalc", "Check"}) {
        SCOPED_TRACE(handler);
        EXPECT_EQ(Refusal("designer_set_event",
                          In(TJson::Object(
                              {{"componentName", "btnGo"}, {"eventName", "OnClick"}, {"handlerName", handler}}))),
                  fmt::format("Error: The method {0} does not fit the event type TNotifyEvent, which needs procedure "
                              "{0}(Sender: TObject) - choose another handler name, or declare the method that way",
                              handler));
        EXPECT_EQ(GetMethodProp(Live("btnGo"), "OnClick"), "");
    }
    // A refused binding leaves no mark on the form and adds no second declaration to the unit.
    EXPECT_FALSE(Editor()->GetModified());
    EXPECT_EQ(unit.GetContent(), before);

    // Names and unit prefixes do not matter, any overload may fit, and WideChar is what Char stands for.
    for (auto [event, handler] : {std::pair{"OnClick", "Shared"}, {"OnClick", "Twice"}, {"OnKeyPress", "Typed"}}) {
        SCOPED_TRACE(handler);
        const auto bound =
            Answer("designer_set_event",
                   In(TJson::Object({{"componentName", "btnGo"}, {"eventName", event}, {"handlerName", handler}})));
        // The methods exist already, so the tool binds them without creating any; true as the
        // default makes a missing key fail.
        EXPECT_FALSE(bound["created"].AsBool(true));
        EXPECT_EQ(GetMethodProp(Live("btnGo"), event), handler);
    }
}

// Agents and people copy names with blanks around them. Each row goes through the same trimming of
// the file, and three of them have a padded component name too.
TEST_F(FormTools, EveryToolTakesTheFileAndTheComponentWithBlanksAround)
{
    const auto padded = [&](TJson AArguments) { return AArguments.Set("file", "  " + File + " "); };
    for (auto [tool, arguments] :
         {std::pair{"designer_list_components", "{}"},
          {"designer_get_dfm_text", "{}"},
          {"designer_toggle_view", R"({"view": "form"})"},
          {"designer_get_component_properties", R"({"componentName": " btnGo "})"},
          {"designer_select_component", R"({"componentName": " btnGo "})"},
          {"designer_set_property", R"({"componentName": " btnGo ", "propertyName": "Tag", "value": "3"})"}})
        Succeed(tool, padded(TJson::Parse(arguments)));
    // Shows that the padded name reached the button itself and that the value was written there.
    EXPECT_EQ(Live("btnGo").Tag, 3);
}

// Tools that answer with an object refuse with one, and tools that answer with text refuse with
// text, so a caller can read both outcomes in one way. Refusal is used for the first kind and Fail
// for the second.
TEST_F(FormTools, RefuseInTheFormInWhichTheToolAnswers)
{
    // A single blank counts as a missing argument, since names are trimmed before they are
    // checked.
    for (auto [tool, name] : {std::pair{"designer_set_event", "eventName"},
                              {"designer_clear_event", "eventName"},
                              {"designer_delete_component", "componentName"},
                              {"designer_add_component", "typeName"},
                              {"designer_add_collection_item", "collection"},
                              {"designer_delete_collection_item", "collection"}}) {
        auto arguments = TJson::Object({{name, " "}});
        // This tool needs an index as well. It is given one, so that the collection is the
        // argument that is missing.
        if (SameText(tool, "designer_delete_collection_item"))
            arguments.Set("index", 0);
        EXPECT_EQ(Refusal(tool, In(arguments)), fmt::format("Error: {} is required", name)) << tool;
    }
    EXPECT_EQ(Fail("designer_set_property", In(TJson::Object({{"value", "1"}}))).Text,
              "Error: propertyName is required");
    // A value left out would blank the property; an empty one does so on purpose.
    EXPECT_EQ(Fail("designer_set_property", In()).Text, "Error: propertyName and value are required");
    // The empty value passes the check for missing arguments, and the call fails only later, at
    // the component's name.
    EXPECT_EQ(Fail("designer_set_property",
                   In(TJson::Object({{"componentName", "nope"}, {"propertyName", "Tag"}, {"value", ""}})))
                  .Text,
              "Error: Component not found: nope");
    // The suffix makes a std::string of the whole literal, with the zero character at its end; as
    // a plain C string it would stop before it. The second row is far above the limit of 255, and
    // its message gives the length instead of repeating the name.
    for (const auto& [arguments, refusal] :
         {std::pair{TJson::Object({{"typeName", "TButton\0"s}}),
                    "Error: typeName must not contain a control character."},
          {TJson::Object({{"typeName", "TButton"}, {"name", std::string(10'000'000, 'b')}}),
           "Error: name has 10000000 characters - at most 255 are allowed."}})
        EXPECT_EQ(Refusal("designer_add_component", In(arguments)), refusal);
    EXPECT_EQ(Fail("designer_select_component", In(TJson::Object({{"componentName", "nope"}}))).Text,
              "Error: Component not found: nope");
}

} // namespace
} // namespace Kelm::Testing
