/*
 * Checks that a signed file's timestamp belongs to its signature. The PKCS#7 bytes are cut out of
 * the PE file and parsed, the timestamp token is taken from the first signer's unauthenticated
 * attributes, and the digest in the token is compared with a fresh digest of the signature value.
 * False means that a readable timestamp covers other data; whatever is missing or unreadable on
 * the way gives nothing instead. Neither the signature nor the token's own signature is verified
 * here.
 */
#include "platform/os/Authenticode.h"

#include "platform/os/PeFile.h"

#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/ts.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace Kelm {
namespace {

/// The attribute of a signer that holds an RFC 3161 timestamp token.
constexpr const char* Rfc3161Timestamp = "1.3.6.1.4.1.311.3.3.1";
/// WIN_CERTIFICATE: length, revision and type come before the PKCS#7 bytes.
constexpr std::size_t CertificateHeader = 8;

// The free function is part of the type, so the pointer needs no room for a deleter. A null result
// of a failed parse is not passed to it.
template <typename T, void (*AFree)(T*)>
using TOwned = std::unique_ptr<T, decltype([](T* AObject) { AFree(AObject); })>;

std::optional<std::string> SignatureBytes(std::string_view APeFile)
{
    const TPeFile file(APeFile);
    const auto directory = file.Directory(TPeDirectory::Certificates);
    if (!directory || directory->Size <= CertificateHeader)
        return std::nullopt;
    // The certificate table's address is a file offset, not an address in memory.
    const TFileReader reader(APeFile);
    auto bytes = reader.ReadAt(directory->Rva, directory->Size);
    if (bytes.size() != directory->Size)
        return std::nullopt;
    return bytes.substr(CertificateHeader);
}

TOwned<PKCS7, PKCS7_free> ReadPkcs7(const unsigned char* AData, long ASize)
{
    // Parsing moves the local `AData`, not the caller's pointer. It stops at the end of the first
    // structure, so padding after it does no harm.
    return TOwned<PKCS7, PKCS7_free>(d2i_PKCS7(nullptr, &AData, ASize));
}

std::optional<bool> ImprintMatches(PKCS7_SIGNER_INFO& ASigner, const ASN1_TYPE& AToken)
{
    // `value` is a union: its `sequence` member may be read for this type alone.
    if (AToken.type != V_ASN1_SEQUENCE)
        return std::nullopt;
    const auto token = ReadPkcs7(AToken.value.sequence->data, AToken.value.sequence->length);
    const TOwned<TS_TST_INFO, TS_TST_INFO_free> info(token ? PKCS7_to_TS_TST_INFO(token.get()) : nullptr);
    if (!info)
        return std::nullopt;
    // Points into `info`, which must outlive it.
    auto* imprint = TS_TST_INFO_get_msg_imprint(info.get());
    const ASN1_OBJECT* algorithm = nullptr;
    X509_ALGOR_get0(&algorithm, nullptr, nullptr, TS_MSG_IMPRINT_get_algo(imprint));
    // An algorithm that OpenSSL does not know gives null, and so nothing rather than a mismatch.
    const auto* digest = algorithm ? EVP_get_digestbyobj(algorithm) : nullptr;
    const auto* expected = TS_MSG_IMPRINT_get_msg(imprint);
    unsigned char computed[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!digest || !ASigner.enc_digest ||
        EVP_Digest(ASigner.enc_digest->data, static_cast<std::size_t>(ASigner.enc_digest->length), computed, &length,
                   digest, nullptr) != 1)
        return std::nullopt;
    // The lengths must be compared first, since the second view takes the computed length for the
    // expected bytes: a 20-byte imprint against a 32-byte digest ends here, before anything is
    // read past its end.
    return static_cast<int>(length) == ASN1_STRING_length(expected) &&
           std::string_view(reinterpret_cast<const char*>(computed), length) ==
               std::string_view(reinterpret_cast<const char*>(ASN1_STRING_get0_data(expected)), length);
}

} // namespace

std::optional<bool> TimestampMatchesSignature(std::string_view APeFile)
{
    try {
        const auto bytes = SignatureBytes(APeFile);
        if (!bytes)
            return std::nullopt;
        const auto signature =
            ReadPkcs7(reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<long>(bytes->size()));
        auto* signers =
            signature && PKCS7_type_is_signed(signature.get()) ? PKCS7_get_signer_info(signature.get()) : nullptr;
        auto* signer =
            signers && sk_PKCS7_SIGNER_INFO_num(signers) > 0 ? sk_PKCS7_SIGNER_INFO_value(signers, 0) : nullptr;
        const TOwned<ASN1_OBJECT, ASN1_OBJECT_free> kind(OBJ_txt2obj(Rfc3161Timestamp, 1));
        // The search starts after index -1, that is at the first attribute; a negative result
        // means that there is none.
        const int at = signer && kind ? X509at_get_attr_by_OBJ(signer->unauth_attr, kind.get(), -1) : -1;
        if (at < 0)
            return std::nullopt;
        const auto* token = X509_ATTRIBUTE_get0_type(X509at_get_attr(signer->unauth_attr, at), 0);
        return token ? ImprintMatches(*signer, *token) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace Kelm
