/*
 * Checks the way from Pascal source text and linker maps to the units of a program. The first
 * tests give strings to the parsers and the name resolver; the LinkedUnits tests lay out files in
 * a temporary folder, load a map into the one FList of the fixture and compare each module with
 * the file found for it. Search paths and the project source must be set before the load, since
 * the files are looked up during it.
 */
#include "platform/runtime/Encoding.h"
#include "sbom/engine/detection/tests/DetectionFixture.h"
#include "sbom/engine/detection/units/ModuleInfo.h"
#include "sbom/engine/detection/units/SBOM.UnitGraph.h"

namespace Kelm::Sbom {
namespace {

using namespace testing;

// Conditional directives are skipped like comments, so Debug.Trace counts whether or not D is
// defined. A unit used twice is listed once with its first spelling, and a uses after a
// declaration such as a procedure is no longer read. &uses is a name and not the keyword, and a
// no-break space counts as a blank. Where a comment or string never closes, the names before it
// remain.
TEST(PascalSource, YieldsTheUsedUnits)
{
    const std::pair<const char*, const char*> cases[] = {
        {"unit U; interface USES A, B; implementation uses b, C; uses D;", "A B C"},
        {"unit U; interface implementation procedure P; uses X;", ""},
        {"program P; uses Vcl.Forms, {$IFDEF D} Debug.Trace, {$ENDIF} &Type in 'Type.pas' {F}; uses X;",
         "Vcl.Forms Debug.Trace Type"},
        {"unit U; (* uses X; *) // uses Y;\n { (* } const S = 'it''s uses Z;'; &uses Q; uses Größe,\u00A0Ok;",
         "Größe Ok"},
        {"package P; requires rtl; contains A in 'A.pas';", ""},
        {"program P; uses A, { never closed", "A"},
        {"program P; uses A in 'never closed", "A"}};
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(Join(ParseUsedUnits(source), " "), expected) << source;
}

// B has no file and is left out, and the doubled quote in 'It''s\\A.pas' becomes a single one. In
// a program contains is no clause, and an "in" after begin is an operator, so neither gives a
// reference.
TEST(PascalSource, YieldsTheUnitsNamedWithAFile)
{
    EXPECT_THAT(ParseUnitFileRefs("package P; contains A in 'It''s\\A.pas', B, &C in 'C.pas'; uses D in 'D.pas';"),
                ElementsAre(TUnitFileRef{"A", "It's\\A.pas"}, TUnitFileRef{"C", "C.pas"}, TUnitFileRef{"D", "D.pas"}));
    EXPECT_THAT(ParseUnitFileRefs("program P; contains A in 'A.pas'; begin if x in 'ab' then end."), IsEmpty());
}

// The whole name goes first, so "menus" is Menus and not FMX.Menus. Then the scopes are tried in
// their order, trimmed, which gives FMX.Forms before Vcl.Forms. Last comes an ending, but only if
// one unit has it: Types fits A.Types and B.Types, gives nothing and is counted as ambiguous.
TEST(UnitNames, ResolveByNameThenScopeThenUniqueEnding)
{
    const TStringArray linked{"Vcl.Forms", "FMX.Forms",           "Vcl.Menus", "FMX.Menus",
                              "Menus",     "FireDAC.Comp.Client", "A.Types",   "B.Types"};
    TUnitNameResolver resolver(linked, {"", " fmx ", "Vcl"});
    EXPECT_EQ(resolver.Resolve("menus"), "Menus");
    EXPECT_EQ(resolver.Resolve("Forms"), "FMX.Forms");
    EXPECT_EQ(resolver.Resolve("comp.client"), "FireDAC.Comp.Client");
    EXPECT_EQ(resolver.Resolve("Absent"), "");
    EXPECT_EQ(resolver.Resolve("Types"), "");
    EXPECT_EQ(resolver.Ambiguous(), 1);
}

class LinkedUnits : public TDetectionTest
{
protected:
    /// "name=file" for each module.
    TStringArray Load(std::string_view AMap, TProjectKind AKind = pkDelphi)
    {
        FList.LoadFromMap(FTemp.Write("App.map", AMap), AKind);
        return Loaded();
    }

    // A module without a file shows as "Name=", so a unit that was not found stays visible in the
    // expectations.
    TStringArray Loaded() const
    {
        TStringArray modules;
        for (const auto& module : FList.Modules)
            modules.push_back(module.ModuleName + "=" + Short(module.FilePath));
        return modules;
    }

    // Builds a segment map with a trap on either side: M=Early stands before the heading at which
    // the parser starts, and M=Late after the first other line, at which it stops. Neither may
    // turn up as a module. The blank lines between the segments must not end the section.
    static std::string Segments(const TStringArray& AModules)
    {
        std::string map = " Start Length Name\r\n 0001:0 M=Early\r\n\r\nDetailed map of segments\r\n\r\n";
        for (const auto& module : AModules)
            map += " 0001:00000000 0000F0A4 C=CODE     S=.text    G=(none)   M=" + module + " ACBP=A9\r\n  \r\n";
        return map + "  Address Publics by Name\r\n 0001:0 M=Late\r\n";
    }

    TModuleList FList;
};

// A byte that is not UTF-8 must not spoil the reading of a file, and .DPR counts like .dpr. An
// include file and a missing file give no value at all, which differs from a source that uses no
// units.
TEST_F(LinkedUnits, SourcesAreReadInAnyEncodingButOnlyWithTheirExtensions)
{
    const auto source = "program P; uses Größe;";
    EXPECT_THAT(GetUsedUnits(FTemp.Write("a.DPR", "\xFF\xFE" + Encode(source, encUtf16LE))),
                Optional(ElementsAre("Größe")));
    EXPECT_THAT(GetUsedUnits(FTemp.Write("b.pas", "unit B; {\xE4} interface uses A;")), Optional(ElementsAre("A")));
    EXPECT_THAT(GetUsedUnits(FTemp.Write("c.pp", "unit C; interface uses B;")), Optional(ElementsAre("B")));
    EXPECT_THAT(GetUsedUnits(FTemp.Write("d.P", "unit D; interface uses C;")), Optional(ElementsAre("C")));
    EXPECT_FALSE(GetUsedUnits(FTemp.Write("c.inc", source)));
    EXPECT_FALSE(GetUsedUnits(FTemp / "missing.pas"));
}

// The order of the folders counts before the kind of file: first/system.dcu wins over
// second/System.pas. Within one folder the source wins over the .dcu. The folder "gone" does not
// exist and is passed over.
TEST_F(LinkedUnits, ASegmentMapNamesEachUnitOnceAndTheFirstSearchPathWins)
{
    for (const auto* file : {"first/system.dcu", "first/Both.dcu", "first/BOTH.PAS", "second/System.pas"})
        FTemp.Write(file, "");
    FList.SearchPaths = {FTemp / "gone", FTemp / "first", FTemp / "second"};
    // The name in ANSI bytes is not valid UTF-8, so the whole map is decoded as ANSI. The literal
    // is split because the e would otherwise be read as part of the hexadecimal escape.
    EXPECT_THAT(Load(Segments({"System", "Both", "system",
                               "Gr\xF6\xDF"
                               "e"})),
                ElementsAre("System=~/first/system.dcu", "Both=~/first/BOTH.PAS", "Größe="));
    EXPECT_EQ(TakeLog().back(), "Modules loaded: 3 total, 1 not found");
}

// Within a folder .pp goes before .pas and .dpr, so Mine is first/mine.PP.
TEST_F(LinkedUnits, AUnitsSourceIsFoundAsTheCompilerFindsIt)
{
    for (const auto* file :
         {"first/Mine.pas", "first/mine.PP", "first/Old.p", "first/Old.dcu", "first/Prog.pp", "first/Prog.dpr",
          "first/Stray.p", "second/Later.pp", "second/Mine.pp", "second/Only.p", "third/Later.pas", "third/Stray.pas"})
        FTemp.Write(file, "");
    FList.SearchPaths = {FTemp / "first", FTemp / "second", FTemp / "third"};
    // The compiler does not look for a .p: one counts only where no search path holds the unit otherwise.
    EXPECT_THAT(Load(Segments({"Mine", "Old", "Prog", "Later", "Stray", "Only"})),
                ElementsAre("Mine=~/first/mine.PP", "Old=~/first/Old.dcu", "Prog=~/first/Prog.pp",
                            "Later=~/second/Later.pp", "Stray=~/third/Stray.pas", "Only=~/second/Only.p"));
}

// Good is named twice, but both spellings lead to one file, so there is no conflict. Two has two
// different files and Gone has none, so both fall back to lib. Unlinked counts among the four
// named units but is not in the map and gives no module.
TEST_F(LinkedUnits, APathInTheProjectSourceWinsIfItIsUsable)
{
    for (const auto* file :
         {"Shared/Good.pas", "a/Two.pas", "b/Two.pas", "lib/Good.pas", "lib/Two.pas", "lib/Gone.pas"})
        FTemp.Write(file, "");
    FList.SearchPaths = {FTemp / "lib"};
    FList.ProjectSource = FTemp.Write("App/App.dpr", R"(program App; uses Good in '..\SHARED\good.pas',
        Good in '../Shared/Good.pas', Two in '..\a\Two.pas', Two in '..\b\Two.pas', Gone in 'Gone.pas',
        Unlinked in 'Unlinked.pas';)");
    EXPECT_THAT(Load(Segments({"Good", "Two", "Gone"})),
                ElementsAre("Good=~/Shared/Good.pas", "Two=~/lib/Two.pas", "Gone=~/lib/Gone.pas"));
    EXPECT_THAT(TakeLog(),
                IsSupersetOf({"Project source ~/App/App.dpr: 4 unit(s) named with a path, 1 of them found",
                              "Warning: The project source ~/App/App.dpr names unit Two with two paths (~/a/Two.pas, "
                              "~/b/Two.pas) - neither is used, the unit is searched in the search paths",
                              "Warning: The project source ~/App/App.dpr names unit Gone in 'Gone.pas', but "
                              "~/App/Gone.pas does not exist - the unit is searched in the search paths",
                              "Modules loaded: 3 total, 0 not found, 1 via their path in the project source"}));
}

// Archive paths that differ only in letter case are one module, and <internal> is none. The three
// member sections are all counted, while Members lists each name once and in order.
TEST_F(LinkedUnits, AnIlinkMapNamesFilesAndArchiveMembers)
{
    EXPECT_THAT(Load(Segments({"C:\\My Lib\\cw64mt.a|memcpy.o", "c:\\my lib\\CW64MT.A|memcpy.o", "<internal>",
                               "C:\\My Lib\\cw64mt.a|abs.o", "C:\\p\\Main.obj"}),
                     pkCpp),
                ElementsAre("cw64mt.a=C:/My Lib/cw64mt.a", "Main.obj=C:/p/Main.obj"));
    EXPECT_THAT(FList.Modules[0].Members, ElementsAre("abs.o", "memcpy.o"));
    EXPECT_EQ(TakeLog().back(), "Modules loaded (ilink): 2 files, 3 archive member segments, 2 files not on disk");
}

TEST_F(LinkedUnits, TheMapOfARealLinkerNamesObjectsButNoArchiveMembers)
{
    FTemp.Write("src/My.Unit.pas", "");
    FTemp.Write("src/My.Unit.c",
                "int Helper(void); int Other(void) { return 1; } int _start(void) { return Helper(); }");
    FTemp.Write("src/Helper.c", "int Helper(void) { return 0; }");
    // With a section for each function, My.Unit.o takes several lines in the map but must give one
    // unit, with the point in its name kept. Helper.o is linked from the archive and is only
    // counted.
    Tool({"gcc", "-c", "-ffunction-sections", "-fno-asynchronous-unwind-tables", "My.Unit.c", "Helper.c"}, "src");
    Tool({"ar", "rc", "libhelp.a", "src/Helper.o"});
    Tool({"ld.lld", "-Map=App.map", "src/My.Unit.o", "libhelp.a"});

    FList.SearchPaths = {FTemp / "src"};
    FList.LoadFromMap(FTemp / "App.map", pkDelphi);
    EXPECT_THAT(Loaded(), ElementsAre("My.Unit=~/src/My.Unit.pas"));
    EXPECT_THAT(TakeLog().back(), MatchesRegex(".*ld.lld map.: 1 total, 0 not found, [1-9] archive member sections.*"));
}

// An empty file, three megabytes without a line break, a segment without a name and cut-off lld
// lines simply hold no units, so no problem is reported.
TEST_F(LinkedUnits, DamagedMapsGiveNoUnits)
{
    const std::string lldHeader = "VMA LMA Size Align Out In Symbol\n";
    for (const auto& map : {std::string(), std::string(3 << 20, '\0'), std::string("Detailed map of segments\n 0 M="),
                            lldHeader + ":(\n0 0 0 1\n0 0 0 1         \n0 0 0 1                 symbol.o:(x)"})
        EXPECT_THAT(Load(map), IsEmpty());
    EXPECT_THAT(TakeProblems(), IsEmpty());

    // The name is longer than the parser's limit of 1024, so reading fails. Fine came before it in
    // the map and must not be left in the list either.
    EXPECT_THAT(Load(Segments({"Fine", std::string(100'000, '.')})), IsEmpty());
    FList.LoadFromMap(FTemp / "Gone.map", pkDelphi);
    EXPECT_THAT(TakeProblems(), ElementsAre(StartsWith("Error: LoadFromMap: cannot read ~/App.map (EConvertError: "),
                                            "Error: Mapfile not found : ~/Gone.map"));
}

// The map has about 400 KB and is read in blocks of 64 KB, so several lines are split between two
// blocks. A line put together wrongly would change, lose or double a name, or break the order.
TEST_F(LinkedUnits, LinesThatCrossAReadBlockStayWhole)
{
    TStringArray names;
    for (int number = 0; number < 5000; ++number)
        names.push_back(fmt::format("Unit{}", number));
    EXPECT_EQ(Join(Load(Segments(names)), ""), Join(names, "=") + "=");
}

} // namespace
} // namespace Kelm::Sbom
