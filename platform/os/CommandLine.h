// Windows command lines and finding the programs they name. No shell is involved. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

/// Splits as a Windows C program does: blanks separate, double quotes group, backslashes are literal unless they
/// precede a quote, and two quotes inside quotes give one.
std::vector<std::string> SplitCommandLine(std::string_view ACommandLine);
/// The form in which SplitCommandLine gives the argument back unchanged; quoted only if it has to be.
std::string QuoteArgument(std::string_view AArgument);
/// The same in double quotes whatever it holds, for tools that want every value quoted.
std::string AlwaysQuotedArgument(std::string_view AArgument);
std::string JoinCommandLine(const std::vector<std::string>& AArguments);

/// The folders of PATH in order, trimmed and unquoted. Relative entries are left out: they would let the current
/// folder decide which program runs.
std::vector<std::string> SearchPathFolders();

/// The executable file at APath, tried as written and then with ".exe" removed or added, ignoring case.
std::optional<std::string> LocateTool(std::string_view APath);
/// LocateTool in each folder of the search path; a name with a folder part is not searched for.
std::optional<std::string> FindTool(std::string_view AName);

} // namespace Kelm
