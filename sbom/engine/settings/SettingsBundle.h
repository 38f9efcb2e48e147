// Settings packages: chosen parts of the SBOM data folder in a ZIP file or a folder, with a manifest of checksums.
// No file is overwritten or deleted before what replaces it is complete on disk. One call at a time.
#pragma once

#include "platform/runtime/Exceptions.h"
#include "sbom/engine/settings/SettingsParts.h"

namespace Kelm::Sbom {

/// The package cannot be used. Raised only while nothing has changed.
struct ESettingsBundleInvalid : Exception
{
    using Exception::Exception;
};

/// A file could not be read or written. An import may have taken over some parts already.
struct ESettingsBundleWrite : Exception
{
    using Exception::Exception;
};

class TSettingsBundle
{
public:
    explicit TSettingsBundle(std::string_view ADataDir);

    /// A target that ends in ".zip" becomes a ZIP file, any other a folder. No parts means all.
    void ExportTo(const std::string& ATarget, TSettingsParts AParts) const;

    /// No parts means those of the package; asking for one that it lacks raises EArgumentException. The whole package
    /// is checked before the first change. A cached configuration does not see the import until ResetConfig.
    void ImportFrom(const std::string& ASource, const TSettingsParts& AParts, TSettingsImportMode AMode, bool ABackup);

    /// Written by the last import, or empty.
    const std::string& BackupFile() const { return FBackupFile; }

private:
    void WriteBackup();

    std::string FDataDir;
    std::string FBackupFile;
};

} // namespace Kelm::Sbom
