// Zip archives. One thread at a time for each reader.
#pragma once

#include "platform/os/OsError.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

struct EZipException : Exception
{
    using Exception::Exception;
};

struct TZipEntry
{
    std::string Name;       ///< As stored, so it may be absolute or hold "..": check it before making it a path.
    std::uint64_t Size = 0; ///< Unpacked, as the archive claims; Read holds the entry to it.
    bool IsDirectory = false;
};

class TZipReader
{
public:
    /// Throws EFOpenError, or EZipException when the file is no sound archive.
    explicit TZipReader(std::string_view APath);
    ~TZipReader();

    /// In the order of the archive.
    const std::vector<TZipEntry>& Entries() const { return FEntries; }
    /// The content of Entries()[AIndex]. Throws EZipException when it is damaged or larger than AMaxSize.
    std::string Read(std::size_t AIndex, std::uint64_t AMaxSize = std::uint64_t{256} << 20) const;

private:
    struct TArchive;
    std::unique_ptr<TArchive> FArchive;
    std::vector<TZipEntry> FEntries;
};

struct TZipItem
{
    std::string Name; ///< With '/' between folders.
    std::string Bytes;
};

/// The bytes of an archive that holds the items in this order, deflated; store them with ReplaceFileBytes. Throws
/// EZipException, for instance when a name occurs twice.
std::string BuildZip(const std::vector<TZipItem>& AItems);

} // namespace Kelm
