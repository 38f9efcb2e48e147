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

std::string Outside(const std::string& AWhat, const TPeDamage& ADamage)
{
    return fmt::format("{} outside the file ({} bytes)", AWhat, ADamage.FileSize);
}

std::string DescribeDamage(const TPeDamage& ADamage)
{
    switch (ADamage.Kind) {
    case TPeDamage::pdTooSmall:
        return fmt::format("File too small for a DOS header ({} bytes)", ADamage.FileSize);
    case TPeDamage::pdDosSignature:
        return fmt::format("Invalid DOS signature (${:04X}, expected ${:04X}), file {} bytes", ADamage.Found,
                           TPeFile::DosSignature, ADamage.FileSize);
    case TPeDamage::pdHeaderOutside:
        return Outside(fmt::format("PE header offset ${:08X}", ADamage.Found), ADamage);
    case TPeDamage::pdPeSignature:
        return fmt::format("Invalid PE signature (${:08X} at _lfanew ${:08X})", ADamage.Found, ADamage.At);
    case TPeDamage::pdMagic:
        return fmt::format("Unknown OptionalHeader magic ${:04X} - no imports read", ADamage.Found);
    case TPeDamage::pdSectionsOutside:
        return Outside(fmt::format("Section table ({} entries at offset ${:X})", ADamage.Found, ADamage.At), ADamage);
    case TPeDamage::pdDirectoryCountOutside:
        return Outside(fmt::format("DataDirectory count at offset ${:X}", ADamage.At), ADamage);
    case TPeDamage::pdDirectoryOutside:
        return Outside(fmt::format("DataDirectory entry {} at offset ${:X}", ADamage.Found, ADamage.At), ADamage);
    }
    return {};
}

class TPEView
{
public:
    TPEView(const TPeFile& AImage, TImportProblems& AProblems) : FImage(AImage), FProblems(AProblems) {}

    void ReadImports(TDLLList& AList)
    {
        for (const auto& table : ImportTables) {
            try {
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
        const auto fail = [&](const std::string& AHow) {
            FProblems.Add(fmt::format("{} at RVA ${:08X} {}", ATable.Title, ARva, AHow));
        };
        const auto descriptors = FImage.ReadRvaUpTo(ARva, MaxDescriptors * ATable.DescriptorSize);
        if (descriptors.empty())
            return fail("lies in no section with file data");

        for (size_t index = 0; index < MaxDescriptors; ++index) {
            const auto descriptor = SliceAt(descriptors, index * ATable.DescriptorSize, ATable.DescriptorSize);
            if (!descriptor)
                return fail(fmt::format("runs past its section after {} entries", index));
            const auto nameRva = *ValueAt<std::uint32_t>(*descriptor, ATable.NameOffset);
            if (nameRva == 0)
                return;

            const auto bytes = FImage.ReadRvaUpTo(nameRva, MaxNameLength + 1);
            if (const auto name = TerminatedTextAt(bytes, 0, MaxNameLength); name && !name->empty())
                AList.AddImport(Decode(*name, encAnsi), ATable.Delayed);
            else
                FProblems.Add(
                    fmt::format("{} entry {}: DLL name at RVA ${:08X} is not readable", ATable.Title, index, nameRva));
        }
        fail(fmt::format("has more than {} entries - the rest is ignored", MaxDescriptors));
    }

    const TPeFile& FImage;
    TImportProblems& FProblems;
};

} // namespace

std::string ReadPEImportsMemMap(const std::string& AFile, TDLLList& AList)
{
    TImportProblems problems{"[PEScanner.PEMemMap]", AFile, llError};
    try {
        const TPeFile image(AFile);
        TPEView(image, problems).ReadImports(AList);
        LOG.Log(Format(LogLines::PEScannerPEMemMapFoundDLLImports.English, AList.Count(),
                       image.Is64Bit() ? "PE32+" : "PE32", problems.First.empty() ? "" : " - incomplete, see above"));
    } catch (const EFOpenError& error) {
        problems.Add(Format(LogLines::CreateFileFailedWin32Error.English, error.ErrorCode));
    } catch (const EInvalidPeFile& error) {
        // A mapping of an empty file fails before any header is looked at.
        problems.Add(error.Damage.FileSize == 0
                         ? fmt::format("CreateFileMapping failed (Win32 error {})", ErrorFileInvalid)
                         : DescribeDamage(error.Damage));
    } catch (const std::exception& error) {
        problems.Add(Format(LogLines::ReadingTheImportTablesFailed.English, DescribeException(error)));
    }
    return problems.First;
}

} // namespace Kelm::Sbom
