/*
 * Tracks a file by a hash of the bytes last accepted, so a change on disk is found by content and
 * not by time.
 */
#include "workbench/modules/DiskFile.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/FileWrite.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

TDiskFile::TDiskFile(std::string APath) : FPath(std::move(APath)), FKey(KeyOf(FPath)) {}

std::string TDiskFile::KeyOf(std::string_view APath)
{
    // Case first, so that RealPath gets the name as it is spelled on disk.
    return RealPath(ResolvePathCase(APath));
}

std::string TDiskFile::KeyOf(std::string_view APath, TPathLookups& ALookups)
{
    return ALookups.Links.RealPath(ALookups.Names.ResolvePathCase(APath));
}

// A file that cannot be read gives false. Without a known hash any readable file counts as
// changed, since an empty optional equals no value; ChangedElsewhere rules that case out.
bool TDiskFile::ChangedOnDisk() const
{
    const auto bytes = TryReadFileBytes(FPath);
    return bytes && FKnownHash != std::hash<std::string_view>{}(*bytes);
}

std::string TDiskFile::Read() const
{
    if (!FileExists(FPath))
        RaiseFileNotFound(FPath);
    return ReadFileBytes(FPath);
}

void RaiseFileNotFound(const std::string& APath)
{
    throw TrError<Exception>("File not found: %s", "Datei nicht gefunden: %s", APath);
}

void TDiskFile::Accept(std::string_view ABytes)
{
    FKnownHash = std::hash<std::string_view>{}(ABytes);
}

void TDiskFile::Write(std::string_view ABytes)
{
    // Builds go by the file's time, so a file that holds these bytes already is left as it is.
    if (const auto current = TryReadFileBytes(FPath); !current || *current != ABytes)
        ReplaceFileBytes(FPath, ABytes);
    // Comes last: if the replacement throws, the old hash stays.
    Accept(ABytes);
}

} // namespace Kelm::Workbench
