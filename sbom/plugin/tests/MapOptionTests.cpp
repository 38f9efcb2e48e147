// The rules by which a compiler option makes a MAP file, and how a result reads in the log.
#include "sbom/plugin/SBOM.MapOption.h"

#include <gtest/gtest.h>

namespace Kelm::Sbom {
namespace {

TEST(MapOption, TellsWhetherAValueSwitchesTheMapFileOn)
{
    for (const auto* value : {"3", " 2 ", "1"})
        EXPECT_TRUE(IsMapValueOn("Win64", value)) << value;
    for (const auto* value : {"0", "", "abc", "-1", "1x"})
        EXPECT_FALSE(IsMapValueOn("Win32", value)) << value;
    for (const auto* value : {"-G", "-O2 -gd", "\t/g -v", "-$D+ /GD"})
        EXPECT_TRUE(IsMapValueOn("linux64", value)) << value;
    for (const auto* value : {"", "-GX", "-O2 -Gfoo", "1"})
        EXPECT_FALSE(IsMapValueOn("Linux64", value)) << value;
}

TEST(MapOption, NamesThePropertyAndTheHintOfEachPlatform)
{
    EXPECT_EQ(MapPropertyFor("LINUX64"), "DCC_AdditionalSwitches");
    EXPECT_EQ(MapPropertyFor("Win64x"), "DCC_MapFile");
    EXPECT_EQ(MapHint("Win32"), "Set \"Map file\" in the linker options (DCC_MapFile)");
    EXPECT_EQ(MapHint("Linux64"), "Add -G to \"Additional options to pass to the compiler\" (Delphi Compiler, "
                                  "DCC_AdditionalSwitches) for Linux 64-bit");
}

TEST(MapOption, DescribesAResultWithWhereItWasWritten)
{
    TMapOptionResult untouched{.Config = "Release", .Platform = "Win64", .PropertyName = "DCC_MapFile"};
    EXPECT_EQ(untouched.AsText(), "Release/Win64: DCC_MapFile=not set");
    EXPECT_FALSE(untouched.Effective());
    auto written = untouched;
    written.After = "1";
    written.WrittenTo = "Cfg_2";
    EXPECT_EQ(written.AsText(), "Release/Win64: DCC_MapFile=1 in Cfg_2 (was not set)");
    EXPECT_TRUE(written.Effective());
}

} // namespace
} // namespace Kelm::Sbom
