/*
 * Checks the scanner that reads the structure of Pascal units, programs and packages without
 * compiling them. The early tests share one unit full of misleading text and cut the returned
 * spans out of it, so they check the positions as well as the names. Later tests ask which
 * declaration a name at a given offset means and compare line numbers, with small texts for
 * scopes, generics, helpers, overloads and inheritance. One test feeds every prefix of the shared
 * unit to the scanner to check that positions stay within the text.
 */
#include "platform/pascal/MethodSignature.h"
#include "platform/pascal/UnitScanner.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace Kelm::Pascal {
namespace {

using testing::ElementsAre;

// Everything that a naive search would take for structure: keywords in comments and strings, directives, nested
// types, variant records, procedural types, nested routines and an initialization part.
constexpr std::string_view FormUnit = R"(unit Main.Form; { uses Fake; end. }

interface

uses
  Vcl.Forms, // the form
  Vcl.StdCtrls (* implementation *), Data in '..\data\Data.pas' {DataModule1: TDataModule};

type
  TRec = record
    case Kind: Integer of
      0: (A: Integer);
      1: (B: Double);
  end;
  TNotify = procedure(Sender: TObject) of object;
  TMainForm = class(TForm, IInterface)
    Button1: TButton;
    Edit1, Edit2: TEdit; // end;
    {$IFDEF DEBUG} Log: TMemo; {$ENDIF}
    procedure Button1Click(Sender: TObject);
    function Caption_(const S: string = 'end;'): string; virtual; abstract;
  private
    type TInner = class
      Field: Integer;
    end;
    var FCount: Integer;
    procedure Hidden;
  strict protected
    property Count: Integer read FCount; default;
  public
    class procedure Make;
  end;
  TOther = class(TMainForm);

var
  MainForm: TMainForm;

implementation

uses System.SysUtils;

{$R *.dfm}

procedure Helper(A: Integer); forward;

procedure TMainForm.Button1Click(Sender: TObject);
  procedure Local;
  begin
    case 1 of 1: ; end;
  end;
var
  R: record X: Integer; end;
begin
  try
    Caption := 'begin end;';
  finally
  end;
end;

procedure Helper(A: Integer);
begin
end;

class procedure TMainForm.Make;
asm
  nop
end;

initialization
  begin end;
finalization
end.
)";

std::string_view Cut(std::string_view AText, TSpan ASpan)
{
    // A span holds offsets into the text that was scanned, so it must be cut from that same text.
    return AText.substr(ASpan.Begin, ASpan.Length());
}

TEST(UnitScanner, FindsTheHeaderAndUsesClausesOutsideCommentsAndStrings)
{
    const TUnitScanner scanner(FormUnit);
    EXPECT_EQ(scanner.Header().Kind, TSourceKind::skUnit);
    EXPECT_EQ(scanner.Header().Name, "Main.Form");
    // The span takes in the semicolon but not the comment behind it, whose "uses Fake; end." must
    // not be read as code.
    EXPECT_EQ(Cut(FormUnit, scanner.Header().Span), "unit Main.Form;");

    const auto uses = scanner.InterfaceUses();
    ASSERT_TRUE(uses);
    std::vector<std::string> names;
    for (const auto& entry : uses->Entries)
        names.push_back(entry.Name);
    EXPECT_THAT(names, ElementsAre("Vcl.Forms", "Vcl.StdCtrls", "Data"));
    // An entry's span begins directly behind the keyword or the comma before it. It therefore
    // carries the line break and comments in front of the name, and a comment behind the name up
    // to the next comma.
    EXPECT_EQ(Cut(FormUnit, uses->Entries[0].Span), "\n  Vcl.Forms");
    EXPECT_EQ(Cut(FormUnit, uses->Entries[1].Span), " // the form\n  Vcl.StdCtrls (* implementation *)");
    EXPECT_EQ(uses->Entries[2].FileName, R"(..\data\Data.pas)");
    EXPECT_EQ(uses->Entries[2].FormComment, "DataModule1: TDataModule");
    EXPECT_EQ(FormUnit[uses->Semicolon.Begin], ';');
    // The text {DataModule1: TDataModule} is 26 characters long, so the clause's semicolon must
    // stand right behind it. The word "implementation" in the comment before has not ended the
    // clause.
    EXPECT_EQ(FormUnit.substr(uses->Semicolon.Begin - 26, 26), "{DataModule1: TDataModule}");
    // Find ignores case but wants the whole name; a leading part such as Vcl finds nothing.
    EXPECT_TRUE(uses->Find("vcl.stdctrls"));
    EXPECT_FALSE(uses->Find("Vcl"));

    const auto implementationUses = scanner.ImplementationUses();
    ASSERT_TRUE(implementationUses);
    ASSERT_EQ(implementationUses->Entries.size(), 1U);
    EXPECT_EQ(implementationUses->Entries[0].Name, "System.SysUtils");
}

TEST(UnitScanner, ReadsTheSectionsOfAClassOverNestedTypesAndDirectives)
{
    const TUnitScanner scanner(FormUnit);
    EXPECT_FALSE(scanner.FindClass("TInner")) << "nested classes are not looked into";
    EXPECT_FALSE(scanner.FindClass("TOther")) << "a declaration without body";
    EXPECT_FALSE(scanner.FindClass("TNotify"));

    const auto form = scanner.FindClass("tmainform");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Name, "TMainForm");
    EXPECT_EQ(form->Ancestor, "TForm");
    // The heading runs from the name through the list in parentheses and stops before the first
    // member.
    EXPECT_EQ(Cut(FormUnit, form->Heading), "TMainForm = class(TForm, IInterface)");
    EXPECT_EQ(Cut(FormUnit, form->End), "end");
    // These 27 characters end with the class's own "end", without its semicolon. The ends of the
    // nested class, of the comment and of the default string come earlier and must not close the
    // class.
    EXPECT_EQ(FormUnit.substr(form->End.End - 27, 27), "class procedure Make;\n  end");

    // The members in front of the first visibility keyword form a section of their own with an
    // empty visibility, and "strict protected" is one visibility made of two words.
    ASSERT_EQ(form->Sections.size(), 4U);
    std::vector<std::string> visibilities;
    for (const auto& section : form->Sections)
        visibilities.push_back(section.Visibility);
    EXPECT_THAT(visibilities, ElementsAre("", "private", "strict protected", "public"));

    const auto& leading = form->Sections[0];
    std::vector<std::string> fields;
    for (const auto& field : leading.Fields)
        fields.push_back(field.Name + ":" + field.TypeName);
    // A joint declaration gives one field for each name. Edit1 and Edit2 both have the whole
    // declaration as their Span, and only NameSpan tells them apart. Log counts although it stands
    // between conditional directives.
    EXPECT_THAT(fields, ElementsAre("Button1:TButton", "Edit1:TEdit", "Edit2:TEdit", "Log:TMemo"));
    EXPECT_EQ(Cut(FormUnit, leading.Fields[1].Span), "Edit1, Edit2: TEdit;");
    EXPECT_EQ(Cut(FormUnit, leading.Fields[2].NameSpan), "Edit2");

    ASSERT_EQ(leading.Methods.size(), 2U);
    EXPECT_EQ(leading.Methods[0].Name, "Button1Click");
    // The span runs on over the directives behind the heading. The semicolon inside the string
    // 'end;' does not end the declaration.
    EXPECT_EQ(Cut(FormUnit, leading.Methods[1].Span),
              "function Caption_(const S: string = 'end;'): string; virtual; abstract;");
    EXPECT_EQ(leading.Methods[1].Kind, "function");

    const auto& hidden = form->Sections[1];
    ASSERT_EQ(hidden.Fields.size(), 1U) << "the nested class's field is not the form's";
    EXPECT_EQ(hidden.Fields[0].Name, "FCount");
    EXPECT_EQ(hidden.Methods[0].Name, "Hidden");
    EXPECT_TRUE(form->Sections[3].Methods[0].IsClassMethod);

    // New members go behind the last field and the last method of the leading section. The fields
    // and methods of the later sections have no influence on these points.
    EXPECT_EQ(form->FieldInsertPoint(), leading.Fields.back().Span.End);
    EXPECT_EQ(form->MethodInsertPoint(), leading.Methods.back().Span.End);
}

TEST(UnitScanner, FindsAClassOfTheImplementationPartOutsideItsRoutines)
{
    // TPasswordForm is declared between "implementation" and the first routine, and TLocal inside
    // the routine Run. Only the first belongs to the unit, so the scanner must tell a type section
    // of the unit from one in a routine.
    const std::string_view text = "unit Hidden;\ninterface\nprocedure Run;\nimplementation\n\n"
                                  "type\n  TPasswordForm = class(TForm)\n    Edit1: TEdit;\n  end;\n\n"
                                  "procedure Run;\ntype\n  TLocal = class(TObject)\n  end;\nbegin\nend;\n\n"
                                  "initialization\nend.\n";
    const TUnitScanner scanner(text);
    const auto form = scanner.FindClass("TPasswordForm");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Ancestor, "TForm");
    ASSERT_EQ(form->Sections.size(), 1U);
    EXPECT_EQ(form->Sections[0].Fields[0].Name, "Edit1");
    EXPECT_FALSE(scanner.FindClass("TLocal")) << "a routine's own class is not the unit's";
}

TEST(UnitScanner, FindsMethodBodiesAndThePlaceInFrontOfTheInitialization)
{
    const TUnitScanner scanner(FormUnit);
    std::vector<std::string> routines;
    // A plain routine has an empty class name, hence ".Helper" with nothing in front of the dot.
    for (const auto& routine : scanner.Routines())
        routines.push_back(routine.ClassName + "." + routine.Name);
    EXPECT_THAT(routines, ElementsAre("TMainForm.Button1Click", ".Helper", "TMainForm.Make"))
        << "neither the forward declaration nor the nested routine";

    const auto click = scanner.FindMethod("TMAINFORM", "button1click");
    ASSERT_TRUE(click);
    const auto block = Cut(FormUnit, click->Block);
    // The block must begin at the method's own "begin". The one in the nested Local and the "end"
    // of the record in the variable part come earlier and have to be passed over. At the other
    // end, "finally" has its own "end" inside the block, and the string 'begin end;' counts for
    // nothing.
    EXPECT_TRUE(block.starts_with("begin\n  try")) << block;
    EXPECT_TRUE(block.ends_with("finally\n  end;\nend")) << block;
    EXPECT_TRUE(Cut(FormUnit, click->Span).starts_with("procedure TMainForm.Button1Click("));
    EXPECT_TRUE(Cut(FormUnit, click->Span).ends_with("end;"));
    // An assembler body opens with "asm" in place of "begin" and closes with "end" in the same
    // way.
    EXPECT_EQ(Cut(FormUnit, scanner.FindMethod("TMainForm", "Make")->Block), "asm\n  nop\nend");

    ASSERT_TRUE(scanner.InitializationPart());
    // The span covers the keyword alone, not the statements behind it. Its start is also the place
    // for a new routine, which would otherwise end up among the initialization's statements.
    EXPECT_EQ(Cut(FormUnit, *scanner.InitializationPart()), "initialization");
    EXPECT_EQ(scanner.RoutineInsertPoint(), scanner.InitializationPart()->Begin);
    ASSERT_TRUE(scanner.FinalEnd());
    // The span begins at the "end" that the dot follows, not at the one that closes the statement
    // block in the initialization.
    EXPECT_EQ(FormUnit.substr(scanner.FinalEnd()->Begin), "end.\n");
}

TEST(UnitScanner, ReadsProgramsAndPackages)
{
    // The text opens with the three bytes of a UTF-8 byte order mark. The scanner has to pass over
    // them to see "program", while its spans still count them, since they are cut from the full
    // text below.
    constexpr std::string_view program = "\xEF\xBB\xBFprogram Demo;\r\n{$APPTYPE GUI}\r\nuses\r\n  Forms,\r\n"
                                         "  Main in 'Main.pas' {MainForm},\r\n  Other in 'a''b.pas';\r\n"
                                         "procedure Run; begin end;\r\nbegin\r\n  Run;\r\nend.";
    const TUnitScanner programScanner(program);
    EXPECT_EQ(programScanner.Header().Kind, TSourceKind::skProgram);
    const auto uses = programScanner.InterfaceUses();
    ASSERT_TRUE(uses);
    ASSERT_EQ(uses->Entries.size(), 3U);
    EXPECT_EQ(uses->Entries[1].FormComment, "MainForm");
    // A doubled quote inside a Pascal string stands for one quote, so 'a''b.pas' is read as
    // a'b.pas.
    EXPECT_EQ(uses->Entries[2].FileName, "a'b.pas");
    EXPECT_EQ(programScanner.Routines().size(), 1U);
    // In a program the "begin" of the main block takes the place of the initialization part. The
    // "begin" of Run comes first in the text but belongs to the routine.
    EXPECT_EQ(Cut(program, *programScanner.InitializationPart()), "begin");

    constexpr std::string_view package = "package Pkg;\n{ contains X; }\nrequires\n  rtl,\n  vcl;\n"
                                         "contains\n  A in 'A.pas',\n  B in 'B.pas'; // last\nend.";
    const TUnitScanner packageScanner(package);
    EXPECT_EQ(packageScanner.Header().Kind, TSourceKind::skPackage);
    // A package has no uses clause, so this is empty, and its units are listed under "requires"
    // and "contains" instead. The word "contains" in the comment above them opens nothing.
    EXPECT_FALSE(packageScanner.InterfaceUses());
    ASSERT_TRUE(packageScanner.Requires());
    EXPECT_EQ(packageScanner.Requires()->Entries.size(), 2U);
    const auto contains = packageScanner.Contains();
    ASSERT_TRUE(contains);
    ASSERT_EQ(contains->Entries.size(), 2U);
    EXPECT_EQ(contains->Entries[1].FileName, "B.pas");
    // The clause's semicolon stands before the trailing comment, which belongs to no entry.
    EXPECT_EQ(package.substr(contains->Semicolon.Begin), "; // last\nend.");
}

TEST(UnitScanner, TellsTheConditionalsOfAClauseFromOtherDirectives)
{
    const struct
    {
        std::string_view Directive;
        TConditional Kind;
    } cases[] = {{"{$IFDEF X}", TConditional::cdOpen},       {"{$ifopt R+}", TConditional::cdOpen},
                 {"{$IF Defined(X)}", TConditional::cdOpen}, {"(*$ELSE*)", TConditional::cdBranch},
                 {"{$ELSEIF X}", TConditional::cdBranch},    {"{$ENDIF X}", TConditional::cdClose},
                 {"{$IFEND}", TConditional::cdClose},        {"{$I+}", TConditional::cdNone},
                 {"{$INCLUDE a.inc}", TConditional::cdNone}, {"{$}", TConditional::cdNone}};
    // The directive's word is read without regard to case and in both comment styles. {$I+} and
    // {$INCLUDE a.inc} begin with the same letter as {$IF but are no conditionals, and {$} has no
    // word at all.
    for (const auto& [directive, kind] : cases)
        EXPECT_EQ(ConditionalOf(directive), kind) << directive;

    constexpr std::string_view package = "package P;\n{$IFDEF A}{$ENDIF}\ncontains\n  X in 'X.pas' {$IFNDEF B},\n"
                                         "  Y in 'Y.pas' {$ENDIF} {$R *.res};\nend.";
    const auto contains = TUnitScanner(package).Contains();
    ASSERT_TRUE(contains);
    // The two are {$IFNDEF B} and its {$ENDIF}. The pair in front of "contains" lies outside the
    // clause, and {$R *.res} is no conditional.
    ASSERT_EQ(contains->Conditionals.size(), 2U);
    EXPECT_EQ(Cut(package, contains->Conditionals[1]), "{$ENDIF}");
    EXPECT_EQ(contains->Entries[1].FormComment, "") << "a directive is no form";
    // The {$ENDIF} comes before the semicolon, so no conditional is still open where the clause
    // ends.
    EXPECT_FALSE(contains->OpenAtEnd);
    // Both conditionals lie between the first name and the semicolon; the result is the first of
    // them.
    EXPECT_EQ(Cut(package, *contains->ConditionalIn(contains->Entries[0].NameSpan.End, contains->Semicolon.End)),
              "{$IFNDEF B}");

    // Each branch names its own unit between the same separators; a form comment belongs to the unit it follows.
    constexpr std::string_view program = "program P;\nuses\n  A,\n  {$IFDEF MSWINDOWS}\n  W in 'W.pas'\n  {$ELSE}\n"
                                         "  X in 'X.pas' {XForm}\n  {$ENDIF},\n  Y Z;\nbegin end.";
    const auto uses = TUnitScanner(program).InterfaceUses();
    ASSERT_TRUE(uses);
    ASSERT_EQ(uses->Entries.size(), 4U) << "Z follows Y with no directive between them, so it names no unit";
    EXPECT_EQ(uses->Entries[1].Name, "W");
    EXPECT_EQ(uses->Entries[1].FormComment, "");
    EXPECT_EQ(uses->Entries[2].Name, "X");
    EXPECT_EQ(uses->Entries[2].FileName, "X.pas");
    EXPECT_EQ(uses->Entries[2].FormComment, "XForm");
    // W and X stand between the same two commas, with only directives between them, so both
    // entries have the text from comma to comma as their span. An edit by span therefore touches
    // both branches.
    EXPECT_EQ(uses->Entries[1].Span, uses->Entries[2].Span);
    EXPECT_EQ(uses->Entries[3].Name, "Y");
}

TEST(UnitScanner, ReadsHalfTypedSourceAsFarAsItGoes)
{
    // Each text is cut somewhere; scanning must neither throw nor read past the end.
    for (std::size_t length = 0; length <= FormUnit.size(); ++length) {
        // The lengths run from the empty text to the whole unit, so the cut falls inside each
        // keyword, string, comment and directive once. A class may be found before its "end" is
        // there, and its end must still lie within the shortened text.
        const TUnitScanner scanner(FormUnit.substr(0, length));
        if (auto form = scanner.FindClass("TMainForm")) {
            EXPECT_LE(form->End.End, length);
        }
        for (const auto& routine : scanner.Routines())
            EXPECT_LE(routine.Span.End, length);
        EXPECT_LE(scanner.RoutineInsertPoint(), length);
    }

    const TUnitScanner open("unit A;\ninterface\nuses Forms, Dialogs\ntype TA = class Button1: TButton;");
    ASSERT_TRUE(open.InterfaceUses());
    EXPECT_EQ(open.InterfaceUses()->Entries.size(), 2U);
    // An empty span stands for the missing semicolon, so the clause still has a position where it
    // ends.
    EXPECT_EQ(open.InterfaceUses()->Semicolon.Length(), 0U) << "no `;`: the clause ends in front of `type`";
    // The class has no "end" either, and the field declared so far is returned all the same.
    ASSERT_TRUE(open.FindClass("TA"));
    EXPECT_EQ(open.FindClass("TA")->Sections[0].Fields.size(), 1U);
}

} // namespace
} // namespace Kelm::Pascal

namespace Kelm::Pascal {
namespace {

TEST(UnitScanner, ListsTheDeclaredNamesButNoUseOfThem)
{
    const TUnitScanner scanner(FormUnit);
    std::vector<std::string> names;
    for (const auto& declared : scanner.Declarations()) {
        // The span must cover exactly the name, with no blank, colon or type.
        EXPECT_EQ(Cut(FormUnit, declared.NameSpan), declared.Name);
        names.push_back(declared.Name);
    }
    // The names come in the order of the text and repeat where they are declared again: Helper for
    // its forward declaration and its body, Button1Click and Make for the class and the
    // implementation. Nested types, nested routines, parameters and local variables are included.
    // The units in the uses clauses and the names that statements use are not.
    EXPECT_THAT(names, ElementsAre("TRec", "A", "B", "TNotify", "Sender", "TMainForm", "Button1", "Edit1", "Edit2",
                                   "Log", "Button1Click", "Sender", "Caption_", "S", "TInner", "Field", "FCount",
                                   "Hidden", "Count", "Make", "TOther", "MainForm", "Helper", "A", "Button1Click",
                                   "Sender", "Local", "R", "X", "Helper", "A", "Make"));
}

} // namespace
} // namespace Kelm::Pascal

namespace Kelm::Pascal {
namespace {

// The same names in several scopes, as Free Pascal's own units have them.
constexpr std::string_view ScopedUnit = R"(unit Scopes;
interface
type
  TBase = class;
  TCache = class
    FCount: Integer;
    procedure SetData(AData: Pointer);
    function AddNew(AData: Pointer): Integer;
    constructor Create(Source: Integer); overload;
    constructor Create(Source: string); overload;
  end;
  TBase = class(TObject)
    procedure Free;
  end;
var
  AData: Pointer;
implementation
function TCache.AddNew(AData: Pointer): Integer;
var
  Local: Integer;
begin
  Local := FCount;
  Result := Integer(AData) + Local;
end;
procedure Plain;
begin
  AData := TBase;
end;
end.
)";

/// The line of the declaration that the n-th appearance of the name in the text means.
int LineOfDeclarationAt(std::string_view AName, int AAppearance)
{
    // Appearances count from zero. Each round steps one character past the last hit, or find would
    // return the same place again. A name that the text lacks leaves npos, and adding one below
    // wraps it to 0, so "Nothing" is looked up at the start of the text.
    std::size_t offset = 0;
    for (int seen = 0;; ++seen, ++offset)
        if (offset = ScopedUnit.find(AName, offset); seen == AAppearance)
            break;
    // One past the start puts the offset inside the name, not on its edge.
    const auto declared = TUnitScanner(ScopedUnit).DeclarationAt(AName, offset + 1);
    if (!declared)
        return 0;
    EXPECT_EQ(Cut(ScopedUnit, declared->NameSpan), AName);
    // The line breaks in front of the declaration are counted and one is added, so lines count
    // from 1.
    return 1 + static_cast<int>(std::ranges::count(ScopedUnit.substr(0, declared->NameSpan.Begin), '\n'));
}

TEST(UnitScanner, FindsTheDeclarationThatAUseMeansByScope)
{
    const std::tuple<std::string_view, int, int> uses[] = {
        {"AData", 3, 18},  // the method's parameter in its heading,
        {"AData", 4, 18},  // and in its block, not another method's or the global
        {"AData", 5, 16},  // the global, in another routine
        {"AData", 1, 8},   // a parameter of a declaration is its own
        {"Source", 1, 10}, // so is that of the second constructor
        {"Local", 1, 20},  //
        {"FCount", 1, 6},  // a member, in a method of its class
        {"AddNew", 1, 8},  // the implementation of a method goes to its declaration
        {"TBase", 0, 12},  // a class, at its forward declaration and at a use, is its body
        {"TBase", 2, 12},  //
        {"Nothing", 0, 0}, //
    };
    for (const auto& [name, appearance, line] : uses)
        EXPECT_EQ(LineOfDeclarationAt(name, appearance), line) << name << " #" << appearance;
}

/// The line of the declaration that the name means where the use begins in the text; 0 when none.
int LineOfDeclarationAtUse(std::string_view AText, std::string_view AName, std::string_view AUse)
{
    // The first place where the use's text occurs is taken, so that text must begin with the name
    // and run on far enough to occur nowhere earlier.
    const auto declared = TUnitScanner(AText).DeclarationAt(AName, AText.find(AUse) + 1);
    return declared ? 1 + static_cast<int>(std::ranges::count(AText.substr(0, declared->NameSpan.Begin), '\n')) : 0;
}

/// Each use, the name and the text where it begins, must mean the declaration on that line; 0 for none.
void ExpectDeclarationLines(std::string_view AText,
                            std::initializer_list<std::tuple<std::string_view, std::string_view, int>> AUses)
{
    for (const auto& [name, use, line] : AUses)
        EXPECT_EQ(LineOfDeclarationAtUse(AText, name, use), line) << use;
}

TEST(UnitScanner, FindsAGenericClassAndItsMembersByItsName)
{
    constexpr std::string_view text = R"(unit Boxes;
interface
type
  TBox<T> = class;
  TPair<K; V: class> = class
    Key: K;
  end;
  TBox<T> = class
    Next: TBox<T>;
    procedure Put(AItem: T);
  end;
var
  Boxes: TBox<Integer>;
implementation
procedure TBox<T>.Put(AItem: T);
begin
  Next := nil;
end;
end.
)";
    ExpectDeclarationLines(text, {
                                     {"TBox", "TBox<T> = class;", 8},
                                     {"TBox", "TBox<T>;", 8},
                                     {"TBox", "TBox<Integer>", 8},
                                     {"TBox", "TBox<T>.Put", 8},
                                     {"TPair", "TPair", 5},
                                     {"Put", "Put(AItem: T);\nbegin", 10},
                                     {"Next", "Next :=", 9},
                                     {"AItem", "AItem: T);\nbegin", 15},
                                 });
}

TEST(UnitScanner, ReadsAGenericMethodWhoseTypeParametersAreGroupedBySemicolons)
{
    // The semicolon in <T; U: record> separates type parameters. Taken for the end of the
    // declaration, it would leave "U: record" to be read as a field.
    constexpr std::string_view text = R"(unit Conv;
interface
type
  TConv = class
    function Map<T; U: record>(A: T): U;
    procedure Last;
  end;
implementation
function TConv.Map<T, U>(A: T): U;
begin
  Result := Default(U);
end;
procedure TConv.Last;
begin
end;
end.
)";
    const auto declared = TUnitScanner(text).FindClass("TConv");
    ASSERT_TRUE(declared);
    const auto& section = declared->Sections.front();
    // The streamed text is evaluated only when the check fails, and then there is a first field to
    // name. With no fields, front() is never called.
    EXPECT_TRUE(section.Fields.empty()) << section.Fields.front().Name;
    ASSERT_EQ(section.Methods.size(), 2U);
    const auto map = text.substr(section.Methods[0].Span.Begin, section.Methods[0].Span.Length());
    EXPECT_EQ(map, "function Map<T; U: record>(A: T): U;");
    // The signature holds one parameter of type T and the result U; the type parameters in angle
    // brackets add nothing to it.
    EXPECT_EQ(ReadMethodSignature(map), (TMethodSignature{{{"", "T"}}, "U"}));
}

TEST(UnitScanner, KnowsTheTypeOfASimpleDeclaration)
{
    std::map<std::string, std::string> types;
    // A name declared more than once keeps its last type. Source is an Integer in the first
    // constructor and a string in the second, so "string" is left.
    for (const auto& declared : TUnitScanner(ScopedUnit).Declarations())
        types[declared.Name] = declared.TypeName;
    EXPECT_EQ(types["Source"], "string");
    EXPECT_EQ(types["FCount"], "Integer");
    EXPECT_EQ(types["AddNew"], "") << "a function's result is no declared type";
}

TEST(UnitScanner, FindsAMemberUsedOutsideTheMethodsOfItsClass)
{
    constexpr std::string_view text = R"(unit Members;
interface
type
  TBase = class
    FCount: Integer;
    procedure Clear;
  end;
  TChild = class(TBase)
    procedure Reset;
  end;
implementation
procedure TBase.Clear;
begin
end;
procedure TChild.Reset;
begin
  FCount := 0;
end;
procedure Plain(AList: TBase);
begin
  AList.Clear;
end;
end.
)";
    const TUnitScanner scanner(text);
    // The second text runs to the closing "end." so that it matches the call in Plain and not the
    // heading of TBase.Clear, which comes earlier.
    const std::pair<std::string_view, int> uses[] = {
        {"FCount := 0", 5},        // inherited, in a descendant's method
        {"Clear;\nend;\nend.", 6}, // through a variable, in a plain routine: the declaration, not the implementation
    };
    for (const auto& [use, line] : uses) {
        // The name is the part of the use before the first blank or semicolon, so "FCount := 0"
        // gives FCount.
        const auto name = use.substr(0, use.find_first_of(" ;"));
        const auto declared = scanner.DeclarationAt(name, text.find(use) + 1);
        ASSERT_TRUE(declared) << name;
        EXPECT_EQ(1 + std::ranges::count(text.substr(0, declared->NameSpan.Begin), '\n'), line) << name;
    }
    // At the end of the text, as another unit looks the names up.
    EXPECT_TRUE(scanner.DeclarationAt("Clear", text.size()));
}

TEST(UnitScanner, FindsTheClassThatAHelperHelpsAndTheOverloadThatAnImplementationIs)
{
    constexpr std::string_view text = R"(unit Shapes;
interface
type
  TShape = class
    function Area: Double; overload;
    function Area(AScale: Double): Double; overload;
  end;
  TShapeHelper = class helper for TShape
    function Describe: string;
  end;
function Make(A: Integer): TShape; overload;
function Make(const AName: string): TShape; overload;
implementation
function TShape.Area: Double;
begin
  Result := 0;
end;
function TShape.Area(AScale: Double): Double;
begin
  Result := Area * AScale;
end;
function TShapeHelper.Describe: string;
begin
end;
function Make(A: Integer): TShape;
begin
end;
function Make(const AName: string): TShape;
begin
  Result := Make(1);
end;
end.
)";
    ExpectDeclarationLines(text, {
                                     {"TShape", "TShape\n", 4},           // the class that the helper is for
                                     {"Area", "Area: Double;\nbegin", 5}, // each implementation is its own overload's
                                     {"Area", "Area(AScale: Double): Double;\nbegin", 6}, //
                                     {"Make", "Make(A: Integer): TShape;\nbegin", 11},    //
                                     {"Make", "Make(const AName: string): TShape;\nbegin", 12},
                                     {"Describe", "Describe: string;\nbegin", 9},
                                 });
}

TEST(UnitScanner, FindsWhatInheritedNamesAndTheFirstMemberOfOtherClasses)
{
    // TInterfacedObject and TAnimalClass are used but not declared here. The first leaves
    // "inherited" in TAnimal with no declaration to find, and the second leaves the type of AClass
    // unknown.
    constexpr std::string_view text = R"(unit Zoo;
interface
type
  TAnimal = class(TInterfacedObject)
    constructor Create(ALegs: Integer); virtual;
  end;
  TDog = class(TAnimal)
    constructor Create(ALegs: Integer); override;
  end;
implementation
constructor TAnimal.Create(ALegs: Integer);
begin
  inherited Create;
end;
constructor TDog.Create(ALegs: Integer);
begin
  inherited Create(ALegs);
end;
procedure Make(AClass: TAnimalClass);
begin
  AClass.Create(4);
end;
end.
)";
    ExpectDeclarationLines(text,
                           {
                               {"Create", "Create(ALegs);\nend;\nprocedure", 5}, // the ancestor's, not the class's own
                               {"Create", "Create;\nend", 0}, // nothing where the text does not declare the ancestor
                               {"Create", "Create(4)", 5},    // the first in the text, whichever class is shorter
                           });
}

} // namespace
} // namespace Kelm::Pascal
