/*
 * Turns the stored certificates and key providers of the platform layer into the records declared
 * in the header, and looks them up by thumbprint or name. EnumCertificates does the reading and
 * filtering; FindCertificateByThumbprint searches its unfiltered result, and ExportCertificate
 * builds on that search. The provider functions work the same way on top of EnumCryptoProviders.
 * Nothing is cached, so each call reads the store or the providers again.
 */
#include "signing/core/Kelm.Inkseal.Certificates.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Certificates.h"
#include "platform/os/FileWrite.h"
#include "platform/runtime/Text.h"

namespace Kelm::Inkseal {
namespace {

// The one provider type this code assigns, to certificates with a private key as well as to listed
// providers.
constexpr uint32_t RsaFull = 1;
constexpr uint32_t SignatureKey = 2;

TStoreLocation LocationOf(bool AMachine)
{
    return AMachine ? TStoreLocation::slLocalMachine : TStoreLocation::slCurrentUser;
}

// Takes the stored record by value so that its strings and lists can be moved out.
TKelmCertificate FromStore(TStoredCertificate AStored, bool AMachineStore)
{
    TKelmCertificate certificate;
    certificate.Subject = std::move(AStored.Subject);
    certificate.Issuer = std::move(AStored.Issuer);
    certificate.Thumbprint = std::move(AStored.Thumbprint);
    certificate.ValidFrom = AStored.ValidFrom;
    certificate.ValidTo = AStored.ValidTo;
    certificate.ProviderName = std::move(AStored.ProviderName);
    certificate.ContainerName = std::move(AStored.ContainerName);
    certificate.HasPrivateKey = AStored.HasPrivateKey;
    // Without a private key the type and the key spec stay 0 and MachineKey stays false, so these
    // fields mean something only together with HasPrivateKey.
    if (certificate.HasPrivateKey) {
        certificate.ProviderType = RsaFull;
        certificate.KeySpec = SignatureKey;
        certificate.MachineKey = AMachineStore;
    }
    certificate.IsCodeSigning = AStored.IsCodeSigning;
    certificate.SerialNumber = std::move(AStored.SerialNumber);
    certificate.KeyUsage = std::move(AStored.KeyUsage);
    certificate.ExtendedKeyUsage = std::move(AStored.ExtendedKeyUsage);
    certificate.PublicKeyAlgorithm = std::move(AStored.PublicKeyAlgorithm);
    certificate.PublicKeyBits = AStored.PublicKeyBits;
    certificate.IsCA = AStored.IsCA;
    certificate.IsSelfIssued = AStored.IsSelfIssued;
    certificate.Der = std::move(AStored.Der);
    return certificate;
}

} // namespace

// A missing bound sets no limit, so a certificate with neither date never expires. Both bounds are
// inclusive: at the very moment of ValidTo it is still valid.
bool TKelmCertificate::IsExpired() const
{
    const auto now = Now();
    return (ValidTo && now > *ValidTo) || (ValidFrom && now < *ValidFrom);
}

// Falls back to the thumbprint when the subject is empty. Without ValidTo nothing is appended.
std::string TKelmCertificate::DisplayName() const
{
    auto name = Subject.empty() ? Thumbprint : Subject;
    if (ValidTo)
        name +=
            "  " + (IsExpired() ? Loc::Format("Certificate.Expired", "[expired %s]", Loc::ShortDate(*ValidTo))
                                : Loc::Format("Certificate.ValidUntil", "(valid until %s)", Loc::ShortDate(*ValidTo)));
    return name;
}

std::vector<TKelmCertificate> EnumCertificates(const std::string& AStoreName, bool AOnlySigningCertificates,
                                               bool AOnlyWithPrivateKey, bool AMachineStore)
{
    std::vector<TKelmCertificate> list;
    for (auto& stored : EnumStoredCertificates(AStoreName, LocationOf(AMachineStore))) {
        // The two filters add up: with both flags set, a certificate needs a private key and the
        // code-signing mark. They run before the move, so a skipped record is not converted.
        if ((AOnlyWithPrivateKey && !stored.HasPrivateKey) || (AOnlySigningCertificates && !stored.IsCodeSigning))
            continue;
        list.push_back(FromStore(std::move(stored), AMachineStore));
    }
    return list;
}

// Both filters are off, so a certificate without a key or for another use is found too. The first
// match in the store's order wins, and ACertificate is left as it was when there is none.
bool FindCertificateByThumbprint(const std::string& AThumbprint, TKelmCertificate& ACertificate,
                                 const std::string& AStoreName, bool AMachineStore)
{
    for (auto& certificate : EnumCertificates(AStoreName, false, false, AMachineStore))
        if (SameThumbprint(certificate.Thumbprint, AThumbprint)) {
            ACertificate = std::move(certificate);
            return true;
        }
    return false;
}

bool ExportCertificate(const std::string& AThumbprint, const std::string& AFileName, const std::string& AStoreName,
                       bool AMachineStore)
{
    TKelmCertificate certificate;
    if (!FindCertificateByThumbprint(AThumbprint, certificate, AStoreName, AMachineStore))
        return false;
    try {
        return CreateFileExclusive(AFileName, certificate.Der, TFileAccess::faOwnerOnly);
    } catch (const std::exception&) {
        // An exception while writing becomes the same false as an unknown thumbprint, so the
        // caller cannot tell the two apart.
        return false;
    }
}

bool SameThumbprint(std::string_view ALeft, std::string_view ARight)
{
    const auto left = NormalizeThumbprint(ALeft);
    // Two empty thumbprints would otherwise compare equal, and a search for "" could hit a
    // certificate that has none. Checking the left side is enough, since a right side equal to it
    // is then not empty either.
    return !left.empty() && left == NormalizeThumbprint(ARight);
}

// An unlisted number stays visible: 99 gives "Type 99".
std::string ProviderTypeName(uint32_t AType)
{
    switch (AType) {
    case 1:
        return "RSA Full";
    case 2:
        return "RSA Signature";
    case 3:
        return "DSS";
    case 12:
        return "RSA SChannel";
    case 13:
        return "DSS Diffie-Hellman";
    case 24:
        return "RSA AES";
    default:
        return "Type " + std::to_string(AType);
    }
}

std::string TKelmCryptoProvider::DisplayName() const
{
    return Name + " (" + ProviderTypeName(ProviderType) + ")";
}

// Names are trimmed and blank ones dropped. Each provider gets the type RsaFull, so its
// DisplayName ends in "(RSA Full)".
std::vector<TKelmCryptoProvider> EnumCryptoProviders()
{
    std::vector<TKelmCryptoProvider> providers;
    for (const auto& name : EnumKeyProviders())
        if (auto trimmed = Trim(name); !trimmed.empty())
            providers.push_back({std::move(trimmed), RsaFull});
    return providers;
}

bool FindProviderType(const std::string& AName, uint32_t& AProviderType)
{
    // Set before the first return, so the caller has a usable type even when the result is false.
    AProviderType = RsaFull;
    const auto name = Trim(AName);
    if (name.empty())
        return false;
    for (const auto& provider : EnumCryptoProviders())
        if (SameText(provider.Name, name)) {
            AProviderType = provider.ProviderType;
            return true;
        }
    return false;
}

// The provider's name and the store location alone select the keys; the type has no influence on
// the result.
std::vector<std::string> EnumKeyContainers(const std::string& AProviderName, uint32_t /*AProviderType*/,
                                           bool AMachineKeySet)
{
    return EnumProviderKeys(AProviderName, LocationOf(AMachineKeySet));
}

std::vector<std::string> KeyContainersOf(const std::string& AProviderName, bool AMachineKeySet)
{
    const auto name = Trim(AProviderName);
    // A blank name gives an empty list without asking any provider.
    if (name.empty())
        return {};
    uint32_t type = RsaFull;
    // The result is ignored on purpose: a name that is not listed keeps RsaFull, and its keys are
    // still asked for.
    FindProviderType(name, type);
    return EnumKeyContainers(name, type, AMachineKeySet);
}

} // namespace Kelm::Inkseal
