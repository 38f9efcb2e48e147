// Prepares a workspace so that an agent started in it finds this server, may call the read-only tools without asking,
// and has the skills. Details go to the log.
#pragma once

#include <string>

namespace Kelm::Mcp {

class TMCPServer;

enum TSetupOutcome { soFolderMissing, soWithoutPlugin, soComplete };

/// Points the agent at the address on which AServer listens, which a port given on the command line may have changed;
/// when that switch names no port, at the saved one.
/// Throws, with nothing changed, if ".mcp.json" or ".claude/settings.json" exists but cannot be read.
TSetupOutcome RunProjectSetup(const std::string& ARoot, const TMCPServer& AServer);

/// The server's address with the scheme, user information and host of the one that was there before, if any.
std::string BuildServerUrl(std::string_view AOldUrl, int APort, std::string_view AEndpoint);

} // namespace Kelm::Mcp
