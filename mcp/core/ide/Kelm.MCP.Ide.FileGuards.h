// Files that tools must not change on disk: those the IDE holds open, and the settings that only a person changes
// (the server's own, the signing settings, the SmartSetup settings, the user's database connections, the key of stored
// secrets and the IDE's registry), which tools may not change in an editor either; of these, the key of stored secrets
// is not read by any tool. The guards see through symbolic and hard links, and a check that fails throws, so it never
// lets a change through. Any thread, but for the two that touch the IDE's modules.
#pragma once

#include "platform/ide/Editor.h"
#include "platform/ide/Module.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/WriteGuard.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Mcp {

enum TFileOperation { foWrite, foDelete, foMove };

struct TGuardedFile
{
    std::string Path;
    std::string_view Holds;
    std::string_view ChangedBy;
    /// Its bytes are a secret, which no tool hands to an agent either: beside the stored ciphertexts the key is the
    /// secrets in the clear.
    bool IsSecret = false;
};

/// The settings that hold secrets, name programs that the IDE runs or decide what tools may do: the one list that
/// every guard reads. Asked anew each time: they lie below the application-data folder, which a test may move.
std::vector<TGuardedFile> GuardedSettingsFiles();

/// The IDE's name for the file, which may differ from the path of a link to it; nothing if it is not open.
std::optional<std::string> FindOpenFile(std::string_view APath);
bool IsFileOpenInIDE(std::string_view APath);

/// Why an open file of that kind is refused, and which tool to use instead.
std::string OpenFileRefusal(std::string_view APath, TFileOperation AOperation);
/// Whether the name is that of a project's or project group's own database connections, "<project>.db.json", which
/// name what a connection opens as db.json does.
bool IsConnectionFileName(std::string_view AName);
/// Empty unless the path leads to one of the settings files that only a person changes, or to the connection file
/// beside a project or project group, or below its name, where writing would make a folder of a file that is not
/// there yet.
std::string ConfigFileRefusal(std::string_view APath);
/// Empty unless the target reaches one of these files under a name other than its own: through a link, a linked
/// folder, ".." after a link or another name of a hard link. The refusal names both and goes on inside another text.
/// Whoever writes such a file names it by its own name, so no writer of the process may do so by another (the write
/// guard of platform/os/WriteGuard.h). Any thread; writes nothing.
std::string OtherNameRefusal(const TWriteTarget& ATarget);
/// A refusal without its "Error: ", to go on inside another text.
std::string RefusalReason(std::string_view ARefusal);

/// Empty unless the path leads to a file whose bytes are a secret, which no tool reads for an agent.
std::string SecretFileRefusal(std::string_view APath);

/// `SecretFileRefusal` for the many files of one search, with the secret files looked up once at its start. Any
/// thread.
class TSecretFileGuard
{
public:
    TSecretFileGuard();

    std::string Refusal(std::string_view APath) const;

private:
    struct TSecret
    {
        TGuardedFile File;
        TNamedFile Names;
    };
    std::vector<TSecret> FSecrets;
};

/// The first of the two refusals that applies; empty if the file may be changed.
std::string FileChangeRefusal(std::string_view APath, TFileOperation AOperation);

/// The editor of an open file whose text a tool is about to change, brought to the front. Throws EToolRefusal for
/// a guarded settings file. Main thread only.
TRef<IOTASourceEditor> FindEditableSourceEditor(const std::string& AFile);
/// Empty unless the module or one of its files is a guarded settings file, which a tool saves neither. Main thread
/// only.
std::string SettingsModuleRefusal(const TRef<IOTAModule>& AModule);
/// Empty unless a guarded settings file is open with unsaved changes, which the IDE's Save All, and a build before it
/// starts, would write. Main thread only.
std::string UnsavedSettingsRefusal();

} // namespace Kelm::Mcp
