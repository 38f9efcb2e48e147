// The tool that reports a file's encoding and line breaks, and rewrites it with others.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/tools/files/Kelm.MCP.File.Analysis.h"
#include "mcp/tools/files/Kelm.MCP.File.Call.h"
#include "platform/os/Path.h"
#include "platform/runtime/Failure.h"

namespace Kelm::Mcp {

namespace {

constexpr char Description[] =
    "Check file encoding, BOM, and line endings. Returns encoding info (UTF-8, UTF-16LE, UTF-16BE, ASCII/ANSI), BOM "
    "presence, line ending type (CRLF/LF/CR/mixed), and line count. A file without BOM is reported as UTF-8 only if "
    "its bytes decode as UTF-8; otherwise it is reported as ANSI (probably cp1252), and fix/encoding/bom are refused "
    "for it - the tools cannot read it as text. A file WITH UTF-8 BOM is checked as well: bytes that are not valid "
    "UTF-8 behind the BOM (the editor tools show them as U+FFFD) are reported under invalidUtf8 (count, and line, "
    "byte column and value of the first one), and fix/encoding/bom are refused for that file too, since rewriting "
    "would replace those bytes. With fix=true, converts LF-only line endings to CRLF (important for Delphi compiler) "
    "- preserving the file's existing encoding. Pass encoding to rewrite the file in a specific encoding. A file open "
    "in the IDE with unsaved changes is refused for fix/encoding/bom - save or close it first, rewriting would drop "
    "the unsaved changes.";

struct TEncodingArgs
{
    TPathArg FilePath{
        "filePath",
        "Full or relative path to the file to check (relative resolves against the active project directory)",
        Required};
    TArg<bool> Fix{"fix", "If true, convert LF to CRLF and save (default: false)"};
    TArg<std::string> Encoding{
        "encoding",
        "If set, rewrite the file in this encoding family (utf-8, utf-8-bom, utf-16le, utf-16be; any other value is rejected). Without it, the existing encoding is preserved."};
    TArg<std::string> Bom{
        "bom",
        "Byte-order mark: auto (preserve; utf-16 always gets a BOM), true, false. With encoding/bom set, the file is rewritten accordingly (even without fix)."};
};

TJson Report(const std::string& APath, const TTextFileAnalysis& AFile, bool AWasFixed)
{
    auto report = TJson::Object({{"file", APath},
                                 {"encoding", AFile.EncodingText()},
                                 {"bom", AFile.BomText()},
                                 {"lineEnding", AFile.Breaks.Name() + (AWasFixed ? " (fixed)" : "")}});
    // The entry appears only if a sequence is invalid, so its presence alone tells a caller that a
    // rewrite will be refused.
    if (const auto& invalid = AFile.InvalidUtf8; invalid.Count > 0)
        report.Add("invalidUtf8", TJson::Object({{"count", invalid.Count},
                                                 {"line", invalid.Line},
                                                 {"column", invalid.Column},
                                                 {"byte", fmt::format("0x{:02x}", invalid.FirstByte)}}));
    report.Add("lineEndingCounts",
               TJson::Object({{"crlf", AFile.Breaks.Pairs}, {"lf", AFile.Breaks.LoneLf}, {"cr", AFile.Breaks.LoneCr}}));
    return report.Add("lineCount", AFile.LineCount()).Add("sizeBytes", AFile.Size);
}

/// Main thread only. Returns the file by which to open the module again, which for a form is its unit.
std::optional<std::string> CloseModuleIfUnmodified(const std::string& APath, const std::string& AOpenFile)
{
    // Closing one of these would close the whole project, so they are refused even without
    // changes, and before the module is looked up.
    if (MatchText(ExtractFileExt(AOpenFile), {".groupproj", ".dproj", ".dpr", ".dpk"}))
        throw EToolRefusal(Format(FileErrors::InOpenProject, APath));
    const auto module = RequireModuleServices()->FindModule(AOpenFile);
    if (!module)
        return std::nullopt;
    if (module->IsModified())
        throw EToolRefusal(Format(FileErrors::OpenWithChanges, APath));
    // Taken before the close, after which the module must not be asked any more.
    auto fileName = module->GetFileName();
    module->CloseModule(true);
    return fileName;
}

/// Main thread only.
void ReopenFileInIde(const std::string& APath)
{
    if (const auto actions = GetHostService<IOTAActionServices>())
        actions->OpenFile(APath);
}

// Holds the lock over reading, checking and writing, so the text written back is the one on disk
// now and not the one CheckEncoding analyzed. A refusal is thrown as an ordinary failure, which
// lets Rewrite open the module again before it reports.
void RewriteOnDisk(const std::string& APath, bool AFix, TFileEncodingChoice AEncoding)
{
    // The user may have saved the file since it was first read.
    const auto lock = LockFileChanges();
    const auto file = AnalyzeTextFile(APath);
    if (const auto refusal = RewriteRefusal(APath, file); !refusal.empty())
        throw EEncodingError(refusal);
    // NormalizeLineBreaks turns a lone CR into CR LF as well: with AFix, "a LF b CR" is stored
    // with two pairs.
    WriteTextFileEncoded(APath, AFix ? NormalizeLineBreaks(file.Text) : file.Text, AEncoding);
}

// Goes to the main thread just to close and to reopen the module and does the file work on the
// calling thread, so that a large file does not hold up the IDE. A module with unsaved changes
// throws in the first step, before anything is written.
void Rewrite(const std::string& APath, bool AFix, TFileEncodingChoice AEncoding)
{
    const auto open = FindOpenFile(APath);
    const auto closed = open ? SyncOnMainThread([&] { return CloseModuleIfUnmodified(APath, *open); }) : std::nullopt;
    // Caught rather than passed on, since a module closed above has to be opened again whether the
    // write worked or not.
    const auto failure = CatchFailure([&] { RewriteOnDisk(APath, AFix, AEncoding); });
    if (closed)
        SyncOnMainThread([&] { ReopenFileInIde(*closed); });
    if (failure)
        throw EToolRefusal(Format(FileErrors::CannotRewrite, failure->Message));
}

// Reports after analyzing once, or rewrites and analyzes again, so that the answer describes the
// bytes now on disk. The guards come in order: secret files before any read, then settings files
// and undecodable text before a rewrite.
TMcpToolResult CheckEncoding(const TEncodingArgs& AArgs)
{
    const auto path = RequireFile(PathArg(AArgs.FilePath));
    // Even a report tells of the bytes: the first one that is not UTF-8.
    RefuseIfAny(SecretFileRefusal(path));
    const bool fix = ArgBool(AArgs.Fix);
    const auto analyze = [&] { return AnalyzeTextFile(path); };
    auto file = FailingAs(FileErrors::CannotRead, analyze);
    // Lone LFs alone make fix write: a file with 3 pairs and no lone LF stays untouched unless
    // encoding or bom is given, and its report lacks " (fixed)".
    const bool converts = fix && file.Breaks.LoneLf > 0;
    if (converts || !ArgString(AArgs.Encoding).empty() || !ArgString(AArgs.Bom).empty()) {
        RefuseIfAny(ConfigFileRefusal(path));
        // Refuses before a module is closed for nothing; RewriteOnDisk asks again under the lock.
        RefuseIfAny(RewriteRefusal(path, file));
        Rewrite(path, fix, RequestedEncoding(AArgs.Encoding, AArgs.Bom, path));
        file = FailingAs(FileErrors::RereadFailed, analyze);
    }
    return JsonResult(Report(path, file, converts));
}

} // namespace

void RegisterFileEncodingTool(TToolRegistry& ARegistry)
{
    // FileErrorText turns the English refusals of this tool into the Kelm tab's language.
    const TToolFamily family(ARegistry, FileErrorText);
    ARegistry.Add({.Name = "file_encoding",
                   .Description = Description,
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  CheckEncoding);
}

} // namespace Kelm::Mcp
