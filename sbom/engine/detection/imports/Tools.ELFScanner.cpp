/*
 * Reads the names of the libraries an ELF64 file needs straight from its bytes. TELFReader goes
 * from the file header to the program headers, then to the dynamic segment and its string table,
 * and each step fills the members that the next one uses. Sizes and offsets come from the file, so
 * they are checked against its length and fixed limits before use. Problems gather in the caller's
 * TImportProblems, whose first entry becomes the result of ReadElfImports. A file that simply
 * needs no libraries ends the reading early without a problem.
 */
#include "sbom/engine/detection/imports/ImportReaders.h"

#include "platform/os/BinaryReader.h"
#include "platform/os/ElfFile.h"
#include "platform/os/FileReader.h"
#include "platform/runtime/Encoding.h"
#include "sbom/engine/detection/imports/DLLInfo.h"
#include "sbom/engine/detection/imports/ImportProblems.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

// The octal escape ends after three digits. Written as "\x7F", it would take the following E as
// another hex digit.
constexpr std::string_view ElfSignature = "\177ELF";
constexpr size_t HeaderSize = 64;
constexpr int Class64 = 2;
constexpr int LittleEndian = 1;
// A marker, not a count: the real number then stands in a section header, which this reader does
// not look up.
constexpr std::uint16_t CountInSectionHeaders = 0xFFFF;

// These limits bound the work and memory that a damaged file can demand: 1 MiB for the dynamic
// segment and 16 MiB for the string table.
constexpr size_t MaxProgramHeaders = 4096;
constexpr std::uint64_t MaxDynamicSegment = 1 << 20;
constexpr std::uint64_t MaxStringTable = 16 << 20;
constexpr size_t MaxNameLength = 1024;

struct TElf64Dyn
{
    static constexpr std::int64_t End = 0, Needed = 1, StringTable = 5, StringTableSize = 10;

    std::int64_t Tag;
    std::uint64_t Value;
};

struct TDynamicSection
{
    std::vector<std::uint64_t> NeededOffsets;
    std::optional<std::uint64_t> StringTable;
    std::uint64_t StringTableSize = 0;
};

// The steps return false when the reading ends, be it for a problem or because the file needs no libraries.
class TELFReader
{
public:
    explicit TELFReader(TImportProblems& AProblems) : FFile(AProblems.File), FProblems(AProblems) {}

    void ReadNeeded(TDLLList& AList)
    {
        // The order is fixed, as each step relies on what the one before has stored. The first
        // false stops the rest.
        if (!ReadHeader() || !ReadProgramHeaders() || !ReadDynamicSegment() || !ReadStringTable())
            return;
        // Counting is also what adds the names: AddName runs once for each offset, and a name that
        // fails is left out of the count without stopping the others.
        const auto added = std::ranges::count_if(FDynamic.NeededOffsets, [&](auto at) { return AddName(at, AList); });
        FProblems.Log(Format(LogLines::FoundNeededLibrariesELF64.English, added, MachineName()), llInfo);
    }

private:
    template <typename T>
    T HeaderField(size_t AOffset) const
    {
        // Needs a successful ReadHeader. All offsets used here end within its 64 bytes, so the
        // value is present.
        return ValueAt<T>(FHeader, AOffset).value();
    }

    std::string MachineName() const
    {
        const auto machine = HeaderField<std::uint16_t>(18);
        return machine == 62 ? "x86-64" : machine == 183 ? "AArch64" : fmt::format("machine {}", machine);
    }

    std::optional<std::string> Read(std::uint64_t AOffset, std::uint64_t ACount) const
    {
        // Checked before reading, so an absurd count from the file never becomes a request to read
        // that much.
        if (!FitsWithin(AOffset, ACount, FFile.Size()))
            return std::nullopt;
        auto bytes = FFile.ReadAt(AOffset, ACount);
        // A short read counts as a failure, so a cut table is not taken for a complete one.
        return bytes.size() == ACount ? std::optional(std::move(bytes)) : std::nullopt;
    }

    // Unlike TImportProblems::Add, this leaves First empty. The reading ends, but the caller still
    // sees a complete list, as for a program without a dynamic segment.
    bool Note(std::string_view AText, TLogLevel ALevel = llWarning) const
    {
        FProblems.Log(AText, ALevel);
        return false;
    }

    bool ReadHeader()
    {
        FHeader = FFile.ReadAt(0, HeaderSize);
        // Must come first, since the checks below fetch header fields without testing for their
        // presence.
        if (FHeader.size() < HeaderSize)
            return FProblems.Add(Format(LogLines::FileTooSmallForAn.English, FFile.Size()));
        if (!FHeader.starts_with(ElfSignature))
            return FProblems.Add(std::string(LogLines::NoELFSignature.English));
        if (const int elfClass = HeaderField<std::uint8_t>(4); elfClass != Class64)
            return FProblems.Add(Format(LogLines::ELFClassIsNotSupported.English, elfClass));
        if (const int encoding = HeaderField<std::uint8_t>(5); encoding != LittleEndian)
            return FProblems.Add(Format(LogLines::ELFDataEncodingIsNot.English, encoding));
        return true;
    }

    bool ReadProgramHeaders()
    {
        const size_t entrySize = HeaderField<std::uint16_t>(54);
        const size_t count = HeaderField<std::uint16_t>(56);
        if (count == 0)
            return Note(LogLines::NoProgramHeaders.English);
        if (count == CountInSectionHeaders)
            return FProblems.Add(std::string(LogLines::ProgramHeaderCountIsStored.English));
        // Larger entries are accepted: the loop steps by the stated size but reads only the part
        // it knows.
        if (entrySize < sizeof(TElfSegment))
            return FProblems.Add(Format(LogLines::ProgramHeaderEntrySizeIs.English, entrySize, sizeof(TElfSegment)));
        // Does not return: the first 4096 entries are still used, while the recorded problem marks
        // the list as incomplete.
        if (count > MaxProgramHeaders)
            FProblems.Add(Format(LogLines::ProgramHeadersMoreThanAre.English, count, MaxProgramHeaders));

        for (size_t index = 0; index < std::min(count, MaxProgramHeaders); ++index) {
            const auto offset = HeaderField<std::uint64_t>(32) + index * entrySize;
            const auto entry = Read(offset, sizeof(TElfSegment));
            if (!entry)
                return FProblems.Add(
                    Format(LogLines::ProgramHeaderOutside.English, index, fmt::format("{:X}", offset)));
            FSegments.push_back(*ValueAt<TElfSegment>(*entry, 0));
        }
        return true;
    }

    bool ReadDynamicSegment()
    {
        const auto segment = std::ranges::find(FSegments, TElfSegment::Dynamic, &TElfSegment::Type);
        if (segment == FSegments.end())
            return Note(LogLines::NoDynamicSegment.English);
        if (segment->FileSize > MaxDynamicSegment || !FitsWithin(segment->Offset, segment->FileSize, FFile.Size()))
            return FProblems.Add(Format(LogLines::DynamicSegmentOutside.English, fmt::format("{:X}", segment->Offset),
                                        segment->FileSize));
        const auto entries = Read(segment->Offset, segment->FileSize);
        if (!entries)
            return FProblems.Add(
                Format(LogLines::DynamicSegmentUnreadable.English, fmt::format("{:X}", segment->Offset)));

        // Stops at the end tag or where no full 16-byte entry is left: 40 bytes without an end tag
        // give the entries at 0 and 16. Names are kept as offsets for now, because the string
        // table's entry may come after them.
        for (size_t at = 0;; at += sizeof(TElf64Dyn)) {
            const auto entry = ValueAt<TElf64Dyn>(*entries, at);
            if (!entry || entry->Tag == TElf64Dyn::End)
                break;
            if (entry->Tag == TElf64Dyn::Needed)
                FDynamic.NeededOffsets.push_back(entry->Value);
            else if (entry->Tag == TElf64Dyn::StringTable)
                FDynamic.StringTable = entry->Value;
            else if (entry->Tag == TElf64Dyn::StringTableSize)
                FDynamic.StringTableSize = entry->Value;
        }
        return !FDynamic.NeededOffsets.empty() ||
               Note(Format(LogLines::NoNeededLibraries.English, MachineName()), llInfo);
    }

    bool ReadStringTable()
    {
        if (!FDynamic.StringTable)
            return FProblems.Add(Format(LogLines::NeededLibrariesButNoString.English, FDynamic.NeededOffsets.size()));

        // The entry holds a memory address, which the loaded segment containing it turns into a
        // file offset. With a segment at address 0x400000 and file offset 0x1000, the address
        // 0x400300 lies 0x300 within it, so the table starts at 0x1300.
        const auto address = *FDynamic.StringTable;
        const auto segment = std::ranges::find_if(FSegments, [&](const TElfSegment& candidate) {
            // Comparing the start first keeps the subtraction from wrapping, and subtracting
            // avoids a sum of address and size that could overflow.
            return candidate.Type == TElfSegment::Load && candidate.Address <= address &&
                   address - candidate.Address < candidate.FileSize;
        });
        // The 1 asks for at least one byte of the table inside the file, so the file size minus
        // the offset below is above zero.
        if (segment == FSegments.end() || !FitsWithin(segment->Offset, address - segment->Address + 1, FFile.Size()))
            return FProblems.Add(Format(LogLines::StringTableInNoSegment.English, fmt::format("{:X}", address)));

        const auto within = address - segment->Address;
        const auto offset = segment->Offset + within;
        // Without a stated size the limit stands in, and the ends of the segment and the file cut
        // it down further.
        const auto stated = FDynamic.StringTableSize != 0 ? FDynamic.StringTableSize : MaxStringTable;
        auto table =
            Read(offset, std::min({stated, segment->FileSize - within, FFile.Size() - offset, MaxStringTable}));
        if (!table)
            return FProblems.Add(Format(LogLines::StringTableUnreadable.English, fmt::format("{:X}", offset)));
        FStrings = std::move(*table);
        return true;
    }

    bool AddName(std::uint64_t AOffset, TDLLList& AList)
    {
        const auto name = TerminatedTextAt(FStrings, AOffset, MaxNameLength);
        // One bad name is recorded and the remaining ones are still read.
        if (!name || name->empty())
            return FProblems.Add(
                Format(LogLines::NeededLibraryNameAtString.English, AOffset,
                       (AOffset >= FStrings.size() ? LogLines::OutsideStringTable : LogLines::NotReadable).English));
        AList.AddNeededLibrary(Decode(*name, encUtf8));
        return true;
    }

    TFileReader FFile;
    // Belongs to the caller, who reads First after this reader is gone, so it must outlive the
    // reader.
    TImportProblems& FProblems;
    std::string FHeader;
    std::vector<TElfSegment> FSegments;
    TDynamicSection FDynamic;
    std::string FStrings;
};

} // namespace

bool IsElfFile(const std::string& AFile)
{
    try {
        // A file shorter than the signature compares unequal and is simply no ELF file.
        return TFileReader(AFile).ReadAt(0, ElfSignature.size()) == ElfSignature;
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::ELFScannerCannotReadTheFile.English, DescribeException(error), AFile), llWarning);
        return false;
    }
}

std::string ReadElfImports(const std::string& AFile, TDLLList& AList)
{
    TImportProblems problems{"[ELFScanner]", AFile, llWarning};
    try {
        TELFReader(problems).ReadNeeded(AList);
        return problems.First;
    } catch (const std::exception& error) {
        // Names added before the exception stay in the list. The returned failure takes the place
        // of any earlier problem, which has been logged already.
        const auto failure = Format(LogLines::DynamicSectionFailed.English, DescribeException(error));
        problems.Log(failure, llError);
        return failure;
    }
}

} // namespace Kelm::Sbom
