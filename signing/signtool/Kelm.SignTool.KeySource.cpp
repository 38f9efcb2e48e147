#include "signing/signtool/Kelm.SignTool.KeySource.h"

#include "platform/os/Certificates.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

namespace Kelm::SignTool {
namespace {

std::string PrivateKeyUri(const std::string& AContainer)
{
    return Contains(AContainer, "type=") ? AContainer : AContainer + ";type=private";
}

TKeyArguments ProviderKey(const std::string& AProvider, const std::string& AContainer, const std::string& ACertificate,
                          const std::optional<std::string>& APin)
{
    if (Trim(AContainer).empty())
        throw ESignToolError("No key container was given for the crypto provider " + AProvider + ".");
    if (SameText(Trim(AProvider), KeyFileProvider))
        return {{"-certs", ACertificate, "-key", Trim(AContainer)}, APin};
    const auto module = KeyProviderModule(AProvider);
    if (!module)
        throw ESignToolError("The crypto provider was not found: " + AProvider);
    // osslsigncode finds the PKCS#11 engine by its name; naming its file breaks version 2.5.
    return {{"-pkcs11module", *module, "-certs", ACertificate, "-key", PrivateKeyUri(Trim(AContainer))}, APin};
}

std::optional<TStoredCertificate> FindWithKey(std::string_view AThumbprint)
{
    for (auto& certificate : EnumStoredCertificates("MY"))
        if (!AThumbprint.empty() && certificate.Thumbprint == AThumbprint)
            return certificate;
    return std::nullopt;
}

TKeyArguments StoreKey(std::string_view AThumbprint, const TTempFolder& AScratch)
{
    const auto certificate = FindWithKey(NormalizeThumbprint(AThumbprint));
    if (!certificate)
        throw ESignToolError("No certificates were found that met all the given criteria.");
    if (!certificate->HasPrivateKey)
        throw ESignToolError("The certificate \"" + certificate->Subject + "\" has no private key.");
    const auto file = AScratch.Write("certificate.der", certificate->Der);
    return ProviderKey(certificate->ProviderName, certificate->ContainerName, file, std::nullopt);
}

bool IsPkcs12(const std::string& AFile)
{
    return MatchText(ExtractFileExt(AFile), {".pfx", ".p12"});
}

} // namespace

TKeyArguments ResolveKey(const TSignRequest& ARequest, const TTempFolder& AScratch)
{
    if (!ARequest.Sha1.empty())
        return StoreKey(ARequest.Sha1, AScratch);
    const auto& file = ARequest.CertificateFile;
    if (!FileExists(file))
        throw ESignToolError("File not found: " + file);
    if (!Trim(ARequest.Provider).empty())
        return ProviderKey(ARequest.Provider, ARequest.Container, file, ARequest.Pin);
    if (IsPkcs12(file))
        return {{"-pkcs12", file}, ARequest.Password.value_or("")};
    const auto certificate = ReadCertificate(TryReadFileBytes(file).value_or(""));
    if (!certificate)
        throw ESignToolError("The file holds no certificate: " + file);
    return StoreKey(certificate->Thumbprint, AScratch);
}

} // namespace Kelm::SignTool
