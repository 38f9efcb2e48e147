// What the two branches of project_create share: its checked arguments, the targets it may replace, the byte-order
// mark of new sources and the shape of its answers. Main thread only, unless noted.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "platform/ide/Module.h"
#include "platform/ide/Project.h"
#include "platform/runtime/Json.h"

#include <memory>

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

/// The files that a creation replaces, moved aside until it has succeeded, so that a failed one leaves them as they
/// were.
class TReplacedTargets
{
public:
    TReplacedTargets() = default;
    TReplacedTargets(TReplacedTargets&&) noexcept = default;
    TReplacedTargets& operator=(TReplacedTargets&&) noexcept = default;
    ~TReplacedTargets();

    /// Moves the file aside; throws when it cannot.
    void Add(const std::string& AFile);
    /// The creation went through: the old files go.
    void Commit();

private:
    std::vector<std::pair<std::string, std::string>> FMoved;
};

/// Refuses a target that is open in the IDE, the server's settings file, or one that exists without overwrite;
/// with overwrite, existing targets are moved aside into AReplaced.
std::string CheckTargetFiles(const TStringArray& AFiles, bool AOverwrite, TReplacedTargets& AReplaced);
/// Those of the files that exist, in list order.
TJson ExistingFilesJson(const TStringArray& AFiles);

/// The IDE saves a new source without a byte-order mark; this writes it again with one and reloads it. Appends the
/// file to AAdded when it did, else returns a note (empty when there was nothing to do).
std::string EnsureUtf8Bom(const TRef<IOTAModule>& AModule, const std::string& AFile, TStringArray& AAdded);
void AddUtf8BomAdded(TJson& AAnswer, const TStringArray& AAdded);

/// Empty when the project says nothing.
std::string ProjectFrameworkType(const IOTAProject& AProject);

TMcpToolResult CreateNewProject(const TCreateArgs& AArgs);
TMcpToolResult CreateNewModule(const TCreateArgs& AArgs);

} // namespace Kelm::Mcp
