// Text arguments that a tool cannot do without. They are refused with `EToolRefusal`, so the agent reads the refusal
// in the tool's own answer form. For the call's worker thread.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.ArgDecl.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Kelm::Mcp {

/// The most characters of a name that tools take: those of an identifier, which a person never exceeds.
inline constexpr std::size_t LongestName = 255;
/// The most characters of a short text that tools take, such as a value of the version information.
inline constexpr std::size_t LongestShortText = 4096;

/// The rule for every name that a tool takes, of a file or folder, a component, a configuration or a profile: empty, or
/// what is wrong with the name that the caller calls AWhat. More than LongestName characters; a control character
/// (C0, DEL or C1), which the name would be cut at or carry into a file; or U+FFFD, which a lone surrogate of the call
/// became, so that the name would differ from the one asked for.
std::string NameProblem(std::string_view AWhat, std::string_view AName);
/// The same rule for each name of a path, between its separators "/" and "\\".
std::string PathProblem(std::string_view AWhat, std::string_view APath);
/// Empty, or that the text that the caller calls AWhat has more than ALimit characters.
std::string TextLengthProblem(std::string_view AWhat, std::string_view AText, std::size_t ALimit = LongestShortText);
/// Empty, or what is wrong with an entry of the version information that the caller calls AWhat ("versionInfo"):
/// its key is a name, its value a short text.
std::string VersionInfoProblem(std::string_view AWhat, std::string_view AKey, std::string_view AValue);
/// The name as given, which the dispatcher has checked, trimmed of blanks. It may be empty.
std::string NameArg(const TNameArg& AArg);
/// `NameArg`; an empty name is refused with "Error: <name> is required".
std::string RequiredNameArg(const TNameArg& AArg);
/// Refuses, in the form in which the tool answers, a name of a JSON argument or of another argument's value that
/// breaks the rule.
void RefuseNameProblem(std::string_view AWhat, std::string_view AName);

/// The text as given; an empty one is refused with "Error: <name> is required".
std::string NonEmptyArg(const TArg<std::string>& AArg);
/// The text as given; one that is empty or blank is refused with ARefusal.
std::string NonBlankArg(const TArg<std::string>& AArg, std::string_view ARefusal);
/// The text as given; one that is empty or blank is refused with "Error: <name> is required".
std::string NonBlankArg(const TArg<std::string>& AArg);
/// The text trimmed; a blank one is refused with "Error: <name> is required".
std::string TrimmedNonBlankArg(const TArg<std::string>& AArg);

} // namespace Kelm::Mcp
