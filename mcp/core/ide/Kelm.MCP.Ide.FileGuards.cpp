#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"

#include "common/plugin/Kelm.Plugin.SettingsFiles.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/DataProtection.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/Registry.h"

#include <fmt/format.h>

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
        return "Error: the project group is open in the IDE, which holds it - change it with project_open "
               "(newGroup=false) and project_remove_from_group, then save it with editor_save_all. Do not write it on "
               "disk while it is open: the IDE writes its own state back.";
    if (SameText(AExtension, ".dproj"))
        return "Error: the project file is open in the IDE, which holds it - change it with the project_* tools "
               "(project_set_options, project_add_file, project_remove_file, project_set_config). Do not write it on "
               "disk while it is open: the IDE writes its own state back on the next save.";
    if (MatchText(AExtension, {".dfm", ".fmx"}))
        return "Error: the form file belongs to a unit that is open in the IDE - change it with the designer_* tools "
               "(designer_set_property, designer_add_component, designer_set_event) and read it with "
               "designer_get_dfm_text. Do not close the unit to write the form on disk.";
    return "Error: File is open in the IDE editor - edit it with the editor tools (editor_get_lines_range, then "
           "editor_replace_block). Do not close it to write to disk: the IDE buffer is the source of truth and a disk "
           "edit desyncs it.";
}

std::string RemovalRefusal(std::string_view AExtension, std::string_view AVerbStem)
{
    if (SameText(AExtension, ".groupproj"))
        return fmt::format("Error: the project group is open in the IDE - it cannot be {}ed while it is open.",
                           AVerbStem);
    if (MatchText(AExtension, {".dproj", ".dpr", ".dpk"}))
        return fmt::format("Error: the file belongs to a project that is open in the IDE - take the project out of the "
                           "group (project_remove_from_group) before {}ing its files. editor_close_file would close "
                           "the whole project.",
                           AVerbStem);
    if (MatchText(AExtension, {".dfm", ".fmx"}))
        return fmt::format("Error: the form file belongs to a unit that is open in the IDE - close the unit (.pas) "
                           "with editor_close_file before {}ing it.",
                           AVerbStem);
    return fmt::format(
        "Error: File is open in the IDE editor. Close the file first with editor_close_file before {}ing.", AVerbStem);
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
    return fmt::format("Error: {} holds the database connections of {}, among them the files and servers that they "
                       "open and the client libraries that the IDE loads for them. It is changed only in the MCP "
                       "Server window (tab DB-Connections), by a person, not by a tool.",
                       ChangeFileExt(owner, std::string(ConnectionFileSuffix)), ExtractFileName(owner));
}

} // namespace

std::vector<TGuardedFile> GuardedSettingsFiles()
{
    return {
        {Config().FilePath(), "the settings of the MCP server, among them which IDE windows tools may operate",
         "It is changed only on the options page (Tools > Options > Kelm > MCP Server), by a person, not by a tool. "
         "Read it with file_read or see the values in mcp_server_status."},
        {SuiteSettingsFile("inkseal.json"),
         "the machine's code signing settings, among them the program that signs and the protected password that it "
         "is handed",
         "It is changed only on the options page (Tools > Options > Kelm > Inkseal), by a person, not by a tool. "
         "Sign with inkseal_sign_file; the settings of a project are changed with inkseal_set_config."},
        {SuiteSettingsFile("smartsetup.json"),
         "the settings of the SmartSetup driver, among them the folder whose program the IDE starts",
         "It is changed only on the options page (Tools > Options > Kelm > SmartSetup), by a person, not by a tool."},
        {SuiteSettingsFile("db.json"),
         "the database connections of this user, among them their protected passwords and the client libraries that "
         "the IDE loads for them without asking",
         "It is changed only in the MCP Server window (tab DB-Connections), by a person, not by a tool. db_connect "
         "with an empty connection name lists the connections."},
        {DataProtectionKeyPath(), "the key that protects every secret stored for this user",
         "Replacing it destroys them; no tool changes it.", true},
        {RegistryFilePath(), "the IDE's registry, among them the packages that the IDE loads when it starts",
         "It is changed by the IDE itself, as a person installs packages or sets options, not by a tool."},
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
    return AOperation == foWrite ? WriteRefusal(extension)
                                 : RemovalRefusal(extension, AOperation == foDelete ? "delet" : "mov");
}

bool IsConnectionFileName(std::string_view AName)
{
    return AName.size() > ConnectionFileSuffix.size() && EndsWithText(AName, ConnectionFileSuffix);
}

std::string ConfigFileRefusal(std::string_view APath)
{
    for (const auto& file : GuardedSettingsFiles())
        if (ReachesFile(APath, file.Path))
            return fmt::format("Error: {} holds {}. {}", file.Path, file.Holds, file.ChangedBy);
    return ConnectionFileRefusal(APath);
}

std::string RefusalReason(std::string_view ARefusal)
{
    constexpr std::string_view prefix = "Error: ";
    return std::string(ARefusal.substr(ARefusal.starts_with(prefix) ? prefix.size() : 0));
}

std::string SecretFileRefusal(std::string_view APath)
{
    for (const auto& file : GuardedSettingsFiles())
        if (file.IsSecret && MayNameFile(APath, file.Path))
            return fmt::format("Error: {} holds {}. No tool reads it: with it, every stored secret can be read in the "
                               "clear.",
                               file.Path, file.Holds);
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
