#include "mcp/tools/database/Kelm.MCP.Db.Secrets.h"

#include "platform/runtime/Regex.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

namespace Kelm::Mcp {

namespace {

constexpr size_t ShortestMaskedPassword = 4;

// In each pattern the first group leads up to the secret.
constexpr const char* EmbeddedSecrets[] = {
    // A value in braces or quotes may hold the separator.
    R"((?i)((?:password|pwd|pass|secret|token)\w{0,32} {0,8}=) *(?:\{(?:[^}]|\}\})*+\}|"[^"]*"|'[^']*')?[^;\r\n]*)",
    R"((://[^/:@\s]*:)[^/\s]*(?=@))"};

} // namespace

bool IsSecretParamName(std::string_view AName)
{
    return std::ranges::any_of(std::array{"PASS", "PWD", "SECRET", "TOKEN"},
                               [&](std::string_view APart) { return ContainsText(AName, APart); });
}

bool HoldsSecret(std::string_view AValue)
{
    return MaskSecretsInText(AValue) != AValue;
}

std::string MaskSecretsInText(std::string_view AText, std::string_view APassword)
{
    std::string text(AText);
    if (Utf16Length(APassword) >= ShortestMaskedPassword)
        text = ReplaceAll(text, APassword, SecretMask);
    for (const char* pattern : EmbeddedSecrets)
        text = TRegex(pattern).Replace(text, std::string("$1") + SecretMask);
    return text;
}

} // namespace Kelm::Mcp
