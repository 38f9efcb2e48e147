/*
 * Decides which build-data file goes with an SBOM by opening the candidates and comparing their
 * contents, not their names. A given file is the only candidate; otherwise those in the SBOM's
 * directory are tried in turn until one fits.
 */
#include "sbom/engine/summary/BuildDataLookup.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Directory.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

namespace Kelm::Sbom {

namespace {

bool BelongsTo(std::string_view ADataFile, std::string_view ASbomFile, std::string_view ATimestamp)
{
    try {
        const auto data = LoadJsonObject(ADataFile);
        // An empty timestamp is refused first, because it would equal the empty text of a data
        // file that has none.
        return data && !ATimestamp.empty() && JsonGetStr(*data, "timestamp") == ATimestamp &&
               SameFile(ResolvePathCase(JsonGetStr(*data, "sbomFile")), ResolvePathCase(ASbomFile));
    } catch (const Exception& error) {
        // An unreadable file counts as not belonging, so the search can go on to the next one.
        LOG.Log(Format(LogLines::SBOMReportBuildDataIsUnreadable.English, ADataFile, error.what()), llWarning);
        return false;
    }
}

} // namespace

std::string FindBuildDataFile(std::string_view ASbomFile, std::string_view AGivenFile, std::string_view ATimestamp)
{
    if (AGivenFile.empty()) {
        // The name is expanded first so that a bare file name also yields a directory to search.
        for (const auto& file : ListFiles(ExtractFileDir(ExpandFileName(ASbomFile)), "*.sbomdata"))
            if (BelongsTo(file, ASbomFile, ATimestamp))
                return file;
        return {};
    }
    // A given file that is missing or doesn't fit ends in an empty result; the directory is not
    // searched instead.
    const auto given = LocateFile(AGivenFile);
    if (!given)
        LOG.Log(Format(LogLines::SBOMReportBuildDataNotFound.English, AGivenFile), llWarning);
    else if (BelongsTo(*given, ASbomFile, ATimestamp))
        return *given;
    else
        LOG.Log(Format(LogLines::SBOMReportBuildDataBelongsTo.English, AGivenFile, ASbomFile), llWarning);
    return {};
}

} // namespace Kelm::Sbom
