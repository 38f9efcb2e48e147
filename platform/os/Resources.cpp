// Resources are ELF notes of the owner "Kelm". Notes survive stripping and the linker's garbage collection, and the
// program headers lead to them in memory as well as in the file. Each holds a name, a zero byte and the content.
#include "platform/os/Resources.h"

#include "platform/os/BinaryReader.h"
#include "platform/os/ElfFile.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"

#include <link.h>

#include <algorithm>
#include <deque>
#include <span>
#include <unordered_map>

namespace Kelm {
namespace {

constexpr std::string_view NoteOwner{"Kelm\0", 5};

/// As written by cmake/KelmResources.cmake. Each "key=text" line of a table is the resource <table name><key>.
enum TNoteType : std::uint32_t { ntData = 1, ntTextTable = 2 };

/// Real modules have two or three; a hostile file could name the same bytes thousands of times.
constexpr std::size_t MostNoteSegments = 16;

struct TLoadedModule
{
    ElfW(Addr) Base = 0;
    std::span<const ElfW(Phdr)> Segments;

    bool Holds(ElfW(Addr) AAddress) const
    {
        return std::ranges::any_of(Segments, [&](const ElfW(Phdr) & segment) {
            return segment.p_type == PT_LOAD && AAddress - Base - segment.p_vaddr < segment.p_memsz;
        });
    }
};

TLoadedModule FindLoadedModule(const void* AAddress)
{
    std::pair<ElfW(Addr), TLoadedModule> search{reinterpret_cast<ElfW(Addr)>(AAddress), {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* context) {
            auto& [address, found] = *static_cast<decltype(search)*>(context);
            const TLoadedModule module{info->dlpi_addr, {info->dlpi_phdr, info->dlpi_phnum}};
            if (!module.Holds(address))
                return 0;
            found = module;
            return 1;
        },
        &search);
    return search.second;
}

} // namespace

struct TResources::TIndex
{
    std::deque<std::string> FileBytes; ///< What the views point into, unless the module is loaded.
    std::unordered_map<std::string, std::string_view, TTextHash, TTextEqual> Entries;

    void AddNotes(std::string_view ASegment)
    {
        // Not the segment's alignment: mold puts ours into one segment with the 8-byte property note, which needs no
        // padding.
        constexpr std::uint64_t alignment = 4;
        std::uint64_t offset = 0;
        while (const auto header = ValueAt<Elf64_Nhdr>(ASegment, offset)) {
            const auto ownerOffset = offset + sizeof(Elf64_Nhdr);
            const auto bodyOffset = AlignUp(ownerOffset + header->n_namesz, alignment);
            const auto body = SliceAt(ASegment, bodyOffset, header->n_descsz);
            if (body && SliceAt(ASegment, ownerOffset, header->n_namesz) == NoteOwner)
                AddNote(header->n_type, *body);
            offset = AlignUp(bodyOffset + header->n_descsz, alignment);
        }
    }

    void AddNote(std::uint32_t AType, std::string_view ABody)
    {
        constexpr std::size_t longestName = 255;
        const auto name = TerminatedTextAt(ABody, 0, longestName);
        if (name && AType == ntData)
            Entries.emplace(*name, ABody.substr(name->size() + 1));
        else if (name && AType == ntTextTable)
            AddTable(*name, ABody.substr(name->size() + 1));
    }

    void AddTable(std::string_view APrefix, std::string_view ATable)
    {
        for (const auto line : SplitLineViews(WithoutUtf8Bom(ATable))) {
            if (const auto equals = line.find('='); equals != std::string_view::npos && !line.starts_with('#'))
                Entries.emplace(std::string(APrefix).append(TrimView(line.substr(0, equals))), line.substr(equals + 1));
        }
    }
};

TResources TResources::OfLoadedModule(const void* AAddress)
{
    auto index = std::make_shared<TIndex>();
    const auto module = FindLoadedModule(AAddress);
    for (const auto& segment : module.Segments) {
        if (segment.p_type == PT_NOTE)
            index->AddNotes({reinterpret_cast<const char*>(module.Base + segment.p_vaddr), segment.p_memsz});
    }
    return TResources(std::move(index));
}

TResources TResources::OfFile(std::string_view APath)
{
    auto index = std::make_shared<TIndex>();
    try {
        const TElfFile file(APath);
        for (const auto& segment : file.Segments()) {
            if (segment.Type == TElfSegment::Note && index->FileBytes.size() < MostNoteSegments)
                index->AddNotes(index->FileBytes.emplace_back(file.Read(segment.Offset, segment.FileSize)));
        }
    } catch (const EOSError&) {
        index->Entries.clear();
    }
    return TResources(std::move(index));
}

std::optional<std::string_view> TResources::Find(std::string_view AName) const
{
    const auto found = FIndex->Entries.find(AName);
    if (found == FIndex->Entries.end())
        return std::nullopt;
    return found->second;
}

std::vector<std::string> TResources::Names(std::string_view APrefix) const
{
    std::vector<std::string> names;
    for (const auto& [name, content] : FIndex->Entries) {
        if (StartsWithText(name, APrefix))
            names.push_back(name);
    }
    std::ranges::sort(names, TTextLess{});
    return names;
}

} // namespace Kelm
