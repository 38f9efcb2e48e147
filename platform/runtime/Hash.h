// Cryptographic digests and random bytes. Any thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Kelm {

enum THashAlgorithm { haMd5, haSha1, haSha256, haSha384, haSha512 };

/// A digest of data that arrives in pieces.
class THash
{
public:
    explicit THash(THashAlgorithm AAlgorithm);
    THash(THash&&) noexcept;
    ~THash();

    THash& Update(std::string_view ABytes);
    /// Each of these two ends the hash.
    std::string Digest();
    std::string HexDigest();

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

/// The digest in lower-case hexadecimal digits.
std::string HashHex(THashAlgorithm AAlgorithm, std::string_view ABytes);

/// Unguessable bytes.
std::string RandomBytes(size_t ACount);

} // namespace Kelm
