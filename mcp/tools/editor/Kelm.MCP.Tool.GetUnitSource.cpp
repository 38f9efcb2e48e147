/*
 * Returns the text of a unit, from the editor buffer if the file is open and from disk otherwise.
 * GetUnitSource checks the name and moves to the main thread, where ReadUnit looks for an open
 * editor, first by the name as given and then by the path that ResolveUnitFile finds. Only
 * ReadBuffer records the file as read, which the editing tools depend on. On both ways the check
 * for secret files comes before any content is fetched.
 */
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Buffer.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.ReadGuard.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.Shared.h"
#include "platform/os/Files.h"

namespace Kelm::Mcp {
namespace {

constexpr char Description[] =
    "Returns the source code of a specific unit by file name or path. Reads from IDE buffer if open, "
    "otherwise reads directly from disk. Supports .pas, .dpr, .dpk and other text files. Preferred over "
    "file_read for source files - always reflects unsaved editor changes. Registers the file as read for "
    "this session (which the editing tools require) ONLY when it was read from the IDE buffer, i.e. when it "
    "is open. A copy read from disk does not count - it is not the content an edit would be applied to. So "
    "if you intend to EDIT a file that is not open, do not start here: editor_open_file, then "
    "editor_get_lines_range, then edit. Returns the raw source without line numbers; use "
    "editor_get_lines_range when you want the lines anchored to their numbers.";

struct TUnitSourceArgs
{
    TPathArg FileName{"fileName", "File name or full path of the unit to read", RequiredWordedByTool};
};

/// The file on disk for a path, a file name or a unit name.
std::string ResolveUnitFile(const std::string& AFile)
{
    // A path that leads to a file wins over files of that name in the active project.
    if (auto path = ResolveProjectPath(AFile); FileExists(path))
        return path;
    for (auto& path : ActiveProjectFilesNamed(AFile))
        if (FileExists(path))
            return std::move(path);
    // Leaves by exception, so ReadUnit goes on only with a path that was found to exist.
    throw EToolRefusal(Format(TextFileErrors::Failed, Format(TextFileErrors::NotFound), AFile));
}

TMcpToolResult ReadBuffer(const TRef<IOTASourceEditor>& AEditor)
{
    if (auto refusal = SecretFileRefusal(AEditor->GetFileName()); !refusal.empty())
        return ErrorResult(refusal);
    const auto buffer = ReadEditorUtf8(AEditor);
    // Records the raw bytes rather than the decoded text, in which an invalid byte appears as
    // U+FFFD and no longer equals the buffer.
    RecordBufferRead(CurrentReader(), AEditor->GetFileName(), buffer);
    return {Decode(buffer, encUtf8)};
}

TMcpToolResult ReadUnit(const std::string& AFile)
{
    // Asked before any search on disk, so that an open unit not yet saved can be read as well.
    if (const auto editor = FindSourceEditor(TryFindOpenModule(AFile)))
        return ReadBuffer(editor);
    const auto path = ResolveUnitFile(AFile);
    // A relative path finds no module, yet it may lead to an open file whose saved copy is out of date.
    if (const auto editor = FindSourceEditor(TryFindOpenModule(path)); editor && SameFile(editor->GetFileName(), path))
        return ReadBuffer(editor);
    if (auto refusal = SecretFileRefusal(path); !refusal.empty())
        return ErrorResult(refusal);
    try {
        // Not recorded as a read: an edit goes to the editor buffer, whose content may differ from
        // this copy.
        return {ReadAllText(path)};
    } catch (const Exception& error) {
        return ErrorResult(Format(EditorErrors::CannotRead, error.Message()));
    }
}

TMcpToolResult GetUnitSource(const TUnitSourceArgs& AArgs)
{
    const auto file = NonBlankArg(AArgs.FileName, EditorErrors::FileNameRequired.English);
    // Blank names and form files are turned away before the main thread is occupied.
    if (const auto refusal = FormFileRefusal(file); !refusal.empty())
        return ErrorResult(Format(EditorErrors::ReadFormFromDisk, refusal));
    return SyncToolOnMainThread([&] { return ReadUnit(file); });
}

} // namespace

void RegisterUnitSourceTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, EditorErrorText);
    ARegistry.Add({.Name = "editor_get_unit_source", .Description = Description, .Annotations = {.ReadOnly = true}},
                  GetUnitSource);
}

} // namespace Kelm::Mcp
