// The two commands of our signtool, "sign" and "verify", over osslsigncode. Each prints what Windows' signtool would
// and returns its exit code: 0, or 1 for any failure.
#pragma once

#include <string>
#include <vector>

namespace Kelm::SignTool {

/// AArguments begin with the command word; their secrets have been restored.
int RunSignTool(const std::vector<std::string>& AArguments);

/// The certificates that "verify /pa" trusts, as one PEM file: the system's bundle and the user's store "Root".
std::string TrustedRootsPem();

} // namespace Kelm::SignTool
