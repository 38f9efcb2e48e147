// Reads the Authenticode signature of a signed Windows program or library. Any thread.
#pragma once

#include <optional>
#include <string_view>

namespace Kelm {

/// Whether the RFC 3161 timestamp of the file's first signature was made for that signature: its message imprint is
/// the digest of the signature's value. A service may answer with a well-formed timestamp of other data, which
/// osslsigncode attaches without a word. Nothing when the file has no such timestamp or cannot be read as one.
std::optional<bool> TimestampMatchesSignature(std::string_view APeFile);

} // namespace Kelm
