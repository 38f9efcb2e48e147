// The IDE's own search paths, from "EnvOptions.proj" in the user's folder. Every call reads the files afresh, and what
// cannot be read yields no entries. Any thread.
#pragma once

#include "platform/pascal/IdeSettingsFiles.h"
#include "platform/runtime/Text.h"

namespace Kelm::Mcp {

/// The platform's name must be spelled as the IDE spells it.
class TIDEPaths
{
public:
    /// Where every project finds units without an entry of its own.
    static TStringArray GetLibraryPaths(std::string_view APlatform);
    /// Where their sources lie.
    static TStringArray GetBrowsingPaths(std::string_view APlatform);
    /// The browsing paths, then the other library paths.
    static TStringArray GetSourceSearchPaths(std::string_view APlatform);
};

/// The user's variables, from "environment.proj".
using TIdeVariables = Pascal::TUserMacros;

/// Replaces macros by the variables, else by the environment, else by nothing.
std::string ExpandIdePath(std::string_view AText, std::string_view APlatform, const TIdeVariables& AVariables = {});
/// Expands the text and lists each folder once.
TStringArray SplitIdePath(std::string_view AText, std::string_view APlatform, const TIdeVariables& AVariables = {});

/// Absolute folders that exist are compared on disk, all others as text that ignores letter case.
bool IsSameFolder(std::string_view AFirst, std::string_view ASecond);

/// The nearest folder with Pascal sources, at or above the file's own; empty if there is none.
std::string FindSourceFolder(std::string_view AFileName);

} // namespace Kelm::Mcp
