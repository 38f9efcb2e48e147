/*
 * Keeps config.json as a JSON tree; getters convert from it at every call and setters write into
 * it, so there is no second copy to keep in step. Construction loads the file, completes the tree
 * and saves it if that made a difference. Each save passes a gate: while FBackupPending is set,
 * the damaged file must first be copied aside. GetConfig shares one instance, whose path is fixed
 * when it is built.
 */
#include "sbom/engine/environment/SbomConfig.h"

#include "platform/os/FileWrite.h"
#include "platform/os/OsError.h"
#include "platform/os/Path.h"
#include "platform/runtime/DateTime.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/environment/SbomConfig.Defaults.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

namespace Kelm::Sbom {

namespace {

// Empty until the first GetConfig and again after ResetConfig.
std::optional<TConfig> Current;

// Trimmed, without the empty ones.
TStringArray TextsOf(const TJson& AArray)
{
    TStringArray texts;
    for (const auto& item : AArray.Items())
        if (auto text = Trim(item.Text()); !text.empty())
            texts.push_back(std::move(text));
    return texts;
}

TJson CleanArray(const TStringArray& ATexts)
{
    // Goes through a JSON array so that setters clean texts by the same rule as the getters: {"
    // lib ", ""} becomes ["lib"].
    return TJson::ArrayOf(TextsOf(TJson::ArrayOf(ATexts)));
}

void AddUnlessBlank(TJson& AObject, const char* AName, std::string_view AText)
{
    if (const auto text = TrimView(AText); !text.empty())
        AObject.Add(AName, text);
}

} // namespace

std::string NormalizeSecurityEmail(std::string_view AText)
{
    constexpr std::string_view Scheme = "mailto:";
    const auto text = TrimView(AText);
    return Trim(StartsWithText(text, Scheme) ? text.substr(Scheme.size()) : text);
}

// GetConfigDir runs before the file is looked for, so a configuration taken over from the former
// location is already in place when loading starts.
TConfig::TConfig() : TConfig(CombinePath(GetConfigDir(), "config.json")) {}

TConfig::TConfig(std::string AFilePath) : FFilePath(std::move(AFilePath))
{
    if (FileExists(FFilePath))
        Load();
    // This copy must be taken before the defaults are added. After a failed load it is an empty
    // object, so the completed tree differs and the save below makes the backup at once.
    const auto loaded = FCfgJson;
    CompleteConfigDefaults(FCfgJson);
    if (FCfgJson != loaded)
        TrySaveConfig();
}

void TConfig::Load()
{
    // Set before reading, so that every early exit, by a wrong kind of content or by an exception,
    // leaves it set. Only a complete load clears it. A missing file never gets here and needs no
    // backup.
    FBackupPending = true;
    try {
        auto loaded = LoadJsonObject(FFilePath);
        if (!loaded)
            return LOG.Log(Format(LogLines::ConfigConfigJsonIsNot.English, FFilePath), llWarning);
        FCfgJson = std::move(*loaded);
        FBackupPending = false;
    } catch (const Exception& error) {
        LOG.Log(Format(LogLines::ConfigErrorLoadingConfigJson.English, error.what()), llWarning);
    }
}

bool TConfig::TryBackUp() const
{
    // In this format "nn" means minutes, since "mm" is the month.
    const auto backup = FFilePath + ".bak." + FormatDateTime("yyyymmdd-hhnnss", Now());
    try {
        CopyFile(FFilePath, backup);
    } catch (const EOSError& error) {
        LOG.Log(Format(LogLines::ConfigConfigJsonIsUnreadable.English, error.what()), llWarning);
        return false;
    }
    LOG.Log(Format(LogLines::ConfigConfigJsonWasUnreadable.English, backup), llWarning);
    return true;
}

void TConfig::SaveConfig()
{
    // Returns without an exception and leaves the flag set, so the file stays untouched and the
    // next save tries the backup again.
    if (FBackupPending && !TryBackUp())
        return;
    // Cleared once the copy exists, so that later saves do not make another.
    FBackupPending = false;
    // The name is expanded first because a bare "config.json" has no folder part to create.
    ForceDirectories(ExtractFileDir(ExpandFileName(FFilePath)));
    WriteJsonFileAtomic(FFilePath, FCfgJson);
}

bool TConfig::TrySaveConfig(std::string* AError)
{
    std::string reason;
    try {
        SaveConfig();
        // SaveConfig does not raise for a failed backup; the flag that is still set is the only
        // sign of it.
        if (FBackupPending)
            reason = "the unreadable config.json could not be backed up and is not overwritten";
    } catch (const Exception& error) {
        reason = error.what();
        LOG.Log(Format(LogLines::ConfigSettingsNOTSavedTo.English, FFilePath, reason), llError);
    }
    // Written on success too, where it clears the caller's text.
    if (AError)
        *AError = reason;
    return reason.empty();
}

TStringArray TConfig::SkipDirs() const
{
    return TextsOf(FCfgJson["packageDetection"]["skipDirs"]);
}

TStringArray TConfig::KnownSkipDirDefaults() const
{
    return TextsOf(FCfgJson["packageDetection"]["knownDefaults"]);
}

TStringArray TConfig::Ceilings() const
{
    return TextsOf(FCfgJson["packageDetection"]["ceilings"]);
}

void TConfig::SetPackageDetection(const TStringArray& ASkipDirs, const TStringArray& AKnownDefaults,
                                  const TStringArray& ACeilings)
{
    // Find below is dereferenced unchecked, so the object has to exist by then. Members other than
    // the three lists survive.
    if (!FCfgJson["packageDetection"].IsObject())
        FCfgJson.Replace("packageDetection", TJson::Object());
    auto& detection = *FCfgJson.Find("packageDetection");
    detection.Replace("skipDirs", CleanArray(ASkipDirs));
    detection.Replace("knownDefaults", CleanArray(AKnownDefaults));
    detection.Replace("ceilings", CleanArray(ACeilings));
}

TStringArray TConfig::LinuxSystemLibraries() const
{
    auto names = TextsOf(FCfgJson["linuxSystemLibraries"]);
    for (auto& name : names)
        name = LowerCase(name);
    return names;
}

TSBOMProjectDefaults TConfig::ProjectDefaults() const
{
    const auto& json = FCfgJson["projectDefaults"];
    // Configurations are an array in the file but one text here: ["Debug", "Release"] reads as
    // "Debug;Release". The address is normalized again because the file can be edited by hand.
    return {.Supplier = TSBOMSupplier::FromJson(json["supplier"]),
            .Manufacturer = TSBOMSupplier::FromJson(json["manufacturer"]),
            .License = Trim(json["license"].Text()),
            .Configurations = Join(TextsOf(json["configurations"]), ";"),
            .BsiProfile = json["bsiProfile"].AsBool(),
            .SecurityEmail = NormalizeSecurityEmail(json["securityEmail"].Text()),
            .SecurityUrl = Trim(json["securityUrl"].Text()),
            .SecurityTxt = Trim(json["securityTxt"].Text())};
}

void TConfig::SetProjectDefaults(const TSBOMProjectDefaults& ADefaults)
{
    // Starts from an empty object and replaces the old one whole, so a cleared field disappears
    // from the file, and so does any member not written here. Only bsiProfile is written in every
    // case, even when false.
    auto json = TJson::Object();
    if (!ADefaults.Supplier.IsEmpty())
        json.Add("supplier", ADefaults.Supplier.ToJson());
    if (!ADefaults.Manufacturer.IsEmpty())
        json.Add("manufacturer", ADefaults.Manufacturer.ToJson());
    AddUnlessBlank(json, "license", ADefaults.License);
    if (const auto names = SplitTrimmed(ADefaults.Configurations, ";"); !names.empty())
        json.Add("configurations", TJson::ArrayOf(names));
    json.Add("bsiProfile", ADefaults.BsiProfile);
    AddUnlessBlank(json, "securityEmail", NormalizeSecurityEmail(ADefaults.SecurityEmail));
    AddUnlessBlank(json, "securityUrl", ADefaults.SecurityUrl);
    AddUnlessBlank(json, "securityTxt", ADefaults.SecurityTxt);
    FCfgJson.Replace("projectDefaults", std::move(json));
}

TGitScanMode TConfig::GitScanMode() const
{
    return SameText(FCfgJson["gitScanMode"].AsString(), "active") ? gmActive : gmPassive;
}

void TConfig::SetGitScanMode(TGitScanMode AMode)
{
    FCfgJson.Replace("gitScanMode", AMode == gmActive ? "active" : "passive");
}

std::string TConfig::PEScanMethod() const
{
    const auto& method = FCfgJson["peScanMethod"];
    // Any text is passed on, known or not; the default stands in only for a missing value or one
    // of another kind.
    return method.IsString() ? method.AsString() : "memmap";
}

void TConfig::SetPEScanMethod(std::string_view AMethod)
{
    FCfgJson.Replace("peScanMethod", AMethod);
}

TConfig& GetConfig()
{
    if (!Current)
        Current.emplace();
    return *Current;
}

void ResetConfig()
{
    // Changes that were not saved are lost. A new data folder takes effect for the configuration
    // only after this call.
    Current.reset();
}

} // namespace Kelm::Sbom
