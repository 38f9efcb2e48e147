// Reads Windows programs and libraries (PE32 and PE32+). Every offset and size is checked against the file, so a
// truncated or hostile one gives EInvalidImage, never a crash or a hang. Any thread.
#pragma once

#include "platform/os/FileReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

struct TPeSection
{
    std::string Name;
    std::uint32_t VirtualSize = 0;
    std::uint32_t Rva = 0;
    std::uint32_t RawSize = 0;
    std::uint32_t RawOffset = 0;
};

struct TPeDirectory
{
    static constexpr std::size_t Imports = 1, Resources = 2, Certificates = 4, DelayImports = 13;

    std::uint32_t Rva;
    std::uint32_t Size;
};

class TPeFile
{
public:
    /// Reads the headers and the section table. Throws EFOpenError or EInvalidImage.
    explicit TPeFile(std::string_view APath);

    std::uint16_t Machine() const { return FMachine; }
    bool Is64Bit() const { return FIs64Bit; }
    const std::vector<TPeSection>& Sections() const { return FSections; }
    /// Nothing when the table has no such entry or the entry is empty.
    std::optional<TPeDirectory> Directory(std::size_t AIndex) const;
    /// Nothing when no section has bytes in the file for that address.
    std::optional<std::uint64_t> OffsetOfRva(std::uint64_t ARva) const;
    /// Throws EInvalidImage unless the file holds all ACount bytes.
    std::string ReadRva(std::uint64_t ARva, std::uint64_t ACount) const;
    /// The first resource of a numbered type (16 is the version resource), in its first language.
    std::optional<std::string> FirstResource(std::uint32_t AType) const;

private:
    TFileReader FFile;
    std::vector<TPeSection> FSections;
    std::vector<TPeDirectory> FDirectories;
    std::uint16_t FMachine = 0;
    bool FIs64Bit = false;
};

} // namespace Kelm
