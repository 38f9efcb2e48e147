/*
 * Turns a sign request into the osslsigncode arguments that name its key, plus the PIN or
 * password, which is kept apart from them. ResolveKey picks the source; a thumbprint leads through
 * the certificate store to the provider and container recorded there, so store keys and explicitly
 * named providers both end in ProviderKey. A source that cannot be used throws ESignToolError with
 * a text for the person signing.
 */
#include "signing/signtool/Kelm.SignTool.KeySource.h"

#include "platform/os/Certificates.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

namespace Kelm::SignTool {
namespace {

std::string PrivateKeyUri(const std::string& AContainer)
{
    // A URI that states its type stays as it is; "pkcs11:object=a" becomes
    // "pkcs11:object=a;type=private".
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
    // The arguments only name this file, so AScratch must live until the tool has read it.
    const auto file = AScratch.Write("certificate.der", certificate->Der);
    return ProviderKey(certificate->ProviderName, certificate->ContainerName, file, std::nullopt);
}

bool IsPkcs12(const std::string& AFile)
{
    return MatchText(ExtractFileExt(AFile), {".pfx", ".p12"});
}

/// osslsigncode says only that it could not read the key; a person needs to know what is wrong with the file.
void CheckPkcs12File(const std::string& AFile, const std::string& APassword)
{
    constexpr std::uint64_t longest = 1 << 20; // a certificate chain with its key takes some kilobytes
    const auto facts = GetFileFacts(AFile);
    // Checked before the file is read into memory; exactly 1048576 bytes still pass.
    if (facts && facts->Size > longest)
        throw ESignToolError(fmt::format("The file is too large for a PFX file ({} bytes, at most {}): {}", facts->Size,
                                         longest, AFile));
    switch (CheckPkcs12(TryReadFileBytes(AFile).value_or(""), APassword)) {
    case TPkcs12Check::pcDamaged:
        throw ESignToolError("The file is not a valid PFX file, or it is truncated or damaged: " + AFile);
    case TPkcs12Check::pcWrongPassword:
        throw ESignToolError("The specified PFX password is not correct: " + AFile);
    case TPkcs12Check::pcNoPrivateKey:
        throw ESignToolError("The PFX file holds no private key, only certificates: " + AFile);
    case TPkcs12Check::pcGood:
        break;
    }
}

} // namespace

TKeyArguments ResolveKey(const TSignRequest& ARequest, const TTempFolder& AScratch)
{
    // The order decides: a thumbprint wins over a certificate file, and a named provider over the
    // file's extension, so a .pfx given with a provider is passed as "-certs" and not checked as
    // PKCS#12.
    if (!ARequest.Sha1.empty())
        return StoreKey(ARequest.Sha1, AScratch);
    const auto& file = ARequest.CertificateFile;
    if (!FileExists(file))
        throw ESignToolError((PathExists(file) ? "Not a regular file: " : "File not found: ") + file);
    if (!Trim(ARequest.Provider).empty())
        return ProviderKey(ARequest.Provider, ARequest.Container, file, ARequest.Pin);
    if (IsPkcs12(file)) {
        CheckPkcs12File(file, ARequest.Password.value_or(""));
        // A missing password becomes an empty one, so Secret is set for a PKCS#12 file in either
        // case.
        return {{"-pkcs12", file}, ARequest.Password.value_or("")};
    }
    const auto certificate = ReadCertificate(TryReadFileBytes(file).value_or(""));
    if (!certificate)
        throw ESignToolError("The file holds no certificate: " + file);
    // Only the thumbprint of a plain certificate file is used, to find the store entry that has
    // the key.
    return StoreKey(certificate->Thumbprint, AScratch);
}

} // namespace Kelm::SignTool
