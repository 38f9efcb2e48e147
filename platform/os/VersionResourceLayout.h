// The binary layout of a Windows version resource, which ReadVersionResource reads and the workbench's resource
// compiler writes. Any thread.
#pragma once

#include "platform/os/VersionResource.h"

#include <cstdint>
#include <string_view>

namespace Kelm {

/// The resource type of the version tree.
inline constexpr std::uint16_t VersionResourceType = 16;
inline constexpr std::uint32_t FixedPartSignature = 0xFEEF04BD;

/// Begins every node of the tree, padded to four bytes, followed by the key in UTF-16.
struct TVersionBlockHeader
{
    std::uint16_t Length = 0;
    /// Characters for a text value, bytes for any other.
    std::uint16_t ValueLength = 0;
    std::uint16_t IsText = 0;
};

/// On Linux a module carries its version in ELF notes: each string as the resource `ModuleFactsPrefix` + its name,
/// and the numbers of the fixed part, as "1.2.3.4", as `ModuleNumbersPrefix` + "FileVersion" or "ProductVersion".
inline constexpr std::string_view ModuleFactsPrefix = "VERSION.";
inline constexpr std::string_view ModuleNumbersPrefix = "VERSIONNUMBERS.";

/// Each half of a version is a little-endian 32-bit number, so its words are stored swapped; the swap undoes itself.
constexpr TVersionResource::TNumbers SwappedHalves(const TVersionResource::TNumbers& ANumbers)
{
    return {ANumbers[1], ANumbers[0], ANumbers[3], ANumbers[2]};
}

} // namespace Kelm
