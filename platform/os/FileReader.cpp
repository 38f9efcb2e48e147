/*
 * Reads regular files through one descriptor, either onward from a kept position or at a given
 * offset; both ways go through Fill. Mapping and hashing open their file through the same reader
 * and so share its checks.
 */
#include "platform/os/FileReader.h"

#include "platform/os/Native.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace Kelm {

using Native::Fail;

TFileReader::TFileReader(std::string_view APath) : FPath(APath)
{
    // Opening a pipe would wait for its writer without O_NONBLOCK; a regular file ignores the flag.
    FFile.Reset(open(Native::SystemPath(APath).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat status
    {};
    if (!FFile || fstat(FFile.Get(), &status) != 0)
        Fail<EFOpenError>("open file", APath);
    // Judges the opened descriptor, not the path, which may name something else by now. The error
    // is given explicitly because fstat succeeded and set none.
    if (!S_ISREG(status.st_mode))
        Fail<EFOpenError>("open file", APath, EACCES);
    FSize = static_cast<std::uint64_t>(status.st_size);
}

std::size_t TFileReader::Fill(std::uint64_t AOffset, std::span<char> ABuffer) const
{
    std::size_t filled = 0;
    while (filled < ABuffer.size()) {
        const auto rest = ABuffer.subspan(filled);
        // pread may return less than asked for, hence the loop, and leaves the descriptor's own
        // position alone, so ReadAt never disturbs Read.
        const auto count = Native::Uninterrupted(
            [&] { return pread(FFile.Get(), rest.data(), rest.size(), static_cast<off_t>(AOffset + filled)); });
        if (count < 0)
            Fail<EReadError>("read file", FPath);
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    return filled;
}

std::size_t TFileReader::Read(std::span<char> ABuffer)
{
    const auto count = Fill(FPosition, ABuffer);
    FPosition += count;
    return count;
}

std::string TFileReader::ReadAt(std::uint64_t AOffset, std::size_t ACount) const
{
    if (AOffset >= FSize)
        return {};
    // The check above keeps the subtraction from wrapping. With a size of 100, offset 90 and count
    // 64 give 10 bytes, so a huge count allocates no more than the file holds.
    std::string bytes(std::min<std::uint64_t>(ACount, FSize - AOffset), '\0');
    // Drops the zeros at the end if the file has shrunk since it was opened.
    bytes.resize(Fill(AOffset, bytes));
    return bytes;
}

void TFileReader::ReadBlocks(const std::function<void(std::string_view)>& AConsume)
{
    constexpr std::size_t blockSize = 64 * 1024;
    const auto block = std::make_unique_for_overwrite<char[]>(blockSize);
    // The next block overwrites the buffer, so AConsume must not keep the view.
    while (const auto count = Read({block.get(), blockSize}))
        AConsume({block.get(), count});
}

TMappedFile::TMappedFile(std::string_view APath)
{
    const TFileReader reader(APath);
    // mmap refuses a length of zero.
    if (reader.Size() == 0)
        return;
    // The mapping outlives the descriptor, which closes with the reader.
    const void* address = mmap(nullptr, reader.Size(), PROT_READ, MAP_PRIVATE, reader.FFile.Get(), 0);
    if (address == MAP_FAILED)
        Fail<EReadError>("map file", APath);
    FBytes = {static_cast<const char*>(address), reader.Size()};
}

TMappedFile::~TMappedFile()
{
    if (!FBytes.empty())
        munmap(const_cast<char*>(FBytes.data()), FBytes.size());
}

std::string FileHashHex(THashAlgorithm AAlgorithm, std::string_view APath)
{
    THash hash(AAlgorithm);
    TFileReader(APath).ReadBlocks([&](std::string_view ABlock) { hash.Update(ABlock); });
    return hash.HexDigest();
}

} // namespace Kelm
