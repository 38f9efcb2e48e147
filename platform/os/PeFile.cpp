#include "platform/os/PeFile.h"

#include "platform/os/BinaryReader.h"

#include <algorithm>

namespace Kelm {
namespace {

constexpr std::uint64_t DosHeaderSize = 64;
constexpr std::size_t HeaderPointerOffset = 0x3C;
constexpr std::uint32_t PeSignature = 0x4550;
constexpr std::uint16_t Pe32Magic = 0x10B;
constexpr std::uint16_t Pe64Magic = 0x20B;
constexpr std::uint32_t SubTableFlag = 0x8000'0000;

struct TFileHeader
{
    std::uint32_t Signature;
    std::uint16_t Machine;
    std::uint16_t SectionCount;
    std::uint32_t Unused[3];
    std::uint16_t OptionalHeaderSize;
    std::uint16_t Characteristics;
};

struct TSectionHeader
{
    char Name[8];
    std::uint32_t VirtualSize;
    std::uint32_t Rva;
    std::uint32_t RawSize;
    std::uint32_t RawOffset;
    std::uint32_t Unused[4];
};

struct TResourceTable
{
    std::uint32_t Unused[3];
    std::uint16_t NamedCount;
    std::uint16_t NumberedCount;
};

struct TResourceEntry
{
    std::uint32_t Id;
    std::uint32_t Offset; ///< From the root table, with SubTableFlag when it leads to another table.
};

template <typename T>
T Required(const std::optional<T>& AValue)
{
    if (!AValue)
        throw EInvalidImage(OsText(OsWordings::PeHeadersDamaged));
    return *AValue;
}

template <typename T>
T RecordAtRva(const TPeFile& AFile, std::uint64_t ARva)
{
    return Required(ValueAt<T>(AFile.ReadRva(ARva, sizeof(T)), 0));
}

std::vector<TResourceEntry> ResourceEntries(const TPeFile& AFile, std::uint64_t ATableRva)
{
    const auto table = RecordAtRva<TResourceTable>(AFile, ATableRva);
    const std::size_t count = table.NamedCount + table.NumberedCount;
    if (count == 0)
        return {};
    return RecordsIn<TResourceEntry>(AFile.ReadRva(ATableRva + sizeof table, count * sizeof(TResourceEntry)));
}

} // namespace

TPeFile::TPeFile(std::string_view APath) : FFile(APath)
{
    ReadHeaders(APath);
}

// The checks run in the order of the headers, so that a damaged file is reported by the first thing wrong in it.
void TPeFile::ReadHeaders(std::string_view APath)
{
    const auto notPe = OsText(OsWordings::NotPe, {APath});
    if (!FitsWithin(0, DosHeaderSize, FFile.Size()))
        Damaged(notPe, {TPeDamage::pdTooSmall});
    if (const auto signature = ValueInFile<std::uint16_t>(0); signature != DosSignature)
        Damaged(notPe, {TPeDamage::pdDosSignature, signature});

    const std::uint64_t headerOffset = ValueInFile<std::uint32_t>(HeaderPointerOffset);
    if (headerOffset > INT32_MAX ||
        !FitsWithin(headerOffset, sizeof(TFileHeader) + sizeof(std::uint16_t), FFile.Size()))
        Damaged(notPe, {TPeDamage::pdHeaderOutside, headerOffset});
    const auto header = ValueInFile<TFileHeader>(headerOffset);
    if (header.Signature != PeSignature)
        Damaged(notPe, {TPeDamage::pdPeSignature, header.Signature, headerOffset});
    FMachine = header.Machine;

    FOptionalHeaderOffset = headerOffset + sizeof(TFileHeader);
    const auto magic = ValueInFile<std::uint16_t>(FOptionalHeaderOffset);
    if (magic != Pe32Magic && magic != Pe64Magic)
        Damaged(OsText(OsWordings::NeitherPe32, {APath}), {TPeDamage::pdMagic, magic});
    FIs64Bit = magic == Pe64Magic;

    const auto tableOffset = FOptionalHeaderOffset + header.OptionalHeaderSize;
    const std::uint64_t tableSize = header.SectionCount * sizeof(TSectionHeader);
    if (!FitsWithin(tableOffset, tableSize, FFile.Size()))
        Damaged(OsText(OsWordings::PeHeadersDamaged), {TPeDamage::pdSectionsOutside, header.SectionCount, tableOffset});
    for (const auto& section : RecordsIn<TSectionHeader>(FFile.ReadAt(tableOffset, tableSize))) {
        FSections.push_back({std::string(section.Name, strnlen(section.Name, sizeof section.Name)), section.VirtualSize,
                             section.Rva, section.RawSize, section.RawOffset});
    }
}

void TPeFile::Damaged(const TOsText& AMessage, TPeDamage ADamage) const
{
    ADamage.FileSize = FFile.Size();
    throw EInvalidPeFile(AMessage, ADamage);
}

template <typename T>
T TPeFile::ValueInFile(std::uint64_t AOffset) const
{
    return Required(ValueAt<T>(FFile.ReadAt(AOffset, sizeof(T)), 0));
}

std::optional<TPeDirectory> TPeFile::Directory(std::size_t AIndex) const
{
    const auto countOffset = FOptionalHeaderOffset + (FIs64Bit ? 108 : 92);
    if (!FitsWithin(countOffset, sizeof(std::uint32_t), FFile.Size()))
        Damaged(OsText(OsWordings::PeHeadersDamaged), {TPeDamage::pdDirectoryCountOutside, 0, countOffset});
    if (AIndex >= ValueInFile<std::uint32_t>(countOffset))
        return std::nullopt;
    const auto entryOffset = countOffset + sizeof(std::uint32_t) + AIndex * sizeof(TPeDirectory);
    if (!FitsWithin(entryOffset, sizeof(TPeDirectory), FFile.Size()))
        Damaged(OsText(OsWordings::PeHeadersDamaged), {TPeDamage::pdDirectoryOutside, AIndex, entryOffset});
    const auto entry = ValueInFile<TPeDirectory>(entryOffset);
    if (entry.Rva == 0 || entry.Size == 0)
        return std::nullopt;
    return entry;
}

const TPeSection* TPeFile::SectionOfRva(std::uint64_t ARva) const
{
    const auto section = std::ranges::find_if(FSections, [&](const TPeSection& ACandidate) {
        return ARva >= ACandidate.Rva && ARva - ACandidate.Rva < ACandidate.RawSize;
    });
    return section == FSections.end() ? nullptr : &*section;
}

std::optional<std::uint64_t> TPeFile::OffsetOfRva(std::uint64_t ARva) const
{
    if (const auto* section = SectionOfRva(ARva))
        return section->RawOffset + (ARva - section->Rva);
    return std::nullopt;
}

std::string TPeFile::ReadRva(std::uint64_t ARva, std::uint64_t ACount) const
{
    return ReadImageBytes(FFile, Required(OffsetOfRva(ARva)), ACount);
}

std::string TPeFile::ReadRvaUpTo(std::uint64_t ARva, std::uint64_t AMost) const
{
    const auto* section = SectionOfRva(ARva);
    if (!section)
        return {};
    const auto within = ARva - section->Rva;
    return FFile.ReadAt(section->RawOffset + within, std::min<std::uint64_t>(AMost, section->RawSize - within));
}

std::optional<std::string> TPeFile::FirstResource(std::uint32_t AType) const
{
    const auto directory = Directory(TPeDirectory::Resources);
    if (!directory)
        return std::nullopt;
    const std::uint64_t root = directory->Rva;
    const auto types = ResourceEntries(*this, root);
    const auto type = std::ranges::find(types, AType, &TResourceEntry::Id);
    if (type == types.end())
        return std::nullopt;

    // Below the type come exactly two levels, name and language, so tables that point at each other cannot loop.
    auto offset = type->Offset;
    for (int level = 0; level < 2 && (offset & SubTableFlag); ++level) {
        const auto entries = ResourceEntries(*this, root + (offset & ~SubTableFlag));
        if (entries.empty())
            return std::nullopt;
        offset = entries.front().Offset;
    }
    if (offset & SubTableFlag)
        throw EInvalidImage(OsText(OsWordings::PeResourcesDamaged));
    const auto data = RecordAtRva<TPeDirectory>(*this, root + offset);
    return ReadRva(data.Rva, data.Size);
}

} // namespace Kelm
