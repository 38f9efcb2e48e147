/*
 * Reads and builds zip archives with libzip, turning its error codes into exceptions. A reader
 * lists all entries when it opens the archive and unpacks one only on request, holding it to the
 * size listed. Building happens in a memory source that has to outlive the archive handle, because
 * the finished bytes are read from it after the close.
 */
#include "platform/os/Zip.h"

#include "platform/os/Files.h"
#include "platform/os/Native.h"

#include <fmt/core.h>
#include <zip.h>

#include <array>

namespace Kelm {
namespace {

using TArchiveHandle = std::unique_ptr<zip_t, void (*)(zip_t*)>;
using TSourceHandle = std::unique_ptr<zip_source_t, void (*)(zip_source_t*)>;

std::string ErrorText(int ACode)
{
    zip_error_t error;
    zip_error_init_with_code(&error, ACode);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

[[noreturn]] void FailOn(std::string_view AEntry, std::string_view AReason)
{
    throw EZipException(fmt::format("{}: {}", AEntry, AReason));
}

void AddItem(zip_t* AArchive, const TZipItem& AItem)
{
    // The library does not copy the bytes but reads them in zip_close, so the items must live
    // until then.
    zip_source_t* content = zip_source_buffer(AArchive, AItem.Bytes.data(), AItem.Bytes.size(), 0);
    const auto index = content ? zip_file_add(AArchive, AItem.Name.c_str(), content, ZIP_FL_ENC_UTF_8) : -1;
    // Only a successful zip_file_add takes over the source; after a failure it is still ours to
    // free.
    if (index < 0)
        zip_source_free(content);
    if (index < 0 || zip_set_file_compression(AArchive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0)
        FailOn(AItem.Name, zip_strerror(AArchive));
}

std::string BytesOf(zip_source_t* ASource)
{
    zip_stat_t status;
    if (zip_source_stat(ASource, &status) != 0 || zip_source_open(ASource) != 0)
        throw EZipException(zip_error_strerror(zip_source_error(ASource)));
    std::string bytes(status.size, '\0');
    const auto count = zip_source_read(ASource, bytes.data(), bytes.size());
    zip_source_close(ASource);
    if (count != std::ssize(bytes))
        throw EZipException(ErrorText(ZIP_ER_READ));
    return bytes;
}

} // namespace

struct TZipReader::TArchive
{
    TArchiveHandle Handle;
};

TZipReader::TZipReader(std::string_view APath)
{
    // Something that exists but is no file, such as a folder, is reported as EACCES, anything else
    // as ENOENT.
    if (!FileExists(APath))
        Native::Fail<EFOpenError>("open file", APath, PathExists(APath) ? EACCES : ENOENT);
    int code = 0;
    TArchiveHandle archive(zip_open(Native::SystemPath(APath).c_str(), ZIP_RDONLY, &code), zip_discard);
    if (!archive)
        throw EZipException(ErrorText(code));

    const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive.get(), 0));
    for (zip_uint64_t index = 0; index < count; ++index) {
        zip_stat_t status;
        if (zip_stat_index(archive.get(), index, 0, &status) != 0)
            throw EZipException(zip_strerror(archive.get()));
        const std::string name = status.name;
        FEntries.push_back({name, status.size, name.ends_with('/') || name.ends_with('\\')});
    }
    FArchive = std::make_unique<TArchive>(std::move(archive));
}

TZipReader::~TZipReader() = default;

std::string TZipReader::Read(std::size_t AIndex, std::uint64_t AMaxSize) const
{
    const auto& entry = FEntries.at(AIndex);
    // Tested against the claimed size, before anything is unpacked.
    if (entry.Size > AMaxSize)
        FailOn(entry.Name, fmt::format("Larger than {} bytes", AMaxSize));
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(FArchive->Handle.get(), AIndex, 0),
                                                                 zip_fclose);
    if (!file)
        FailOn(entry.Name, zip_strerror(FArchive->Handle.get()));

    // The checksum is tested only by the read that meets the end.
    std::string bytes;
    std::array<char, 64 * 1024> block;
    // "<=" allows the one read more that meets the end. With 100 bytes claimed, the first read
    // brings 100 and the second 0, which ends the loop. An entry that unpacks to more passes the
    // claim by at most one block before the loop stops.
    while (bytes.size() <= entry.Size) {
        const auto count = zip_fread(file.get(), block.data(), block.size());
        if (count < 0)
            FailOn(entry.Name, zip_file_strerror(file.get()));
        if (count == 0)
            break;
        bytes.append(block.data(), static_cast<std::size_t>(count));
    }
    if (bytes.size() != entry.Size)
        FailOn(entry.Name, "Not of the size that the archive claims");
    return bytes;
}

std::string BuildZip(const std::vector<TZipItem>& AItems)
{
    // The end record alone: 4 bytes of signature and 18 zero bytes, 22 in all.
    if (AItems.empty())
        return std::string("PK\5\6") + std::string(18, '\0'); // the library writes nothing for an empty archive

    const TSourceHandle memory(zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free);
    TArchiveHandle archive(memory ? zip_open_from_source(memory.get(), ZIP_TRUNCATE, nullptr) : nullptr, zip_discard);
    if (!archive)
        throw EZipException(ErrorText(ZIP_ER_MEMORY));
    // Without a second reference, zip_close would free the source before BytesOf reads it.
    zip_source_keep(memory.get()); // the archive has taken over the first reference

    for (const auto& item : AItems)
        AddItem(archive.get(), item);
    // A failed close leaves the archive open, so its handle still discards it when the exception
    // leaves.
    if (zip_close(archive.get()) != 0)
        throw EZipException(zip_strerror(archive.get()));
    // A successful close has freed the archive; discarding it as well would free it twice.
    static_cast<void>(archive.release());
    return BytesOf(memory.get());
}

} // namespace Kelm
