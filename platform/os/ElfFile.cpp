#include "platform/os/ElfFile.h"

#include "platform/os/BinaryReader.h"

#include <elf.h>

#include <algorithm>

namespace Kelm {
namespace {

static_assert(sizeof(TElfSegment) == sizeof(Elf64_Phdr));

constexpr std::size_t LongestSymbolName = 4096;
/// Symbols may share their names' bytes, so a small file could otherwise yield gigabytes of names.
constexpr std::size_t MostNameBytes = 256 << 20;

bool IsExport(const Elf64_Sym& ASymbol)
{
    const auto visibility = ELF64_ST_VISIBILITY(ASymbol.st_other);
    return ASymbol.st_shndx != SHN_UNDEF && ELF64_ST_BIND(ASymbol.st_info) != STB_LOCAL &&
           (visibility == STV_DEFAULT || visibility == STV_PROTECTED);
}

std::vector<std::string> ExportedNames(const std::vector<Elf64_Sym>& ASymbols, std::string_view ANames)
{
    std::vector<std::string> exports;
    std::size_t nameBytes = 0;
    for (const auto& symbol : ASymbols) {
        if (!IsExport(symbol))
            continue;
        const auto name = TerminatedTextAt(ANames, symbol.st_name, LongestSymbolName);
        nameBytes += name ? name->size() : LongestSymbolName;
        if (nameBytes > MostNameBytes)
            throw EInvalidImage(OsText(OsWordings::ElfSymbolsDamaged));
        if (name)
            exports.emplace_back(*name);
    }
    return exports;
}

} // namespace

TElfFile::TElfFile(std::string_view APath) : FFile(APath)
{
    const auto header = ValueAt<Elf64_Ehdr>(FFile.ReadAt(0, sizeof(Elf64_Ehdr)), 0);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0)
        throw EInvalidImage(OsText(OsWordings::NotElf, {APath}));
    if (header->e_ident[EI_CLASS] != ELFCLASS64 || header->e_ident[EI_DATA] != ELFDATA2LSB)
        throw EInvalidImage(OsText(OsWordings::NotElf64, {APath}));
    if ((header->e_phnum > 0 && header->e_phentsize != sizeof(Elf64_Phdr)) ||
        (header->e_shnum > 0 && header->e_shentsize != sizeof(Elf64_Shdr)))
        throw EInvalidImage(OsText(OsWordings::ElfHeaderDamaged, {APath}));

    FMachine = header->e_machine;
    FSectionsOffset = header->e_shoff;
    FSectionCount = header->e_shnum;
    FSegments = RecordsIn<TElfSegment>(Read(header->e_phoff, header->e_phnum * sizeof(TElfSegment)));
}

bool TElfFile::IsComplete() const
{
    return std::ranges::all_of(FSegments, [this](const TElfSegment& segment) {
        return segment.Type != TElfSegment::Load || FitsWithin(segment.Offset, segment.FileSize, FFile.Size());
    });
}

std::string TElfFile::Read(std::uint64_t AOffset, std::uint64_t ACount) const
{
    return ReadImageBytes(FFile, AOffset, ACount);
}

std::vector<std::string> TElfFile::Exports() const
{
    const auto sections = RecordsIn<Elf64_Shdr>(Read(FSectionsOffset, FSectionCount * sizeof(Elf64_Shdr)));
    const auto symbols = std::ranges::find(sections, Elf64_Word{SHT_DYNSYM}, &Elf64_Shdr::sh_type);
    if (symbols == sections.end())
        return {};
    if (symbols->sh_link >= sections.size())
        throw EInvalidImage(OsText(OsWordings::ElfSymbolsDamaged));
    const auto& names = sections[symbols->sh_link];
    return ExportedNames(RecordsIn<Elf64_Sym>(Read(symbols->sh_offset, symbols->sh_size)),
                         Read(names.sh_offset, names.sh_size));
}

bool ModuleFileExports(std::string_view APath, std::string_view AName)
{
    try {
        const auto exports = TElfFile(APath).Exports();
        return std::ranges::find(exports, AName) != exports.end();
    } catch (const EOSError&) {
        return false;
    }
}

} // namespace Kelm
