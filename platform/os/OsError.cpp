#include "platform/os/OsError.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace Kelm {
namespace {

struct TCounterpart
{
    int ErrorNumber;
    int Code;
};

/// Where several values share a code, the first one supplies its text.
constexpr TCounterpart Counterparts[] = {
    {0, 0},
    {ENOENT, ErrorFileNotFound},
    {ENOTDIR, ErrorPathNotFound},
    {EMFILE, 4},
    {EACCES, ErrorAccessDenied},
    {EPERM, ErrorAccessDenied},
    {EISDIR, ErrorAccessDenied},
    {EBADF, 6},
    {ENOMEM, 8},
    {EXDEV, 17},
    {EROFS, 19},
    {EBUSY, ErrorSharingViolation},
    {ETXTBSY, ErrorSharingViolation},
    {EEXIST, ErrorFileExists},
    {EINVAL, 87},
    {EPIPE, 109},
    {ENOSPC, ErrorDiskFull},
    {EDQUOT, ErrorDiskFull},
    {ENOTEMPTY, 145},
    {ENOEXEC, ErrorBadImageFormat},
    {ENAMETOOLONG, 206},
    {EIO, 1117},
};

constexpr int ApplicationBit = 1 << 29;

} // namespace

int Win32ErrorOf(int AErrorNumber)
{
    const auto* found = std::ranges::find(Counterparts, AErrorNumber, &TCounterpart::ErrorNumber);
    return found != std::end(Counterparts) ? found->Code : ApplicationBit | AErrorNumber;
}

std::string SysErrorMessage(int AErrorCode)
{
    if (AErrorCode == ErrorModuleNotFound)
        return "The module could not be found";
    if (AErrorCode == ErrorInvalidData)
        return "The data is invalid";
    if (AErrorCode == ErrorNotFound)
        return "Element not found";
    if (AErrorCode == ErrorNoSuchLogonSession)
        return "A specified logon session does not exist. It may already have been terminated";
    if (AErrorCode & ApplicationBit)
        return std::generic_category().message(AErrorCode & ~ApplicationBit);
    const auto* found = std::ranges::find(Counterparts, AErrorCode, &TCounterpart::Code);
    if (found == std::end(Counterparts))
        return "System error " + std::to_string(AErrorCode);
    return std::generic_category().message(found->ErrorNumber);
}

} // namespace Kelm
