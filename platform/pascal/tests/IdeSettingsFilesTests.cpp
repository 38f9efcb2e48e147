/*
 * Checks how the settings folder and version are derived from environment variables, and how user
 * macros and per-platform settings are read from project-style XML. The environment is replaced by
 * scoped variables, the XML is parsed from literals, so no installed IDE is needed.
 */
#include "platform/pascal/IdeSettingsFiles.h"

#include "platform/os/Environment.h"

#include <gtest/gtest.h>

namespace Kelm::Pascal {
namespace {

TEST(IdeSettingsFiles, TheFolderIsNamedForTheVersionOfTheVariableBds)
{
    const TScopedEnvironmentVariable appData("APPDATA", "/home/u/.config");
    // The version is the last folder of the path, with or without a slash behind it.
    for (const auto& [bds, version] : {std::pair{"/opt/ide/37.0/", "37.0"}, {"/opt/ide/23.0", "23.0"}}) {
        const TScopedEnvironmentVariable root("BDS", bds);
        EXPECT_EQ(IdeVersionOfEnvironment(), version);
    }
    // Hides a BDS that the machine running the tests may have set, which would otherwise decide
    // the result.
    const TScopedEnvironmentVariable unset("BDS", std::nullopt);
    EXPECT_EQ(IdeVersionOfEnvironment(), "");
    EXPECT_EQ(IdeSettingsFolder("37.0"), "/home/u/.config/Embarcadero/BDS/37.0");
}

TEST(IdeSettingsFiles, UserMacrosAreThePropertiesWithAValueAndTheLastOfANameHolds)
{
    const auto environment = TXmlDocument::Parse(R"(<Project>
  <PropertyGroup><Libs>/opt/libs</Libs><Empty/><Tools>/old</Tools></PropertyGroup>
  <ItemGroup><Ignored>x</Ignored></ItemGroup>
  <PropertyGroup Condition="'$(Platform)'=='Win32'"><TOOLS>/new</TOOLS></PropertyGroup>
</Project>)");
    // `TOOLS` overrides `Tools` because names ignore case: the later value is expected under the
    // earlier spelling. The group's condition is not evaluated, and the empty element gives no
    // macro.
    EXPECT_EQ(UserMacrosOf(environment), (TUserMacros{{"Libs", "/opt/libs"}, {"Tools", "/new"}}));
    EXPECT_EQ(UserMacrosOf(environment).count("tools"), 1u);
}

TEST(IdeSettingsFiles, ASettingComesFromTheFirstGroupOfThePlatformThatHoldsIt)
{
    const auto options = TXmlDocument::Parse(R"(<Project>
  <PropertyGroup><DelphiLibraryPath>/any</DelphiLibraryPath></PropertyGroup>
  <PropertyGroup Condition="'$(Platform)'=='Win64'"><DelphiLibraryPath>/win64</DelphiLibraryPath></PropertyGroup>
  <PropertyGroup Condition="'$(Platform)'=='Win32'"><Other>o</Other></PropertyGroup>
  <PropertyGroup Condition="'$(Platform)'=='Win32'"><DelphiLibraryPath>/win32</DelphiLibraryPath></PropertyGroup>
</Project>)");
    // The first Win32 group lacks the setting, so the search goes on to the next group of that
    // platform.
    EXPECT_EQ(EnvOptionsSetting(options, "Win32", "DelphiLibraryPath"), "/win32");
    EXPECT_EQ(EnvOptionsSetting(options, "Win64", "DelphiLibraryPath"), "/win64");
    // The group without a condition is no fallback: its `/any` is not returned.
    EXPECT_EQ(EnvOptionsSetting(options, "Linux64", "DelphiLibraryPath"), "");
    EXPECT_EQ(EnvOptionsSetting(options, "Win32", "Absent"), "");

    // Adding through the root changes the document itself, although `options` is const, so the
    // lookup below finds the new group.
    const auto added = options.Root().AddChild("PropertyGroup");
    added.SetAttribute("Condition", PlatformCondition("Linux64"));
    added.AddChild("DelphiLibraryPath").SetText("/linux");
    EXPECT_EQ(added.Attribute("Condition"), "'$(Platform)'=='Linux64'");
    EXPECT_EQ(EnvOptionsSetting(options, "Linux64", "DelphiLibraryPath"), "/linux");
    // The platform must match as a whole; `Linux` is not accepted as the beginning of `Linux64`.
    EXPECT_FALSE(IsGroupOfPlatform(added, "Linux"));
}

} // namespace
} // namespace Kelm::Pascal
