/*
 * Pins down how the IDE's path settings become a list of folders: macros are expanded, the text is
 * split at semicolons, and blank, unresolved and repeated entries drop out. The first two tests
 * pass their variables in directly, the third goes through settings files and the BDS environment
 * variable, and the last climbs a scratch folder in search of sources.
 */
#include "mcp/tools/project/options/Kelm.MCP.IDEPaths.h"
#include "platform/os/Environment.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using namespace testing;
using namespace Testing;

TEST(IdePaths, AreExpandedAndListEachFolderOnce)
{
    const TScopedEnvironmentVariable library("BDSLIB", "/ide/lib");
    const TIdeVariables variables{{"Acme", "$(Vendors)\\acme\\$(Platform)"}, {"Vendors", "/opt"}};
    // Macro names match in any case. $(Vendors) inside Acme is expanded in turn, an entry with an
    // unknown macro is dropped whole, and quotes keep a semicolon from splitting.
    const std::pair<const char*, TStringArray> cases[] = {
        {"$(bdslib)\\$(PLATFORM)\\release;;/a/b/../c; ", {"/ide/lib/Win64/release", "/a/c"}},
        {"$(acme);$(NotDefinedAnywhere);lib", {"/opt/acme/Win64", "lib"}},
        {"/no/Such;/no/such/", {"/no/Such"}},
        {"\"/with;semicolon\";/with blank", {"/with;semicolon", "/with blank"}},
        {" ; ", {}}};
    for (const auto& [text, folders] : cases)
        EXPECT_EQ(SplitIdePath(text, "Win64", variables), folders) << text;

    const TScratchFolder disk;
    disk.Write("lib/a", "");
    disk.Write("Lib/a", "");
    // Spellings that differ in case alone stay two folders when the disk holds both; /no/Such
    // above became one.
    EXPECT_THAT(SplitIdePath(disk.Path("lib") + ";" + disk.Path("Lib"), ""), SizeIs(2));
}

TEST(IdePaths, AVariableThatNamesItselfEndsWithinBounds)
{
    // A and B double each other, so expansion without a limit would grow exponentially.
    const TIdeVariables variables{
        {"Once", "$(Once)"}, {"Twice", "$(Twice);/x;$(Twice)"}, {"A", "$(B)$(B)"}, {"B", "$(A)$(A)"}};
    EXPECT_EQ(ExpandIdePath("$(Once)", "", variables), "$(Once)");
    EXPECT_THAT(SplitIdePath("$(Twice);$(A);/$(Platform)", "Win64", variables), ElementsAre("/x", "/Win64"));
}

TEST(IdePaths, ComeFromTheFirstGroupOfThePlatformThatHasThem)
{
    const auto folder = AppDataFolder() + "/Embarcadero/BDS/9.0/";
    WriteBytes(folder + "environment.proj", "<Project><PropertyGroup><Acme>/acme</Acme></PropertyGroup></Project>");
    WriteBytes(folder + "EnvOptions.proj", R"x(<Project>
        <PropertyGroup Condition="'$(Platform)'=='Win64x'"><DelphiLibraryPath>/wrong</DelphiLibraryPath></PropertyGroup>
        <PropertyGroup Condition="'$(Platform)'=='Win64'"><DelphiBrowsingPath>/src;/both</DelphiBrowsingPath></PropertyGroup>
        <PropertyGroup Condition="'$(Platform)'=='Win64'"><DelphiLibraryPath>/both;$(Acme)</DelphiLibraryPath></PropertyGroup>
        </Project>)x");
    {
        const TScopedEnvironmentVariable noIde("BDS", std::nullopt);
        EXPECT_THAT(TIDEPaths::GetLibraryPaths("Win64"), IsEmpty());
    }
    const TScopedEnvironmentVariable ide("BDS", "/opt/ide/9.0/");
    EXPECT_THAT(TIDEPaths::GetSourceSearchPaths("Win64"), ElementsAre("/src", "/both", "/acme"));
    // Without a readable environment.proj, $(Acme) has no value: its entry is dropped and /both
    // stays.
    WriteBytes(folder + "environment.proj", "<broken");
    EXPECT_THAT(TIDEPaths::GetLibraryPaths("Win64"), ElementsAre("/both"));
    WriteBytes(folder + "EnvOptions.proj", "<broken");
    EXPECT_THAT(TIDEPaths::GetLibraryPaths("Win64"), IsEmpty());
}

TEST(IdePaths, SourcesAreLookedForUpToSixLevelsAboveAPackage)
{
    const TScratchFolder disk;
    disk.Write("Source/Unit1.PAS", "");
    disk.Write("1/2/folder.pas/x", "");
    // Six steps up from 1/2/3/4/5/6 is the scratch root, where Source lies. The folder named
    // folder.pas on the way does not count as a source file.
    EXPECT_EQ(FindSourceFolder(disk.Path("1/2/3/4/5/6/my.dpk")), disk.Path("Source"));
    EXPECT_EQ(FindSourceFolder(disk.Path("1/2/3/4/5/6/7/my.dpk")), "");
}

} // namespace
} // namespace Kelm::Mcp
