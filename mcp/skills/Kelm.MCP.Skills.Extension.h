// The MCP skills extension: "skills/list" and "skills/get". It offers only skills that have no problem at all.
#pragma once

#include "mcp/core/server/Kelm.MCP.Extensions.Reg.h"
#include "mcp/skills/Kelm.MCP.Resource.Skills.h"

namespace Kelm::Mcp {

/// The library must outlive the server.
void RegisterSkillsExtension(TExtensionRegistry& AExtensions, const TSkillLibrary& ASkills,
                             std::function<bool()> AEnabled);

/// Empty if the skill is offered. Any thread.
std::string SkillRefusalReason(const TSkillManifest& AManifest);

/// {"enabled", "declared", "offered", "refused"}, for the status tool. Any thread.
TJson SkillsExtensionStateJson(const TExtensionRegistry& AExtensions, const std::vector<TSkillManifest>& AManifests);

} // namespace Kelm::Mcp
