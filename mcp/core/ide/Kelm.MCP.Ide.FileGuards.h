// Files that tools must not change on disk: those the IDE holds open, and the server's own settings. Both guards see
// through symbolic and hard links, and a check that fails throws, so it never lets a change through. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kelm::Mcp {

enum TFileOperation { foWrite, foDelete, foMove };

/// The IDE's name for the file, which may differ from the path of a link to it; nothing if it is not open.
std::optional<std::string> FindOpenFile(std::string_view APath);
bool IsFileOpenInIDE(std::string_view APath);

/// Why an open file of that kind is refused, and which tool to use instead.
std::string OpenFileRefusal(std::string_view APath, TFileOperation AOperation);
/// Empty unless the path leads to the settings file.
std::string ConfigFileRefusal(std::string_view APath);

/// The first of the two refusals that applies; empty if the file may be changed.
std::string FileChangeRefusal(std::string_view APath, TFileOperation AOperation);

} // namespace Kelm::Mcp
