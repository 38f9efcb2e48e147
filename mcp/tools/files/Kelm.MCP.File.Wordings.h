// The wordings of what the tools for files on disk refuse: answers carry the English that `Format` makes of a wording,
// and the Kelm tab reads it back in its language through `FileErrorText`. Any thread.
#pragma once

#include "mcp/core/ide/Kelm.MCP.Ide.Wordings.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.Wordings.h"

namespace Kelm::Mcp {

namespace FileErrors {

// What failed, inside TextFileErrors::Failed, before the system's reason.
inline constexpr Loc::TWording CannotRead{"FileError.CannotRead", "cannot read file"};
inline constexpr Loc::TWording CannotReadFile{"FileError.CannotReadFile", "Cannot read file"};
inline constexpr Loc::TWording CannotWrite{"FileError.CannotWrite", "cannot write file"};
inline constexpr Loc::TWording RereadFailed{"FileError.RereadFailed", "file was rewritten but re-reading it failed"};
inline constexpr Loc::TWording EnumerationFailed{"FileError.EnumerationFailed", "file enumeration failed"};
/// The limit in MiB.
inline constexpr Loc::TWording RangeTooLarge{
    "FileError.RangeTooLarge", "the requested lines hold more than %s of text; pass a smaller startLine/endLine range"};

/// TextFileErrors::TooLarge.
inline constexpr Loc::TWording ReadTooLarge{"FileError.ReadTooLarge",
                                            "Error: %s. Pass startLine/endLine to read a part of it."};
inline constexpr Loc::TWording MoveArgsRequired{"FileError.MoveArgsRequired",
                                                "Error: sourcePath and targetPath are required"};
inline constexpr Loc::TWording SourceNotFound{"FileError.SourceNotFound", "Error: source file not found: %s"};
inline constexpr Loc::TWording TargetOpen{
    "FileError.TargetOpen",
    "Error: the target %s is open in the IDE (possibly as a new module that was never saved) - the IDE would overwrite "
    "it on its next save. Choose another target."};
inline constexpr Loc::TWording TargetExists{"FileError.TargetExists", "Error: target already exists: %s"};

// A rewrite of a file's encoding or line breaks that would damage it.
inline constexpr Loc::TWording Ansi{
    "FileError.Ansi",
    "Error: %s has no BOM and is not valid UTF-8 (probably cp1252/ISO-8859-1). The tools read such files as UTF-8 and "
    "cannot convert it - nothing was changed. Convert it in the IDE or an editor that knows the codepage."};
/// The file, the count of sequences, the first byte in hexadecimal, its line and its byte column.
inline constexpr Loc::TWording InvalidWithBom{
    "FileError.InvalidWithBom",
    "Error: %s has a UTF-8 BOM but contains %d byte sequence(s) that are not valid UTF-8 (first: byte 0x%s in line %d, "
    "byte column %d). Rewriting would replace them - nothing was changed. Fix those bytes first."};
inline constexpr Loc::TWording InvalidWithoutBom{
    "FileError.InvalidWithoutBom",
    "Error: %s has no BOM and is UTF-8, but contains %d byte sequence(s) that are not valid UTF-8 (first: byte 0x%s in "
    "line %d, byte column %d). Rewriting would replace them - nothing was changed. Fix those bytes first."};
/// The file and its encoding, in this and the next.
inline constexpr Loc::TWording BrokenWithBom{
    "FileError.BrokenWithBom",
    "Error: %s has a %s BOM but is not valid %s (an unpaired surrogate or an odd number of bytes). Rewriting would "
    "replace those bytes - nothing was changed."};
inline constexpr Loc::TWording BrokenWithoutBom{
    "FileError.BrokenWithoutBom",
    "Error: %s reads as %s but is not valid %s (an unpaired surrogate or an odd number of bytes). Rewriting would "
    "replace those bytes - nothing was changed."};
inline constexpr Loc::TWording NulBytes{
    "FileError.NulBytes", "Error: %s has no BOM and contains NUL bytes (probably UTF-16 without BOM, or no text at "
                          "all). Rewriting would damage it - nothing was changed."};
inline constexpr Loc::TWording InOpenProject{
    "FileError.InOpenProject",
    "Error: %s belongs to an open project or project group - rewriting it here would mean closing the whole project. "
    "Nothing was changed."};
inline constexpr Loc::TWording OpenWithChanges{
    "FileError.OpenWithChanges",
    "Error: %s is open in the IDE with unsaved changes - rewriting it would drop them. Save it "
    "(editor_save_current_file) or close it first. Nothing was changed."};
/// The reason, one of the texts above without "Error: " or the system's.
inline constexpr Loc::TWording CannotRewrite{"FileError.CannotRewrite", "Error: cannot rewrite file: %s"};

inline constexpr auto All =
    Loc::Joined(std::array{CannotRead,       CannotReadFile, CannotWrite,      RereadFailed,      EnumerationFailed,
                           RangeTooLarge,    ReadTooLarge,   MoveArgsRequired, SourceNotFound,    TargetOpen,
                           TargetExists,     Ansi,           InvalidWithBom,   InvalidWithoutBom, BrokenWithBom,
                           BrokenWithoutBom, NulBytes,       InOpenProject,    OpenWithChanges,   CannotRewrite},
                IdeErrors::All, TextFileErrors::All);

} // namespace FileErrors

/// An error of a file tool, as agents read it, in the Kelm tab's language beside the English.
Loc::TBilingual FileErrorText(std::string_view AEnglish);

} // namespace Kelm::Mcp
