// How one file of a skill is served. What is odd about a file goes to the log as a warning; nothing throws.
#pragma once

#include "mcp/core/server/Kelm.MCP.Resources.Reg.h"

namespace Kelm::Mcp {

/// By the extension, or else by the content.
std::string SkillMimeType(const std::string& APath);

/// The resource with the digest and size of the bytes that a client receives; without a digest if it receives none.
TResourceDef WithSkillFileDigest(TResourceDef AResource, const std::string& APath);

} // namespace Kelm::Mcp
