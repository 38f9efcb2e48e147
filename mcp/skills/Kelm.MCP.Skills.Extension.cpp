/*
 * Answers "skills/list" and "skills/get" from the manifests of the skill library and reports the
 * state of the extension. MethodOver wraps both answers: it parses the parameters, takes a fresh
 * copy of the manifests for each call and passes both on. SkillRefusalReason decides for the two
 * methods and for the state report whether a skill is offered, so they agree on the same
 * manifests. A new condition for offering a skill belongs there.
 */
#include "mcp/skills/Kelm.MCP.Skills.Extension.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

constexpr char ExtensionId[] = "io.modelcontextprotocol/skills";

using TManifests = std::vector<TSkillManifest>;

TMcpMethodResult Invalid(std::string AMessage)
{
    return TMcpMethodResult::FromError(McpErrorInvalidParams, std::move(AMessage));
}

// AName is the key that holds the payload, "skills" or "skill". The ttlMs of 360,000 is six
// minutes in milliseconds.
TMcpMethodResult Complete(const char* AName, TJson AValue)
{
    return TMcpMethodResult::FromJson(
        TJson::Object(
            {{AName, std::move(AValue)}, {"resultType", "complete"}, {"ttlMs", 360'000}, {"cacheScope", "public"}})
            .ToString());
}

// Both callers check SkillRefusalReason first, so the manifest has files here and each of them has
// a digest.
TJson SkillManifestJson(const TSkillManifest& AManifest)
{
    const auto describe = [](const TResourceRef& AFile) {
        return TJson::Object({{"uri", AFile->URI}, {"digest", AFile->Digest}, {"size", AFile->Size}});
    };
    return TJson::Object({{"uri", AManifest.Uri()},
                          {"frontmatter", AManifest.Frontmatter.Fields},
                          {"resources", TJson::ArrayOf(AManifest.Files, describe)}});
}

TMcpMethodResult ListSkills(const TManifests& AManifests, const TJson& AParams)
{
    // No cursor is ever issued, so any value but null is refused, even an empty string.
    if (!AParams["cursor"].IsNull())
        return Invalid("Invalid cursor: this server returns all skills on one page and issues no cursor");
    auto skills = TJson::Array();
    for (const auto& manifest : AManifests)
        if (SkillRefusalReason(manifest).empty())
            skills.Append(SkillManifestJson(manifest));
    return Complete("skills", std::move(skills));
}

TMcpMethodResult GetSkill(const TManifests& AManifests, const TJson& AParams)
{
    const auto& uri = AParams["uri"].AsString();
    // This check must come before the search: a manifest without files has an empty Uri() and
    // would match an empty parameter.
    if (uri.empty())
        return Invalid("uri is required: the URI of the SKILL.md of a skill");
    // Just the URI of a SKILL.md matches; that of a companion file is unknown here.
    const auto manifest = std::ranges::find(AManifests, uri, &TSkillManifest::Uri);
    if (manifest == AManifests.end())
        return Invalid("Unknown skill URI: " + uri);
    if (const auto reason = SkillRefusalReason(*manifest); !reason.empty())
        return Invalid(fmt::format("Skill {} is not offered: {}", manifest->Name, reason));
    return Complete("skill", SkillManifestJson(*manifest));
}

// The returned function keeps a reference to the library, not a copy. Blank parameters count as an
// empty object, while broken JSON and other values such as "[]" are refused.
TMcpMethodFunc MethodOver(const TSkillLibrary& ASkills, TMcpMethodResult (*AAnswer)(const TManifests&, const TJson&))
{
    return [&ASkills, AAnswer](const std::string& AParamsJson, const std::string&) {
        const auto params = TrimView(AParamsJson).empty() ? TJson::Object() : TJson::TryParse(AParamsJson);
        if (!params || !params->IsObject())
            return Invalid("params must be a JSON object");
        return AAnswer(ASkills.SkillManifests(), *params);
    };
}

} // namespace

void RegisterSkillsExtension(TExtensionRegistry& AExtensions, const TSkillLibrary& ASkills,
                             std::function<bool()> AEnabled)
{
    AExtensions.RegisterExtension(
        ExtensionId, "{}", std::move(AEnabled),
        {{"skills/list", MethodOver(ASkills, ListSkills)}, {"skills/get", MethodOver(ASkills, GetSkill)}});
}

// Gathers all reasons instead of stopping at the first, so that the author of a skill sees them
// together, joined by "; ". The library does not store manifests without files, but one from
// elsewhere is refused too.
std::string SkillRefusalReason(const TSkillManifest& AManifest)
{
    auto reasons = AManifest.Problems;
    if (!AManifest.LimitWarning.empty())
        reasons.push_back(AManifest.LimitWarning);
    for (const auto& file : AManifest.Files)
        if (file->Digest.empty())
            reasons.push_back(fmt::format("file {} cannot be delivered", file->URI));
    if (AManifest.Files.empty())
        reasons.push_back("no files");
    return Join(reasons, "; ");
}

TJson SkillsExtensionStateJson(const TExtensionRegistry& AExtensions, const TManifests& AManifests)
{
    auto offered = TJson::Array();
    auto refused = TJson::Array();
    for (const auto& manifest : AManifests) {
        if (const auto reason = SkillRefusalReason(manifest); reason.empty())
            offered.Append(manifest.Name);
        else
            refused.Append(TJson::Object({{"name", manifest.Name}, {"reason", reason}}));
    }
    const TMCPExtensionDef* extension = AExtensions.FindExtension(ExtensionId);
    // An extension without an Enabled function counts as enabled, and an unregistered one does
    // not. The two lists are filled either way.
    return TJson::Object({{"enabled", extension && (!extension->Enabled || extension->Enabled())},
                          {"declared", extension && extension->Declared},
                          {"offered", offered},
                          {"refused", refused}});
}

} // namespace Kelm::Mcp
