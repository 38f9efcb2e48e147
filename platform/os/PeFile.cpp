#include "platform/os/PeFile.h"

#include "platform/os/BinaryReader.h"

#include <algorithm>

namespace Kelm {
namespace {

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
        throw EInvalidImage("The PE headers are damaged");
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
    const auto stub = FFile.ReadAt(0, HeaderPointerOffset + sizeof(std::uint32_t));
    const std::uint64_t headerOffset = ValueAt<std::uint32_t>(stub, HeaderPointerOffset).value_or(0);
    const auto header = ValueAt<TFileHeader>(FFile.ReadAt(headerOffset, sizeof(TFileHeader)), 0);
    if (!stub.starts_with("MZ") || !header || header->Signature != PeSignature)
        throw EInvalidImage("\"" + std::string(APath) + "\" is not a PE file");
    FMachine = header->Machine;

    const auto optionalOffset = headerOffset + sizeof(TFileHeader);
    const auto optionalHeader = ReadImageBytes(FFile, optionalOffset, header->OptionalHeaderSize);
    const auto magic = Required(ValueAt<std::uint16_t>(optionalHeader, 0));
    if (magic != Pe32Magic && magic != Pe64Magic)
        throw EInvalidImage("\"" + std::string(APath) + "\" is neither PE32 nor PE32+");
    FIs64Bit = magic == Pe64Magic;

    const std::size_t countOffset = FIs64Bit ? 108 : 92;
    const std::size_t count = Required(ValueAt<std::uint32_t>(optionalHeader, countOffset));
    FDirectories = RecordsIn<TPeDirectory>(
        optionalHeader.substr(countOffset + sizeof(std::uint32_t), count * sizeof(TPeDirectory)));

    const auto table =
        ReadImageBytes(FFile, optionalOffset + optionalHeader.size(), header->SectionCount * sizeof(TSectionHeader));
    for (const auto& section : RecordsIn<TSectionHeader>(table)) {
        FSections.push_back({std::string(section.Name, strnlen(section.Name, sizeof section.Name)), section.VirtualSize,
                             section.Rva, section.RawSize, section.RawOffset});
    }
}

std::optional<TPeDirectory> TPeFile::Directory(std::size_t AIndex) const
{
    if (AIndex >= FDirectories.size() || FDirectories[AIndex].Rva == 0 || FDirectories[AIndex].Size == 0)
        return std::nullopt;
    return FDirectories[AIndex];
}

std::optional<std::uint64_t> TPeFile::OffsetOfRva(std::uint64_t ARva) const
{
    for (const auto& section : FSections) {
        if (ARva >= section.Rva && ARva - section.Rva < section.RawSize)
            return section.RawOffset + (ARva - section.Rva);
    }
    return std::nullopt;
}

std::string TPeFile::ReadRva(std::uint64_t ARva, std::uint64_t ACount) const
{
    return ReadImageBytes(FFile, Required(OffsetOfRva(ARva)), ACount);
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
        throw EInvalidImage("The PE resource tables are damaged");
    const auto data = RecordAtRva<TPeDirectory>(*this, root + offset);
    return ReadRva(data.Rva, data.Size);
}

} // namespace Kelm
