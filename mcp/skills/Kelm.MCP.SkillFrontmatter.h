// The YAML block at the top of a SKILL.md, and the rules for it. Any thread; nothing throws.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

namespace Kelm::Mcp {

struct TSkillFrontmatter
{
    /// Every top-level key, in the order of the block.
    TJson Fields = TJson::Object();
    /// Why there are no fields, if the file or its block could not be read.
    std::string ReadError;

    /// These two are empty unless the value is a string.
    std::string Name() const { return FindField("name").AsString(); }
    std::string Description() const { return FindField("description").AsString(); }
    /// Ignores case; null if there is no such key.
    TJson FindField(std::string_view AKey) const;
};

TSkillFrontmatter ReadSkillFrontmatter(const std::string& AFileName);
TSkillFrontmatter ParseFrontmatter(std::string_view AText);

/// Why the skill in the folder of that name cannot be offered; empty if it can.
TStringArray ValidateSkillFrontmatter(const TSkillFrontmatter& AFrontmatter, std::string_view ADirName);
/// One of those reasons, which stay English for agents, in the windows' language.
std::string ShownSkillProblem(std::string_view AProblem);

} // namespace Kelm::Mcp
