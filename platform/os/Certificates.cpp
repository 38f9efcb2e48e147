/*
 * Turns certificates from store folders and PKCS#11 tokens into plain records and checks PKCS #12
 * files. Every source ends in ReadCertificate, which parses with OpenSSL and copies what it needs,
 * so a record holds no library object. Enumeration runs in a fixed order: folder files first, then
 * token certificates, then the pairing of keyless records with token keys, and last the removal of
 * duplicates. Modules, sessions and parsed certificates are owned by scoped objects, and the raw
 * handles and borrowed pointers taken from them are valid only while those live.
 */
#include "platform/os/Certificates.h"

#include "platform/os/Directory.h"
#include "platform/os/Environment.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Hash.h"
#include "platform/runtime/Text.h"

#include <fmt/core.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <p11-kit/p11-kit.h>

#include <memory>

namespace Kelm {
namespace {

// The free function is a template argument, so the owning pointers below need no function pointer
// at run time and each type is tied to its one right way of freeing.
template <auto AFree>
struct TOpenSslFree
{
    template <typename T>
    void operator()(T* APointer) const
    {
        AFree(APointer);
    }
};
using TX509 = std::unique_ptr<X509, TOpenSslFree<X509_free>>;
using TBio = std::unique_ptr<BIO, TOpenSslFree<BIO_free>>;
using TKey = std::unique_ptr<EVP_PKEY, TOpenSslFree<EVP_PKEY_free>>;

// Takes the first common name, since the search starts at -1, before the first entry. A name
// without one, or one that does not convert to UTF-8, falls through to the one-line form of the
// whole name, which is cut to fit the buffer.
std::string NameText(const X509_NAME* AName)
{
    const int index = X509_NAME_get_index_by_NID(AName, NID_commonName, -1);
    if (index >= 0) {
        unsigned char* text = nullptr;
        const int length = ASN1_STRING_to_UTF8(&text, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(AName, index)));
        if (length >= 0) {
            std::string result(reinterpret_cast<char*>(text), static_cast<std::size_t>(length));
            // OpenSSL allocated the text, so it has to go back through OPENSSL_free, after the
            // copy above.
            OPENSSL_free(text);
            return result;
        }
    }
    char buffer[512];
    return X509_NAME_oneline(AName, buffer, sizeof buffer) ? buffer : "";
}

std::optional<TDateTime> LocalTimeOf(const ASN1_TIME* ATime)
{
    tm parts{};
    // The null check has to come first: OpenSSL reads a null time as the current time, which would
    // pass for a real date.
    if (!ATime || ASN1_TIME_to_tm(ATime, &parts) != 1)
        return std::nullopt;
    // A tm counts years from 1900 and months from 0: 125 and 2 stand for March 2025. The parts are
    // UTC, hence the conversion to local time last.
    return ToLocal(
        FromUtc({parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec}));
}

std::string ObjectText(const ASN1_OBJECT* AObject)
{
    char buffer[128];
    // The last argument asks for the dotted number even where OpenSSL knows a name. FillPublicKey
    // and Describe compare with dotted identifiers and would miss a name.
    OBJ_obj2txt(buffer, sizeof buffer, AObject, 1);
    return buffer;
}

std::vector<std::string> KeyUsageNames(X509* ACertificate)
{
    static constexpr std::pair<uint32_t, std::string_view> names[] = {{KU_DIGITAL_SIGNATURE, "digitalSignature"},
                                                                      {KU_NON_REPUDIATION, "nonRepudiation"},
                                                                      {KU_KEY_ENCIPHERMENT, "keyEncipherment"},
                                                                      {KU_DATA_ENCIPHERMENT, "dataEncipherment"},
                                                                      {KU_KEY_AGREEMENT, "keyAgreement"},
                                                                      {KU_KEY_CERT_SIGN, "keyCertSign"},
                                                                      {KU_CRL_SIGN, "cRLSign"},
                                                                      {KU_ENCIPHER_ONLY, "encipherOnly"},
                                                                      {KU_DECIPHER_ONLY, "decipherOnly"}};
    std::vector<std::string> result;
    // Without the extension OpenSSL reports a usage with all bits set, so this test keeps such a
    // certificate from listing every name.
    if (!(X509_get_extension_flags(ACertificate) & EXFLAG_KUSAGE))
        return result;
    const uint32_t usage = X509_get_key_usage(ACertificate);
    // One name per set bit, in table order: a usage of KU_KEY_CERT_SIGN and KU_CRL_SIGN gives
    // "keyCertSign", "cRLSign".
    for (const auto& [bit, name] : names)
        if (usage & bit)
            result.emplace_back(name);
    return result;
}

std::vector<std::string> ExtendedKeyUsages(X509* ACertificate)
{
    std::vector<std::string> result;
    auto* usages =
        static_cast<EXTENDED_KEY_USAGE*>(X509_get_ext_d2i(ACertificate, NID_ext_key_usage, nullptr, nullptr));
    // The list is null when there is no such extension; then the loop does not run and the free
    // below does nothing, so the result is empty.
    for (int index = 0; usages && index < sk_ASN1_OBJECT_num(usages); ++index)
        result.push_back(ObjectText(sk_ASN1_OBJECT_value(usages, index)));
    sk_ASN1_OBJECT_pop_free(usages, ASN1_OBJECT_free);
    return result;
}

void FillPublicKey(X509* ACertificate, TStoredCertificate& ARecord)
{
    const X509_PUBKEY* key = X509_get_X509_PUBKEY(ACertificate);
    ASN1_OBJECT* algorithm = nullptr;
    // The identifier is borrowed from the certificate and must not be freed. It is read from the
    // encoded key, so it is there even when OpenSSL cannot build a key of that algorithm; the size
    // then stays 0.
    X509_PUBKEY_get0_param(&algorithm, nullptr, nullptr, nullptr, key);
    const auto identifier = ObjectText(algorithm);
    ARecord.PublicKeyAlgorithm = identifier == "1.2.840.113549.1.1.1" ? "RSA"
                                 : identifier == "1.2.840.10045.2.1"  ? "EC"
                                                                      : identifier;
    if (const EVP_PKEY* parsed = X509_get0_pubkey(ACertificate))
        ARecord.PublicKeyBits = static_cast<uint32_t>(EVP_PKEY_get_bits(parsed));
}

TStoredCertificate Describe(X509* ACertificate)
{
    TStoredCertificate record;
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself, which is why it is freed here. A
    // failure returns a negative length, which becomes an empty Der.
    const int length = i2d_X509(ACertificate, &der);
    record.Der.assign(reinterpret_cast<char*>(der), static_cast<std::size_t>(std::max(length, 0)));
    OPENSSL_free(der);
    record.Subject = NameText(X509_get_subject_name(ACertificate));
    record.Issuer = NameText(X509_get_issuer_name(ACertificate));
    // Hashes the DER form just stored, so a PEM and a DER file of one certificate get the same
    // thumbprint. KeepOneCopyEach relies on that.
    record.Thumbprint = UpperCase(HashHex(haSha1, record.Der));
    record.ValidFrom = LocalTimeOf(X509_get0_notBefore(ACertificate));
    record.ValidTo = LocalTimeOf(X509_get0_notAfter(ACertificate));
    const ASN1_INTEGER* serial = X509_get0_serialNumber(ACertificate);
    // OpenSSL keeps the magnitude, without the zero byte that DER puts before a high first bit: an
    // encoded 00 9F shows as "9F".
    record.SerialNumber = UpperCase(HexEncode({reinterpret_cast<const char*>(ASN1_STRING_get0_data(serial)),
                                               static_cast<std::size_t>(ASN1_STRING_length(serial))}));
    record.KeyUsage = KeyUsageNames(ACertificate);
    record.ExtendedKeyUsage = ExtendedKeyUsages(ACertificate);
    record.IsCodeSigning =
        record.ExtendedKeyUsage.empty() ||
        std::ranges::find(record.ExtendedKeyUsage, "1.3.6.1.5.5.7.3.3") != record.ExtendedKeyUsage.end();
    FillPublicKey(ACertificate, record);
    // X509_check_ca also returns positive values for certificates without basic constraints, such
    // as self-signed ones of version 1. The flag limits the answer to those that state it.
    record.IsCA = X509_check_ca(ACertificate) > 0 && (X509_get_extension_flags(ACertificate) & EXFLAG_BCONS);
    // Compares the two names only; no signature is checked, so this says self-issued and not
    // self-signed.
    record.IsSelfIssued = X509_NAME_cmp(X509_get_subject_name(ACertificate), X509_get_issuer_name(ACertificate)) == 0;
    return record;
}

TX509 ParseCertificate(std::string_view ABytes)
{
    // d2i_X509 moves the pointer it is given, so it gets a copy; the PEM attempt starts again from
    // ABytes.
    const auto* start = reinterpret_cast<const unsigned char*>(ABytes.data());
    if (TX509 der(d2i_X509(nullptr, &start, static_cast<long>(ABytes.size()))); der)
        return der;
    // The BIO reads the caller's bytes in place, so ABytes has to stay valid until the read is
    // done. PEM blocks of other kinds before the certificate are passed over. The result is null
    // when neither form fits.
    const TBio memory(BIO_new_mem_buf(ABytes.data(), static_cast<int>(ABytes.size())));
    return TX509(PEM_read_bio_X509(memory.get(), nullptr, nullptr, nullptr));
}

/// The public key of a certificate in the form that a token keeps it in: the modulus of an RSA key, the point of an EC
/// key; empty for other kinds.
std::string PublicKeyOf(std::string_view ADer)
{
    // The key below is borrowed from this certificate, which therefore has to live to the end of
    // the function.
    const auto certificate = ParseCertificate(ADer);
    const EVP_PKEY* key = certificate ? X509_get0_pubkey(certificate.get()) : nullptr;
    if (key && EVP_PKEY_is_a(key, "RSA")) {
        BIGNUM* modulus = nullptr;
        if (!EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &modulus))
            return {};
        // BN_num_bytes counts no leading zeros, so the modulus has one form only. PublicKeys
        // strips the token's modulus to the same form, or the two would not compare equal.
        std::string bytes(static_cast<std::size_t>(BN_num_bytes(modulus)), '\0');
        BN_bn2bin(modulus, reinterpret_cast<unsigned char*>(bytes.data()));
        BN_free(modulus);
        // The prefix keeps RSA and EC values apart in one comparison and has to be the one that
        // PublicKeys writes.
        return "n:" + bytes;
    }
    if (key && EVP_PKEY_is_a(key, "EC")) {
        // Room for an uncompressed point on the common curves: P-521 needs 1 + 2 * 66 = 133 bytes.
        // The real length is set afterwards, as spare zeros would spoil the comparison.
        std::string bytes(256, '\0');
        std::size_t length = 0;
        if (!EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY,
                                             reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), &length))
            return {};
        bytes.resize(length);
        return "q:" + bytes;
    }
    return {};
}

/// A store holds each certificate once; of two copies it keeps the one whose key it knows.
void KeepOneCopyEach(std::vector<TStoredCertificate>& AList)
{
    // Keeps the order of first appearance. A better copy takes the place of the earlier one: A
    // without key, B, A with key becomes A with key, B. Between two copies that both have a key,
    // the first stays.
    std::vector<TStoredCertificate> kept;
    for (auto& certificate : AList) {
        const auto same = std::ranges::find(kept, certificate.Thumbprint, &TStoredCertificate::Thumbprint);
        if (same == kept.end())
            kept.push_back(std::move(certificate));
        else if (!same->HasPrivateKey && certificate.HasPrivateKey)
            *same = std::move(certificate);
    }
    AList = std::move(kept);
}

// The folder store.

bool IsCertificateFile(const std::string& APath)
{
    return MatchText(ExtractFileExt(APath), {".cer", ".crt", ".der", ".pem"});
}

void AddFolderCertificates(std::string_view AStoreName, TStoreLocation ALocation,
                           std::vector<TStoredCertificate>& AList)
{
    for (const auto& path : ListFiles(CertificateStoreFolder(AStoreName, ALocation))) {
        if (!IsCertificateFile(path))
            continue;
        // A file that cannot be read counts as empty bytes, which hold no certificate, so it is
        // skipped like a malformed one and the rest are still listed.
        auto certificate = ReadCertificate(TryReadFileBytes(path).value_or(""));
        if (!certificate)
            continue;
        // Only the presence of the key file counts: "site.crt" gets its key from "site.key" beside
        // it. The key is neither opened nor compared with the certificate here.
        if (const auto key = ChangeFileExt(path, ".key"); FileExists(key)) {
            certificate->ProviderName = KeyFileProvider;
            certificate->ContainerName = key;
            certificate->HasPrivateKey = true;
        }
        AList.push_back(std::move(*certificate));
    }
}

// The tokens.

/// The modules that p11-kit registers for keys, initialised for as long as this lives. Trust modules, which hold the
/// system's certification authorities, are no personal store.
class TTokenModules
{
public:
    // The result is null when loading fails; KeyModules then gives an empty list and the
    // destructor releases nothing.
    TTokenModules() : FModules(p11_kit_modules_load_and_initialize(0)) {}
    ~TTokenModules()
    {
        if (FModules)
            p11_kit_modules_finalize_and_release(FModules);
    }
    // A copy would finalise and release the same modules a second time.
    TTokenModules(const TTokenModules&) = delete;
    TTokenModules& operator=(const TTokenModules&) = delete;

    // The pointers belong to this object and must not be used after it is gone, so callers keep it
    // in a local variable around all token work.
    std::vector<CK_FUNCTION_LIST*> KeyModules() const
    {
        std::vector<CK_FUNCTION_LIST*> result;
        // The array ends with a null pointer.
        for (auto** module = FModules; module && *module; ++module) {
            const auto trust = TakeText(p11_kit_config_option(*module, "trust-policy"));
            if (!SameText(trust, "yes") && !SameText(trust, "true"))
                result.push_back(*module);
        }
        return result;
    }

    // For strings that p11-kit allocates and leaves to the caller: copies the text and frees the
    // original. Null, as for an option that is not set, becomes an empty string.
    static std::string TakeText(char* AText)
    {
        std::string text = AText ? AText : "";
        free(AText);
        return text;
    }

private:
    CK_FUNCTION_LIST** FModules;
};

std::string ModuleName(CK_FUNCTION_LIST* AModule)
{
    return TTokenModules::TakeText(p11_kit_module_get_name(AModule));
}

/// The content of a DER OCTET STRING, as PKCS#11 gives an EC point; the bytes as they are when they are none.
std::string UnwrappedOctets(const std::string& ABytes)
{
    const auto* start = reinterpret_cast<const unsigned char*>(ABytes.data());
    ASN1_OCTET_STRING* octets = d2i_ASN1_OCTET_STRING(nullptr, &start, static_cast<long>(ABytes.size()));
    if (!octets)
        return ABytes;
    // The point of a P-256 key arrives as 67 bytes, 04 41 and then the point; the 65 bytes of the
    // point remain, the form in which PublicKeyOf has it.
    std::string content(reinterpret_cast<const char*>(ASN1_STRING_get0_data(octets)),
                        static_cast<std::size_t>(ASN1_STRING_length(octets)));
    ASN1_OCTET_STRING_free(octets);
    return content;
}

std::string PaddedText(const CK_UTF8CHAR* AText, std::size_t ASize)
{
    // PKCS#11 text fields have a fixed size, are padded with blanks and have no terminating zero,
    // so the size has to be passed along.
    return TrimRight(std::string_view(reinterpret_cast<const char*>(AText), ASize));
}

/// A read-only session on one token; no login, so only public objects show.
class TTokenSession
{
public:
    TTokenSession(CK_FUNCTION_LIST* AModule, CK_SLOT_ID ASlot) : FModule(AModule)
    {
        // PKCS#11 requires the serial flag; leaving out the read-write flag makes the session
        // read-only. The handle is reset on failure, so that operator bool and the destructor can
        // rely on it.
        if (FModule->C_OpenSession(ASlot, CKF_SERIAL_SESSION, nullptr, nullptr, &FSession) != CKR_OK)
            FSession = CK_INVALID_HANDLE;
    }
    ~TTokenSession()
    {
        if (FSession != CK_INVALID_HANDLE)
            FModule->C_CloseSession(FSession);
    }
    // A copy would close the same session twice.
    TTokenSession(const TTokenSession&) = delete;
    TTokenSession& operator=(const TTokenSession&) = delete;

    explicit operator bool() const { return FSession != CK_INVALID_HANDLE; }

    // Collects all handles before returning, because a session allows one search at a time.
    // Callers can therefore start another search while they walk the result.
    std::vector<CK_OBJECT_HANDLE> Find(CK_OBJECT_CLASS AClass) const
    {
        CK_ATTRIBUTE filter{CKA_CLASS, &AClass, sizeof AClass};
        std::vector<CK_OBJECT_HANDLE> found;
        if (FModule->C_FindObjectsInit(FSession, &filter, 1) != CKR_OK)
            return found;
        CK_OBJECT_HANDLE objects[64];
        CK_ULONG count = 0;
        // Fetches in batches until one comes back empty: 150 objects arrive as 64, 64, 22 and 0.
        // An error ends the loop with what was found so far.
        while (FModule->C_FindObjects(FSession, objects, std::size(objects), &count) == CKR_OK && count > 0)
            found.insert(found.end(), objects, objects + count);
        FModule->C_FindObjectsFinal(FSession);
        return found;
    }

    // Asks for the length first, then for the value. An attribute that is missing, withheld or of
    // zero length gives an empty string, so callers cannot tell these apart.
    std::string Attribute(CK_OBJECT_HANDLE AObject, CK_ATTRIBUTE_TYPE AType) const
    {
        CK_ATTRIBUTE query{AType, nullptr, 0};
        if (FModule->C_GetAttributeValue(FSession, AObject, &query, 1) != CKR_OK ||
            query.ulValueLen == CK_UNAVAILABLE_INFORMATION)
            return {};
        std::string value(query.ulValueLen, '\0');
        query.pValue = value.data();
        return FModule->C_GetAttributeValue(FSession, AObject, &query, 1) == CKR_OK ? value : std::string{};
    }

    /// The public keys by id, each in the form of PublicKeyOf.
    std::vector<std::pair<std::string, std::string>> PublicKeys() const
    {
        std::vector<std::pair<std::string, std::string>> keys;
        for (const auto object : Find(CKO_PUBLIC_KEY)) {
            auto modulus = Attribute(object, CKA_MODULUS);
            // Some tokens pad the modulus: 00 C3 5A becomes C3 5A, as PublicKeyOf writes it. An
            // empty modulus stays empty, which marks a key that is not RSA.
            modulus.erase(0, modulus.find_first_not_of('\0'));
            auto point = Attribute(object, CKA_EC_POINT);
            if (!modulus.empty())
                keys.emplace_back(Attribute(object, CKA_ID), "n:" + modulus);
            else if (!point.empty())
                keys.emplace_back(Attribute(object, CKA_ID), "q:" + UnwrappedOctets(point));
        }
        return keys;
    }

    /// The ids of the keys: public key objects, and private ones where the token shows them.
    std::vector<std::string> KeyIds() const
    {
        std::vector<std::string> ids;
        for (const auto keyClass : {CKO_PUBLIC_KEY, CKO_PRIVATE_KEY})
            for (const auto object : Find(keyClass))
                if (auto id = Attribute(object, CKA_ID); std::ranges::find(ids, id) == ids.end())
                    ids.push_back(std::move(id));
        return ids;
    }

private:
    CK_FUNCTION_LIST* FModule;
    CK_SESSION_HANDLE FSession = CK_INVALID_HANDLE;
};

struct TToken
{
    CK_FUNCTION_LIST* Module;
    CK_SLOT_ID Slot;
    std::string Label;

    std::string KeyUri(std::string_view AId) const
    {
        std::string id;
        // Every byte of the id is escaped, printable or not: 01 AF gives "%01%AF". The byte is
        // unsigned so that values from 80 up do not format as negative numbers.
        for (const unsigned char byte : AId)
            id += fmt::format("%{:02X}", byte);
        return "pkcs11:token=" + PercentEncode(Label) + ";id=" + id;
    }
};

std::vector<TToken> TokensOf(CK_FUNCTION_LIST* AModule)
{
    CK_ULONG count = 0;
    // CK_TRUE limits the list to slots with a token in them. This first call only asks for the
    // number.
    if (AModule->C_GetSlotList(CK_TRUE, nullptr, &count) != CKR_OK)
        return {};
    std::vector<CK_SLOT_ID> slots(count);
    if (AModule->C_GetSlotList(CK_TRUE, slots.data(), &count) != CKR_OK)
        return {};
    std::vector<TToken> tokens;
    // The second call sets count to the number it filled in. If a token was pulled out between the
    // calls, the vector has spare entries at its end, which must not be read as slots.
    for (const auto slot : std::span(slots.data(), count)) {
        CK_TOKEN_INFO info{};
        if (AModule->C_GetTokenInfo(slot, &info) == CKR_OK && (info.flags & CKF_TOKEN_INITIALIZED))
            tokens.push_back({AModule, slot, PaddedText(info.label, sizeof info.label)});
    }
    return tokens;
}

/// A key on a token, by what its certificate holds of it.
struct TTokenKey
{
    std::string Provider;
    std::string Container;
    std::string PublicKey;
};

/// A certificate from elsewhere whose key lies on a token is the token's key's certificate as well.
void PairWithTokenKeys(std::vector<TStoredCertificate>& AList, const std::vector<TTokenKey>& AKeys)
{
    for (auto& certificate : AList) {
        if (certificate.HasPrivateKey)
            continue;
        // Derived from the certificate itself, since its source says nothing of a token. An empty
        // result means a key kind that PublicKeyOf does not handle, and such a certificate stays
        // without a key.
        const auto publicKey = PublicKeyOf(certificate.Der);
        const auto key = std::ranges::find(AKeys, publicKey, &TTokenKey::PublicKey);
        if (publicKey.empty() || key == AKeys.end())
            continue;
        certificate.ProviderName = key->Provider;
        certificate.ContainerName = key->Container;
        certificate.HasPrivateKey = true;
    }
}

void AddTokenCertificates(std::vector<TStoredCertificate>& AList)
{
    // Declared first so that it is destroyed last: the sessions below call into these modules when
    // they close.
    const TTokenModules modules;
    std::vector<TTokenKey> tokenKeys;
    for (auto* module : modules.KeyModules())
        for (const auto& token : TokensOf(module)) {
            const TTokenSession session(module, token.Slot);
            if (!session)
                continue;
            // Gathered even from tokens without certificates, as the matching certificate may lie
            // in the folder or on another token.
            for (auto& [id, publicKey] : session.PublicKeys())
                tokenKeys.push_back({ModuleName(module), token.KeyUri(id), std::move(publicKey)});
            const auto keys = session.KeyIds();
            for (const auto object : session.Find(CKO_CERTIFICATE)) {
                auto certificate = ReadCertificate(session.Attribute(object, CKA_VALUE));
                if (!certificate)
                    continue;
                const auto id = session.Attribute(object, CKA_ID);
                // A key with the certificate's id marks the private key, which the token may hide
                // without a login.
                if (std::ranges::find(keys, id) != keys.end()) {
                    certificate->ProviderName = ModuleName(module);
                    certificate->ContainerName = token.KeyUri(id);
                    certificate->HasPrivateKey = true;
                }
                AList.push_back(std::move(*certificate));
            }
        }
    // Runs after the loop, when the keys of all tokens are known, and covers the folder
    // certificates that AList already held.
    PairWithTokenKeys(AList, tokenKeys);
}

} // namespace

std::string NormalizeThumbprint(std::string_view AText)
{
    std::string digits;
    // Drops whatever is not a hexadecimal digit, so "ab:cd 12" becomes "ABCD12". The length is not
    // checked.
    for (const char character : AText)
        if (IsHexDigit(character))
            digits += UpperCase(character);
    return digits;
}

namespace {

bool HoldsKeyBag(const STACK_OF(PKCS12_SAFEBAG) * ABags)
{
    for (int i = 0; i < sk_PKCS12_SAFEBAG_num(ABags); ++i) {
        // The kind of a bag can be read without decrypting its content, so a shrouded key is
        // recognised as it is.
        const int kind = PKCS12_SAFEBAG_get_nid(sk_PKCS12_SAFEBAG_value(ABags, i));
        if (kind == NID_keyBag || kind == NID_pkcs8ShroudedKeyBag)
            return true;
    }
    return false;
}

/// Looks through the file's bags for a key; a shrouded key stays encrypted. Nothing when a bag cannot be opened.
std::optional<bool> HoldsPrivateKey(PKCS12* AFile, const char* APassword, int APasswordLength)
{
    using TBags = std::unique_ptr<STACK_OF(PKCS12_SAFEBAG), decltype([](STACK_OF(PKCS12_SAFEBAG) * ABags) {
                                      sk_PKCS12_SAFEBAG_pop_free(ABags, PKCS12_SAFEBAG_free);
                                  })>;
    const std::unique_ptr<STACK_OF(PKCS7),
                          decltype([](STACK_OF(PKCS7) * ASafes) { sk_PKCS7_pop_free(ASafes, PKCS7_free); })>
        safes(PKCS12_unpack_authsafes(AFile));
    if (!safes)
        return std::nullopt;
    for (int i = 0; i < sk_PKCS7_num(safes.get()); ++i) {
        auto* safe = sk_PKCS7_value(safes.get(), i);
        const int kind = OBJ_obj2nid(safe->type);
        // Plain contents need no password and encrypted ones are opened with it. Other kinds give
        // null and so end as nothing.
        const TBags bags(kind == NID_pkcs7_data        ? PKCS12_unpack_p7data(safe)
                         : kind == NID_pkcs7_encrypted ? PKCS12_unpack_p7encdata(safe, APassword, APasswordLength)
                                                       : nullptr);
        if (!bags)
            return std::nullopt;
        // The first key settles the answer; later contents are not opened.
        if (HoldsKeyBag(bags.get()))
            return true;
    }
    return false;
}

} // namespace

TPkcs12Check CheckPkcs12(std::string_view ABytes, std::string_view APassword)
{
    const auto* start = reinterpret_cast<const unsigned char*>(ABytes.data());
    // d2i_PKCS12 moves this pointer behind the structure it read, while start stays at the
    // beginning. In a file of 2010 bytes with a structure of 2000 they show the 10 bytes too many.
    const auto* end = start;
    const std::unique_ptr<PKCS12, decltype(&PKCS12_free)> file(
        d2i_PKCS12(nullptr, &end, static_cast<long>(ABytes.size())), PKCS12_free);
    // Bytes behind the structure are no part of it: the file was not written by a tool that makes them.
    const auto check = [&] {
        if (!file || end != start + ABytes.size())
            return TPkcs12Check::pcDamaged;
        const std::string password(APassword);
        const char* given = password.c_str();
        int length = static_cast<int>(password.size());
        if (PKCS12_mac_present(file.get()) &&
            PKCS12_verify_mac(file.get(), password.c_str(), static_cast<int>(password.size())) != 1) {
            // Tools differ in whether no password is an empty one or none at all.
            if (!password.empty() || PKCS12_verify_mac(file.get(), nullptr, 0) != 1)
                return TPkcs12Check::pcWrongPassword;
            // The contents have to be opened with the form that passed the MAC: an empty password
            // and none derive different keys.
            given = nullptr;
            length = 0;
        }
        const auto hasKey = HoldsPrivateKey(file.get(), given, length);
        // Without a MAC a bag that does not open may as well be a wrong password: the signer is left to say.
        if (!hasKey)
            return PKCS12_mac_present(file.get()) ? TPkcs12Check::pcDamaged : TPkcs12Check::pcGood;
        return *hasKey ? TPkcs12Check::pcGood : TPkcs12Check::pcNoPrivateKey;
    }();
    // The checks sit in a lambda so that each way out passes here. Failed attempts would otherwise
    // leave entries in this thread's OpenSSL error queue for a later call to find; the clearing
    // also drops entries from before the call.
    ERR_clear_error();
    return check;
}

std::optional<TStoredCertificate> ReadCertificate(std::string_view ABytes)
{
    const auto certificate = ParseCertificate(ABytes);
    if (!certificate)
        return std::nullopt;
    return Describe(certificate.get());
}

std::string CertificateStoreFolder(std::string_view AStoreName, TStoreLocation ALocation)
{
    const auto base = ALocation == TStoreLocation::slLocalMachine ? ProgramDataFolder() : AppDataFolder();
    return CombinePath(base, "Kelm/Certificates", AStoreName);
}

std::vector<TStoredCertificate> EnumStoredCertificates(std::string_view AStoreName, TStoreLocation ALocation)
{
    std::vector<TStoredCertificate> list;
    AddFolderCertificates(AStoreName, ALocation, list);
    // The tokens come after the folder, so that folder certificates can be paired with token keys.
    if (SameText(AStoreName, "MY") && ALocation == TStoreLocation::slCurrentUser)
        AddTokenCertificates(list);
    // Has to come last, as pairing may give a key to a copy that had none and so decide which one
    // stays.
    KeepOneCopyEach(list);
    return list;
}

std::vector<std::string> EnumKeyProviders()
{
    std::vector<std::string> names;
    const TTokenModules modules;
    for (auto* module : modules.KeyModules())
        names.push_back(ModuleName(module));
    names.emplace_back(KeyFileProvider);
    return names;
}

std::vector<std::string> EnumProviderKeys(std::string_view AProviderName, TStoreLocation ALocation)
{
    std::vector<std::string> keys;
    if (SameText(Trim(AProviderName), KeyFileProvider)) {
        // Lists every key file, also one without a certificate beside it.
        for (const auto& path : ListFiles(CertificateStoreFolder("MY", ALocation), "*.key"))
            keys.push_back(path);
        return keys;
    }
    // Returns before any module is loaded, because tokens are never listed for the machine.
    if (ALocation == TStoreLocation::slLocalMachine)
        return keys;
    const TTokenModules modules;
    for (auto* module : modules.KeyModules()) {
        if (!SameText(ModuleName(module), Trim(AProviderName)))
            continue;
        // Modules of the same name are all searched, and a token that refuses a session is passed
        // over.
        for (const auto& token : TokensOf(module))
            if (const TTokenSession session(module, token.Slot); session)
                for (const auto& id : session.KeyIds())
                    keys.push_back(token.KeyUri(id));
    }
    return keys;
}

std::optional<std::string> KeyProviderModule(std::string_view AProviderName)
{
    const TTokenModules modules;
    for (auto* module : modules.KeyModules())
        if (SameText(ModuleName(module), Trim(AProviderName)))
            return TTokenModules::TakeText(p11_kit_module_get_filename(module));
    return std::nullopt;
}

} // namespace Kelm
