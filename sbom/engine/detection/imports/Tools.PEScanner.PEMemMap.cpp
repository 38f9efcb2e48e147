// The file is read in place rather than mapped: a linker that cuts it short meanwhile then causes an error, not a
// signal that ends the IDE.
#include "sbom/engine/detection/imports/ImportReaders.h"

#include "platform/os/BinaryReader.h"
#include "platform/os/OsError.h"
#include "platform/os/PeFile.h"
#include "platform/runtime/Encoding.h"
#include "sbom/engine/detection/imports/DLLInfo.h"
#include "sbom/engine/detection/imports/ImportProblems.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

constexpr int ErrorFileInvalid = 1006;

// These two limits bound the work on a damaged image: a table or a name that does not end within
// them is reported as a problem instead of being followed further.
constexpr size_t MaxDescriptors = 4096;
constexpr size_t MaxNameLength = 1024;

// Holds what differs between the normal and the delayed import table, so that WalkTable can read
// both with the same code.
struct TImportTable
{
    Loc::TWording Title;
    size_t DirectoryIndex;
    size_t DescriptorSize;
    // Where in a descriptor the 32-bit RVA of the library's name lies.
    size_t NameOffset;
    bool Delayed;
};

// The sizes and offsets are those of the PE format: 20 bytes with the name at 12 for an import
// descriptor, 32 bytes with the name at 4 for a delayed one.
constexpr TImportTable ImportTables[] = {{LogLines::ImportTable, TPeDirectory::Imports, 20, 12, false},
                                         {LogLines::DelayImportTable, TPeDirectory::DelayImports, 32, 4, true}};

/// Upper-case hexadecimal digits, padded with zeros to ADigits.
std::string Hex(std::uint64_t AValue, int ADigits = 1)
{
    return fmt::format("{:0{}X}", AValue, ADigits);
}

// Turns the damage that TPeFile reports into a log text. There is no default case, so a kind
// without its own case yields an empty text.
std::string DescribeDamage(const TPeDamage& ADamage)
{
    switch (ADamage.Kind) {
    case TPeDamage::pdTooSmall:
        return Format(LogLines::PeTooSmall.English, ADamage.FileSize);
    case TPeDamage::pdDosSignature:
        return Format(LogLines::PeDosSignature.English, Hex(ADamage.Found, 4), Hex(TPeFile::DosSignature, 4),
                      ADamage.FileSize);
    case TPeDamage::pdHeaderOutside:
        return Format(LogLines::PeHeaderOutside.English, Hex(ADamage.Found, 8), ADamage.FileSize);
    case TPeDamage::pdPeSignature:
        return Format(LogLines::PeSignature.English, Hex(ADamage.Found, 8), Hex(ADamage.At, 8));
    case TPeDamage::pdMagic:
        return Format(LogLines::PeMagic.English, Hex(ADamage.Found, 4));
    case TPeDamage::pdSectionsOutside:
        return Format(LogLines::PeSectionsOutside.English, ADamage.Found, Hex(ADamage.At), ADamage.FileSize);
    case TPeDamage::pdDirectoryCountOutside:
        return Format(LogLines::PeDirectoryCountOutside.English, Hex(ADamage.At), ADamage.FileSize);
    case TPeDamage::pdDirectoryOutside:
        return Format(LogLines::PeDirectoryOutside.English, ADamage.Found, Hex(ADamage.At), ADamage.FileSize);
    }
    return {};
}

// Keeps references only, so the image and the problem list must outlive it.
class TPEView
{
public:
    TPEView(const TPeFile& AImage, TImportProblems& AProblems) : FImage(AImage), FProblems(AProblems) {}

    void ReadImports(TDLLList& AList)
    {
        for (const auto& table : ImportTables) {
            // The try block lies inside the loop so that damage in one table does not keep the
            // other from being read.
            try {
                // An image without this directory is not a problem; the table is passed over
                // silently.
                if (const auto directory = FImage.Directory(table.DirectoryIndex))
                    WalkTable(table, directory->Rva, AList);
            } catch (const EInvalidPeFile& error) {
                FProblems.Add(DescribeDamage(error.Damage));
            }
        }
    }

private:
    void WalkTable(const TImportTable& ATable, std::uint32_t ARva, TDLLList& AList)
    {
        const auto title = ATable.Title.English;
        // This may return fewer bytes than asked for, which is why each descriptor below is cut
        // out with a check.
        const auto descriptors = FImage.ReadRvaUpTo(ARva, MaxDescriptors * ATable.DescriptorSize);
        if (descriptors.empty()) {
            FProblems.Add(Format(LogLines::ImportTableInNoSection.English, title, Hex(ARva, 8)));
            return;
        }

        for (size_t index = 0; index < MaxDescriptors; ++index) {
            // Entry 3 of the import table, for example, is bytes 60 to 79. There is no value when
            // the data ends before the entry does.
            const auto descriptor = SliceAt(descriptors, index * ATable.DescriptorSize, ATable.DescriptorSize);
            if (!descriptor) {
                FProblems.Add(Format(LogLines::ImportTableRunsPast.English, title, Hex(ARva, 8), index));
                return;
            }
            // The dereference needs no check: the name field ends at byte 16 of 20 or at byte 8 of
            // 32, so it lies within the slice. A zero RVA marks the end of the table.
            const auto nameRva = *ValueAt<std::uint32_t>(*descriptor, ATable.NameOffset);
            if (nameRva == 0)
                return;

            // One byte more than the longest name, to leave room for its terminating zero. An
            // unreadable name costs only this library, and the walk goes on.
            const auto bytes = FImage.ReadRvaUpTo(nameRva, MaxNameLength + 1);
            if (const auto name = TerminatedTextAt(bytes, 0, MaxNameLength); name && !name->empty())
                AList.AddImport(Decode(*name, encAnsi), ATable.Delayed);
            else
                FProblems.Add(Format(LogLines::ImportNameUnreadable.English, title, index, Hex(nameRva, 8)));
        }
        // Reached only after 4096 descriptors without an end mark. The libraries added up to here
        // stay in the list.
        FProblems.Add(Format(LogLines::ImportTableTooLong.English, title, Hex(ARva, 8), MaxDescriptors));
    }

    const TPeFile& FImage;
    TImportProblems& FProblems;
};

} // namespace

// Returns the first problem, or an empty text when there was none. AList keeps what was added
// before a failure, so a caller can use both.
std::string ReadPEImportsMemMap(const std::string& AFile, TDLLList& AList)
{
    TImportProblems problems{"[PEScanner.PEMemMap]", AFile, llError};
    try {
        const TPeFile image(AFile);
        TPEView(image, problems).ReadImports(AList);
        // Logged even when a table was damaged, because ReadImports records such damage rather
        // than raising it; the suffix then points to the messages above.
        LOG.Log(Format(LogLines::PEScannerPEMemMapFoundDLLImports.English, AList.Count(),
                       image.Is64Bit() ? "PE32+" : "PE32",
                       problems.First.empty() ? "" : LogLines::IncompleteSeeAbove.English));
    } catch (const EFOpenError& error) {
        // From here on the image itself could not be opened or its headers not be read, so neither
        // table was walked to its end by way of this handler.
        problems.Add(Format(LogLines::CreateFileFailedWin32Error.English, error.ErrorCode));
    } catch (const EInvalidPeFile& error) {
        // A mapping of an empty file fails before any header is looked at.
        problems.Add(error.Damage.FileSize == 0 ? Format(LogLines::FileMappingFailed.English, ErrorFileInvalid)
                                                : DescribeDamage(error.Damage));
    } catch (const std::exception& error) {
        problems.Add(Format(LogLines::ReadingTheImportTablesFailed.English, DescribeException(error)));
    }
    return problems.First;
}

} // namespace Kelm::Sbom
