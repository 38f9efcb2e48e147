// Keeps an agent from editing a buffer on the strength of text that it never saw, or that has changed since.
// Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kelm::Mcp {

/// Whose reads count. Clients of the stateless protocol have no session; the name that they send with each request
/// is all that tells them apart.
struct TBufferReader
{
    std::string SessionId;
    std::string ClientName;
};

/// The agent of the current tool call.
TBufferReader CurrentReader();

/// 64-bit FNV-1a.
uint64_t BufferFingerprint(std::string_view ABuffer);

void RecordBufferRead(const TBufferReader& AReader, const std::string& AFileName, std::string_view ABuffer);
/// Why the reader may not edit the buffer; nothing if it has seen exactly these bytes.
[[nodiscard]] std::optional<std::string> CheckBufferRead(const TBufferReader& AReader, const std::string& AFileName,
                                                         std::string_view ABuffer);

} // namespace Kelm::Mcp
