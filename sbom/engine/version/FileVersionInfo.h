// The version facts of a program or library that an SBOM cares about. The file is never loaded. Any thread.
#pragma once

#include "platform/os/VersionResource.h"

namespace Kelm::Sbom {

/// How far the reading got.
enum TFileVersionState { fvNoResource, fvUnreadable, fvNoStrings, fvComplete };

struct TFileVersionInfo
{
    TFileVersionState State = fvNoResource;
    std::string FixedVersion; ///< "1.13.0.42", whatever the text FileVersion says.
    std::string FileVersion;
    std::string ProductName;
    std::string FileDescription;
    std::string CompanyName;
    std::string LegalCopyright;

    /// Never fails: every problem shows in State and in empty texts.
    static TFileVersionInfo Read(std::string_view APath)
    {
        constexpr TFileVersionState states[] = {fvNoResource, fvUnreadable, fvNoStrings, fvComplete};
        const auto resource = ReadVersionResource(APath);
        return {.State = states[static_cast<int>(resource.State)],
                .FixedVersion = resource.FileVersionText(),
                .FileVersion = resource.Value("FileVersion"),
                .ProductName = resource.Value("ProductName"),
                .FileDescription = resource.Value("FileDescription"),
                .CompanyName = resource.Value("CompanyName"),
                .LegalCopyright = resource.Value("LegalCopyright")};
    }
};

} // namespace Kelm::Sbom
