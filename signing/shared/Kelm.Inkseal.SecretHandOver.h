// How the plug-in hands the secrets of a command line to our signtool: the arguments that carry them stand masked in
// the argument vector, which every local user can read, and their real text comes through an inherited pipe whose
// descriptor the variable names. Any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Inkseal {

inline constexpr std::string_view SecretsVariable = "KELM_SIGNTOOL_SECRETS";

struct TArgumentSecret
{
    std::size_t Index; ///< Of the argument, the program's name not counted.
    std::string Text;  ///< The whole argument, unmasked.

    bool operator==(const TArgumentSecret&) const = default;
};

/// The arguments in which AMasked differs from AReal.
std::vector<TArgumentSecret> SecretArguments(const std::vector<std::string>& AReal,
                                             const std::vector<std::string>& AMasked);

std::string EncodeSecrets(const std::vector<TArgumentSecret>& ASecrets);
/// Empty for damaged bytes.
std::vector<TArgumentSecret> DecodeSecrets(std::string_view ABytes);

/// Puts the real text back into the arguments; false when an index lies outside.
bool RestoreSecrets(std::vector<std::string>& AArguments, const std::vector<TArgumentSecret>& ASecrets);

} // namespace Kelm::Inkseal
