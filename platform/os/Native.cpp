#include "platform/os/Native.h"

#include "platform/os/FileDescriptor.h"
#include "platform/os/Path.h"

#include <fmt/core.h>

#include <unistd.h>

#include <system_error>

namespace Kelm {

void TFileDescriptor::Reset(int ADescriptor) noexcept
{
    if (FDescriptor >= 0) {
        const int error = errno;
        close(FDescriptor);
        errno = error;
    }
    FDescriptor = ADescriptor;
}

namespace Native {

std::string SystemPath(std::string_view APath)
{
    if (HasDriveLetter(APath) || IsNetworkPath(APath) || APath.find('\0') != std::string_view::npos)
        return {};
    return ToSlashes(APath);
}

bool WriteAll(int ADescriptor, std::string_view ABytes)
{
    while (!ABytes.empty()) {
        const auto written = Uninterrupted([&] { return write(ADescriptor, ABytes.data(), ABytes.size()); });
        if (written < 0)
            return false;
        ABytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string FailureText(std::string_view AAction, std::string_view APath, int AErrorNumber)
{
    // In the system's own words: several reasons share one Windows code, a folder where a file belongs among them.
    return fmt::format("Cannot {} \"{}\". {}", AAction, ToSlashes(APath),
                       std::generic_category().message(AErrorNumber));
}

} // namespace Native
} // namespace Kelm
