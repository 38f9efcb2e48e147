// The certificate stores, in place of the system's: a folder per store below the application-data folder
// ("Kelm/Certificates/<store>"), and for this user's personal store "MY" also the tokens of the PKCS#11 modules that
// p11-kit registers. The machine's stores are the same folders below the program-data folder, without tokens: a
// token belongs to the user who holds it. Any thread; each call loads the modules anew and lets them go, so a token
// plugged in later shows.
//
// A folder holds certificate files (.cer, .crt, .der, .pem); a PEM key file of the same stem with the extension ".key"
// is its private key. On a token, whose private keys stay hidden until login, a public key object with the
// certificate's id marks a private key; a certificate without a key of its own is paired with a token key that has its
// public key. A store lists each certificate once: of two copies, the one whose key it knows.
#pragma once

#include "platform/runtime/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

/// The provider name of the keys that lie in a store folder; their container is the key file.
inline constexpr std::string_view KeyFileProvider = "Kelm Key Files";

struct TStoredCertificate
{
    std::string Subject; ///< The common name, else the whole name.
    std::string Issuer;
    std::string Thumbprint;             ///< SHA-1, upper-case hexadecimal.
    std::optional<TDateTime> ValidFrom; ///< Local time.
    std::optional<TDateTime> ValidTo;
    /// Where the private key lies: the PKCS#11 module's name and the key's URI, or KeyFileProvider and the key file.
    std::string ProviderName;
    std::string ContainerName;
    bool HasPrivateKey = false;
    bool IsCodeSigning = false; ///< No extended key usage, or one for code signing.
    std::string SerialNumber;   ///< Upper-case hexadecimal, most significant byte first.
    std::vector<std::string> KeyUsage;
    std::vector<std::string> ExtendedKeyUsage; ///< Dotted identifiers.
    std::string PublicKeyAlgorithm;            ///< "RSA", "EC" or the dotted identifier.
    uint32_t PublicKeyBits = 0;
    bool IsCA = false;
    bool IsSelfIssued = false;
    std::string Der;
};

/// Nothing when the bytes, DER or PEM, hold no certificate.
std::optional<TStoredCertificate> ReadCertificate(std::string_view ABytes);
enum class TPkcs12Check { pcGood, pcDamaged, pcWrongPassword, pcNoPrivateKey };

/// Whether the bytes are a whole PKCS #12 (.pfx) file that opens with the password and holds a private key, without
/// taking out that key: a truncated or foreign file is pcDamaged.
TPkcs12Check CheckPkcs12(std::string_view ABytes, std::string_view APassword);

/// A thumbprint as a user types or pastes it, in the form of TStoredCertificate::Thumbprint: its hexadecimal digits,
/// upper-cased, without the spaces or colons between them.
std::string NormalizeThumbprint(std::string_view AText);

enum class TStoreLocation { slCurrentUser, slLocalMachine };

std::string CertificateStoreFolder(std::string_view AStoreName,
                                   TStoreLocation ALocation = TStoreLocation::slCurrentUser);

/// In the store's order: the folder sorted by name, then the tokens module by module.
std::vector<TStoredCertificate> EnumStoredCertificates(std::string_view AStoreName,
                                                       TStoreLocation ALocation = TStoreLocation::slCurrentUser);

/// The PKCS#11 modules by name, then KeyFileProvider.
std::vector<std::string> EnumKeyProviders();
/// The keys of one provider: their URIs on the provider's tokens, or the key files of the personal store. The
/// machine's keys are only key files.
std::vector<std::string> EnumProviderKeys(std::string_view AProviderName,
                                          TStoreLocation ALocation = TStoreLocation::slCurrentUser);
/// The module file of a PKCS#11 provider; nothing for any other name.
std::optional<std::string> KeyProviderModule(std::string_view AProviderName);

} // namespace Kelm
