#include "sbom/plugin/options/SBOM.Options.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.Options.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/ide/FrameClass.h"
#include "sbom/plugin/options/SBOM.Options.DefaultsEntityFrame.h"
#include "sbom/plugin/options/SBOM.Options.DefaultsFrame.h"
#include "sbom/plugin/options/SBOM.Options.DetectionFrame.h"
#include "sbom/plugin/options/SBOM.Options.ListFrame.h"
#include "sbom/plugin/options/SBOM.Options.ScannerFrame.h"

namespace Kelm::Sbom {
namespace {

/// A page whose caption is translated each time the IDE asks; an empty key keeps the caption as it is.
template <typename TPageFrame>
class TSbomOptionsPage : public TKelmOptionsPageBase
{
public:
    TSbomOptionsPage(std::string_view AKey, std::string_view ACaption) : FKey(AKey), FCaption(ACaption) {}

    TFrameClass GetFrameClass() override { return FrameClassOf<TPageFrame>; }
    std::string PageCaption() override { return FKey.empty() ? std::string(FCaption) : Loc::Text(FKey, FCaption); }

private:
    std::string_view FKey;
    std::string_view FCaption;
};

template <typename TPageFrame>
void Register(std::string_view AKey, std::string_view ACaption)
{
    const auto page = MakeRef<TSbomOptionsPage<TPageFrame>>(AKey, ACaption);
    if (!RegisterOptionsPage(page))
        PluginLogError(Loc::Format("Options.RegisterFailed",
                                   "Could not register the options page \"%s\": INTAEnvironmentOptionsServices is not "
                                   "available.",
                                   page->PageCaption()));
}

} // namespace

void RegisterSbomOptionsPages()
{
    Register<TfrmSbomLicensesFrame>("Options.PageLicenses", "SBOM.Licenses");
    Register<TfrmSbomEcosystemsFrame>({}, "SBOM.Ecosystems");
    Register<TfrmSbomExtRefTypesFrame>("Options.PageExtRefTypes", "SBOM.External Reference Types");
    Register<TfrmSbomLinuxLibrariesFrame>("Options.PageLinuxLibraries", "SBOM.Linux System Libraries");
    Register<TfrmSbomScannerFrame>({}, "SBOM.Scanner");
    Register<TfrmSbomDetectionFrame>("Options.PagePackageDetection", "SBOM.Package Detection");
    Register<TfrmSbomDefaultsFrame>("Options.PageProjectDefaults", "SBOM.Project Defaults");
    Register<TfrmSbomSupplierDefaultsFrame>("Options.PageSupplierDefaults", "SBOM.Project Defaults.Supplier");
    Register<TfrmSbomManufacturerDefaultsFrame>("Options.PageManufacturerDefaults",
                                                "SBOM.Project Defaults.Manufacturer");
}

void UnregisterSbomOptionsPages()
{
    if (!UnregisterOptionsPages())
        PluginLogError(Loc::Text("Options.UnregisterFailed", "Could not unregister the SBOM options pages: "
                                                             "INTAEnvironmentOptionsServices is not available."));
}

} // namespace Kelm::Sbom
