/*
 * Ties the option frames to the IDE's options dialog and takes them out again. A template pairs a
 * frame class with a key and an English caption, and one small class per page fixes the three.
 * Registration makes an object of each page class and hands it over; removal is a single call for
 * all pages together. Failure on either way ends in the log and is not passed to the caller.
 */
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

/// A page names its frame and its caption, which is translated each time the IDE asks.
template <typename TPageFrame, const char* AKey, const char* ACaption>
class TSbomOptionsPage : public TKelmOptionsPageBase
{
public:
    TFrameClass GetFrameClass() override { return FrameClassOf<TPageFrame>; }
    std::string PageCaption() override { return Loc::Text(AKey, ACaption); }
};

// A string literal cannot be a template argument, but an array with static storage can, hence
// these named constants. The dots in a caption split it into levels of the options tree, so
// "SBOM.Project Defaults.Supplier" lies below "Project Defaults".
constexpr char LicensesKey[] = "Options.PageLicenses", LicensesCaption[] = "SBOM.Licenses";
constexpr char EcosystemsKey[] = "Options.PageEcosystems", EcosystemsCaption[] = "SBOM.Ecosystems";
constexpr char ExtRefTypesKey[] = "Options.PageExtRefTypes", ExtRefTypesCaption[] = "SBOM.External Reference Types";
constexpr char LinuxLibrariesKey[] = "Options.PageLinuxLibraries",
               LinuxLibrariesCaption[] = "SBOM.Linux System Libraries";
constexpr char ScannerKey[] = "Options.PageScanner", ScannerCaption[] = "SBOM.Scanner";
constexpr char DetectionKey[] = "Options.PagePackageDetection", DetectionCaption[] = "SBOM.Package Detection";
constexpr char DefaultsKey[] = "Options.PageProjectDefaults", DefaultsCaption[] = "SBOM.Project Defaults";
constexpr char SupplierKey[] = "Options.PageSupplierDefaults", SupplierCaption[] = "SBOM.Project Defaults.Supplier";
constexpr char ManufacturerKey[] = "Options.PageManufacturerDefaults",
               ManufacturerCaption[] = "SBOM.Project Defaults.Manufacturer";

// Key and caption have the same type, so swapping them would still compile and show the key's text
// as the fallback.
class TSbomLicensesPage : public TSbomOptionsPage<TfrmSbomLicensesFrame, LicensesKey, LicensesCaption>
{};
class TSbomEcosystemsPage : public TSbomOptionsPage<TfrmSbomEcosystemsFrame, EcosystemsKey, EcosystemsCaption>
{};
class TSbomExtRefTypesPage : public TSbomOptionsPage<TfrmSbomExtRefTypesFrame, ExtRefTypesKey, ExtRefTypesCaption>
{};
class TSbomLinuxLibrariesPage
    : public TSbomOptionsPage<TfrmSbomLinuxLibrariesFrame, LinuxLibrariesKey, LinuxLibrariesCaption>
{};
class TSbomScannerPage : public TSbomOptionsPage<TfrmSbomScannerFrame, ScannerKey, ScannerCaption>
{};
class TSbomPackageDetectionPage : public TSbomOptionsPage<TfrmSbomDetectionFrame, DetectionKey, DetectionCaption>
{};
class TSbomProjectDefaultsPage : public TSbomOptionsPage<TfrmSbomDefaultsFrame, DefaultsKey, DefaultsCaption>
{};
class TSbomSupplierDefaultsPage : public TSbomOptionsPage<TfrmSbomSupplierDefaultsFrame, SupplierKey, SupplierCaption>
{};
class TSbomManufacturerDefaultsPage
    : public TSbomOptionsPage<TfrmSbomManufacturerDefaultsFrame, ManufacturerKey, ManufacturerCaption>
{};

template <typename TPage>
void Register()
{
    // The local reference keeps the page alive past a refusal, so that its caption can still go
    // into the message. Nothing is thrown here on a refusal, and the pages after it get their
    // turn.
    const auto page = MakeRef<TPage>();
    if (!RegisterOptionsPage(page))
        PluginLogError(
            Loc::FormatBoth("Options.RegisterFailed",
                            "Could not register the options page \"%s\": INTAEnvironmentOptionsServices is not "
                            "available.",
                            page->PageCaption()));
}

} // namespace

// Each page is registered on its own. If the service is missing throughout, the log gets nine
// messages, one per caption.
void RegisterSbomOptionsPages()
{
    Register<TSbomLicensesPage>();
    Register<TSbomEcosystemsPage>();
    Register<TSbomExtRefTypesPage>();
    Register<TSbomLinuxLibrariesPage>();
    Register<TSbomScannerPage>();
    Register<TSbomPackageDetectionPage>();
    Register<TSbomProjectDefaultsPage>();
    Register<TSbomSupplierDefaultsPage>();
    Register<TSbomManufacturerDefaultsPage>();
}

void UnregisterSbomOptionsPages()
{
    // No page is named here, so a page added above needs no counterpart. A failure gives one
    // message for the lot.
    if (!UnregisterOptionsPages())
        PluginLogError(Loc::FormatBoth("Options.UnregisterFailed", "Could not unregister the SBOM options pages: "
                                                                   "INTAEnvironmentOptionsServices is not available."));
}

} // namespace Kelm::Sbom
