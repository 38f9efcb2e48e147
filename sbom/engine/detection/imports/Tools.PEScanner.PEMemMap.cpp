// The file is read in place rather than mapped: a linker that cuts it short meanwhile then causes an error, not a
// signal that ends the IDE.
#include "sbom/engine/detection/imports/ImportReaders.h"

#include "platform/os/BinaryReader.h"
#include "platform/os/FileReader.h"
#include "platform/os/OsError.h"
#include "platform/os/PeFile.h"
#include "platform/runtime/Encoding.h"
#include "sbom/engine/detection/imports/DLLInfo.h"
#include "sbom/engine/detection/imports/ImportProblems.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

constexpr std::uint16_t DosSignature = 0x5A4D;
constexpr std::uint32_t PeSignature = 0x4550;
constexpr std::uint16_t Magic32 = 0x10B;
constexpr std::uint16_t Magic64 = 0x20B;
constexpr std::uint64_t DosHeaderSize = 64;
constexpr std::uint64_t FileHeadersSize = 24;
constexpr std::uint64_t SectionHeaderSize = 40;
constexpr int ErrorFileInvalid = 1006;

constexpr size_t MaxDescriptors = 4096;
constexpr size_t MaxNameLength = 1024;

struct TImportTable
{
    std::string_view Title;
    size_t DirectoryIndex;
    size_t DescriptorSize;
    size_t NameOffset;
    bool Delayed;
};

constexpr TImportTable ImportTables[] = {{"Import table", TPeDirectory::Imports, 20, 12, false},
                                         {"Delay import table", TPeDirectory::DelayImports, 32, 4, true}};

class TPEView
{
public:
    TPEView(const TFileReader& AFile, TImportProblems& AProblems) : FFile(AFile), FProblems(AProblems) {}

    bool Open()
    {
        if (!Fits(0, DosHeaderSize))
            return FProblems.Add(fmt::format("File too small for a DOS header ({} bytes)", FFile.Size()));
        if (const auto signature = Read<std::uint16_t>(0); signature != DosSignature)
            return FProblems.Add(fmt::format("Invalid DOS signature (${:04X}, expected ${:04X}), file {} bytes",
                                             signature, DosSignature, FFile.Size()));

        const std::uint64_t header = Read<std::uint32_t>(60);
        if (header > INT32_MAX || !Fits(header, FileHeadersSize + sizeof FMagic))
            return Outside(fmt::format("PE header offset ${:08X}", header));
        if (const auto signature = Read<std::uint32_t>(header); signature != PeSignature)
            return FProblems.Add(fmt::format("Invalid PE signature (${:08X} at _lfanew ${:08X})", signature, header));

        FOptOffset = header + FileHeadersSize;
        FMagic = Read<std::uint16_t>(FOptOffset);
        if (FMagic != Magic32 && FMagic != Magic64)
            return FProblems.Add(fmt::format("Unknown OptionalHeader magic ${:04X} - no imports read", FMagic));
        return ReadSections(FOptOffset + Read<std::uint16_t>(header + 20), Read<std::uint16_t>(header + 6));
    }

    std::string_view Kind() const { return FMagic == Magic64 ? "PE32+" : "PE32"; }

    void ReadImports(TDLLList& AList)
    {
        for (const auto& table : ImportTables)
            if (const auto directory = Directory(table.DirectoryIndex); directory.Rva != 0 && directory.Size != 0)
                WalkTable(table, directory.Rva, AList);
    }

private:
    bool Fits(std::uint64_t AOffset, std::uint64_t ACount) const { return FitsWithin(AOffset, ACount, FFile.Size()); }

    template <typename T>
    T Read(std::uint64_t AOffset) const
    {
        return ValueAt<T>(FFile.ReadAt(AOffset, sizeof(T)), 0).value();
    }

    bool Outside(const std::string& AWhat)
    {
        return FProblems.Add(fmt::format("{} outside the file ({} bytes)", AWhat, FFile.Size()));
    }

    bool ReadSections(std::uint64_t AOffset, std::uint64_t ACount)
    {
        if (!Fits(AOffset, ACount * SectionHeaderSize))
            return Outside(fmt::format("Section table ({} entries at offset ${:X})", ACount, AOffset));
        const auto table = FFile.ReadAt(AOffset, ACount * SectionHeaderSize);
        for (size_t at = 0; at < ACount * SectionHeaderSize; at += SectionHeaderSize) {
            const auto field = [&](size_t AField) { return ValueAt<std::uint32_t>(table, at + AField).value(); };
            FSections.push_back({.Rva = field(12), .RawSize = field(16), .RawOffset = field(20)});
        }
        return true;
    }

    /// All zero when the file has no such entry.
    TPeDirectory Directory(size_t AIndex)
    {
        const auto countOffset = FOptOffset + (FMagic == Magic64 ? 108 : 92);
        const auto entryOffset = countOffset + 4 + AIndex * sizeof(TPeDirectory);
        if (!Fits(countOffset, 4))
            Outside(fmt::format("DataDirectory count at offset ${:X}", countOffset));
        else if (AIndex >= Read<std::uint32_t>(countOffset))
            return {};
        else if (!Fits(entryOffset, sizeof(TPeDirectory)))
            Outside(fmt::format("DataDirectory entry {} at offset ${:X}", AIndex, entryOffset));
        else
            return Read<TPeDirectory>(entryOffset);
        return {};
    }

    /// Up to AWanted bytes, as far as the section and the file have them.
    std::string DataAt(std::uint32_t ARva, size_t AWanted) const
    {
        const auto section = std::ranges::find_if(FSections, [&](const TPeSection& candidate) {
            return candidate.Rva <= ARva && ARva - candidate.Rva < candidate.RawSize;
        });
        if (section == FSections.end())
            return {};
        const std::uint64_t within = ARva - section->Rva;
        return FFile.ReadAt(section->RawOffset + within, std::min<std::uint64_t>(AWanted, section->RawSize - within));
    }

    void WalkTable(const TImportTable& ATable, std::uint32_t ARva, TDLLList& AList)
    {
        const auto fail = [&](const std::string& AHow) {
            FProblems.Add(fmt::format("{} at RVA ${:08X} {}", ATable.Title, ARva, AHow));
        };
        const auto descriptors = DataAt(ARva, MaxDescriptors * ATable.DescriptorSize);
        if (descriptors.empty())
            return fail("lies in no section with file data");

        for (size_t index = 0; index < MaxDescriptors; ++index) {
            const auto descriptor = SliceAt(descriptors, index * ATable.DescriptorSize, ATable.DescriptorSize);
            if (!descriptor)
                return fail(fmt::format("runs past its section after {} entries", index));
            const auto nameRva = *ValueAt<std::uint32_t>(*descriptor, ATable.NameOffset);
            if (nameRva == 0)
                return;

            const auto bytes = DataAt(nameRva, MaxNameLength + 1);
            if (const auto name = TerminatedTextAt(bytes, 0, MaxNameLength); name && !name->empty())
                AList.AddImport(Decode(*name, encAnsi), ATable.Delayed);
            else
                FProblems.Add(
                    fmt::format("{} entry {}: DLL name at RVA ${:08X} is not readable", ATable.Title, index, nameRva));
        }
        fail(fmt::format("has more than {} entries - the rest is ignored", MaxDescriptors));
    }

    const TFileReader& FFile;
    TImportProblems& FProblems;
    std::uint64_t FOptOffset = 0;
    std::uint16_t FMagic = 0;
    std::vector<TPeSection> FSections;
};

} // namespace

std::string ReadPEImportsMemMap(const std::string& AFile, TDLLList& AList)
{
    TImportProblems problems{"[PEScanner.PEMemMap]", AFile, llError};
    try {
        const TFileReader file(AFile);
        TPEView view(file, problems);
        if (file.Size() == 0) {
            problems.Add(fmt::format("CreateFileMapping failed (Win32 error {})", ErrorFileInvalid));
        } else if (view.Open()) {
            view.ReadImports(AList);
            LOG.Log(fmt::format("[PEScanner.PEMemMap] Found {} DLL imports ({}){}", AList.Count(), view.Kind(),
                                problems.First.empty() ? "" : " - incomplete, see above"));
        }
    } catch (const EFOpenError& error) {
        problems.Add(fmt::format("CreateFile failed (Win32 error {})", error.ErrorCode));
    } catch (const std::exception& error) {
        problems.Add(fmt::format("Reading the import tables failed ({})", DescribeException(error)));
    }
    return problems.First;
}

} // namespace Kelm::Sbom
