// The wordings of what the text files' helpers refuse: a path that names no file, a file too large to read whole,
// and an encoding or bom value they do not know.
// Answers carry the English; a family's `ShownError` takes `TextFileErrors::All` in to read it back. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Mcp::TextFileErrors {

/// What failed and why, or why there is no file and its path: the frame of the texts below and of a tool's own.
inline constexpr Loc::TWording Failed{"TextFileError.Failed", "Error: %s: %s"};
inline constexpr Loc::TWording NotFound{"TextFileError.NotFound", "File not found"};
inline constexpr Loc::TWording Folder{"TextFileError.Folder", "Not a file but a folder"};
inline constexpr Loc::TWording NotRegular{"TextFileError.NotRegular",
                                          "Not a regular file (a pipe, a device or a socket)"};
/// The size in bytes, and in MiB, and the limit in MiB.
inline constexpr Loc::TWording TooLarge{"TextFileError.TooLarge",
                                        "file is %s bytes (%s), larger than the limit of %s for reading a file as a "
                                        "whole"};

/// The encoding or bom value a caller gave.
inline constexpr Loc::TWording BadEncoding{"TextFileError.BadEncoding",
                                           "Invalid encoding value \"%s\". Allowed: auto, utf-8, utf-8-bom, utf-16le, "
                                           "utf-16be."};
inline constexpr Loc::TWording BadBom{"TextFileError.BadBom", "Invalid bom value \"%s\". Allowed: auto, true, false."};

inline constexpr Loc::TWording All[] = {TooLarge, BadEncoding, BadBom, NotFound, Folder, NotRegular, Failed};

} // namespace Kelm::Mcp::TextFileErrors
