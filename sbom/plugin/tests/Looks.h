// The four looks in which the SBOM plug-in's windows are drawn for the eye: English and German, light and dark, and a
// running workbench with the built plug-in in the look of a test's parameter.
#pragma once

#include "host/tests/support/HostInstallation.h"
#include "platform/ui/Colors.h"
#include "platform/ui/testing/UiTest.h"
#include "workbench/app/Startup.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/TestWorkbench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Kelm::Testing {

struct TLook
{
    Workbench::TLanguage Language;
    TTheme Theme;
    /// Of the screenshots' names: "", "-dark", "-de", "-de-dark".
    std::string Suffix;

    bool German() const { return Language == Workbench::TLanguage::lgGerman; }
};

inline auto EveryLook()
{
    return ::testing::Values(TLook{Workbench::TLanguage::lgEnglish, thLight, ""},
                             TLook{Workbench::TLanguage::lgEnglish, thDark, "-dark"},
                             TLook{Workbench::TLanguage::lgGerman, thLight, "-de"},
                             TLook{Workbench::TLanguage::lgGerman, thDark, "-de-dark"});
}

inline std::string LookName(const ::testing::TestParamInfo<TLook>& AInfo)
{
    auto name = AInfo.param.Suffix.empty() ? std::string("en") : AInfo.param.Suffix.substr(1);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class SbomLook : public TUiTest, public ::testing::WithParamInterface<TLook>
{
protected:
    SbomLook() { UsePrivateUserFolders(FFolder); }

    TScratchFolder FFolder;
    const TExample FExample;
    THostInstallation FHost{{"Kelm_SBOMPlugin"}};
    TTestWorkbench FIde{{.Package = FHost.Package(), .Language = GetParam().Language, .Theme = GetParam().Theme}};
};

} // namespace Kelm::Testing
