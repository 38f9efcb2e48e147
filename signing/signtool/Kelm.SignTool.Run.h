// The two commands of our signtool, "sign" and "verify", over osslsigncode. Each prints what Windows' signtool would
// and returns its exit code: 0, or 1 for any failure.
#pragma once

#include <string>
#include <vector>

namespace Kelm::SignTool {

/// AArguments begin with the command word; their secrets have been restored.
int RunSignTool(const std::vector<std::string>& AArguments);
/// Any thread, also a signal's: ends the osslsigncode that runs and the run, which then removes its scratch files and
/// returns 1. The file being signed stays as it was.
void StopSignTool();

/// The certificates that "verify /pa" trusts, as one PEM file: the system's bundle and the user's store "Root".
std::string TrustedRootsPem();

} // namespace Kelm::SignTool
