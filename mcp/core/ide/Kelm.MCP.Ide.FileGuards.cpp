#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"

#include "common/plugin/Kelm.Plugin.SettingsFiles.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Wordings.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/DataProtection.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/Registry.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace Kelm::Mcp {

namespace {

TStringArray OpenFiles()
{
    TStringArray files;
    for (const auto& module : GetOpenModules())
        std::ranges::move(ModuleFileNames(module), std::back_inserter(files));
    return files;
}

std::string WriteRefusal(std::string_view AExtension)
{
    if (SameText(AExtension, ".groupproj"))
        return Format(IdeErrors::WriteOpenGroup);
    if (SameText(AExtension, ".dproj"))
        return Format(IdeErrors::WriteOpenProject);
    if (MatchText(AExtension, {".dfm", ".fmx"}))
        return Format(IdeErrors::WriteOpenForm);
    return Format(IdeErrors::WriteOpenFile);
}

std::string RemovalRefusal(std::string_view AExtension, TFileOperation AOperation)
{
    const bool deleting = AOperation == foDelete;
    if (SameText(AExtension, ".groupproj"))
        return deleting ? Format(IdeErrors::DeleteOpenGroup) : Format(IdeErrors::MoveOpenGroup);
    if (MatchText(AExtension, {".dproj", ".dpr", ".dpk"}))
        return deleting ? Format(IdeErrors::DeleteOpenProject) : Format(IdeErrors::MoveOpenProject);
    if (MatchText(AExtension, {".dfm", ".fmx"}))
        return deleting ? Format(IdeErrors::DeleteOpenForm) : Format(IdeErrors::MoveOpenForm);
    return deleting ? Format(IdeErrors::DeleteOpenFile) : Format(IdeErrors::MoveOpenFile);
}

/// Whether APath names a file that ANames accepts, or makes a folder of one on its way: a write below a folder that
/// does not exist yet makes every missing folder, and one in the place of a settings file that is not there yet would
/// keep its owner from ever writing it.
bool Reaches(std::string_view APath, const std::function<bool(std::string_view)>& ANames)
{
    if (ANames(APath))
        return true;
    for (auto folder = ExtractFileDir(APath); !folder.empty() && !PathExists(folder);) {
        if (ANames(folder))
            return true;
        auto parent = ExtractFileDir(folder);
        if (parent == folder)
            break;
        folder = std::move(parent);
    }
    return false;
}

bool ReachesFile(std::string_view APath, std::string_view AFile)
{
    return Reaches(APath, [AFile](std::string_view APathOnTheWay) { return MayNameFile(APathOnTheWay, AFile); });
}

constexpr std::string_view ConnectionFileSuffix = ".db.json";

/// The project or project group whose connection file the path names, through a link too; empty for none.
std::string ConnectionFileOwner(std::string_view APath)
{
    for (const auto& path : {std::string(APath), RealPath(APath)}) {
        const auto name = ExtractFileName(path);
        if (!IsConnectionFileName(name))
            continue;
        const auto stem = CombinePath(ExtractFileDir(path), name.substr(0, name.size() - ConnectionFileSuffix.size()));
        for (const auto* extension : {".dproj", ".groupproj"})
            if (auto owner = LocateFile(stem + extension))
                return std::move(*owner);
    }
    return "";
}

std::string ConnectionFileRefusal(std::string_view APath)
{
    std::string owner;
    Reaches(APath, [&owner](std::string_view APathOnTheWay) {
        owner = ConnectionFileOwner(APathOnTheWay);
        return !owner.empty();
    });
    if (owner.empty())
        return "";
    return Format(IdeErrors::ConnectionFile, ChangeFileExt(owner, std::string(ConnectionFileSuffix)),
                  ExtractFileName(owner));
}

} // namespace

std::vector<TGuardedFile> GuardedSettingsFiles()
{
    return {
        // The path that Config() reads, without its lock: the write guard asks for this list inside a save.
        {SuiteSettingsFile("mcp-config.json"), IdeErrors::HoldsServerSettings.English,
         IdeErrors::ServerSettingsChangedBy.English},
        {SuiteSettingsFile("inkseal.json"), IdeErrors::HoldsSigningSettings.English,
         IdeErrors::SigningSettingsChangedBy.English},
        {SuiteSettingsFile("smartsetup.json"), IdeErrors::HoldsSetupSettings.English,
         IdeErrors::SetupSettingsChangedBy.English},
        {SuiteSettingsFile("db.json"), IdeErrors::HoldsConnections.English, IdeErrors::ConnectionsChangedBy.English},
        {DataProtectionKeyPath(), IdeErrors::HoldsKey.English, IdeErrors::KeyChangedBy.English, true},
        {RegistryFilePath(), IdeErrors::HoldsRegistry.English, IdeErrors::RegistryChangedBy.English},
    };
}

std::optional<std::string> FindOpenFile(std::string_view APath)
{
    const auto path = ExpandFileNameCase(APath);
    for (auto& open : SyncOnMainThread(OpenFiles))
        if (SameFile(open, path) || SameFile(open, APath))
            return std::move(open);
    return std::nullopt;
}

bool IsFileOpenInIDE(std::string_view APath)
{
    return FindOpenFile(APath).has_value();
}

std::string OpenFileRefusal(std::string_view APath, TFileOperation AOperation)
{
    const auto extension = ExtractFileExt(APath);
    return AOperation == foWrite ? WriteRefusal(extension) : RemovalRefusal(extension, AOperation);
}

bool IsConnectionFileName(std::string_view AName)
{
    return AName.size() > ConnectionFileSuffix.size() && EndsWithText(AName, ConnectionFileSuffix);
}

std::string ConfigFileRefusal(std::string_view APath)
{
    for (const auto& file : GuardedSettingsFiles())
        if (ReachesFile(APath, file.Path))
            return Format(IdeErrors::SettingsFile, file.Path, file.Holds, file.ChangedBy);
    return ConnectionFileRefusal(APath);
}

std::string OtherNameRefusal(const TWriteTarget& ATarget)
{
    const auto path = ExpandFileName(ATarget.Name);
    // Where the system resolves the entry, through the folder that the writer holds, "..", links and all.
    const auto real = RealPath(ATarget.Path);
    // Every write asks, so each settings file costs one look: a file that is there is a settings file by another name
    // exactly when it is the same file, which links and hard links are; one that is not there yet, where its real
    // path is one's or its folder is the same folder.
    const auto isGuarded = [&](const std::string& AGuarded) {
        if (ATarget.Identity) {
            const auto guardedFacts = GetFileFacts(AGuarded);
            return guardedFacts && guardedFacts->Identity == *ATarget.Identity;
        }
        return SameFile(ATarget.Path, AGuarded);
    };
    for (const auto& file : GuardedSettingsFiles()) {
        const auto guarded = ExpandFileName(file.Path);
        if (path != guarded && isGuarded(guarded))
            return Format(IdeErrors::OtherName, path, file.Path,
                          RefusalReason(Format(IdeErrors::SettingsFile, file.Path, file.Holds, file.ChangedBy)));
    }
    // A connection file is written by its own name, also where a link leads to its project's folder.
    if (IsConnectionFileName(ExtractFileName(path)) || !IsConnectionFileName(ExtractFileName(real)))
        return "";
    const auto refusal = ConnectionFileRefusal(real);
    return refusal.empty() ? "" : Format(IdeErrors::OtherName, path, real, RefusalReason(refusal));
}

std::string RefusalReason(std::string_view ARefusal)
{
    constexpr std::string_view prefix = "Error: ";
    return std::string(ARefusal.substr(ARefusal.starts_with(prefix) ? prefix.size() : 0));
}

std::string SecretFileRefusal(std::string_view APath)
{
    return TSecretFileGuard().Refusal(APath);
}

TSecretFileGuard::TSecretFileGuard()
{
    for (auto& file : GuardedSettingsFiles())
        if (file.IsSecret)
            FSecrets.push_back({file, TNamedFile(file.Path)});
}

std::string TSecretFileGuard::Refusal(std::string_view APath) const
{
    for (const auto& secret : FSecrets)
        if (secret.Names.IsNamedBy(APath))
            return Format(IdeErrors::SecretFile, secret.File.Path, secret.File.Holds);
    return "";
}

std::string FileChangeRefusal(std::string_view APath, TFileOperation AOperation)
{
    if (auto refusal = ConfigFileRefusal(APath); !refusal.empty())
        return refusal;
    const auto open = FindOpenFile(APath);
    return open ? OpenFileRefusal(*open, AOperation) : "";
}

TRef<IOTASourceEditor> FindEditableSourceEditor(const std::string& AFile)
{
    auto editor = FindFileSourceEditor(AFile, true);
    if (auto refusal = ConfigFileRefusal(editor->GetFileName()); !refusal.empty())
        throw EToolRefusal(refusal);
    return editor;
}

std::string SettingsModuleRefusal(const TRef<IOTAModule>& AModule)
{
    for (const auto& file : ModuleFileNames(AModule))
        if (auto refusal = ConfigFileRefusal(file); !refusal.empty())
            return refusal;
    return "";
}

std::string UnsavedSettingsRefusal()
{
    for (const auto& module : GetOpenModules())
        if (auto refusal = SettingsModuleRefusal(module); !refusal.empty() && ModuleHasModifiedEditor(module))
            return refusal;
    return "";
}

} // namespace Kelm::Mcp
