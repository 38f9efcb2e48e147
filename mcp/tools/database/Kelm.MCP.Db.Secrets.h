// Telling secrets from other settings, and keeping them out of texts. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::Mcp {

inline constexpr char SecretMask[] = "***";

bool IsSecretParamName(std::string_view AName);
/// Whether the value holds a secret of its own, as "UID=me;PWD=x" and "scheme://me:x@host" do.
bool HoldsSecret(std::string_view AValue);

/// Masks APassword, unless it is so short that ordinary words would be hit, and the secrets that `HoldsSecret` finds.
std::string MaskSecretsInText(std::string_view AText, std::string_view APassword = {});

} // namespace Kelm::Mcp
