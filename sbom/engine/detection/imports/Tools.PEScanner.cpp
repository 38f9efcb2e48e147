/*
 * Chooses a reader for the built binary, completes the list of libraries it returns, and compares
 * the binary's age with that of a MAP file. The scan goes from the reader through path resolution
 * and version reading to classification. The comparison prefers the link time in the PE header and
 * falls back to the file's time, and its message says which of the two was used.
 */
#include "sbom/engine/detection/imports/Tools.PEScanner.h"

#include "platform/os/BinaryReader.h"
#include "platform/os/FileReader.h"
#include "platform/os/Files.h"
#include "sbom/engine/detection/imports/ImportReaders.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

using namespace std::chrono_literals;

// The link time is looked for in this many bytes only; a PE header further on counts as none.
constexpr size_t HeaderWindow = 4096;
constexpr auto MaxBuildDistance = 60s;

std::string ReadImports(const std::string& ABinary, TDLLList& AList)
{
    // Whatever is not ELF goes to a PE reader, which then reports unsuitable content itself. Any
    // setting other than "memmap" selects tdump.
    if (IsElfFile(ABinary))
        return ReadElfImports(ABinary, AList);
    return SameText(GetConfig().PEScanMethod(), "memmap") ? ReadPEImportsMemMap(ABinary, AList)
                                                          : ReadPEImportsTdump(ABinary, AList);
}

std::optional<TTimePoint> LinkTime(std::string_view AStart)
{
    // Offset 60 of the DOS header holds the position of the PE header. It is read as signed, so
    // that a negative or missing value is refused before it serves as an offset.
    const auto header = ValueAt<std::int32_t>(AStart, 60).value_or(0);
    if (!AStart.starts_with("MZ") || header <= 0 || SliceAt(AStart, header, 4) != std::string_view("PE\0\0", 4))
        return std::nullopt;

    // Reproducible builds put zero or a hash here.
    const TTimePoint time(std::chrono::seconds(ValueAt<std::uint32_t>(AStart, header + 8).value_or(0)));
    // The stamp lies 8 bytes into the PE header, after the signature, the machine and the section
    // count. A missing one becomes zero, that is 1970, and fails here. The day of tolerance allows
    // for clocks that differ.
    const bool plausible = time > FromUtc({.Year = 2000}) && time < CurrentTime() + 24h;
    return plausible ? std::optional(time) : std::nullopt;
}

std::string UtcText(TTimePoint ATime)
{
    return FormatDateTime("yyyy-mm-dd hh:nn:ss", ToUtc(ATime));
}

} // namespace

TImportScan ScanBinaryImports(const std::string& ABinary, const std::string& AOutputDir, const std::string& APlatform,
                              const TVirtualSBOMIndex& AVirtualSBOMs)
{
    if (!FileExists(ABinary)) {
        LOG.Log(Format(LogLines::PEScannerFileNotFound.English, ABinary), llError);
        return {.Failure = std::string(LogLines::BinaryMissing.English)};
    }
    TImportScan scan;
    // A failure does not end the scan: the libraries found so far pass through the same steps.
    scan.Failure = ReadImports(ABinary, scan.Libraries);
    scan.Libraries.ResolvePaths(AOutputDir, APlatform);
    scan.Libraries.ReadVersionInfos();
    scan.Libraries.Classify(AOutputDir, APlatform, AVirtualSBOMs);
    return scan;
}

std::optional<TBuildTime> BinaryBuildTime(const std::string& ABinary)
{
    const auto facts = GetFileFacts(ABinary);
    if (!facts)
        return std::nullopt;
    try {
        const auto linked = LinkTime(TFileReader(ABinary).ReadAt(0, HeaderWindow));
        return TBuildTime{linked.value_or(facts->Modified), linked.has_value()};
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::PEScannerCannotReadTheBuild.English, ABinary, error.what()), llWarning);
        return std::nullopt;
    }
}

std::string MapBinaryMismatch(const std::string& AMapFile, const std::string& ABinary)
{
    const auto map = GetFileFacts(AMapFile);
    // A missing MAP file leaves this empty too, so the check of "built" also covers the use of
    // "map" below.
    const auto built = map ? BinaryBuildTime(ABinary) : std::nullopt;
    if (!built)
        return {};
    // Fractions are dropped: 60.9 seconds count as 60 and pass, 61 are reported. It does not
    // matter which file is the older.
    const auto distance = std::chrono::floor<std::chrono::seconds>(std::chrono::abs(map->Modified - built->Time));
    if (distance <= MaxBuildDistance)
        return {};
    return Format(LogLines::MapOfAnotherBuild.English, AMapFile, UtcText(map->Modified), ABinary, UtcText(built->Time),
                  (built->FromHeader ? LogLines::LinkTimeInHeader : LogLines::FileTime).English, distance.count());
}

} // namespace Kelm::Sbom
