// The tools that read, write, move and delete files on disk. They take no IDE lock and never touch an editor's buffer.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/core/server/Kelm.MCP.SessionContext.h"
#include "mcp/tools/files/Kelm.MCP.File.Call.h"
#include "mcp/tools/files/Kelm.MCP.File.LineRange.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"

namespace Kelm::Mcp {

namespace {

// The 16 MiB written here is the value of WholeFileLimit, which the refusals print themselves; a
// new limit needs this text changed too.
constexpr char ReadDescription[] =
    "Read the contents of a file from disk. Supports any text file, not just units open in the IDE. Use "
    "startLine/endLine to read specific portions of large files. Files larger than 16 MiB are read only in part: "
    "without startLine/endLine the call is refused before reading, with them only those lines are read (at most 16 "
    "MiB of text). Returns the file content with line numbers. Reads as UTF-8 with BOM auto-detection. Uses project "
    "directory as default base path. For files open in the IDE, prefer editor_get_unit_source or "
    "editor_get_lines_range instead - they read from the IDE buffer and reflect unsaved changes.";

// The extensions that get a mark are named here and again at the bom argument; both must agree
// with what RequestedEncoding chooses for a new file.
constexpr char WriteDescription[] =
    "Write content to a file on disk. Creates parent directories if needed. Line endings are always written as CRLF, "
    "whatever the file type; lineEndingsConverted in the response counts the line breaks of the content that were not "
    "CRLF (bare LF or CR). Encoding: by default an existing file's encoding/BOM is preserved; a NEW file gets "
    "UTF-8+BOM for Delphi sources (.pas, .dpr, .dpk, .inc) and UTF-8 without BOM otherwise - a .dfm too, as the IDE "
    "writes it. Override via the encoding parameter. Uses project directory as default base path. Destructive "
    "operation. IMPORTANT: Refuses to operate on files currently open in the IDE to prevent data loss. For an open "
    "source file use editor_replace_block / editor_insert_block instead; an open form file (.dfm) belongs to the "
    "designer_* tools, an open project or project group to the project_* tools. Refuses the settings file of the MCP "
    "server (mcp-config.json), which a person changes on the options page.";

constexpr char ExistsDescription[] =
    "Check if a file or directory exists. Returns existence, type (file/directory), size, and last modified "
    "timestamp. Uses project directory as default base path.";

constexpr char CreateDirectoryDescription[] =
    "Create a directory (mkdir -p equivalent). Creates parent directories as needed. Uses project directory as "
    "default base path.";

constexpr char MoveDescription[] =
    "Move or rename a file (mv equivalent). Creates target directory if needed. Uses project directory as default "
    "base path. Destructive operation. Refuses a source that is open in the IDE, naming the way that fits the kind of "
    "file (as file_delete does), and a target the IDE holds as a module. Refuses the settings file of the MCP server "
    "(mcp-config.json) as source or target.";

constexpr char DeleteDescription[] =
    "Delete a file from disk (rm equivalent). Very destructive operation. Does NOT delete directories. Uses project "
    "directory as default base path. Refuses to delete files currently open in the IDE; the answer names the way out "
    "for the kind of file (editor_close_file for a unit, project_remove_from_group for the files of an open project). "
    "Refuses the settings file of the MCP server (mcp-config.json).";

struct TReadArgs
{
    TPathArg FilePath{"filePath", "Full or relative path to the file to read", Required};
    TArg<int> StartLine{"startLine", "First line to read (1-based, default: 1; 0 counts as 1)"};
    TArg<int> EndLine{"endLine", "Last line to read (1-based; 0 or omitted: to the end)"};
};

struct TWriteArgs
{
    TPathArg FilePath{"filePath", "Full or relative path to the file to write", Required};
    TArg<std::string> Content{"content", "The text content to write to the file", Required};
    TArg<std::string> Encoding{
        "encoding",
        "Output encoding family: auto (default; preserve an existing file's encoding, extension-default for a new file), utf-8, utf-8-bom, utf-16le, utf-16be. Any other value is rejected.",
        Optional, EncodingNames()};
    TArg<std::string> Bom{
        "bom",
        "Write a byte-order mark: auto (default; preserve existing, or by extension for a new file - .pas/.dpr/.dpk/.inc get a BOM, a .dfm none; utf-16 always gets a BOM), true, false. Any other value is rejected.",
        Optional, BomChoices()};
};

struct TExistsArgs
{
    TPathArg FilePath{"filePath", "Full or relative path to check", Required};
};

struct TCreateDirectoryArgs
{
    TPathArg Path{"path", "Full or relative path of the directory to create", Required};
};

struct TMoveArgs
{
    TPathArg SourcePath{"sourcePath", "Full or relative path of the source file", Required};
    TPathArg TargetPath{"targetPath", "Full or relative path of the target file", Required};
};

struct TDeleteArgs
{
    TPathArg FilePath{"filePath", "Full or relative path of the file to delete", Required};
};

// Gives 0 for a path without facts, such as a file that went away meanwhile, rather than failing
// the call.
uint64_t SizeOf(const std::string& APath)
{
    return GetFileFacts(APath).value_or(TFileFacts()).Size;
}

// Refuses a secret file before any byte is read, then leaves the lines to ReadLineRange. The size
// limit binds a request for the whole file here and the text of the requested lines there.
TMcpToolResult Read(const TReadArgs& AArgs)
{
    const auto path = RequireFile(PathArg(AArgs.FilePath));
    RefuseIfAny(SecretFileRefusal(path));
    // A startLine of 0 becomes 1, since lines count from 1 and the answer repeats the number.
    const int first = std::max(ArgInt(AArgs.StartLine, 1, 0), 1);
    const int last = ArgInt(AArgs.EndLine, 0, 0);
    if (const auto tooLarge = WholeFileLimitError(path); !tooLarge.empty() && first == 1 && last == 0)
        return JsonErrorResult(Format(FileErrors::ReadTooLarge, tooLarge));

    auto range = FailingAs(FileErrors::CannotReadFile, [&] { return ReadLineRange(path, first, last); });
    // Cut to the lines there are: an endLine of 99 in a file of 4 lines is answered as 4. A
    // startLine past the end is answered as given, with empty content.
    const int64_t end = last > 0 ? std::min<int64_t>(last, range.TotalLines) : range.TotalLines;
    auto answer =
        TJson::Object({{"file", path}, {"totalLines", range.TotalLines}, {"startLine", first}, {"endLine", end}});
    return JsonResult(answer.Add("content", std::move(range.Listing)));
}

// Replaces the whole content, with CR LF at each break, and creates the folders it needs. Open
// files and guarded files are refused before the lock is taken or a folder made.
TMcpToolResult Write(const TWriteArgs& AArgs)
{
    const auto path = PathArg(AArgs.FilePath);
    RefuseIfAny(FileChangeRefusal(path, foWrite));
    const auto content = ArgString(AArgs.Content);
    // Taken before RequestedEncoding, which may settle on the encoding the file has now; another
    // tool's rewrite in between would make that choice stale.
    const auto lock = LockFileChanges();
    const auto encoding = RequestedEncoding(AArgs.Encoding, AArgs.Bom, path);
    // Takes back the folders it made unless Keep is reached, so a write that throws leaves no
    // empty folders behind.
    TNewFolders folders(ExtractFileDir(path));
    WriteTextFileEncoded(path, NormalizeLineBreaks(content), encoding);
    folders.Keep();
    // The count is taken from the content as passed in, not as written: of the breaks in "a LF b
    // CR c CR LF" two were converted. The size is that on disk, mark included.
    return JsonResult(TJson::Object({{"file", path},
                                     {"written", true},
                                     {"size", SizeOf(path)},
                                     {"lineEndingsConverted", CountBareLineBreaks(content)},
                                     {"encoding", FileEncodingName(encoding)}}));
}

// Answers for a missing path too, with all three flags false, instead of refusing. Something that
// is neither a regular file nor a folder gets the same flags.
TMcpToolResult Exists(const TExistsArgs& AArgs)
{
    const auto path = PathArg(AArgs.FilePath);
    const auto facts = GetFileFacts(path).value_or(TFileFacts());
    auto answer = TJson::Object({{"path", path},
                                 {"exists", facts.IsRegular || facts.IsDirectory},
                                 {"isFile", facts.IsRegular},
                                 {"isDirectory", facts.IsDirectory}});
    // A folder has no size or time in the answer, so callers must not count on these entries.
    if (facts.IsRegular)
        answer.Add("size", facts.Size).Add("modified", FormatLocalTime(facts.Modified));
    return JsonResult(answer);
}

// Succeeds on a folder that is already there and says so, which makes a repeated call harmless.
// Only a folder to be made is checked against the guarded settings files, whose place it could
// take.
TMcpToolResult CreateDirectory(const TCreateDirectoryArgs& AArgs)
{
    const auto path = PathArg(AArgs.Path);
    const bool exists = DirectoryExists(path);
    if (!exists) {
        RefuseIfAny(ConfigFileRefusal(path));
        ForceDirectories(path);
    }
    return JsonResult(TJson::Object({{"path", path}, {"created", !exists}, {"alreadyExists", exists}}));
}

// Checks arguments, source, guarded files and open files first and the target last, under the
// lock, because another tool may create the target up to then. An existing target is refused, not
// replaced.
TMcpToolResult Move(const TMoveArgs& AArgs)
{
    // Looked at before PathArg so that one answer names both arguments.
    if (ArgString(AArgs.SourcePath).empty() || ArgString(AArgs.TargetPath).empty())
        return JsonErrorResult(Format(FileErrors::MoveArgsRequired));
    const auto source = PathArg(AArgs.SourcePath);
    const auto target = PathArg(AArgs.TargetPath);
    if (!FileExists(source))
        return JsonErrorResult(Format(FileErrors::SourceNotFound, source));
    RefuseIfAny(ConfigFileRefusal(source));
    RefuseIfAny(ConfigFileRefusal(target));
    RefuseIfAny(FileChangeRefusal(source, foMove));
    const auto lock = LockFileChanges();
    // Asked before FileExists, since a new module that was never saved has a name but no file; its
    // first save would overwrite what was moved there.
    if (IsFileOpenInIDE(target))
        return JsonErrorResult(Format(FileErrors::TargetOpen, target));
    if (FileExists(target))
        return JsonErrorResult(Format(FileErrors::TargetExists, target));

    // As in Write, folders made for the target go again if the move fails.
    TNewFolders folders(ExtractFileDir(target));
    MoveFile(source, target);
    folders.Keep();
    return JsonResult(TJson::Object({{"source", source}, {"target", target}, {"moved", true}}));
}

// RequireFile turns away folders and missing paths, so a second delete of one path is refused.
TMcpToolResult Delete(const TDeleteArgs& AArgs)
{
    const auto path = RequireFile(PathArg(AArgs.FilePath));
    RefuseIfAny(FileChangeRefusal(path, foDelete));
    const auto lock = LockFileChanges();
    // Read before the delete, as there is nothing left to measure after it.
    const auto size = SizeOf(path);
    DeleteFile(path);
    return JsonResult(TJson::Object({{"file", path}, {"deleted", true}, {"size", size}}));
}

} // namespace

void RegisterFileTools(TToolRegistry& ARegistry)
{
    // The family covers the tools added below, whose refusals FileErrorText shows in the Kelm
    // tab's language.
    const TToolFamily family(ARegistry, FileErrorText);
    ARegistry.Add(
        {.Name = "file_read", .Description = ReadDescription, .Annotations = {.ReadOnly = true}, .ReturnType = mrtJson},
        Read);
    ARegistry.Add({.Name = "file_write",
                   .Description = WriteDescription,
                   .Annotations = {.Destructive = true, .Idempotent = true},
                   .ReturnType = mrtJson},
                  Write);
    ARegistry.Add({.Name = "file_exists",
                   .Description = ExistsDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  Exists);
    ARegistry.Add({.Name = "file_create_directory",
                   .Description = CreateDirectoryDescription,
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  CreateDirectory);
    ARegistry.Add({.Name = "file_move",
                   .Description = MoveDescription,
                   .Annotations = {.Destructive = true},
                   .ReturnType = mrtJson},
                  Move);
    ARegistry.Add({.Name = "file_delete",
                   .Description = DeleteDescription,
                   .Annotations = {.Destructive = true, .Idempotent = true},
                   .ReturnType = mrtJson},
                  Delete);
}

} // namespace Kelm::Mcp
