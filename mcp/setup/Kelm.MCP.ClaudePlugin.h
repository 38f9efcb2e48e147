// Places the agent plug-in, with the skills, in a workspace. An older copy is swapped so that the workspace is never
// left without a working one. Failures go to the log; nothing throws.
#pragma once

#include <string>

namespace Kelm::Mcp {

/// True when a copy of that version is in place afterwards.
bool InstallAgentPlugin(const std::string& ARoot, const std::string& AVersion);

/// The file version of this module; "0.0.0" if it has none.
std::string OwnVersionText();

/// The agent loads a plug-in only in a folder that its user has confirmed as trusted.
enum TFolderTrust { ftTrusted, ftNotConfirmed, ftUnknown };

TFolderTrust CheckFolderTrust(const std::string& AFolder);

} // namespace Kelm::Mcp
