// Running git and the IDE's dump tool: without input, with a time limit, and failures as log lines. Blocks the calling
// thread.
#pragma once

#include "platform/os/Process.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Sbom {

// The trimmed output when the program ends in time with exit code 0, else the empty text. With SeparateErrors the
// error stream stays out of the result, but still reaches the log when the program fails.
std::string RunProcess(const TProcessOptions& AProcess, std::chrono::milliseconds ATimeout);

// For TProcessOptions::Environment: git fails instead of asking for credentials.
std::vector<std::string> GitEnvironmentOverrides();

// The program on the search path, with or without ".exe"; empty when there is none.
std::string FindInPath(std::string_view AFileName);

} // namespace Kelm::Sbom
