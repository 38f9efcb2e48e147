// Reads little-endian ELF64 files without loading them. Every offset and size is checked against the file, so a
// truncated or hostile one gives EInvalidImage, never a crash or a hang. Any thread.
#pragma once

#include "platform/os/FileReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

/// A program header, laid out as in the file.
struct TElfSegment
{
    static constexpr std::uint32_t Load = 1, Dynamic = 2, Note = 4;

    std::uint32_t Type;
    std::uint32_t Flags;
    std::uint64_t Offset;
    std::uint64_t Address;
    std::uint64_t PhysicalAddress;
    std::uint64_t FileSize;
    std::uint64_t MemorySize;
    std::uint64_t Alignment;
};

class TElfFile
{
public:
    /// Reads the header and the program headers. Throws EFOpenError or EInvalidImage.
    explicit TElfFile(std::string_view APath);

    std::uint16_t Machine() const { return FMachine; }
    const std::vector<TElfSegment>& Segments() const { return FSegments; }
    /// Whether the file holds all the bytes of its loadable segments.
    bool IsComplete() const;
    /// Throws EInvalidImage unless the file holds all ACount bytes.
    std::string Read(std::uint64_t AOffset, std::uint64_t ACount) const;
    /// The names of the symbols that the file defines for others.
    std::vector<std::string> Exports() const;

private:
    TFileReader FFile;
    std::vector<TElfSegment> FSegments;
    std::uint16_t FMachine = 0;
    std::uint64_t FSectionsOffset = 0;
    std::uint16_t FSectionCount = 0;
};

/// Whether the file is a module that exports AName; false for any file that cannot be read as one.
bool ModuleFileExports(std::string_view APath, std::string_view AName);

} // namespace Kelm
