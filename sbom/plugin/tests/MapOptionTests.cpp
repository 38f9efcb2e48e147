// The rules by which a compiler option makes a MAP file, and how a result reads in the log.
#include "sbom/plugin/SBOM.MapOption.h"

#include "platform/runtime/ScopeGuard.h"

#include <gtest/gtest.h>

namespace Kelm::Sbom {
namespace {

TEST(MapOption, TellsWhetherAValueSwitchesTheMapFileOn)
{
    // Blanks around the number do not matter: " 2 " switches the file on just as "1" and "3" do.
    for (const auto* value : {"3", " 2 ", "1"})
        EXPECT_TRUE(IsMapValueOn("Win64", value)) << value;
    // The whole value has to be a number above zero, so "1x" counts as off although it begins with
    // 1.
    for (const auto* value : {"0", "", "abc", "-1", "1x"})
        EXPECT_FALSE(IsMapValueOn("Win32", value)) << value;
    // On Linux the value is a list of switches. The G switch counts in either case, behind - or /,
    // after a tab, and with a D added.
    for (const auto* value : {"-G", "-O2 -gd", "\t/g -v", "-$D+ /GD"})
        EXPECT_TRUE(IsMapValueOn("linux64", value)) << value;
    // A longer switch that merely begins with G is not a match, and "1", which is on for Win64, is
    // off here.
    for (const auto* value : {"", "-GX", "-O2 -Gfoo", "1"})
        EXPECT_FALSE(IsMapValueOn("Linux64", value)) << value;
}

TEST(MapOption, NamesThePropertyOfEachPlatform)
{
    // The platform's name is matched without regard to case.
    EXPECT_EQ(MapPropertyFor("LINUX64"), "DCC_AdditionalSwitches");
    EXPECT_EQ(MapPropertyFor("Win64x"), "DCC_MapFile");
}

/// The log keeps the English for agents; a German window names the option by its German caption.
TEST(MapOption, HintsAndResultsReadInEnglishAndInGerman)
{
    const TMapOptionResult untouched{.Config = "Release", .Platform = "Win64", .PropertyName = "DCC_MapFile"};
    auto written = untouched;
    written.After = "1";
    written.WrittenTo = "Cfg_2";
    EXPECT_FALSE(untouched.Effective());
    EXPECT_TRUE(written.Effective());

    // The language is set for the whole process, so the guard puts English back even if the test
    // leaves early. It must be German before the cases are built, since their texts are made
    // there.
    Loc::SetGerman(true);
    const TScopeGuard english([] { Loc::SetGerman(false); });
    const struct
    {
        Loc::TBilingual Text;
        std::string English, German;
    } cases[] = {
        {MapHint("Win32"), "Set \"Map file\" in the linker options (DCC_MapFile)",
         "Setzen Sie \"Map-Datei\" in den Linker-Optionen (DCC_MapFile)"},
        {MapHint("Linux64"),
         "Add -G to \"Additional options to pass to the compiler\" (Delphi Compiler, DCC_AdditionalSwitches) for "
         "Linux 64-bit",
         "Fügen Sie -G unter \"Zusätzliche Optionen für den Compiler\" (Delphi-Compiler, DCC_AdditionalSwitches) für "
         "Linux 64-Bit hinzu"},
        {untouched.AsText(), "Release/Win64: DCC_MapFile=not set", "Release/Win64: DCC_MapFile=nicht gesetzt"},
        {written.AsText(), "Release/Win64: DCC_MapFile=1 in Cfg_2 (was not set)",
         "Release/Win64: DCC_MapFile=1 in Cfg_2 (vorher nicht gesetzt)"},
    };
    for (const auto& [text, inEnglish, inGerman] : cases) {
        EXPECT_EQ(text.English, inEnglish);
        EXPECT_EQ(text.Shown, inGerman);
    }
}

} // namespace
} // namespace Kelm::Sbom
