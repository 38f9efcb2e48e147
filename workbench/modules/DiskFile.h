// A file that the workbench holds open, and what it last knew of its content. Main thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Kelm {
class TCaseBlindCache;
}

namespace Kelm::Workbench {

class TDiskFile
{
public:
    explicit TDiskFile(std::string APath);

    const std::string& Path() const { return FPath; }
    /// Equal for all names of one file.
    const std::string& Key() const { return FKey; }
    /// The key of any full path.
    static std::string KeyOf(std::string_view APath);
    /// The same, for the many files of one pass over a project: a folder is listed once for the names that are not
    /// spelled as on disk.
    static std::string KeyOf(std::string_view APath, TCaseBlindCache& ACache);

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
    void Write(std::string_view ABytes);

private:
    std::string FPath;
    std::string FKey;
    std::optional<std::size_t> FKnownHash;
};

} // namespace Kelm::Workbench
