/*
 * Runs literal Pascal program texts and switch lists through the extension reader and the symbol
 * functions, and compares the results with short expected values. The first test writes include
 * files to a temporary folder and sends each program through Read, which flattens the text and
 * conditional pairs into one string. The other tests pass their lists straight to the functions
 * under test and need no files.
 */
#include "platform/os/TempFolder.h"
#include "platform/pascal/ProgramExtension.h"

#include <gtest/gtest.h>

namespace Kelm::Pascal {
namespace {

/// The extensions as `name` and `name?` (one that the conditions may skip), in reading order.
std::string Read(const TTempFolder& AFolder, std::string_view AProgram, const TStringArray& AFolders = {})
{
    std::string read;
    // UNIX is the one symbol defined at the start. A branch under MSWINDOWS is therefore known to
    // be skipped and yields nothing, while one under an option such as R+ cannot be decided and
    // gets the question mark.
    for (const auto& [text, conditional] :
         OutputExtensionsOf(AFolder / "App.dpr", AProgram, AFolders, std::vector<std::string>{"UNIX"}))
        read += (read.empty() ? "" : " ") + text + (conditional ? "?" : "");
    return read;
}

TEST(ProgramExtension, ReadsIncludeFilesAtTheirPlaceWithTheConditionsThatHoldThere)
{
    const TTempFolder folder;
    folder.Write("defines.inc", "{$DEFINE MINE}");
    folder.Write("lib/names.inc", "{$EXTENSION 'lib'}");
    // The file includes itself before its own directive, so reading ends only if the nested
    // include is refused. The expected result names 'self' once.
    folder.Write("itself.inc", "{$I itself.inc}{$EXTENSION 'self'}");
    folder.Write("maybe.inc", "{$DEFINE MAYBE}{$EXTENSION 'maybe'}");
    const std::pair<const char*, const char*> cases[] = {
        {"{$EXTENSION 'a'}(*$EXTENSION 'b'*)", "a b"},
        {"{$I defines.inc}{$IFDEF MINE}{$EXTENSION 'mine'}{$ENDIF}", "mine"},
        {"{$IFDEF MINE}{$EXTENSION 'mine'}{$ENDIF}{$I defines}", ""},
        {"{$EXTENSION 'first'}{$INCLUDE 'names.inc'}{$EXTENSION 'last'}", "first lib last"},
        {"{$I itself.inc}", "self"},
        {"{$IFOPT R+}{$I maybe.inc}{$ENDIF}{$IFDEF MAYBE}{$EXTENSION 'then'}{$ENDIF}", "maybe? then?"},
        {"{$IFDEF MSWINDOWS}{$I maybe.inc}{$ENDIF}{$IFDEF MAYBE}{$EXTENSION 'then'}{$ENDIF}", ""},
        {"{$I missing.inc}{$I+}{$EXTENSION 'x'}{$EXTENSION ''}", "x"},
    };
    for (const auto& [program, read] : cases)
        EXPECT_EQ(Read(folder, program, {folder / "lib"}), read) << program;
}

TEST(ProgramExtension, SymbolSwitchesDefineAndTakeBackInTheirOrderAsFreePascalReadsThem)
{
    std::vector<std::string> symbols{"UNIX", "CPUX64"};
    // -D and -U are options of other kinds, and /d names a source.
    ApplySymbolSwitches(symbols, {"-dTRACE", "-dLEVEL:=2", "-uunix", "-DDEF", "-UEXTRA", "/dSLASH", "-d", "-O2",
                                  "-dCPUX64", "-dLATE", "-uLATE"});
    // CPUX64 was there from the start, yet it comes last: defining it again moves it behind TRACE
    // and LEVEL instead of listing it twice. LEVEL:=2 keeps only its name, -uunix removes UNIX
    // despite the case, and a bare -d adds nothing.
    EXPECT_EQ(symbols, (std::vector<std::string>{"TRACE", "LEVEL", "CPUX64"}));
}

TEST(ProgramExtension, SwitchesOnlyForThePlatformsThatFreePascalBuildsHere)
{
    EXPECT_EQ(FreePascalTargetSwitches("linux64"), (TStringArray{"-n", "-Mdelphi", "-Tlinux"}));
    EXPECT_EQ(FreePascalTargetSwitches("Win64"), (TStringArray{"-n", "-Mdelphi", "-Twin64"}));
    // A platform without a target gives a false result, not an empty list, and so does a compiler
    // that cannot be found.
    EXPECT_FALSE(FreePascalTargetSwitches("Win32"));
    EXPECT_FALSE(PredefinedSymbols("no-such-compiler", {"-Tlinux"}));
}

} // namespace
} // namespace Kelm::Pascal
