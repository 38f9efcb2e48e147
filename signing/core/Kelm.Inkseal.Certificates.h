// Certificates of this user's stores and the providers that hold keys, as the options page and the signing run see
// them. Plain records; nothing here knows of signing. Any thread.
//
// The personal store "MY" is the store folder plus the certificates on the tokens of the registered PKCS#11 modules;
// the providers are those modules and the key files of the folder, their containers the keys (platform/os).
#pragma once

#include "platform/runtime/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Kelm::Inkseal {

struct TKelmCertificate
{
    std::string Subject;
    std::string Issuer;
    std::string Thumbprint;
    std::optional<TDateTime> ValidFrom;
    std::optional<TDateTime> ValidTo;
    std::string ProviderName;
    std::string ContainerName;
    uint32_t ProviderType = 0;
    uint32_t KeySpec = 0;
    bool MachineKey = false;
    bool HasPrivateKey = false;
    bool IsCodeSigning = false;
    std::string SerialNumber;
    std::vector<std::string> KeyUsage;
    std::vector<std::string> ExtendedKeyUsage;
    std::string PublicKeyAlgorithm;
    uint32_t PublicKeyBits = 0;
    bool IsCA = false;
    bool IsSelfIssued = false;
    std::string Der;

    /// Outside its validity period: a certificate that is not valid yet counts as expired too.
    bool IsExpired() const;
    std::string DisplayName() const;
};

/// In the store's order. The machine's store holds no token certificates; its keys are MachineKey.
std::vector<TKelmCertificate> EnumCertificates(const std::string& AStoreName, bool AOnlySigningCertificates,
                                               bool AOnlyWithPrivateKey, bool AMachineStore = false);
bool FindCertificateByThumbprint(const std::string& AThumbprint, TKelmCertificate& ACertificate,
                                 const std::string& AStoreName = "MY", bool AMachineStore = false);
/// Writes the DER form of the certificate; false when it is not found or cannot be written.
bool ExportCertificate(const std::string& AThumbprint, const std::string& AFileName,
                       const std::string& AStoreName = "MY", bool AMachineStore = false);

bool SameThumbprint(std::string_view ALeft, std::string_view ARight);

struct TKelmCryptoProvider
{
    std::string Name;
    uint32_t ProviderType = 1;

    std::string DisplayName() const;
};

std::string ProviderTypeName(uint32_t AType);
std::vector<TKelmCryptoProvider> EnumCryptoProviders();
bool FindProviderType(const std::string& AName, uint32_t& AProviderType);
std::vector<std::string> EnumKeyContainers(const std::string& AProviderName, uint32_t AProviderType,
                                           bool AMachineKeySet);
std::vector<std::string> KeyContainersOf(const std::string& AProviderName, bool AMachineKeySet);

} // namespace Kelm::Inkseal
