#pragma once
// A file that a writer appends to again and again, such as a log, opened once.
#include "platform/os/FileDescriptor.h"
#include "platform/os/Files.h"

#include <string>
#include <string_view>

namespace Kelm {

/// Opens the file for appending, creating it if needed, and asks the write guard as it opens: what it appends later
/// goes to the file that it opened, whatever takes that name meanwhile, so the guard need not be asked again. A writer
/// that must follow the name opens it anew where `Identity` is no longer that of the file the name leads to.
class TAppendFile
{
public:
    /// Throws as `AppendFileBytes` does.
    explicit TAppendFile(std::string_view APath);

    /// Not forced to disk.
    void Append(std::string_view ABytes);

    const std::string& Path() const { return FPath; }
    const TFileIdentity& Identity() const { return FIdentity; }

private:
    std::string FPath;
    TFileDescriptor FFile;
    TFileIdentity FIdentity;
};

} // namespace Kelm
