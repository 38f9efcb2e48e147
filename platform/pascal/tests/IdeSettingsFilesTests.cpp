#include "platform/pascal/IdeSettingsFiles.h"

#include <gtest/gtest.h>

namespace Kelm::Pascal {
namespace {

TEST(IdeSettingsFiles, UserMacrosAreThePropertiesWithAValueAndTheLastOfANameHolds)
{
    const auto environment = TXmlDocument::Parse(R"(<Project>
  <PropertyGroup><Libs>/opt/libs</Libs><Empty/><Tools>/old</Tools></PropertyGroup>
  <ItemGroup><Ignored>x</Ignored></ItemGroup>
  <PropertyGroup Condition="'$(Platform)'=='Win32'"><TOOLS>/new</TOOLS></PropertyGroup>
</Project>)");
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
    EXPECT_EQ(EnvOptionsSetting(options, "Win32", "DelphiLibraryPath"), "/win32");
    EXPECT_EQ(EnvOptionsSetting(options, "Win64", "DelphiLibraryPath"), "/win64");
    EXPECT_EQ(EnvOptionsSetting(options, "Linux64", "DelphiLibraryPath"), "");
    EXPECT_EQ(EnvOptionsSetting(options, "Win32", "Absent"), "");
}

} // namespace
} // namespace Kelm::Pascal
