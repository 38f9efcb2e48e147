// Prepares a workspace so that an agent started in it finds this server, may call the read-only tools without asking,
// and has the skills. Details go to the log.
#pragma once

#include <string>

namespace Kelm::Mcp {

class TConfig;

enum TSetupOutcome { soFolderMissing, soWithoutPlugin, soComplete };

/// Throws, with nothing changed, if ".mcp.json" or ".claude/settings.json" exists but cannot be read.
TSetupOutcome RunProjectSetup(const std::string& ARoot, const TConfig& AConfig);

/// The server's address with the scheme, user information and host of the one that was there before, if any.
std::string BuildServerUrl(std::string_view AOldUrl, int APort, std::string_view AEndpoint);

} // namespace Kelm::Mcp
