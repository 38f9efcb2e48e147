// The libraries that a built program imports: where each was found, what its version resource says, and whose it is.
// One thread at a time.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

#include <map>
#include <ranges>
#include <string>

namespace Kelm::Sbom {

class TVirtualSBOMIndex;

/// The numbers are stored in the build-data file.
enum TDLLCategory {
    dcUnknown = 0,
    dcWindows = 1,
    dcDelphi = 2,         ///< Comes with the IDE.
    dcProject = 3,        ///< Lies in the output folder, and nothing describes it.
    dcThirdParty = 4,     ///< Named by a virtual SBOM.
    dcExternalModule = 5, ///< Named by an external module.
    dcLinuxSystem = 6
};

struct TDLLInfo
{
    std::string DLLName;
    bool Delayed = false;
    std::string FilePath; ///< Empty when it was not found.
    std::string CompanyName;
    std::string ProductName;
    std::string FileVersion;
    std::string Copyright;
    TDLLCategory Category = dcUnknown;
    std::string PackageName; ///< Of the virtual SBOM or external module that describes it.

    /// The entry of the build-data file.
    TJson ToJson() const;
};

class TDLLList
{
public:
    /// A name from a Windows binary, where ".dll" may be left out. The first mention of a library stands.
    void AddImport(std::string_view ADLLName, bool ADelayed);
    /// A name from an ELF binary, which is complete as it is.
    void AddNeededLibrary(std::string_view AName);

    /// Looks for each library where the loader of the platform would.
    void ResolvePaths(const std::string& AOutputDir, const std::string& APlatform);
    void ReadVersionInfos();
    /// By place and maker first, then by what the virtual SBOMs and the external modules claim.
    void Classify(const std::string& AOutputDir, const std::string& APlatform, const TVirtualSBOMIndex& AVirtualSBOMs);

    /// Ordered by name, ignoring case.
    auto Items() const { return std::views::values(FItems); }
    size_t Count() const { return FItems.size(); }
    const TDLLInfo* Find(std::string_view ADLLName) const;

private:
    /// The library of that name, unless it is accounted for already.
    TDLLInfo* FindUndescribed(std::string_view ADLLName);
    void TryMatchVirtualSBOMs(const TVirtualSBOMIndex& AVirtualSBOMs);
    void TryMatchExternalModules();
    void ReportProjectFolderLibraries() const;

    std::map<std::string, TDLLInfo, TTextLess> FItems;
};

/// For the report: the libraries of a build-data file that the SBOM leaves out, each with its reason, sorted. Throws
/// when the file cannot be read.
TStringArray ExcludedDllLines(const std::string& ABuildDataFile);

} // namespace Kelm::Sbom
