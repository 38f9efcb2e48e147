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

/// Which check of the headers a damaged file failed and what it found there, so that a reader which explains
/// damage to its user can say more than EInvalidImage's text.
struct TPeDamage
{
    enum TKind {
        pdTooSmall,              ///< Not even a DOS header.
        pdDosSignature,          ///< Found: the signature.
        pdHeaderOutside,         ///< Found: the PE header's offset.
        pdPeSignature,           ///< Found: the signature; At: the PE header's offset.
        pdMagic,                 ///< Found: the optional header's magic.
        pdSectionsOutside,       ///< Found: the number of sections; At: the table's offset.
        pdDirectoryCountOutside, ///< At: where the number of directory entries would be.
        pdDirectoryOutside,      ///< Found: the entry's index; At: its offset.
    };

    TKind Kind;
    std::uint64_t Found = 0;
    std::uint64_t At = 0;
    std::uint64_t FileSize = 0;
};

struct EInvalidPeFile : EInvalidImage
{
    EInvalidPeFile(const TOsText& AMessage, const TPeDamage& ADamage) : EInvalidImage(AMessage), Damage(ADamage) {}

    TPeDamage Damage;
};

class TPeFile
{
public:
    static constexpr std::uint16_t DosSignature = 0x5A4D;

    /// Reads the headers and the section table. Throws EFOpenError or EInvalidPeFile.
    explicit TPeFile(std::string_view APath);

    std::uint16_t Machine() const { return FMachine; }
    bool Is64Bit() const { return FIs64Bit; }
    const std::vector<TPeSection>& Sections() const { return FSections; }
    /// Nothing when the table has no such entry or the entry is empty. Throws EInvalidPeFile when the file ends
    /// before the entry.
    std::optional<TPeDirectory> Directory(std::size_t AIndex) const;
    /// Nothing when no section has bytes in the file for that address; the first section that has wins.
    std::optional<std::uint64_t> OffsetOfRva(std::uint64_t ARva) const;
    /// Throws EInvalidImage unless the file holds all ACount bytes.
    std::string ReadRva(std::uint64_t ARva, std::uint64_t ACount) const;
    /// At most AMost bytes, as far as the section and the file hold them; empty where no section has file data.
    std::string ReadRvaUpTo(std::uint64_t ARva, std::uint64_t AMost) const;
    /// The first resource of a numbered type (16 is the version resource), in its first language.
    std::optional<std::string> FirstResource(std::uint32_t AType) const;

private:
    void ReadHeaders(std::string_view APath);
    [[noreturn]] void Damaged(const TOsText& AMessage, TPeDamage ADamage) const;
    const TPeSection* SectionOfRva(std::uint64_t ARva) const;
    template <typename T>
    T ValueInFile(std::uint64_t AOffset) const;

    TFileReader FFile;
    std::vector<TPeSection> FSections;
    std::uint64_t FOptionalHeaderOffset = 0;
    std::uint16_t FMachine = 0;
    bool FIs64Bit = false;
};

} // namespace Kelm
