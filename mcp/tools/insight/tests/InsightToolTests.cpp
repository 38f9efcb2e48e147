/*
 * Drives code_get_diagnostics and code_probe by name, with JSON arguments, against an IDE fixture
 * and sources checked by Free Pascal. A typical test writes a unit or changes an editor buffer,
 * opens it, pumps until findings have arrived, and then compares the tool's answer with fixed
 * positions. Findings arrive asynchronously, so a test that reads them has to wait first; the wait
 * looks straight into the IDE's store, not through the tool. Expected lines and columns are
 * counted by hand from the source texts, so an edit to such a text shifts them. A second fixture
 * repeats the error cases in German.
 */
#include "mcp/tests/support/ProjectFixture.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/TimeLimits.h"
#include "tests/support/FreePascalSource.h"

#include <fmt/format.h>

#include <filesystem>

namespace Kelm::Testing {
namespace {

using namespace testing;

class InsightTools : public TProjectToolTest
{
protected:
    /// The report with an unsaved call of FileExists in line 18 and an undeclared identifier in line 19.
    void EditReport()
    {
        // Only the buffer changes, and the file on disk stays as it was. Tests rely on this to
        // show that the tools see unsaved text.
        auto& editor = Ide.OpenEditor(Report);
        const auto old = editor.GetContent();
        const std::string line = "begin\r\n  Writeln(Format('%-32s";
        // Guards the replacement: without this text ReplaceAll would have nothing to change and
        // the tests would wait for an error that is not there. An ASSERT here leaves only this
        // method, not the calling test.
        ASSERT_THAT(old, HasSubstr(line));
        editor.SetContent(
            ReplaceAll(old, line, "begin\r\n  if FileExists(AText) then Exit;\r\n  Writeln(Undefined1('%-32s"));
    }

    TJson Diagnostics(std::string_view ASeverity = "all")
    {
        // Passes the bare unit name, without folder or extension, so each call also exercises the
        // lookup of the open module by its short name.
        return Answer("code_get_diagnostics", TJson::Object({{"file", "InvoiceReport"}, {"severity", ASeverity}}));
    }

    /// Writes and opens a unit that does not compile; its full path.
    std::string OpenBroken(const std::string& AName)
    {
        // The unit name is taken from the file name, so First.pas holds "unit First". The one
        // intended error is the undeclared Missing, which gives callers a finding to wait for.
        Write(AName, "unit " + ExtractFileStem(AName) +
                         ";\r\ninterface\r\nconst Wrong = Missing;\r\n"
                         "implementation\r\nend.\r\n");
        Ide.OpenEditor(Path(AName));
        return Path(AName);
    }

    /// What the probe finds as the declaration of the name at that place.
    TJson DeclarationAt(std::string_view AFile, int ALine, int ACharacter)
    {
        // Line and character are 1-based. The callers aim inside the name, often at its second
        // letter, rather than at its edge.
        return Answer("code_probe", TJson::Object({{"file", AFile},
                                                   {"line", ALine},
                                                   {"character", ACharacter}}))["e3_asyncResults"]["gotoDefinition"];
    }

    /// Writes the sources and opens each in the editor.
    void OpenSources(std::initializer_list<std::pair<std::string, std::string>> AFiles)
    {
        for (const auto& [name, text] : AFiles) {
            // Each file is written before it is opened, and in the order of the list, so a unit
            // that others use should stand before them.
            Write(name, text);
            Ide.OpenEditor(Path(name));
        }
    }

    // ExpectDeclarationsIn unpacks this by position. The three numbers share one type, so swapping
    // them would still compile and just test the wrong place.
    struct TUse
    {
        std::string File;
        int Line, Character, DeclaringLine;
    };

    /// Each use must lead to its line of the declaring file.
    void ExpectDeclarationsIn(const std::string& ADeclaringFile, std::initializer_list<TUse> AUses)
    {
        for (const auto& [file, line, character, declaringLine] : AUses) {
            const auto found = DeclarationAt(file, line, character);
            // The declaring file is given by its short name and compared as a full path. EXPECT
            // instead of ASSERT lets the remaining uses be checked after one has failed.
            EXPECT_EQ(found["fileName"], Path(ADeclaringFile)) << file << ":" << line << ":" << character;
            EXPECT_EQ(found["line"], declaringLine)
                << file << ":" << line << ":" << character << " " << found.ToString();
        }
    }

    // Needs the full path, as OpenBroken returns it. A result of 0 can mean "no errors" as well as
    // "not checked yet", so a test for 0 needs some other sign that the check is over.
    std::size_t FindingsOf(const std::string& AFile) { return Ide.Modules().Diagnostics().Get(AFile).size(); }

    const std::string Report = Example.Path("Invoice/InvoiceReport.pas");
};

TEST_F(InsightTools, AnUnsavedErrorIsReportedAtTheCompilersPlaceWithTheTokensEnd)
{
    const auto saved = ReadBytes(Report);
    EditReport();
    // The check runs in the background; asking the tool before its findings are in would give an
    // empty list.
    ASSERT_TRUE(PumpUntil([&] { return !Ide.Modules().Diagnostics().Get(Report).empty(); }));

    const auto answer = Diagnostics();
    EXPECT_EQ(answer["file"], Report);
    EXPECT_EQ(answer["errorInsightAvailable"], true);
    EXPECT_EQ(answer["codeInsightManager"], "Free Pascal");
    EXPECT_EQ(answer["supported"], true);
    EXPECT_EQ(answer["via"], "module");
    // Must stop the test when the list is empty, since the next step reads element 0. More than
    // one finding is allowed.
    ASSERT_GE(answer["diagnostics"].Count(), 1u);
    // Columns follow from the edited line: "Undefined1" starts at 11 and has ten letters, so the
    // exclusive end is 21.
    EXPECT_EQ(answer["diagnostics"][0].ToString(),
              R"({"severity":"error","severityCode":1,"text":"Identifier not found \"Undefined1\"",)"
              R"("startLine":19,"startColumn":11,"endLine":19,"endColumn":21})");
    EXPECT_EQ(ReadBytes(Report), saved) << "the check reads the buffer, not the disk";
    // Free Pascal writes files such as ppas.sh and link.res when it prepares linking; none of them
    // may land beside the user's sources.
    for (const auto& entry : std::filesystem::directory_iterator(ExtractFilePath(Report)))
        EXPECT_THAT(entry.path().filename().string(), Not(AnyOf(StartsWith("link"), Eq("ppas.sh"))))
            << "the check leaves nothing in the project's folder";

    // Odd case and blanks are deliberate, to exercise the normalisation. The filter empties the
    // list, yet the total must equal that of the unfiltered call.
    const auto warnings = Diagnostics(" Warning ");
    EXPECT_EQ(warnings["count"], 0);
    EXPECT_EQ(warnings["totalBeforeFilter"], answer["totalBeforeFilter"]);
    // The plural is refused instead of being taken for an unknown filter that matches nothing.
    EXPECT_EQ(Fail("code_get_diagnostics", R"({"file": "InvoiceReport", "severity": "warnings"})").Json()["error"],
              "Parameter \"severity\" must be one of: all, error, warning, hint.");
    for (const auto* tool : {"code_get_diagnostics", "code_probe"})
        EXPECT_EQ(Fail(tool, R"({"file": " "})").Json()["error"],
                  "Parameter \"file\" is required and must not be empty.")
            << tool;
}

TEST_F(InsightTools, AnErrorInTheFirstLineIsPlacedBehindTheByteOrderMark)
{
    auto& editor = Ide.OpenEditor(Report);
    const auto old = editor.GetContent();
    const auto firstLine = old.find("\r\n");
    // The new first line is built on the assumption that the file starts with the byte order mark
    // and a comment, so this is checked first.
    ASSERT_TRUE(old.starts_with("\xEF\xBB\xBF{"));
    // Separates characters from bytes. "{Grüße} Lost" has 12 characters, so the place behind it is
    // column 13; counted in UTF-8 bytes it would be 18, with three for the mark and one extra each
    // for ü and ß.
    editor.SetContent("\xEF\xBB\xBF{Grüße} Lost" + old.substr(firstLine));
    ASSERT_TRUE(PumpUntil([&] { return !Ide.Modules().Diagnostics().Get(Report).empty(); }));

    // The compiler stops behind "Lost", where the program's BEGIN was expected.
    const auto first = Diagnostics()["diagnostics"][0];
    EXPECT_EQ(first["startLine"], 1);
    EXPECT_EQ(first["startColumn"], 13) << first.ToString();
}

TEST_F(InsightTools, ADeclarationInACompiledUnitIsPlacedInCharactersThoughTheCompilerCountsBytes)
{
    // Everything stands on one line behind a byte order mark, so the mark counts in the column:
    // "Answer" starts at character 31 but at byte 34. The unit is only written, not opened.
    Write("Answers.pas", "\xEF\xBB\xBFunit Answers; interface const Answer = 42; implementation end.\r\n");
    // Missing is undeclared on purpose. Its finding signals that the check of Asker.pas, which
    // needs Answers, has run before the probe asks.
    Write("Asker.pas", "unit Asker;\r\ninterface\r\nuses Answers;\r\nconst Asked = Answer + Missing;\r\n"
                       "implementation\r\nend.\r\n");
    Ide.OpenEditor(Path("Asker.pas"));
    ASSERT_TRUE(PumpUntil([&] { return !Ide.Modules().Diagnostics().Get(Path("Asker.pas")).empty(); }));

    const auto answer = Answer("code_probe", R"({"file": "Asker.pas", "line": 4, "character": 16})");
    const auto& found = answer["e3_asyncResults"]["gotoDefinition"];
    EXPECT_EQ(found["fileName"], Path("Answers.pas"));
    EXPECT_EQ(found["line"], 1);
    EXPECT_EQ(found["column"], 31) << found.ToString();
}

TEST_F(InsightTools, ClosingASourceDropsItsFindingsAndTheCheckStillToCome)
{
    const auto close = [this](const std::string& AFile) {
        ASSERT_TRUE(Ide.Modules().Close({Ide.Modules().Find(AFile)}, true));
    };
    // Both are checked one after the other, so the second waits while the first one's findings come in.
    const auto first = OpenBroken("First.pas");
    const auto second = OpenBroken("Second.pas");
    ASSERT_TRUE(PumpUntil([&] { return FindingsOf(first) > 0; }));
    // A precondition of the test: if the second file had already reported, closing it would no
    // longer cover a check that is still to come.
    ASSERT_EQ(FindingsOf(second), 0u);
    close(second);
    close(first);
    // No pumping in between, so the findings have to vanish with the close itself and not with
    // some later event.
    EXPECT_EQ(FindingsOf(first), 0u);

    // The checks run in order: once a later one has reported, the closed file's would have too.
    const auto third = OpenBroken("Third.pas");
    ASSERT_TRUE(PumpUntil([&] { return FindingsOf(third) > 0; }));
    EXPECT_EQ(FindingsOf(second), 0u);
}

TEST_F(InsightTools, ASourceSavedUnderANewNameKeepsNoFindingsUnderItsOldOne)
{
    const auto before = OpenBroken("Before.pas");
    ASSERT_TRUE(PumpUntil([&] { return FindingsOf(before) > 0; }));
    const auto after = Path("After.pas");
    Ide.Modules().Find(before)->MoveTo(after);
    // Read directly after the move, without pumping: the old name has to be empty at once. The
    // text still contains the undeclared Missing, so a check under the new name must yield a
    // finding again.
    EXPECT_EQ(FindingsOf(before), 0u);
    EXPECT_TRUE(PumpUntil([&] { return FindingsOf(after) > 0; })) << "the source is checked under its new name";
}

TEST_F(InsightTools, OnlyPascalModulesOfferErrors)
{
    Ide.Open(Example.Path("README.md"));
    // Takes both empty branches of the tool in one call: no manager, which gives "reason", and no
    // error source, which gives "note" and an empty "via".
    const auto answer = Answer("code_get_diagnostics", TJson::Object({{"file", Example.Path("README.md")}}));
    EXPECT_EQ(answer["errorInsightAvailable"], false);
    EXPECT_THAT(answer["reason"].Text(), StartsWith("No code insight manager handles this file."));
    EXPECT_EQ(answer["supported"], false);
    EXPECT_EQ(answer["via"], "");
    EXPECT_EQ(answer["count"], 0);
    EXPECT_THAT(answer["note"].Text(), HasSubstr("This is NOT a statement that the file is free of errors."));
}

TEST_F(InsightTools, TheProbeFindsARuntimeDeclarationOnAWorkerThreadAndMovesNoCursor)
{
    EditReport();
    // Column 8 lies inside FileExists, which starts at column 6 of the line that EditReport
    // inserted. The call exists only in the buffer, so the probe has to work on unsaved text.
    const auto answer = Answer("code_probe", R"({"file": "InvoiceReport.pas", "line": 18, "character": 8})");
    EXPECT_EQ(answer["managerUsed"], "Free Pascal");
    const auto& found = answer["e3_asyncResults"]["gotoDefinition"];
    EXPECT_EQ(found["state"], "answered");
    // Only the tail of the path is compared, since the folder of the Free Pascal sources depends
    // on the machine.
    EXPECT_THAT(found["fileName"].Text(), EndsWith("/rtl/objpas/sysutils/filutilh.inc"));
    EXPECT_EQ(found["line"], 200) << "the overload for a string, which is an AnsiString in the project's mode";
    // The column is that of the name, not of the declaration: "Function " takes up nine
    // characters, so FileExists starts at 10.
    EXPECT_EQ(found["column"], 10);
    EXPECT_EQ(found["inMainThread"], false);
    EXPECT_THAT(answer["e3_asyncResults"]["hintText"]["hint"].Text(),
                StartsWith("Function FileExists (Const FileName : RawByteString"));
    EXPECT_EQ(answer["e5_sideEffects"]["cursorMoved"], false);
    EXPECT_EQ(answer["e5_sideEffects"]["queryContextCleared"], true);

    const auto own = Answer("code_probe", R"({"file": "InvoiceReport.pas", "line": 19, "character": 46})");
    EXPECT_EQ(own["e3_asyncResults"]["gotoDefinition"]["fileName"],
              Example.Path("vendor/TinyMoney-1.2.0/src/TinyMoney.pas"));
    // A name in a uses clause is its unit, also where the name declares nothing inside it; a compiled unit is its own
    // source, not the include file that holds its first declaration.
    const std::tuple<int, int, std::string, int> units[] = {{7, 3, Example.Path("Invoice/InvoiceModel.pas"), 2},
                                                            {7, 14, Example.Path("Invoice/InvoiceModel.pas"), 2},
                                                            {14, 5, "/rtl/unix/sysutils.pp", 16}};
    for (const auto& [line, character, file, unitLine] : units) {
        // The outer braces are doubled because fmt would otherwise read them as placeholders.
        const auto unit =
            Answer("code_probe", fmt::format(R"({{"file": "InvoiceReport.pas", "line": {}, "character": {}}})", line,
                                             character))["e3_asyncResults"]["gotoDefinition"];
        EXPECT_THAT(unit["fileName"].Text(), EndsWith(file)) << line << ":" << character;
        EXPECT_EQ(unit["line"], unitLine) << line << ":" << character;
    }
    // 30001 is the first value above the limit, and the message has to name the limit itself.
    EXPECT_THAT(Fail("code_probe", R"({"file": "InvoiceReport.pas", "timeout": 30001})").Text, HasSubstr("30000"));
    EXPECT_THAT(Fail("code_probe", R"({"file": "Missing.pas"})").Json()["error"].Text(),
                StartsWith("Error: file is not open in the IDE: Missing.pas"));
}

TEST_F(InsightTools, TheProbeAnswersForTheUnitItIsGivenAndOnlyForItsLines)
{
    Write("Short.pas", "unit Short;\r\ninterface\r\nimplementation\r\nend.\r\n");
    Ide.OpenEditor(Path("Short.pas"));
    EXPECT_EQ(Answer("code_probe", R"({"file": "Short.pas", "line": 4})")["probedLine"], 4);
    // The text ends with a line break, but the empty rest behind it does not count as a line: four
    // lines, so 5 is the first one refused.
    EXPECT_EQ(Fail("code_probe", R"({"file": "Short.pas", "line": 5})").Json()["error"],
              "Parameter \"line\" is 5, past the end of Short.pas, whose last line is 4.");

    // While a form shows its text the unit's module bears the form file's name.
    Ide.Open(Example.Path("Notes/Main.pas"));
    // Switches the form to its text. The answer must still name the .pas file that was asked for.
    ASSERT_TRUE(Ide.Execute("ViewSwapSourceFormCommand"));
    EXPECT_EQ(Answer("code_probe", R"({"file": "Main.pas", "line": 1})")["file"], Example.Path("Notes/Main.pas"));
}

TEST_F(InsightTools, GoesToTheDeclarationThatTheCompilerTakesInFreePascalsOwnUnits)
{
    for (const auto* unit : {"fcl-base/src/cachecls.pp", "fcl-json/src/jsonscanner.pp", "fcl-json/src/fpjson.pp"}) {
        // The units are copied into the project and opened there, so declarations within them are
        // expected under Path, while those in other units are expected in the Free Pascal sources.
        // The line numbers below hold for the installed sources and move when these change.
        Write(ExtractFileName(unit), ReadBytes(FreePascalSource(std::string("packages/") + unit)));
        Ide.OpenEditor(Path(ExtractFileName(unit)));
    }
    // The name on the line, its appearance there, and the file and line of its declaration.
    const std::tuple<std::string, int, std::string, std::string, int> uses[] = {
        {"cachecls.pp", 283, "AData", Path("cachecls.pp"), 278},      // the method's own parameter, not another's
        {"jsonscanner.pp", 85, "Source", Path("jsonscanner.pp"), 85}, // the constructor's own, not its sibling's
        {"jsonscanner.pp", 271, "Utf8Encode", "/rtl/inc/ustringh.inc", 139},        // the overload for a WideString
        {"jsonscanner.pp", 84, "TStream", "/rtl/objpas/classes/classesh.inc", 933}, // the class, not `= class;`
        {"fpjson.pp", 622, "TFPHashObjectList", "/packages/fcl-base/src/contnrs.pp", 295},
    };
    for (const auto& [file, line, name, declaringFile, declaringLine] : uses) {
        const auto text = SplitLines(Read(file))[static_cast<std::size_t>(line - 1)];
        // find counts from 0 and the probe from 1, which takes one of the two; the other moves on
        // to the second letter. A name at index 14 is probed at character 16. The first appearance
        // on the line is the one used.
        const auto character = static_cast<int>(text.find(name)) + 2;
        const auto found = DeclarationAt(file, line, character);
        EXPECT_THAT(found["fileName"].Text(), EndsWith(declaringFile)) << name;
        EXPECT_EQ(found["line"], declaringLine) << name << " " << found.ToString();
    }
}

TEST_F(InsightTools, GoesToADeclarationInAFileThatTheUnitIncludes)
{
    // The included file is only written, not opened. Its lines count from 1 in their own file,
    // whatever the line of the directive in Shapes.pas.
    Write("Shapes.inc", "  TIncluded = class\r\n    function Twice(A: Integer): Integer;\r\n  end;\r\n");
    Write("Shapes.pas",
          "unit Shapes;\r\ninterface\r\ntype\r\n  TShape = class\r\n  end;\r\n{$I Shapes.inc}\r\n"
          "var\r\n  Inc1: TIncluded;\r\n  Shape: TShape;\r\nimplementation\r\n"
          "function TIncluded.Twice(A: Integer): Integer;\r\nbegin\r\n  Result := A * 2;\r\nend;\r\nend.\r\n");
    Ide.OpenEditor(Path("Shapes.pas"));
    // The line and column of the use, and the file and line of its declaration.
    const std::tuple<int, int, std::string, int> uses[] = {
        {8, 10, Path("Shapes.inc"), 1},  // a class that the included file declares
        {11, 22, Path("Shapes.inc"), 2}, // the implementation of its method goes to the method's declaration
        {9, 11, Path("Shapes.pas"), 4},  // and a use behind the directive finds what stands in front of it
    };
    for (const auto& [line, character, file, declaringLine] : uses) {
        const auto found = DeclarationAt("Shapes.pas", line, character);
        EXPECT_EQ(found["fileName"], file) << line;
        EXPECT_EQ(found["line"], declaringLine) << line << " " << found.ToString();
    }
}

TEST_F(InsightTools, GoesToTheMemberOfTheClassThatTheNameBeforeTheDotHas)
{
    OpenSources({{"Draws.pas",
                  "unit Draws;\r\ninterface\r\ntype\r\n  IDrawable = interface\r\n    procedure Draw;\r\n  end;\r\n"
                  "  TShape = class(TInterfacedObject, IDrawable)\r\n    procedure Draw;\r\n  end;\r\n"
                  "  TCircle = class(TShape)\r\n    procedure Draw;\r\n  end;\r\nimplementation\r\n"
                  "procedure TShape.Draw;\r\nbegin\r\nend;\r\nprocedure TCircle.Draw;\r\nbegin\r\nend;\r\n"
                  "procedure Paint(ACircle: TCircle);\r\nbegin\r\n  ACircle.Draw;\r\nend;\r\nend.\r\n"},
                 {"Painter.pas", "unit Painter;\r\ninterface\r\nuses\r\n  Draws;\r\nvar\r\n  Shape: TShape;\r\n"
                                 "implementation\r\ninitialization\r\n  Shape.Draw;\r\nend.\r\n"}});
    // The file and line of the use, and the line of the declaration in Draws.pas: the class's own, not the first
    // member of that name; also in another unit, whose compiled form lists no members.
    ExpectDeclarationsIn("Draws.pas", {{"Draws.pas", 22, 12, 11}, {"Painter.pas", 9, 10, 8}});
}

TEST_F(InsightTools, GoesToTheOverloadThatTheArgumentsFitInTheProjectsSources)
{
    OpenSources(
        {{"Sizes.pas", "unit Sizes;\r\ninterface\r\nfunction Make(A: Integer): Integer; overload;\r\n"
                       "function Make(const AName: string): Integer; overload;\r\nimplementation\r\n"
                       "function Make(A: Integer): Integer;\r\nbegin\r\n  Result := Make('n') + A;\r\nend;\r\n"
                       "function Make(const AName: string): Integer;\r\nbegin\r\n  Result := Make(Length(AName));\r\n"
                       "end;\r\nend.\r\n"},
         {"Sizer.pas", "unit Sizer;\r\ninterface\r\nuses\r\n  Sizes;\r\nvar\r\n  Size: Integer;\r\n"
                       "implementation\r\ninitialization\r\n  Size := Make('a') + Make(2);\r\nend.\r\n"}});
    // The file, line and column of the call, and the line of the declaration in Sizes.pas.
    ExpectDeclarationsIn(
        "Sizes.pas",
        {{"Sizer.pas", 9, 12, 4}, {"Sizer.pas", 9, 24, 3}, {"Sizes.pas", 8, 14, 4}, {"Sizes.pas", 12, 14, 3}});
}

/// Pins German: it checks the Kelm tab's German beside the English that agents read.
struct InsightToolsInGerman : TProjectToolTest
{
    InsightToolsInGerman() : TProjectToolTest({.Language = Workbench::TLanguage::lgGerman}) {}
};

TEST_F(InsightToolsInGerman, AToolsErrorShowsInGermanInTheKelmTabWhileAgentsReadItInEnglish)
{
    // One line without a line break at its end, which is why the message further down names 1 as
    // the last line.
    Write("Short.pas", "unit Short; interface implementation end.");
    Ide.OpenEditor(Path("Short.pas"));
    // Each entry holds the tool, its arguments, the English text for the agent and the German one
    // for the tab. The cases fail at different stages: a refused severity, a blank file, a line
    // past the end and a file that is not open.
    ExpectShownErrors({
        {"code_get_diagnostics", TJson::Object({{"file", "InvoiceReport"}, {"severity", "warnings"}}),
         "Parameter \"severity\" must be one of: all, error, warning, hint.",
         "Der Parameter \"severity\" muss einer von all, error, warning, hint sein."},
        {"code_probe", TJson::Object({{"file", " "}}), "Parameter \"file\" is required and must not be empty.",
         "Der Parameter \"file\" ist erforderlich und darf nicht leer sein."},
        {"code_probe", TJson::Object({{"file", "Short.pas"}, {"line", 9999}}),
         "Parameter \"line\" is 9999, past the end of Short.pas, whose last line is 1.",
         "Der Parameter \"line\" ist 9999 und liegt hinter dem Ende von Short.pas, dessen letzte Zeile 1 ist."},
        {"code_get_diagnostics", TJson::Object({{"file", "Nowhere.pas"}}), "file is not open in the IDE: Nowhere.pas",
         "Die Datei ist in der IDE nicht geöffnet: Nowhere.pas"},
    });
}

} // namespace
} // namespace Kelm::Testing
