/*
 * Finds the "*.cdx.json" files in product folders and logs what a run did to them. A caller takes
 * SbomRunStart before the run and passes it to ReportSboms afterwards, which tells new files from
 * old by their modification time alone. HasSbomFiles and ReportSboms share one lookup, so they
 * agree on what counts as an SBOM file.
 */
#include "smartsetup/engine/Kelm.SmartSetup.SbomReport.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/os/Directory.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "smartsetup/engine/Kelm.SmartSetup.ProductMeta.h"

namespace Kelm::SmartSetup {
namespace {

using namespace std::chrono_literals;

constexpr auto FileTimeGranularity = 2s;
constexpr int MaxListedSboms = 20;

std::vector<std::string> SbomFiles(std::string_view ATmsFolder, std::string_view AProductId)
{
    if (ATmsFolder.empty())
        return {};
    const auto folder = ProductFolder(ATmsFolder, AProductId);
    // ProductFolder gives an empty path for an id that may not become a path segment. Such a
    // product counts as having no files, and no folder is searched.
    return folder.empty() ? std::vector<std::string>{} : ListFiles(folder, "*.cdx.json");
}

} // namespace

std::vector<std::string> InstalledProductIds(const ISmartSetupCatalog* ACatalog)
{
    std::vector<std::string> ids;
    if (ACatalog)
        for (const auto& product : ACatalog->All())
            if (product.Installed)
                ids.push_back(product.Id);
    return ids;
}

bool HasSbomFiles(std::string_view ATmsFolder, std::string_view AProductId)
{
    return !SbomFiles(ATmsFolder, AProductId).empty();
}

TTimePoint SbomRunStart()
{
    // With a start at 10:00:05.5 the limit is 10:00:03.5, so a file whose time was rounded down to
    // 10:00:04 still counts as written.
    return CurrentTime() - FileTimeGranularity;
}

void ReportSboms(std::string_view ATmsFolder, const std::vector<std::string>& AIds, TTimePoint AStartedAt)
{
    int written = 0;
    int kept = 0;
    int without = 0;
    for (const auto& id : AIds) {
        const auto files = SbomFiles(ATmsFolder, id);
        if (files.empty())
            ++without;
        for (const auto& file : files) {
            const auto facts = GetFileFacts(file);
            // A file whose facts cannot be read counts as kept, so it is never reported as
            // written.
            if (!facts || facts->Modified < AStartedAt) {
                // The counter goes on past the limit while the lines stop: 23 written files give
                // 20 lines and then "... and 3 more".
                ++kept;
            } else if (++written <= MaxListedSboms) {
                PluginLogInfo(Loc::FormatBoth("Sbom.Written", "SBOM written: %s", file));
            }
        }
    }
    if (written > MaxListedSboms)
        PluginLogInfo(Loc::FormatBoth("Sbom.More", "... and %d more SBOM files.", written - MaxListedSboms));
    PluginLogInfo(
        Loc::FormatBoth("Sbom.Summary",
                        "%d SBOM file(s) written, %d left unchanged, %d product(s) without one. They lie next to "
                        "the product under %s.",
                        written, kept, without, CombinePath(ATmsFolder, "Products")));
    // Shown only when the run left all the files it found as they were; a single written file
    // suppresses the hint.
    if (written == 0 && kept > 0)
        PluginLogInfo(
            Loc::FormatBoth("Sbom.KeptHint", "Existing files are kept - use the variant with -force to rewrite them."));
}

} // namespace Kelm::SmartSetup
