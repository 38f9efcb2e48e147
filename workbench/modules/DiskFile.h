// A file that the workbench holds open, and what it last knew of its content. Main thread only.
#pragma once

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Kelm::Workbench {

/// What one pass over the many files of a project asks of the disk, kept for that pass: each folder's listing, for
/// the names that are not spelled as on disk, and where the links along each folder lead.
struct TPathLookups
{
    TCaseBlindCache Names;
    TRealPathCache Links;
};

/// Throws the error that names a file which is not there.
[[noreturn]] void RaiseFileNotFound(const std::string& APath);

class TDiskFile
{
public:
    explicit TDiskFile(std::string APath);

    const std::string& Path() const { return FPath; }
    /// Equal for all names of one file.
    const std::string& Key() const { return FKey; }
    /// The key of any full path.
    static std::string KeyOf(std::string_view APath);
    /// The same, in one pass over many files.
    static std::string KeyOf(std::string_view APath, TPathLookups& ALookups);

    /// False until it has been read or written.
    bool IsKnown() const { return FKnownHash.has_value(); }
    /// False for a file that has gone: writing it overwrites nothing.
    bool ChangedOnDisk() const;
    /// Another program has written it since it was last read or written here.
    bool ChangedElsewhere() const { return IsKnown() && ChangedOnDisk(); }
    /// Whether a save writes the file: always with changes of ours, and an unchanged copy only when asked to and not
    /// over what another program wrote.
    bool IsDueForWrite(bool AModified, bool AAlsoUnmodified) const
    {
        return AModified || (AAlsoUnmodified && !ChangedElsewhere());
    }

    /// Throws when the file cannot be read. The bytes count as known only after `Accept`.
    std::string Read() const;
    void Accept(std::string_view ABytes);
    /// Leaves a file alone that holds these bytes already.
    void Write(std::string_view ABytes);

private:
    std::string FPath;
    std::string FKey;
    std::optional<std::size_t> FKnownHash;
};

} // namespace Kelm::Workbench
