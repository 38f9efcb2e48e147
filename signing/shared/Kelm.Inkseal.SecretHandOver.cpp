/*
 * Turns the arguments that differ between a real and a masked command line into one run of bytes
 * and back again. SecretArguments and EncodeSecrets serve the sending side, DecodeSecrets and
 * RestoreSecrets the receiving one. Only positions join the two, so both sides must count the
 * arguments alike.
 */
#include "signing/shared/Kelm.Inkseal.SecretHandOver.h"

#include "platform/runtime/Text.h"

namespace Kelm::Inkseal {

std::vector<TArgumentSecret> SecretArguments(const std::vector<std::string>& AReal,
                                             const std::vector<std::string>& AMasked)
{
    std::vector<TArgumentSecret> secrets;
    for (std::size_t index = 0; index < AReal.size() && index < AMasked.size(); ++index)
        if (AReal[index] != AMasked[index])
            secrets.push_back({index, AReal[index]});
    return secrets;
}

// Each secret is "<index> <length>\n<text>".
std::string EncodeSecrets(const std::vector<TArgumentSecret>& ASecrets)
{
    std::string bytes;
    for (const auto& secret : ASecrets)
        bytes += std::to_string(secret.Index) + " " + std::to_string(secret.Text.size()) + "\n" + secret.Text;
    return bytes;
}

std::vector<TArgumentSecret> DecodeSecrets(std::string_view ABytes)
{
    std::vector<TArgumentSecret> secrets;
    // The length, not a separator, ends a text, so it may hold blanks and line breaks: "3
    // 5\nab\ncd" gives index 3 and "ab\ncd", and 3 + 1 + 5 = 9 bytes are dropped.
    while (!ABytes.empty()) {
        const auto lineEnd = ABytes.find('\n');
        const auto blank = ABytes.find(' ');
        if (lineEnd == std::string_view::npos || blank > lineEnd)
            return {};
        const auto index = TryStrToInt64(ABytes.substr(0, blank));
        const auto length = TryStrToInt64(ABytes.substr(blank + 1, lineEnd - blank - 1));
        // substr would silently shorten a text that was cut off, hence the length check before it.
        // One bad record discards those already read.
        if (!index || !length || *index < 0 || *length < 0 ||
            static_cast<std::size_t>(*length) > ABytes.size() - lineEnd - 1)
            return {};
        secrets.push_back({static_cast<std::size_t>(*index),
                           std::string(ABytes.substr(lineEnd + 1, static_cast<std::size_t>(*length)))});
        ABytes.remove_prefix(lineEnd + 1 + static_cast<std::size_t>(*length));
    }
    return secrets;
}

bool RestoreSecrets(std::vector<std::string>& AArguments, const std::vector<TArgumentSecret>& ASecrets)
{
    for (const auto& secret : ASecrets) {
        if (secret.Index >= AArguments.size())
            return false;
        AArguments[secret.Index] = secret.Text;
    }
    return true;
}

} // namespace Kelm::Inkseal
