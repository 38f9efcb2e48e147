// What a generation run asks about the built binary, PE or ELF: which libraries it loads, and whether a MAP file
// belongs to the same build.
#pragma once

#include "platform/runtime/DateTime.h"
#include "sbom/engine/detection/imports/DLLInfo.h"

#include <optional>
#include <string>

namespace Kelm::Sbom {

struct TImportScan
{
    TDLLList Libraries;  ///< Found and classified; after a failure, as many as could be read.
    std::string Failure; ///< Why the list may be incomplete.
};

/// The file's content picks the reader, not the platform.
TImportScan ScanBinaryImports(const std::string& ABinary, const std::string& AOutputDir, const std::string& APlatform,
                              const TVirtualSBOMIndex& AVirtualSBOMs);

struct TBuildTime
{
    TTimePoint Time;
    bool FromHeader = false;
};

/// The link time in the PE header, which signing and copying leave alone; the file's time where there is no
/// plausible one. Nothing when the file cannot be read.
std::optional<TBuildTime> BinaryBuildTime(const std::string& ABinary);

/// A message when the two are more than a minute apart; empty otherwise, and when one of them is missing.
std::string MapBinaryMismatch(const std::string& AMapFile, const std::string& ABinary);

} // namespace Kelm::Sbom
