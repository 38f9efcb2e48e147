// "config.json" of the data folder: the settings that the engine and the IDE plug-in share. Reads never fail; a member
// of the wrong kind reads as its default. Setters change only the memory until the caller saves. No lock.
#pragma once

#include "platform/runtime/Text.h"
#include "sbom/engine/document/Tools.global.Records.h"

namespace Kelm::Sbom {

// Passive reads the ".git" folder, active runs git.
enum TGitScanMode { gmPassive, gmActive };

// What a project's SBOM settings start from.
struct TSBOMProjectDefaults
{
    TSBOMSupplier Supplier;
    TSBOMSupplier Manufacturer;
    std::string License;
    std::string Configurations; // names joined with ";"
    bool BsiProfile = false;
    std::string SecurityEmail;
    std::string SecurityUrl;
    std::string SecurityTxt;

    bool operator==(const TSBOMProjectDefaults&) const = default;
};

// Trimmed and without "mailto:".
std::string NormalizeSecurityEmail(std::string_view AText);

// Folder names, and patterns after "re:", that are never the root of a package.
TStringArray DefaultSkipDirs();

class TConfig
{
public:
    // The file of the current data folder.
    TConfig();
    // Completes the file with the defaults and saves it if that changed it. A damaged file is copied aside first, or
    // else never overwritten.
    explicit TConfig(std::string AFilePath);

    const std::string& FilePath() const { return FFilePath; }
    const TJson& CfgJson() const { return FCfgJson; }
    TJson& CfgJson() { return FCfgJson; }

    // Raises EOSError.
    void SaveConfig();
    // Logs a failure instead.
    bool TrySaveConfig(std::string* AError = nullptr);

    TStringArray SkipDirs() const;
    // The defaults that the user has been offered, so that later additions can be told from entries they removed.
    TStringArray KnownSkipDirDefaults() const;
    // Folders above which no package root is searched; they may hold macros.
    TStringArray Ceilings() const;
    void SetPackageDetection(const TStringArray& ASkipDirs, const TStringArray& AKnownDefaults,
                             const TStringArray& ACeilings);

    // In lower case.
    TStringArray LinuxSystemLibraries() const;

    TSBOMProjectDefaults ProjectDefaults() const;
    void SetProjectDefaults(const TSBOMProjectDefaults& ADefaults);

    TGitScanMode GitScanMode() const;
    void SetGitScanMode(TGitScanMode AMode);
    // "memmap" in any case; everything else selects the IDE's dump tool.
    std::string PEScanMethod() const;
    void SetPEScanMethod(std::string_view AMethod);

private:
    void Load();
    bool TryBackUp() const;

    std::string FFilePath;
    TJson FCfgJson = TJson::Object();
    bool FBackupPending = false;
};

// The module's own instance, loaded on first use. ResetConfig ends it, and with it every reference to it.
TConfig& GetConfig();
void ResetConfig();

} // namespace Kelm::Sbom
