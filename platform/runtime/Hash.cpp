/*
 * Computes digests through OpenSSL's EVP functions and reads random bytes from the kernel. THash
 * starts its context in the constructor, Update feeds it and Digest finalises it, so all updates
 * belong before the digest. A failed OpenSSL step, or a failed system call that was not merely
 * interrupted, ends in EInvalidOpException.
 */
#include "platform/runtime/Hash.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Exceptions.h"

#include <openssl/evp.h>

#include <cerrno>
#include <sys/random.h>

namespace Kelm {

namespace {

void Check(int AResult)
{
    if (AResult != 1)
        throw EInvalidOpException("The hash could not be computed");
}

} // namespace

struct THash::TState
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Context{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
};

THash::THash(THashAlgorithm AAlgorithm) : FState(std::make_unique<TState>())
{
    // Indexed by the THashAlgorithm value, so the order must match the enumeration.
    constexpr const EVP_MD* (*algorithms[])() = {EVP_md5, EVP_sha1, EVP_sha256, EVP_sha384, EVP_sha512};
    Check(EVP_DigestInit_ex(FState->Context.get(), algorithms[AAlgorithm](), nullptr));
}

// Defaulted here because destroying the unique_ptr needs the complete TState.
THash::THash(THash&&) noexcept = default;
THash::~THash() = default;

THash& THash::Update(std::string_view ABytes)
{
    Check(EVP_DigestUpdate(FState->Context.get(), ABytes.data(), ABytes.size()));
    return *this;
}

std::string THash::Digest()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    Check(EVP_DigestFinal_ex(FState->Context.get(), digest, &size));
    return {digest, digest + size};
}

std::string THash::HexDigest()
{
    return HexEncode(Digest());
}

std::string HashHex(THashAlgorithm AAlgorithm, std::string_view ABytes)
{
    return THash(AAlgorithm).Update(ABytes).HexDigest();
}

std::string RandomBytes(size_t ACount)
{
    std::string bytes(ACount, '\0');
    for (size_t filled = 0; filled < ACount;) {
        const ssize_t count = getrandom(bytes.data() + filled, ACount - filled, 0);
        // An interrupted call is tried again: its -1 counts as zero bytes below. After a short
        // read the loop asks for the remainder.
        if (count < 0 && errno != EINTR)
            throw EInvalidOpException("The system gives no random bytes");
        filled += std::max<ssize_t>(count, 0);
    }
    return bytes;
}

} // namespace Kelm
