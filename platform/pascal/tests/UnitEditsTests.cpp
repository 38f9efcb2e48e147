/*
 * Checks the edits that keep a form's unit in step with its designer: fields, methods, uses
 * entries and renames. Each function reads the unit's text and returns edits, which ApplyEdits
 * turns into a new text. FormUnit builds both the starting unit and the expected one from the same
 * template, so a comparison of the whole text also shows any stray change elsewhere. No edits at
 * all is the answer when there is nothing to do.
 */
#include "platform/pascal/UnitEdits.h"
#include "platform/runtime/Text.h"
#include "tests/support/TestSupport.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Kelm::Pascal {
namespace {

using Testing::Crlf;

// A new form's unit with what the designer added: the uses clause, the class's members and the implementation's
// routines. Written with LF for reading; the tests run it with CR LF, as the IDE saves units.
std::string FormUnit(std::string_view AUses, std::string_view AMembers, std::string_view ARoutines)
{
    // The text passes through fmt::format, so braces that belong to Pascal are doubled and a bare
    // pair is a slot. The members' slot stands directly in front of "private" and the routines'
    // slot in front of "initialization", so what fills them must bring its own indentation and
    // line breaks.
    return fmt::format(R"(unit Unit1;

interface

uses
  {}; // forms

type
  TForm1 = class(TForm)
{}  private
    {{ Private declarations }}
  public
    {{ Public declarations }}
  end;

var
  Form1: TForm1;

implementation

{{$R *.dfm}}

{}initialization
  RegisterClass(TForm1);
end.
)",
                       AUses, AMembers, ARoutines);
}

TEST(UnitEdits, DeclareComponentsAndHandlersWhereTheDesignerPutsThem)
{
    auto unit = Crlf(FormUnit("Vcl.Forms", "", ""));
    // The edits are worked out from the text as it stands, so each set is applied before the next
    // is asked for. Edits computed from an older text would point to the wrong places.
    unit = ApplyEdits(unit, AddField(unit, "TForm1", "Button1", "TButton"));
    unit = ApplyEdits(unit, AddField(unit, "tform1", "Panel1", "TPanel"));
    unit = ApplyEdits(unit, AddMethod(unit, "TForm1",
                                      {"Button1Click", "procedure Button1Click(Sender: TObject)",
                                       "procedure TForm1.Button1Click(Sender: TObject)"}));
    EXPECT_TRUE(AddMethod(unit, "TForm1", {"button1click", "procedure button1click", "procedure TForm1.x"}).empty())
        << "a method that exists is not declared twice";
    // Two of the five names are added: vcl.forms is in the clause already despite its case, the
    // second Vcl.StdCtrls repeats the first, and Unit1 is the unit itself.
    unit = ApplyEdits(unit, AddUses(unit, {"Vcl.StdCtrls", "vcl.forms", "Vcl.ExtCtrls", "Vcl.StdCtrls", "Unit1"}));

    EXPECT_EQ(unit, Crlf(FormUnit("Vcl.Forms, Vcl.StdCtrls, Vcl.ExtCtrls",
                                  "    Button1: TButton;\n"
                                  "    Panel1: TPanel;\n"
                                  "    procedure Button1Click(Sender: TObject);\n",
                                  "procedure TForm1.Button1Click(Sender: TObject);\n"
                                  "begin\n"
                                  "\n"
                                  "end;\n"
                                  "\n")));
    EXPECT_TRUE(HasMethod(unit, "TForm1", "BUTTON1CLICK"));
    EXPECT_TRUE(IsEmptyMethod(unit, "TForm1", "Button1Click"));

    unit = ApplyEdits(unit, RenameField(unit, "TForm1", "Panel1", "Header"));
    unit = ApplyEdits(unit, RemoveField(unit, "TForm1", "Button1"));
    // The method goes with its declaration and its body. The comparison below with an empty
    // routines slot shows that no blank line stays behind.
    unit = ApplyEdits(unit, RemoveMethod(unit, "TForm1", "Button1Click"));
    EXPECT_EQ(unit, Crlf(FormUnit("Vcl.Forms, Vcl.StdCtrls, Vcl.ExtCtrls", "    Header: TPanel;\n", "")));
}

TEST(UnitEdits, AnInheritedFormCallsTheAncestorAndAUnitWithoutUsesGetsAClause)
{
    const std::string unit = "unit Dlg;\ninterface\ntype\n  TDlg = class(TBaseDlg) end;\nimplementation\nend.\n";
    // The trailing true asks for a body that calls the ancestor's handler, which appears as the
    // single statement "inherited;".
    auto changed = ApplyEdits(unit, AddMethod(unit, "TDlg",
                                              {"OkClick", "procedure OkClick(Sender: TObject)",
                                               "procedure TDlg.OkClick(Sender: TObject)", true}));
    changed = ApplyEdits(changed, AddUses(changed, {"Vcl.StdCtrls"}));
    // The class stands on one line, so the method gets a line of its own and the old " end;"
    // follows it there. Without an initialization part the body goes in front of the final "end.",
    // and the new clause goes directly behind "interface".
    EXPECT_EQ(changed, "unit Dlg;\ninterface\n\nuses\n  Vcl.StdCtrls;\ntype\n  TDlg = class(TBaseDlg)\n"
                       "    procedure OkClick(Sender: TObject); end;\nimplementation\n\n"
                       "procedure TDlg.OkClick(Sender: TObject);\nbegin\n  inherited;\nend;\n\nend.\n");
    EXPECT_TRUE(IsEmptyMethod(changed, "TDlg", "OkClick")) << "inherited alone is what the designer wrote";
}

TEST(UnitEdits, AUnitJoinsTheClauseOnceInTheSpellingThatTheClauseUses)
{
    // Helpers stands in the implementation's clause, which lets a case check that a unit used
    // there is not added to the interface as well.
    const auto unitWith = [](std::string_view AUses) {
        return fmt::format("unit Main;\ninterface\nuses\n  {};\nimplementation\nuses Helpers;\nend.\n", AUses);
    };
    // Vcl.StdCtrls and StdCtrls count as the same unit in both directions. A clause of short names
    // gets the last part of a new name, so Vcl.Samples.Spin becomes Spin, and a clause with scoped
    // names gets the full name. The last case shows that a unit such as SummaryFrame, though it
    // has no dot, does not make the clause one of short names.
    const struct
    {
        std::string_view Uses;
        std::vector<std::string> Added;
        std::string_view Expected;
    } cases[] = {
        {"Classes, Controls, Forms, StdCtrls",
         {"Vcl.StdCtrls", "System.Classes"},
         "Classes, Controls, Forms, StdCtrls"},
        {"Classes, Forms", {"Vcl.StdCtrls", "Vcl.Samples.Spin"}, "Classes, Forms, StdCtrls, Spin"},
        {"System.Classes, Vcl.Forms", {"Vcl.StdCtrls", "Classes"}, "System.Classes, Vcl.Forms, Vcl.StdCtrls"},
        {"Vcl.Forms", {"Helpers", "helpers"}, "Vcl.Forms"},
        {"SummaryFrame", {"Vcl.StdCtrls"}, "SummaryFrame, Vcl.StdCtrls"},
    };
    for (const auto& [uses, added, expected] : cases) {
        const auto unit = unitWith(uses);
        EXPECT_EQ(ApplyEdits(unit, AddUses(unit, added)), unitWith(expected)) << uses;
    }
}

TEST(UnitEdits, RemovesOneNameOfAJointDeclaration)
{
    const std::string unit = "unit U;\ninterface\ntype\n  TF = class(TForm)\n    A, B, C: TEdit;\n  end;\n"
                             "implementation\nend.\n";
    // One comma has to go with the name: the one behind A or B, but the one before C, as nothing
    // follows C. The type stays for the names that are left.
    for (const auto& [name, left] : {std::pair{"A", "B, C: TEdit;"}, {"B", "A, C: TEdit;"}, {"C", "A, B: TEdit;"}})
        EXPECT_THAT(ApplyEdits(unit, RemoveField(unit, "TF", name)), testing::HasSubstr(std::string("    ") + left))
            << name;
    // An unknown field and an unknown class both give no edits instead of an error.
    EXPECT_TRUE(RemoveField(unit, "TF", "D").empty());
    EXPECT_TRUE(AddField(unit, "TG", "D", "TEdit").empty());
}

TEST(UnitEdits, ARenamedFormTakesItsClassEverywhereAndItsVariableWhereItIsDeclared)
{
    // TForm1 appears here as a method's class, in a string, in a comment and as a parameter's
    // type. Form1 appears as a use of the variable and as a parameter of the same name, and
    // neither of those is renamed.
    const std::string routines = "procedure TForm1.Button1Click(Sender: TObject);\n"
                                 "begin\n  Form1.Caption := 'TForm1'; { TForm1 }\nend;\n\n"
                                 "procedure Show(Form1: TForm1);\nbegin\nend;\n\n";
    const auto unit = Crlf(FormUnit("Vcl.Forms", "", routines));
    const auto renamed = ApplyEdits(unit, RenameForm(unit, {"TForm1", "Form1"}, {"TPicker", "Picker"}));
    auto expected = FormUnit("Vcl.Forms", "",
                             "procedure TPicker.Button1Click(Sender: TObject);\n"
                             "begin\n  Form1.Caption := 'TForm1'; { TForm1 }\nend;\n\n"
                             "procedure Show(Form1: TPicker);\nbegin\nend;\n\n");
    // These places lie in the template's fixed part, so the expected text gets them by
    // replacement. The search texts carry enough context to miss the routines, whose string and
    // comment must keep TForm1.
    for (const auto& [from, to] : {std::pair{"TForm1 = class", "TPicker = class"},
                                   {"Form1: TForm1;", "Picker: TPicker;"},
                                   {"RegisterClass(TForm1)", "RegisterClass(TPicker)"}})
        expected = ReplaceAll(expected, from, to);
    EXPECT_EQ(renamed, Crlf(expected)) << "strings, comments and a parameter of the class keep their text";
    // The one edit left is the variable's name at its declaration.
    EXPECT_EQ(RenameForm(unit, {"TForm1", "Form1"}, {"TForm1", "Main"}).size(), 1U)
        << "a class that keeps its name is left alone";
}

TEST(UnitEdits, OnlyABodyWithoutCodeOrCommentIsEmpty)
{
    const std::string unit = "unit U;\ninterface\ntype TF = class(TForm)\nprocedure A; procedure B; procedure C;\n"
                             "procedure D; end;\nimplementation\nprocedure TF.A;\nbegin\n  { later }\nend;\n"
                             "procedure TF.B;\nvar X: Integer;\nbegin\nend;\nprocedure TF.C;\nbegin\n  Close;\nend;\n"
                             "procedure TF.D;\n begin\n\n end;\nend.\n";
    // A holds a comment, B declares a local variable and C has a statement, so dropping any of
    // them would lose something. E does not exist, which is not the same as empty. D has only
    // blank space between begin and end.
    for (const auto* name : {"A", "B", "C", "E"})
        EXPECT_FALSE(IsEmptyMethod(unit, "TF", name)) << name;
    EXPECT_TRUE(IsEmptyMethod(unit, "TF", "D"));
}

} // namespace
} // namespace Kelm::Pascal
