// What the two branches of project_create share: its checked arguments, the targets it writes or replaces, the
// byte-order mark of new sources and the shape of its answers. Main thread only, unless noted.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "platform/ide/Module.h"
#include "platform/ide/Project.h"
#include "platform/os/FileWrite.h"
#include "platform/runtime/Json.h"

#include <memory>
#include <optional>

namespace Kelm::Mcp {

struct TCreateArgs
{
    /// One of the nine kinds, lower case.
    std::string Kind;
    /// Unit or project name without extension, dots allowed; for "text" the file name.
    std::string Name;
    std::string Path;
    std::string Project;
    /// "VCL", "FMX" or "None"; empty when not given.
    std::string Framework;
    /// Without its leading "T".
    std::string Ancestor;
    std::string FormName;
    /// Line breaks already CR LF.
    std::string Source;
    std::string FormSource;
    size_t LineEndingsConverted = 0;
    bool AddToProject = true;
    /// In the IDE's writing; the first becomes the active one.
    TStringArray Platforms;
    bool MainForm = false;
    bool Open = true;
    bool Overwrite = false;
};

bool IsProjectKind(std::string_view AKind);
bool IsFormKind(std::string_view AKind);

/// What a creation writes, held until it has succeeded: the files it replaces are moved aside, and a failed one
/// removes the files and folders it made and puts the old files back, so that it leaves the disk as it was.
class TCreationTargets
{
public:
    TCreationTargets() = default;
    TCreationTargets(const TCreationTargets&) = delete;
    TCreationTargets& operator=(const TCreationTargets&) = delete;
    ~TCreationTargets();

    /// Moves the file aside; throws when it cannot.
    void Replace(const std::string& AFile);
    /// A file that the creation may write beside its targets; one that exists already is none of its making.
    void Expect(const std::string& AFile);
    /// Creates the folder and its missing parents; throws as ForceDirectories.
    void MakeFolder(std::string_view AFolder);
    /// The creation went through: the old files go, and what it wrote stays.
    void Commit();

private:
    void Undo() noexcept;

    std::unique_ptr<TNewFolders> FFolders;
    TStringArray FNew;
    std::vector<std::pair<std::string, std::string>> FMoved;
};

/// Refuses a target that is open in the IDE, the server's settings file, or one that exists without overwrite;
/// with overwrite, existing targets are moved aside into ATargets, and the others are expected there.
std::string CheckTargetFiles(const TStringArray& AFiles, bool AOverwrite, TCreationTargets& ATargets);
/// Those of the files that exist, in list order.
TJson ExistingFilesJson(const TStringArray& AFiles);

/// The IDE saves a new source without a byte-order mark; this writes it again with one and reloads it. Appends the
/// file to AAdded when it did, else returns a note (empty when there was nothing to do).
std::string EnsureUtf8Bom(const TRef<IOTAModule>& AModule, const std::string& AFile, TStringArray& AAdded);
void AddUtf8BomAdded(TJson& AAnswer, const TStringArray& AAdded);

/// What the first save of a new module threw, or why it did not save; nothing when it saved. Left open, a module that
/// was never saved would hold its name, so a creation takes it back when this says something.
std::optional<std::string> FirstSaveFailure(IOTAModule& AModule);

/// Empty when the project says nothing.
std::string ProjectFrameworkType(const IOTAProject& AProject);

TMcpToolResult CreateNewProject(const TCreateArgs& AArgs);
TMcpToolResult CreateNewModule(const TCreateArgs& AArgs);

} // namespace Kelm::Mcp
