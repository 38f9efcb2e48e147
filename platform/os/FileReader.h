// Reading a file in pieces or through a mapping. One thread at a time for each object.
//
// Only regular files open, so a pipe or a device with a misleading name cannot block the reader.
#pragma once

#include "platform/os/FileDescriptor.h"
#include "platform/os/OsError.h"
#include "platform/runtime/Hash.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace Kelm {

class TFileReader
{
public:
    /// Throws EFOpenError.
    explicit TFileReader(std::string_view APath);

    /// The size when the file was opened.
    std::uint64_t Size() const { return FSize; }

    /// Reads on from the last Read and fills the buffer unless the file ends; 0 at its end. Throws EReadError.
    std::size_t Read(std::span<char> ABuffer);
    /// Up to ACount bytes at AOffset; fewer at the end of the file. Throws EReadError.
    std::string ReadAt(std::uint64_t AOffset, std::size_t ACount) const;
    /// Hands the rest of the file to AConsume in blocks, for hashing and copying.
    void ReadBlocks(const std::function<void(std::string_view)>& AConsume);

private:
    friend class TMappedFile;

    std::size_t Fill(std::uint64_t AOffset, std::span<char> ABuffer) const;

    std::string FPath;
    TFileDescriptor FFile;
    std::uint64_t FSize = 0;
    std::uint64_t FPosition = 0;
};

/// A whole file mapped read-only. Touching bytes that another process has cut off meanwhile kills this one, so use
/// TFileReader for files that may be rewritten in place while they are read.
class TMappedFile
{
public:
    /// Throws EFOpenError or EReadError. An empty file gives an empty view.
    explicit TMappedFile(std::string_view APath);
    ~TMappedFile();
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    std::string_view Bytes() const { return FBytes; }

private:
    std::string_view FBytes;
};

/// The digest of the file's content in lower-case hexadecimal digits, read in blocks. Throws like TFileReader.
std::string FileHashHex(THashAlgorithm AAlgorithm, std::string_view APath);

} // namespace Kelm
