// Protected bytes are: the format mark, a random nonce, the cipher text, the authentication tag. With a description
// the mark is the second one, followed by the description's length (two bytes, little-endian) and its bytes, all of
// which the tag authenticates.
#include "platform/os/DataProtection.h"

#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/OsErrorTexts.h"
#include "platform/os/Path.h"
#include "platform/runtime/Hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

namespace Kelm {
namespace {

constexpr std::string_view FormatMark = "KDP1";
constexpr std::string_view DescribedMark = "KDP2";
constexpr std::size_t MaxDescription = 0xFFFF;
constexpr std::size_t KeySize = 32;
constexpr std::size_t NonceSize = 12;
constexpr std::size_t TagSize = 16;

enum TDirection { dirDecrypt, dirEncrypt };

std::string LoadOrCreateKey()
{
    const auto path = DataProtectionKeyPath();
    ForceDirectories(ExtractFileDir(path));
    // Of two processes that get here together, one creates the key and both read that one.
    static_cast<void>(CreateFileExclusive(path, RandomBytes(KeySize), TFileAccess::faOwnerOnly));
    auto key = ReadFileBytes(path);
    if (key.size() != KeySize)
        throw EOSError(OsText(OsWordings::KeyFileDamaged, {path}), ErrorInvalidData);
    return key;
}

const unsigned char* Unsigned(std::string_view ABytes)
{
    return reinterpret_cast<const unsigned char*>(ABytes.data());
}

/// Encrypting fills ATag; decrypting checks it.
std::optional<std::string> RunCipher(TDirection ADirection, std::string_view AKey, std::string_view ANonce,
                                     std::string_view AAuthenticated, std::string_view AInput, std::string& ATag)
{
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> owner(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    auto* cipher = owner.get();
    std::string output(AInput.size(), '\0');
    auto* target = reinterpret_cast<unsigned char*>(output.data());
    int length = 0;
    const bool done =
        cipher &&
        EVP_CipherInit_ex(cipher, EVP_aes_256_gcm(), nullptr, Unsigned(AKey), Unsigned(ANonce), ADirection) == 1 &&
        (AAuthenticated.empty() || EVP_CipherUpdate(cipher, nullptr, &length, Unsigned(AAuthenticated),
                                                    static_cast<int>(AAuthenticated.size())) == 1) &&
        (AInput.empty() ||
         EVP_CipherUpdate(cipher, target, &length, Unsigned(AInput), static_cast<int>(AInput.size())) == 1) &&
        (ADirection == dirEncrypt || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_SET_TAG, TagSize, ATag.data()) == 1) &&
        EVP_CipherFinal_ex(cipher, target + length, &length) == 1 &&
        (ADirection == dirDecrypt || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_GET_TAG, TagSize, ATag.data()) == 1);
    if (!done)
        return std::nullopt;
    return output;
}

/// The mark and, in the described form, the description: what comes before the nonce.
std::string Header(std::string_view ADescription)
{
    if (ADescription.empty())
        return std::string(FormatMark);
    if (ADescription.size() > MaxDescription)
        throw EOSError(OsText(OsWordings::DescriptionTooLong), ErrorInvalidData);
    std::string header(DescribedMark);
    header += static_cast<char>(ADescription.size() & 0xFF);
    header += static_cast<char>(ADescription.size() >> 8);
    return header.append(ADescription);
}

/// The length of the header of protected bytes; nothing when they have none.
std::optional<std::size_t> HeaderSize(std::string_view ABytes)
{
    if (ABytes.starts_with(FormatMark))
        return FormatMark.size();
    const auto lengthAt = DescribedMark.size();
    if (!ABytes.starts_with(DescribedMark) || ABytes.size() < lengthAt + 2)
        return std::nullopt;
    const auto length = static_cast<unsigned char>(ABytes[lengthAt]) |
                        static_cast<std::size_t>(static_cast<unsigned char>(ABytes[lengthAt + 1])) << 8;
    return lengthAt + 2 + length;
}

} // namespace

std::string ProtectData(std::string_view APlainBytes, std::string_view ADescription)
{
    const auto header = Header(ADescription);
    const auto nonce = RandomBytes(NonceSize);
    std::string tag(TagSize, '\0');
    const auto authenticated = header.size() == FormatMark.size() ? std::string_view() : std::string_view(header);
    const auto cipherText = RunCipher(dirEncrypt, LoadOrCreateKey(), nonce, authenticated, APlainBytes, tag);
    if (!cipherText)
        throw EOSError(OsText(OsWordings::NotEncrypted), ErrorInvalidData);
    return header + nonce + *cipherText + tag;
}

std::string DataProtectionKeyPath()
{
    return CombinePath(AppDataFolder(), "Kelm", "protection.key");
}

std::optional<std::string> UnprotectData(std::string_view AProtectedBytes)
{
    const auto key = TryReadFileBytes(DataProtectionKeyPath());
    const auto headerSize = HeaderSize(AProtectedBytes);
    if (!key || key->size() != KeySize || !headerSize || AProtectedBytes.size() < *headerSize + NonceSize + TagSize)
        return std::nullopt;
    const auto header = AProtectedBytes.substr(0, *headerSize);
    const auto authenticated = header.size() == FormatMark.size() ? std::string_view() : header;
    const auto body = AProtectedBytes.substr(*headerSize);
    std::string tag(body.substr(body.size() - TagSize));
    return RunCipher(dirDecrypt, *key, body.substr(0, NonceSize), authenticated,
                     body.substr(NonceSize, body.size() - NonceSize - TagSize), tag);
}

std::optional<std::string> ProtectedDataDescription(std::string_view AProtectedBytes)
{
    const auto headerSize = HeaderSize(AProtectedBytes);
    if (!headerSize || AProtectedBytes.size() < *headerSize)
        return std::nullopt;
    const auto descriptionAt = *headerSize == FormatMark.size() ? *headerSize : DescribedMark.size() + 2;
    return std::string(AProtectedBytes.substr(descriptionAt, *headerSize - descriptionAt));
}

void WipeBytes(std::string& ABytes)
{
    OPENSSL_cleanse(ABytes.data(), ABytes.size());
    ABytes.clear();
}

} // namespace Kelm
