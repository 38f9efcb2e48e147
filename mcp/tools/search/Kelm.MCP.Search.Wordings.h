// The wordings of what the search and replace tools refuse: answers carry the English that `Format` makes of a
// wording, and the Kelm tab reads it back in its language through `SearchErrorText`. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.RuntimeReasons.h"
#include "mcp/tools/files/Kelm.MCP.File.Wordings.h"

namespace Kelm::Mcp {

namespace SearchErrors {

inline constexpr Loc::TWording ServerStopping{"SearchError.ServerStopping",
                                              "Error: the MCP server is stopping - the search was aborted"};
inline constexpr Loc::TWording FolderNotFound{"SearchError.FolderNotFound",
                                              "Error: search path not found or empty: %s"};
inline constexpr Loc::TWording PathNotFound{"SearchError.PathNotFound", "Error: search path not found: %s"};
inline constexpr Loc::TWording NoPath{
    "SearchError.NoPath",
    "Error: no path given and there is no active project directory to fall back on - pass path explicitly"};
/// The pattern, and the reason of the regular expressions' library.
inline constexpr Loc::TWording InvalidRegex{"SearchError.InvalidRegex", "Error: invalid regular expression \"%s\": %s"};

/// The number asked for, the count, and the list of the occurrences.
inline constexpr Loc::TWording OccurrenceMissing{
    "SearchError.OccurrenceMissing",
    "Error: occurrence %d requested, but oldText occurs only %d time(s): %s. Nothing was changed."};
/// The count, the file, and the list of the occurrences.
inline constexpr Loc::TWording Ambiguous{
    "SearchError.Ambiguous",
    "Error: oldText is ambiguous - it occurs %d times in %s: %s. Nothing was changed. Extend oldText with surrounding "
    "context, or pass occurrence to pick one, or replaceAll=true to replace them all."};
/// TextFileErrors::TooLarge.
inline constexpr Loc::TWording ReplaceTooLarge{"SearchError.ReplaceTooLarge", "Error: %s. Nothing was changed."};
inline constexpr Loc::TWording Exclusive{"SearchError.Exclusive",
                                         "Error: replaceAll and occurrence are mutually exclusive"};
inline constexpr Loc::TWording NotFound{"SearchError.NotFound", "Error: oldText not found in %s. Nothing was changed."};

/// The frame of a text from elsewhere last, after the wordings that would fit inside it.
inline constexpr auto All = Loc::Joined(std::array{ServerStopping, FolderNotFound, PathNotFound, NoPath, InvalidRegex,
                                                   OccurrenceMissing, Ambiguous, Exclusive, NotFound},
                                        RegexWordings::All, FileErrors::All, std::array{ReplaceTooLarge});

} // namespace SearchErrors

/// An error of a search or replace tool, as agents read it, in the Kelm tab's language beside the English.
Loc::TBilingual SearchErrorText(std::string_view AEnglish);

} // namespace Kelm::Mcp
