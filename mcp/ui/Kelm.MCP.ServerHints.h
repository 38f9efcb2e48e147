// The markdown hints of the rows in the server window. Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace Kelm::Mcp {

class TMCPSession;
struct TToolDef;
struct TSkillManifest;

std::string ToolItemHint(const TToolDef& ATool);
std::string SessionItemHint(const TMCPSession& ASession);
std::string SkillItemHint(const TSkillManifest& ASkill);

std::string FormatByteSize(std::int64_t ABytes);

} // namespace Kelm::Mcp
